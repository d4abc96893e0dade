#include "TMouseLabel2.h"

TMouseLabel2::TMouseLabel2(const QString& address, QWidget* parent)
    : QLabel(parent), FAddress(address)
{
    setTextFormat(Qt::RichText);
    setText(QString("<a href=\"#\">%1</a>").arg(address.toHtmlEscaped()));
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(this, &QLabel::linkActivated, this, &TMouseLabel2::clicked);
}
