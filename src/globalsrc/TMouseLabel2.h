#pragma once

#include <QLabel>

// An address shown as a link: the hand pointer while the pointer is over it, reachable with Tab
// and followed with a click, Enter or Space.
class TMouseLabel2 : public QLabel
{
    Q_OBJECT
public:
    TMouseLabel2(const QString& address, QWidget* parent);

    QString address() const { return FAddress; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString FAddress;
};
