// Comma-separated values as spreadsheet programs save them, read in every encoding and layout
// they use, and written so that they read back cell for cell.
#include "core/EVelloraError.h"
#include "tableio/TCsvReader.h"
#include "tableio/TCsvWriter.h"

#include <gtest/gtest.h>

namespace {
// What one file's bytes must read as: the rows cell for cell, plus the encoding name and delimiter
// the reader reports on its own, since Read is given only the bytes.
struct ReadCase
{
    const char* name;
    QByteArray bytes;
    QList<QStringList> rows;
    const char* encoding;
    char delimiter;
};

// In "separator-inside-quotes-not-counted" the first line has two commas inside quotes and two
// semicolons outside them, so the semicolon must win. The guard cases expect one apostrophe taken
// off only before a formula character or before another guarded cell: "'plain" keeps its
// apostrophe, and "''=x" loses just one to give "'=x". This undoes the writer turning "'=already"
// into "''=already". An unguarded formula stays plain text.
QList<ReadCase> ReadCases()
{
    return {
        {"bom-comma-crlf",
         QByteArray("\xEF\xBB\xBFLatin,Common\r\nVombatus ursinus,\xC3\x89mu\r\n"),
         {{"Latin", "Common"}, {"Vombatus ursinus", QString::fromUtf8("\xC3\x89mu")}},
         "UTF-8",
         ','},
        {"utf8-semicolon-lf",
         QByteArray("a;b;c\nd;;f"),
         {{"a", "b", "c"}, {"d", "", "f"}},
         "UTF-8",
         ';'},
        {"windows1252-tab",
         QByteArray("a\tb\n\x80 caf\xE9\t\x92x\x93"),
         {{"a", "b"},
          {QString::fromUtf8("\xE2\x82\xAC caf\xC3\xA9"),
           QString::fromUtf8("\xE2\x80\x99x\xE2\x80\x9C")}},
         "Windows-1252",
         '\t'},
        {"quoted-newline-quote-separator",
         QByteArray("h1,h2,h3\r\n\"line one\r\nline two\",\"say \"\"hi\"\"\",\"x,y\"\r\n"),
         {{"h1", "h2", "h3"}, {"line one\r\nline two", "say \"hi\"", "x,y"}},
         "UTF-8",
         ','},
        {"separator-inside-quotes-not-counted",
         QByteArray("\"a,b,c\";d;e\n1;2;3\n"),
         {{"a,b,c", "d", "e"}, {"1", "2", "3"}},
         "UTF-8",
         ';'},
        {"blank-lines-skipped",
         QByteArray("a,b\n\n\nc,d\n\n"),
         {{"a", "b"}, {"c", "d"}},
         "UTF-8",
         ','},
        {"guard-apostrophe-taken-off",
         QByteArray("'=1+1,'+x,'-2,'@a,'plain,''=x\n"),
         {{"=1+1", "+x", "-2", "@a", "'plain", "'=x"}},
         "UTF-8",
         ','},
        {"formula-without-guard-stays-text",
         QByteArray("=SUM(A1:A3),@cmd\n"),
         {{"=SUM(A1:A3)", "@cmd"}},
         "UTF-8",
         ','},
    };
}
} // namespace

TEST(Csv, ReadsEveryEncodingSeparatorAndQuotingSpreadsheetsUse)
{
    for (const ReadCase& c : ReadCases()) {
        // Each failure is labelled with the case's name.
        SCOPED_TRACE(c.name);
        const TCsvTable table = TCsvReader::Read(c.bytes);
        EXPECT_EQ(table.Rows, c.rows);
        EXPECT_EQ(table.Encoding, QLatin1String(c.encoding));
        EXPECT_EQ(table.Delimiter, QLatin1Char(c.delimiter));
    }
}

TEST(Csv, EachRowKnowsTheLineItStartsOnPastQuotedLineBreaks)
{
    const TCsvTable table = TCsvReader::Read("a,b\n\"one\ntwo\nthree\",x\n\nlast,y\n");
    ASSERT_EQ(table.Rows.size(), 3);
    EXPECT_EQ(table.Lines, (QList<int>{1, 2, 6}));
}

TEST(Csv, AFileEndingInsideAQuotedCellIsRefusedNamingItsLine)
{
    try {
        TCsvReader::Read("a,b\nc,d\ne,\"open\nstill open");
        FAIL() << "an unclosed quote was read";
    } catch (const EVelloraError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("line 3"))) << e.what();
    }
}

TEST(Csv, WrittenCellsReadBackAsTheyWereAndFormulasCarryAnApostrophe)
{
    const QList<QStringList> rows{
        {"=HYPERLINK(\"http://x\")", "+61 2 1234", "-5", "@SUM(A1)", "'quoted", "'=already"},
        {"comma, inside", "quote \" inside", "new\nline", " padded ", "semi;colon", "tab\there"},
        {QString::fromUtf8("\xC3\x89mu \xE2\x82\xAC"), "", "plain", "a|b", "x/y", "1-2"},
    };
    const QByteArray bytes = TCsvWriter::Write(rows);
    // Written bytes begin with the UTF-8 byte-order mark.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QString text = QString::fromUtf8(bytes);
    // The HYPERLINK cell is also quoted, because it holds double quotes, so its apostrophe sits
    // just inside the opening quote. "-5" is guarded while "1-2" is not, since only the first
    // character counts.
    for (const char* guarded :
         {"\"'=HYPERLINK(", ",'+61 2 1234,", ",'-5,", ",'@SUM(A1),", ",''=already"})
        EXPECT_TRUE(text.contains(QLatin1String(guarded))) << guarded;
    // Nothing but a guarded cell begins with a formula character.
    for (const QString& line : text.split(QStringLiteral("\r\n")))
        for (const QString& cell : line.split(QLatin1Char(',')))
            EXPECT_FALSE(TCsvWriter::LooksLikeFormula(cell)) << cell.toStdString();
    // Reading the output back must give every cell unchanged: guards, doubled quotes, the line
    // break, padding spaces, and the comma delimiter chosen again despite semicolons and tabs in
    // cells.
    EXPECT_EQ(TCsvReader::Read(bytes).Rows, rows);
}
