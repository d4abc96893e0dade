/*
 * Checks text typed into the whole-number entry before the spin box takes it. Blank text is left
 * pending, text that is not digits is refused with a tool tip, and a number above the maximum is
 * replaced by the maximum. Numbers up to the maximum go to QSpinBox's own check.
 */
#include "TSpinEdit.h"

#include <QLineEdit>
#include <QToolTip>

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent) {}

QValidator::State TSpinEdit::validate(QString& input, int& pos) const
{
    const QString digits = input.trimmed();
    // Intermediate lets the user clear the box and type again, without a complaint.
    if (digits.isEmpty())
        return QValidator::Intermediate;
    bool number = true;
    // Only ASCII digits count; QChar::isDigit alone also accepts digits of other scripts.
    for (const QChar c : digits)
        number = number && c.isDigit() && c.unicode() < 128;
    if (!number) {
        explain(tr("Type a whole number from %1 to %2; the value stays %3.")
                    .arg(minimum())
                    .arg(maximum())
                    .arg(value()));
        return QValidator::Invalid;
    }
    // Leading zeros and very long digit strings must not overflow the conversion.
    bool ok = false;
    // Example with maximum 500: "0007" gives 7 and passes on; "750" fails the test; a 30-digit
    // string sets ok false; both of these become "500".
    const qlonglong typed = digits.toLongLong(&ok);
    if (ok && typed <= maximum())
        return QSpinBox::validate(input, pos);
    input = QString::number(maximum());
    // The cursor goes after the last digit of the replaced text, for example 3 for "500".
    pos = int(input.size());
    explain(tr("%1 is the largest value.").arg(maximum()));
    return QValidator::Acceptable;
}

void TSpinEdit::explain(const QString& why) const
{
    // The tip shows below the entry's bottom-left corner. const_cast is needed because validate is
    // const and showText takes a non-const widget.
    QToolTip::showText(mapToGlobal(QPoint(0, height())), why, const_cast<TSpinEdit*>(this));
}
