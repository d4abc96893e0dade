#pragma once

#include <QLabel>

// An address shown as a link: the hand pointer while the pointer is over it, reachable with Tab
// and followed with Enter or a click.
class TMouseLabel2 : public QLabel
{
    Q_OBJECT
public:
    TMouseLabel2(const QString& address, QWidget* parent);

    QString address() const { return FAddress; }

signals:
    void clicked();

private:
    QString FAddress;
};
