#include "TRtfReader.h"

#include "TCodePage1252.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>
#include <QVector>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// Deeper groups are read as part of the deepest kept one, so crafted nesting costs no memory.
constexpr int cMaxDepth = 200;
// Longer words are cut to this length for comparison; their remaining letters are still consumed.
constexpr int cMaxWordLength = 32;
// Numbers are clamped here; RTF's own are signed 16 or 32 bit.
constexpr int64_t cMaxNumber = 0x7FFFFFFF;
// Used when the file gives no \ansicpg.
constexpr int cDefaultCodePage = 1252;
// 24 half-points is 12 points, the size used when \fs is missing or zero.
constexpr int cDefaultHalfPoints = 24;
// Twips per pixel at 96 dots per inch.
constexpr double cTwipsPerPixel = 15.0;
// Qt measures every paragraph of a list again each time one joins it, so one list of n
// bulleted paragraphs costs n * n. A run of bullets is split into lists of at most this many
// paragraphs, which look the same and are written back the same.
constexpr int cMaxListRun = 16;

// Where the content of the current group goes. Skip drops everything, including nested groups,
// because Destination leaves a Skip group as Skip.
enum class TDest
{
    Text,
    Skip,
    FontTable,
    ColorTable,
    Picture,
    // A paragraph-numbering group: only its bullet level matters.
    Numbering,
};

enum class TPictKind
{
    None,
    Jpeg,
    Png
};

// A Font of -1 means the \deff font. Color 0 is the table's automatic entry and sets no
// foreground. Equality decides whether a character can join the current text run.
struct TCharProps
{
    int Font = -1;
    int HalfPoints = cDefaultHalfPoints;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Color = 0;

    bool operator==(const TCharProps&) const = default;
};

struct TParaProps
{
    Qt::Alignment Align = Qt::AlignLeft;
    bool Bullet = false;
};

// The fields reset at each \pict, and the picture is built from them when its group closes.
struct TPicture
{
    TPictKind Kind = TPictKind::None;
    int WidthGoal = 0; // twips
    int HeightGoal = 0;
    int ScaleX = 100;
    int ScaleY = 100;
    QByteArray Data;
    int Nibble = -1; // a pending high half of a hex byte
};

// Copied whole when a group opens, so every property change ends with its group.
struct TState
{
    TDest Dest = TDest::Text;
    TCharProps Chars;
    TParaProps Para;
    int UnicodeSkip = 1; // fallback characters after \u
};

// The code pages that \fcharset names, for the characters written as \'hh.
int CodePageOfCharset(int charset)
{
    static const QHash<int, int> pages = {
        {0, 1252},   {77, 10000}, {128, 932},  {129, 949},  {134, 936},
        {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},
        {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},  {238, 1250},
    };
    // Unknown charsets give 0, which makes CodePage fall back to \ansicpg.
    return pages.value(charset, 0);
}

QString Decode1252(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    // One byte always gives one character, so bytes 0x80 to 0xFF never fail to decode.
    for (const char b : bytes)
        text += QChar(TCodePage1252::ToUnicode(uchar(b)));
    return text;
}

// 0 or negative means the default. 65001 is UTF-8. 10000 maps to the "macintosh" codec. Any other
// page N is looked up as "windows-N", for example 1251 as "windows-1251". If Qt has no such codec,
// the bytes are read as 1252.
QString DecodeCodePage(const QByteArray& bytes, int codePage)
{
    if (codePage == cDefaultCodePage || codePage <= 0)
        return Decode1252(bytes);
    if (codePage == 65001)
        return QString::fromUtf8(bytes);
    const QByteArray name =
        codePage == 10000 ? QByteArray("macintosh") : "windows-" + QByteArray::number(codePage);
    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return Decode1252(bytes);
    return decoder.decode(bytes);
}

// Returns -1 for any non-hex character, so callers use it both to test and to convert.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsLetter(char c)
{
    // ASCII letters only: a control word ends at the first digit, hyphen, space or other byte.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Destinations whose content is never shown.
bool IsSkippedDestination(std::string_view word)
{
    static const QSet<QByteArray> words = {
        "info",
        "stylesheet",
        "header",
        "headerl",
        "headerr",
        "headerf",
        "footer",
        "footerl",
        "footerr",
        "footerf",
        "pntext",
        "listtext",
        "fldinst",
        "xe",
        "tc",
        "txe",
        "footnote",
        "annotation",
        "listtable",
        "listoverridetable",
        "rsidtbl",
        "revtbl",
        "nonshppict",
        "objdata",
        "pntxta",
        "pntxtb",
        "filetbl",
        "themedata",
        "colorschememapping",
        "datastore",
        "latentstyles",
        "pgdsctbl",
        "bkmkstart",
        "bkmkend",
        "template",
        "private",
        "userprops",
        "xmlnstbl",
        "mmathPr",
        "generator",
    };
    // Wraps the view without copying; the view must stay alive for the lookup, which it does here.
    return words.contains(QByteArray::fromRawData(word.data(), qsizetype(word.size())));
}

// The cursor and the input are held by reference and must outlive the parser.
class TRtfParser
{
public:
    TRtfParser(const QByteArray& rtf, QTextCursor& cursor) : FIn(rtf), FCursor(cursor) {}

    void Run();

private:
    void OpenGroup();
    void CloseGroup();
    void ControlWord();
    void ControlSymbol();
    bool ApplyCharWord(std::string_view word, bool hasNumber, int number);
    bool ApplyParaWord(std::string_view word, int number);
    bool ApplyPictureWord(std::string_view word, int number);
    void Destination(std::string_view word);
    bool ConsumeFallback();
    void Text(char c);
    void Byte(char c);
    void EndTableEntry();
    void Character(char16_t c);
    void Binary(int64_t count);
    void FlushBytes();
    void FlushText();
    void Paragraph();
    void StartPendingBlock();
    void FinishBlockFormat();
    void InsertPicture();
    void Finish();
    int CodePage() const;
    QTextCharFormat CharFormat() const;

    TState& State() { return FStack.back(); }
    const TState& State() const { return FStack.back(); }

    const QByteArray& FIn;
    QTextCursor& FCursor;
    qsizetype FPos = 0;
    QVector<TState> FStack{TState{}};
    // The closing braces of these groups pop nothing until the count returns to zero.
    int FOverflow = 0;     // groups opened past cMaxDepth
    bool FStarred = false; // the group began with \*
    // True from an opening brace until the first word, symbol or character, so only the first word
    // of a group can name a destination.
    bool FGroupStart = false;
    // Reset by any brace, so fallback text never runs past its group.
    int FFallback = 0; // fallback characters still to skip after \u
    int FCodePage = cDefaultCodePage;
    int FDefaultFont = 0;

    QHash<int, QString> FFonts;
    QHash<int, int> FFontPages;
    int FTableFont = 0;
    QString FFontName;
    QList<QColor> FColors;
    // Components of the colour table entry being read. They reset at each semicolon.
    int FRed = 0, FGreen = 0, FBlue = 0;
    bool FColorSet = false;
    TPicture FPicture;

    // Buffered so that a multibyte code page decodes both bytes of one character together.
    QByteArray FBytes; // \'hh bytes awaiting their code page
    QString FText;     // text awaiting insertion in the current format
    QTextCharFormat FTextFormat;
    TCharProps FTextProps;
    // A paragraph mark was read, but its following block is inserted only when content arrives.
    bool FPendingBlock = false;
    // The current block has received text or a picture.
    bool FBlockStarted = false;
    TParaProps FBlockProps;
    QTextList* FList = nullptr; // the list the previous paragraph belongs to
    int FListRun = 0;           // paragraphs in FList
    int FPictures = 0;
};

void TRtfParser::Run()
{
    // Bare line breaks in the input are not content and are dropped.
    while (FPos < FIn.size()) {
        const char c = FIn[FPos++];
        if (c == '{') {
            OpenGroup();
        } else if (c == '}') {
            CloseGroup();
            // The outermost group has closed, and anything after it is ignored.
            if (FStack.isEmpty())
                break;
        } else if (c == '\\') {
            // A backslash as the last byte is dropped.
            if (FPos >= FIn.size())
                break;
            if (IsLetter(FIn[FPos]))
                ControlWord();
            else
                ControlSymbol();
        } else if (c != '\r' && c != '\n') {
            if (!ConsumeFallback())
                Text(c);
        }
    }
    Finish();
}

void TRtfParser::OpenGroup()
{
    // Pending bytes are decoded with the font in force before the group changes it.
    FlushBytes();
    FFallback = 0;
    // Past this depth, no state is pushed; the group's content uses the deepest kept state.
    if (FStack.size() >= cMaxDepth) {
        ++FOverflow;
        return;
    }
    FStack.append(State());
    FGroupStart = true;
    FStarred = false;
}

void TRtfParser::CloseGroup()
{
    FlushBytes();
    FFallback = 0;
    FGroupStart = false;
    if (FOverflow > 0) {
        --FOverflow;
        return;
    }
    // The run still pending belongs before anything the parent group adds.
    FlushText();
    const TDest closing = State().Dest;
    FStack.removeLast();
    // Only the outermost picture group inserts the image; a plain group nested inside \pict also
    // has the Picture destination, and its close inserts nothing.
    if (closing == TDest::Picture && !FStack.isEmpty() && State().Dest != TDest::Picture)
        InsertPicture();
}

bool TRtfParser::ConsumeFallback()
{
    if (FFallback <= 0)
        return false;
    --FFallback;
    return true;
}

void TRtfParser::ControlSymbol()
{
    const char c = FIn[FPos++];
    if (c == '\'') {
        int value = 0;
        int digits = 0;
        // "\'e9" reads two digits and gives the byte 0xE9, which is decoded later with the current
        // code page.
        while (digits < 2 && FPos < FIn.size() && HexValue(FIn[FPos]) >= 0) {
            value = value * 16 + HexValue(FIn[FPos++]);
            ++digits;
        }
        // A truncated escape stands for nothing.
        if (digits < 2 || ConsumeFallback())
            return;
        Byte(char(value));
        return;
    }
    if (c == '*') {
        // \* counts only right after an opening brace.
        FStarred = FGroupStart;
        return;
    }
    if (ConsumeFallback())
        return;
    FGroupStart = false;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        Text(c);
        break;
    case '~':
        Character(0x00A0);
        break;
    case '_':
        Character(0x2011);
        break;
    // A backslash followed by a line break is a paragraph mark.
    case '\n':
    case '\r':
        Paragraph();
        break;
    default: // \- (optional hyphen), \| and \: (formulas and indexes): nothing to show
        break;
    }
}

void TRtfParser::ControlWord()
{
    // Bytes read so far belong to the formatting before this word.
    FlushBytes();
    const qsizetype start = FPos;
    while (FPos < FIn.size() && IsLetter(FIn[FPos]))
        ++FPos;
    // A view, not a copy: the word is compared with dozens of names, lengths first.
    const std::string_view word(FIn.constData() + start,
                                size_t(std::min<qsizetype>(FPos - start, cMaxWordLength)));
    bool negative = false;
    if (FPos < FIn.size() && FIn[FPos] == '-') {
        negative = true;
        ++FPos;
    }
    bool hasNumber = false;
    int64_t number = 0;
    while (FPos < FIn.size() && FIn[FPos] >= '0' && FIn[FPos] <= '9') {
        hasNumber = true;
        // The value is held at cMaxNumber while accumulating, so a long digit string such as
        // \fs99999999999 gives 2147483647 and cannot overflow.
        number = std::min(number * 10 + (FIn[FPos++] - '0'), cMaxNumber);
    }
    if (negative)
        number = -number;
    // One space only delimits the word and is not text.
    if (FPos < FIn.size() && FIn[FPos] == ' ')
        ++FPos;

    const bool groupStart = std::exchange(FGroupStart, false);
    // Handled before the fallback check, so binary data is always skipped by its count and never
    // read as text, and it does not use up a fallback character.
    if (word == "bin") {
        Binary(number);
        return;
    }
    if (ConsumeFallback())
        return;
    if (word == "u") {
        // Characters above 32767 are written as negative 16-bit numbers.
        const bool valid = number >= -0x8000 && number <= 0xFFFF;
        Character(valid ? char16_t(number < 0 ? number + 0x10000 : number) : char16_t(0xFFFD));
        FFallback = State().UnicodeSkip;
        return;
    }
    // The first word of a group may change the group's destination. A skipped group then ignores
    // that word.
    if (groupStart) {
        Destination(word);
        if (State().Dest == TDest::Skip)
            return;
    }
    if (State().Dest == TDest::Skip)
        return;
    // The clamped number always fits in an int.
    const int value = int(number);
    if (ApplyCharWord(word, hasNumber, value) || ApplyParaWord(word, value) ||
        ApplyPictureWord(word, value))
        return;
    if (word == "ansicpg")
        FCodePage = value;
    else if (word == "deff")
        FDefaultFont = value;
    else if (word == "uc")
        State().UnicodeSkip = std::clamp(value, 0, 10);
    else if (word == "par" || word == "sect" || word == "page")
        Paragraph();
    else if (word == "line")
        Character(QChar::LineSeparator);
    else if (word == "tab")
        Character(u'\t');
    else if (word == "emdash")
        Character(0x2014);
    else if (word == "endash")
        Character(0x2013);
    else if (word == "bullet")
        Character(0x2022);
    else if (word == "lquote")
        Character(0x2018);
    else if (word == "rquote")
        Character(0x2019);
    else if (word == "ldblquote")
        Character(0x201C);
    else if (word == "rdblquote")
        Character(0x201D);
    else if (word == "fcharset" && State().Dest == TDest::FontTable)
        FFontPages[FTableFont] = CodePageOfCharset(value);
    else if (word == "red" || word == "green" || word == "blue") {
        (word == "red" ? FRed : word == "green" ? FGreen : FBlue) = std::clamp(value, 0, 255);
        FColorSet = true;
    }
}

// A Skip group stays Skip. Starred words that are not known become Skip. Unknown words without a
// star leave the group in the destination of its parent.
void TRtfParser::Destination(std::string_view word)
{
    TDest& dest = State().Dest;
    if (dest == TDest::Skip)
        return;
    if (word == "fonttbl")
        dest = TDest::FontTable;
    else if (word == "colortbl")
        dest = TDest::ColorTable;
    else if (word == "pict") {
        dest = TDest::Picture;
        FPicture = TPicture{};
    } else if (word == "pn")
        dest = TDest::Numbering;
    else if (word == "shppict" || word == "fldrslt" || word == "upr" || word == "ud")
        return; // their content is ordinary text
    else if (IsSkippedDestination(word) || FStarred)
        dest = TDest::Skip;
}

bool TRtfParser::ApplyCharWord(std::string_view word, bool hasNumber, int number)
{
    TCharProps& chars = State().Chars;
    // A word with no number, or any nonzero number, turns a style on: \b is on and \b0 is off.
    const bool on = !hasNumber || number != 0;
    // Inside the font table, \f chooses which entry the following name and \fcharset belong to.
    if (word == "f" && State().Dest == TDest::FontTable) {
        FTableFont = number;
        return true;
    }
    if (word == "plain") {
        chars = TCharProps{};
    } else if (word == "f") {
        chars.Font = number;
    } else if (word == "fs") {
        // \fs0, a negative size or a missing number gives the default of 24. Sizes are held to at
        // most 3276 half-points.
        chars.HalfPoints = hasNumber && number > 0 ? std::min(number, 3276) : cDefaultHalfPoints;
    } else if (word == "b") {
        chars.Bold = on;
    } else if (word == "i") {
        chars.Italic = on;
    } else if (word == "ulnone") {
        chars.Underline = false;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" ||
               word == "ulwave" || word == "uldash" || word == "ulth") {
        chars.Underline = on;
    } else if (word == "cf") {
        chars.Color = number;
    } else {
        return false;
    }
    return true;
}

bool TRtfParser::ApplyParaWord(std::string_view word, int number)
{
    TParaProps& para = State().Para;
    if (word == "pard")
        para = TParaProps{};
    else if (word == "ql")
        para.Align = Qt::AlignLeft;
    else if (word == "qc")
        para.Align = Qt::AlignHCenter;
    else if (word == "qr")
        para.Align = Qt::AlignRight;
    else if (word == "qj")
        para.Align = Qt::AlignJustify;
    else if (word == "pnlvlblt")
        FStack[std::max(0, int(FStack.size()) - 2)].Para.Bullet = para.Bullet = true;
    else if (word == "ls")
        para.Bullet = number > 0;
    else
        return false;
    return true;
}

bool TRtfParser::ApplyPictureWord(std::string_view word, int number)
{
    // Inside a picture every word is consumed, known or not, so a word such as \par there never
    // ends a paragraph.
    if (State().Dest != TDest::Picture)
        return false;
    if (word == "jpegblip")
        FPicture.Kind = TPictKind::Jpeg;
    else if (word == "pngblip")
        FPicture.Kind = TPictKind::Png;
    else if (word == "picwgoal")
        FPicture.WidthGoal = number;
    else if (word == "pichgoal")
        FPicture.HeightGoal = number;
    else if (word == "picscalex")
        FPicture.ScaleX = number;
    else if (word == "picscaley")
        FPicture.ScaleY = number;
    return true;
}

void TRtfParser::Binary(int64_t count)
{
    // A negative count reads nothing, and a count past the end stops at the end. Outside a picture
    // the bytes are skipped.
    const qsizetype length = qsizetype(std::clamp<int64_t>(count, 0, FIn.size() - FPos));
    if (State().Dest == TDest::Picture)
        FPicture.Data += FIn.mid(FPos, length);
    FPos += length;
}

int TRtfParser::CodePage() const
{
    // A font with no mapped charset, or one missing from the table, uses \ansicpg.
    const int font = State().Chars.Font < 0 ? FDefaultFont : State().Chars.Font;
    const int page = FFontPages.value(font, 0);
    return page > 0 ? page : FCodePage;
}

void TRtfParser::Text(char c)
{
    FGroupStart = false;
    switch (State().Dest) {
    case TDest::Picture:
        // Hex digits are paired into bytes, and any other character between them, such as a line
        // break, is ignored.
        if (HexValue(c) < 0)
            return;
        if (FPicture.Nibble < 0) {
            FPicture.Nibble = HexValue(c);
        } else {
            FPicture.Data += char(FPicture.Nibble * 16 + HexValue(c));
            FPicture.Nibble = -1;
        }
        return;
    case TDest::FontTable:
    case TDest::ColorTable:
        // Only a written semicolon ends an entry; an escaped one is part of a name.
        if (c == ';')
            EndTableEntry();
        else
            Byte(c);
        return;
    case TDest::Text:
        Byte(c);
        return;
    default:
        return;
    }
}

void TRtfParser::EndTableEntry()
{
    if (State().Dest == TDest::ColorTable) {
        // An entry with no components, like the empty first one, is stored as an invalid colour
        // and sets no foreground later.
        FColors.append(FColorSet ? QColor(FRed, FGreen, FBlue) : QColor());
        FRed = FGreen = FBlue = 0;
        FColorSet = false;
        return;
    }
    // Escaped bytes in the name are decoded before the name is stored.
    FlushBytes();
    FFonts[FTableFont] = FFontName.trimmed();
    FFontName.clear();
}

void TRtfParser::Byte(char c)
{
    const TDest dest = State().Dest;
    // Colour table text is ignored; only its control words matter.
    if (dest == TDest::Text || dest == TDest::FontTable)
        FBytes += c;
}

void TRtfParser::FlushBytes()
{
    if (FBytes.isEmpty())
        return;
    const QString text = DecodeCodePage(FBytes, CodePage());
    FBytes.clear();
    for (const QChar c : text)
        Character(c.unicode());
}

void TRtfParser::Character(char16_t c)
{
    FGroupStart = false;
    const TDest dest = State().Dest;
    // Inside the font table, characters build the name of the current entry.
    if (dest == TDest::FontTable) {
        FlushBytes();
        FFontName += QChar(c);
        return;
    }
    if (dest != TDest::Text)
        return;
    FlushBytes();
    StartPendingBlock();
    // A change in character properties ends the current run, so each run is inserted with one
    // format.
    if (!FText.isEmpty() && State().Chars != FTextProps)
        FlushText();
    if (FText.isEmpty()) {
        FTextProps = State().Chars;
        FTextFormat = CharFormat();
    }
    FText += QChar(c);
    // The paragraph takes the properties in force at its latest character; Paragraph sets them
    // again at the mark itself.
    FBlockProps = State().Para;
    FBlockStarted = true;
}

void TRtfParser::FlushText()
{
    FlushBytes();
    if (FText.isEmpty())
        return;
    FCursor.insertText(FText, FTextFormat);
    FText.clear();
}

QTextCharFormat TRtfParser::CharFormat() const
{
    const TCharProps& chars = State().Chars;
    QTextCharFormat format;
    // A font number missing from the table gives an empty name, and then no family is set.
    const QString family = FFonts.value(chars.Font < 0 ? FDefaultFont : chars.Font);
    if (!family.isEmpty())
        format.setFontFamilies({family});
    format.setFontPointSize(chars.HalfPoints / 2.0);
    format.setFontWeight(chars.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chars.Italic);
    format.setFontUnderline(chars.Underline);
    // For example, with ";\red255\green0\blue0;" the word \cf1 is red. \cf0, or a number past the
    // table, sets no colour.
    if (chars.Color > 0 && chars.Color < FColors.size() && FColors[chars.Color].isValid())
        format.setForeground(FColors[chars.Color]);
    return format;
}

// A paragraph mark ends the paragraph; the next one starts only when something follows, so
// a document's closing \par adds no empty paragraph.
void TRtfParser::Paragraph()
{
    if (State().Dest != TDest::Text)
        return;
    FlushText();
    StartPendingBlock();
    // An empty paragraph keeps the size of its line.
    if (!FBlockStarted)
        FCursor.setBlockCharFormat(CharFormat());
    FBlockProps = State().Para;
    FinishBlockFormat();
    // The next block is inserted only when content follows.
    FPendingBlock = true;
}

void TRtfParser::StartPendingBlock()
{
    if (!FPendingBlock)
        return;
    FPendingBlock = false;
    FBlockStarted = false;
    // The new block takes the current character format, so an empty paragraph still has a size.
    FCursor.insertBlock(QTextBlockFormat(), CharFormat());
}

void TRtfParser::FinishBlockFormat()
{
    QTextBlockFormat format;
    format.setAlignment(FBlockProps.Align);
    FCursor.mergeBlockFormat(format);
    // A paragraph without a bullet ends the current list, so a later bullet starts a new one.
    if (!FBlockProps.Bullet) {
        FList = nullptr;
        return;
    }
    // The 17th bullet in a row starts a new list.
    if (FList && FListRun < cMaxListRun) {
        FList->add(FCursor.block());
        ++FListRun;
        return;
    }
    FList = FCursor.createList(QTextListFormat::ListDisc);
    FListRun = 1;
}

void TRtfParser::InsertPicture()
{
    TPicture picture = std::exchange(FPicture, TPicture{});
    if (picture.Kind == TPictKind::None || picture.Data.isEmpty())
        return;
    // Data in an unknown format, or data that does not decode, is dropped without inserting
    // anything.
    const QImage image =
        QImage::fromData(picture.Data, picture.Kind == TPictKind::Jpeg ? "JPG" : "PNG");
    if (image.isNull())
        return;
    StartPendingBlock();
    FlushText();
    // Numbered per parser, so each picture gets its own resource name within a document.
    const QString name = QStringLiteral("rtfpicture:%1").arg(++FPictures);
    FCursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    // Scales are held to 1..1000 percent. \picwgoal3000 with \picscalex50 gives 3000 * 0.5 / 15 =
    // 100 pixels.
    const double scaleX = std::clamp(picture.ScaleX, 1, 1000) / 100.0;
    const double scaleY = std::clamp(picture.ScaleY, 1, 1000) / 100.0;
    format.setWidth(picture.WidthGoal > 0 ? picture.WidthGoal * scaleX / cTwipsPerPixel
                                          : image.width() * scaleX);
    format.setHeight(picture.HeightGoal > 0 ? picture.HeightGoal * scaleY / cTwipsPerPixel
                                            : image.height() * scaleY);
    FCursor.insertImage(format);
    FBlockProps = State().Para;
    FBlockStarted = true;
}

void TRtfParser::Finish()
{
    FlushText();
    // A last paragraph without a closing \par still gets its alignment and bullet.
    if (FBlockStarted)
        FinishBlockFormat();
}

bool IsRtf(const QByteArray& data)
{
    // Only whitespace may come before "{\rtf", so "  {\rtf1" counts as RTF and "x{\rtf1" does not.
    const qsizetype start = data.indexOf('{');
    return start >= 0 && data.mid(start, 5) == "{\\rtf" && data.left(start).trimmed().isEmpty();
}

} // namespace

void TRtfReader::Read(const QByteArray& rtf, QTextDocument& document)
{
    // Replaces the whole content; Insert adds at a cursor instead.
    document.clear();
    QTextCursor cursor(&document);
    Insert(rtf, cursor);
}

void TRtfReader::Insert(const QByteArray& rtf, QTextCursor& cursor)
{
    if (!IsRtf(rtf)) {
        cursor.insertText(QString::fromUtf8(rtf));
        return;
    }
    // The whole parse becomes one undo step.
    cursor.beginEditBlock();
    TRtfParser(rtf, cursor).Run();
    cursor.endEditBlock();
}
