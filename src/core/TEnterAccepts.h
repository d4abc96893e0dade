#pragma once

#include <QObject>

class QComboBox;

// Enter in an editable combo box acts on its dialog's default button, as it does in the
// dialog's other boxes, unless the box's drop-down list is open (Enter then picks the entry).
// An editable combo box otherwise keeps Enter to itself.
class TEnterAccepts : public QObject
{
public:
    static void Install(QComboBox* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TEnterAccepts(QComboBox* box);

    QComboBox* FBox = nullptr;
};
