/*
 * Checks survey text one UTF-16 unit at a time and refuses control characters other than tab, line
 * feed and carriage return. Format characters such as right-to-left marks are of another category,
 * so they pass.
 */
#include "TSurveyText.h"

#include "core/EVelloraError.h"

namespace {
bool isRefused(QChar c)
{
    if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
        return false;
    // Only the Cc category is refused, so a bell (U+0007) fails while a right-to-left mark passes.
    return c.category() == QChar::Other_Control;
}
} // namespace

void TSurveyText::Check(const QString& field, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isRefused(text.at(i)))
            continue;
        // The first refused character ends the check; position is 1-based, so a bell third in
        // "ab\aX" reads "U+0007 at position 3".
        throw EVelloraError(
            QStringLiteral("The %1 holds a control character (U+%2) at position %3; remove it, "
                           "as no program reading the survey could show it.")
                .arg(field)
                .arg(text.at(i).unicode(), 4, 16, QLatin1Char('0'))
                .arg(i + 1));
    }
}
