/*
 * Quotes a field only when it holds a comma, a quote, CR or LF, doubling its quotes, so that say
 * "hi" becomes "say ""hi""" and plain text passes unchanged.
 */
#include "TSurveyCsv.h"

namespace {
QString field(const QString& text)
{
    static const QString cSpecial = QStringLiteral(",\"\r\n");
    const bool quote =
        std::any_of(text.cbegin(), text.cend(), [](QChar c) { return cSpecial.contains(c); });
    if (!quote)
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
} // namespace

void TSurveyCsv::Row(const QStringList& fields)
{
    QStringList written;
    written.reserve(fields.size());
    for (const QString& text : fields)
        written << field(text);
    FBytes += written.join(QLatin1Char(',')).toUtf8();
    FBytes += "\r\n";
}
