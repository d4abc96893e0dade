#include "TRtfWriter.h"

#include "TCodePage1252.h"

namespace {

const char* const cHeader = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1"
                            "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                            "\\viewkind4\\pard\\f0\\fs20\n";

// What a reader that does not know Unicode shows instead: the character itself in the
// document's code page, else a question mark. Both go as hex escapes, which every reader
// takes as one character; some take a plain "?" and the letters after it as one word.
QByteArray Fallback(char16_t u)
{
    const int byte = TCodePage1252::FromUnicode(u);
    return "\\'" + QByteArray::number(byte < 0 ? '?' : byte, 16).rightJustified(2, '0');
}

} // namespace

QByteArray TRtfWriter::Escape(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n' || u == QChar::LineSeparator) {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\r') {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // RTF numbers are signed 16-bit; a surrogate pair is written as two escapes.
            out += "\\u" + QByteArray::number(int(int16_t(u))) + Fallback(u);
        }
    }
    return out;
}

void TRtfWriter::AddHeading(const QString& text)
{
    FBody += "\\pard\\sa120\\b\\fs24 " + Escape(text) + "\\b0\\fs20\\par\n";
}

void TRtfWriter::AddParagraph(const QString& text)
{
    FBody += "\\pard\\sa120 " + Escape(text) + "\\par\n";
}

QByteArray TRtfWriter::ToRtf() const
{
    return cHeader + FBody + "}";
}
