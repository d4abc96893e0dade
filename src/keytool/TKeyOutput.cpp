#include "TKeyOutput.h"

#include "core/EVelloraError.h"

#include <QJsonDocument>

void TKeyOutput::Line(const QString& text)
{
    if (FIsJson)
        return;
    FText += text + QLatin1Char('\n');
}

void TKeyOutput::Text(const QString& text)
{
    if (FIsJson)
        return;
    FText += text;
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        FText += QLatin1Char('\n');
}

void TKeyOutput::Write(std::FILE* stream) const
{
    const QByteArray bytes =
        FIsJson ? QJsonDocument(FJson).toJson(QJsonDocument::Indented) : FText.toUtf8();
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream) == size_t(bytes.size()) &&
        std::fflush(stream) == 0;
    if (!written)
        throw EVelloraError(QStringLiteral("the answer could not be written"));
}
