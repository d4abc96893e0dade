/*
 * A cursor over declared SQL text: each call reads at the shared position FPos and moves past what
 * it consumed, so calls chain in the order the text is laid out.
 */
#include "TDeclScanner.h"

namespace {
bool isSpace(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool isWordChar(QChar c)
{
    // Code points below 128 only; isLetterOrNumber alone also accepts other letters.
    return c.unicode() < 128 && (c.isLetterOrNumber() || c == u'_');
}
} // namespace

template <typename Pred> QStringView TDeclScanner::run(Pred pred)
{
    const qsizetype start = FPos;
    while (FPos < FText.size() && pred(FText[FPos]))
        ++FPos;
    return FText.sliced(start, FPos - start);
}

bool TDeclScanner::Spaces()
{
    return !run(isSpace).isEmpty();
}

bool TDeclScanner::Char(char c)
{
    if (FPos >= FText.size() || FText[FPos] != QLatin1Char(c))
        return false;
    ++FPos;
    return true;
}

bool TDeclScanner::Keyword(QLatin1StringView word)
{
    if (!FText.sliced(FPos).startsWith(word, Qt::CaseInsensitive))
        return false;
    FPos += word.size();
    return true;
}

QStringView TDeclScanner::Digits()
{
    return run([](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<QString> TDeclScanner::Name()
{
    // Inside quotes, "a""b" reads as a"b; with no closing quote the result is nothing, but the
    // position is left at the end of the text.
    if (!Char('"')) {
        const QStringView word = run(isWordChar);
        return word.isEmpty() ? std::nullopt : std::optional<QString>(word.toString());
    }
    QString name;
    while (FPos < FText.size()) {
        const QChar c = FText[FPos++];
        // A quote ends the name unless it is doubled.
        if (c == u'"' && !Char('"'))
            return name;
        name += c;
    }
    return std::nullopt;
}
