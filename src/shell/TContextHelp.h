#pragma once

#include <QObject>

class QWidget;

// F1 anywhere in the program opens the help window at the help context of the focused control
// (of the open menu, while one is open): the "helpContext" property of the control, else of the
// nearest control or window around it that has one, else the contents.
class TContextHelp : public QObject
{
    Q_OBJECT
public:
    explicit TContextHelp(QObject* parent);
    ~TContextHelp() override;

    static int ContextOf(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
