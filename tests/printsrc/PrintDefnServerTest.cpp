/*
 * Tests that TPrintDefnServer::GetData writes a species description into a QTextDocument, with the
 * name line, reference notes, user notes and hair characteristics chosen by the TParts flags. The
 * fixture adds three species with different notes records, starts the server and initialises
 * FPrint against its definition server. Each test then calls GetData on FTarget and compares the
 * document's plain-text lines or the character formats of its runs. GetData appends to FTarget, so
 * tests that check a single description clear it first.
 */
#include "ServerFixture.h"

#include "core/EVelloraError.h"
#include "core/FeatureCode.h"
#include "data/TTableLayouts.h"
#include "platform/TRtfDocumentWriter.h"
#include "platform/TRtfWriter.h"
#include "printsrc/TPrintDefnServer.h"

#include <QTextBlock>
#include <QTextDocument>

namespace {
// Builds an RTF notes value. An empty heading gives a value that opens directly with the
// paragraph, as species 2's reference notes need.
QByteArray Rtf(const QString& heading, const QString& text)
{
    TRtfWriter rtf;
    if (!heading.isEmpty())
        rtf.AddHeading(heading);
    rtf.AddParagraph(text);
    return rtf.ToRtf();
}

// Species 1 has reference notes under a heading that names it and user notes, species 2
// reference notes that open with a paragraph naming it, not a heading (as a species made by the
// user may have), and an empty user-notes record, species 3 no notes at all. Species 1 has a
// cross-section with a variation and a diameter recorded, nothing else.
class PrintDefnServerTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // Species 1 gets cross-section 2 with 3 in its fuzzy set, which the hair test reads back
        // as "L2  [+ L3]". Its Diameter of 60 becomes "Maximum diameter: 60 microns".
        AddSpecies({Species(1, {{"xct", 2},
                                {"fuzxct", EncodeFeatureSet(dfXct, TByteSet{3})},
                                {"Diameter", 60}}),
                    Species(2), Species(3)});
        // Rows are keyed by packed species ids. Species 3 has no row, so asking for its reference
        // notes raises the error checked in AMissingSpeciesOrMissingNotesEndTheDescription.
        AddTable(TTableLayouts::Notes(),
                 {{{"id", Packed(1)}, {"notes", Rtf("Koala (Species 1)", "Dense grey fur.")}},
                  {{"id", Packed(2)}, {"notes", Rtf("", "Common 2 has coarse hair.")}}});
        QTextDocument empty;
        // Species 2's user notes are the RTF of an empty document. The cases expect this to give
        // no "Notes" section, just like species 3, which has no row at all.
        AddTable(TTableLayouts::UserNotes(),
                 {{{"id", Packed(1)}, {"UserNotes", Rtf("Seen", "Found near Cairns.")}},
                  {{"id", Packed(2)}, {"UserNotes", TRtfDocumentWriter::Write(empty)}}});
        SetGroup({1, 2, 3});
        // The tables and the group are set before Start, and FPrint is initialised only after it,
        // against the started server's FDefnServer.
        Start();
        FPrint.initialise(&FMainForm, &FIniFiler, FDefnServer.get());
    }
    void TearDown() override
    {
        // FPrint's data sets are closed before the fixture's own teardown runs.
        FPrint.CloseDataSets();
        ServerFixture::TearDown();
    }
    // Converts a species id into the packed level id that the notes tables use as their key.
    static int Packed(int id) { return TIniFiler::PackLevelId(ltSpecies, id); }
    static TPrintDefnServer::TParts Parts(bool notes, bool userNotes, bool hair = false)
    {
        // hair defaults to false, so most tests leave the characteristics out.
        return {.notes = notes, .userNotes = userNotes, .hair = hair};
    }
    // A description ends with an empty block, so every expected list ends with "".
    QStringList Lines() const { return FTarget.toPlainText().split(u'\n'); }

    TPrintDefnServer FPrint;
    QTextDocument FTarget;
};

TEST_F(PrintDefnServerTest, TheOptionsChooseWhatIsWritten)
{
    // With comName 0 the Latin name comes first ("Species 1 (Common 1)"); with 1 the common name
    // does. When reference notes are chosen, species 1's notes heading stands in place of that
    // name line. A " " line separates the notes from the "Notes" section.
    const struct
    {
        int id;
        bool notes;
        bool userNotes;
        int comName;
        QStringList lines;
    } cases[] = {
        {1, true, false, 0, {"Koala (Species 1)", "Dense grey fur.", ""}},
        {1,
         true,
         true,
         0,
         {"Koala (Species 1)", "Dense grey fur.", " ", "Notes", "Seen", "Found near Cairns.", ""}},
        {1, false, false, 0, {"Species 1 (Common 1)", ""}},
        {1, false, false, 1, {"Common 1 (Species 1)", ""}},
        {1,
         false,
         true,
         1,
         {"Common 1 (Species 1)", " ", "Notes", "Seen", "Found near Cairns.", ""}},
        // An empty user-notes record and no record at all both give no "Notes" section.
        {2, true, true, 0, {"Species 2 (Common 2)", "Common 2 has coarse hair.", ""}},
        {3, false, true, 0, {"Species 3 (Common 3)", ""}},
    };
    for (const auto& c : cases) {
        // Cleared on each pass, because GetData appends.
        FTarget.clear();
        FIniFiler.FComName = c.comName;
        FPrint.GetData(c.id, FTarget, Parts(c.notes, c.userNotes));
        EXPECT_EQ(Lines(), c.lines) << c.id << c.notes << c.userNotes << c.comName;
    }
}

// The characteristics stand under the heading: the notes' own, or the line of names.
TEST_F(PrintDefnServerTest, TheHairCharacteristicsFollowTheHeadingInTheLookSummarysWords)
{
    // The characteristics always come in this fixed order. Only cross-section and diameter are
    // recorded, so every other one reads "not recorded".
    const QStringList hair = {"Cross-section: L2  [+ L3]",    "Medulla: not recorded",
                              "Scale pattern: not recorded",  "Scale separation: not recorded",
                              "Scale edges: not recorded",    "Maximum diameter: 60 microns",
                              "Maximum length: not recorded", "Hair tip: not recorded",
                              "Profile: not recorded",        "Distribution: not recorded"};
    const struct
    {
        bool notes;
        bool userNotes;
        QStringList before;
        QStringList after;
    } cases[] = {
        {true, false, {"Koala (Species 1)"}, {"Dense grey fur.", ""}},
        {false, false, {"Species 1 (Common 1)"}, {""}},
        {true,
         true,
         {"Koala (Species 1)"},
         {"Dense grey fur.", " ", "Notes", "Seen", "Found near Cairns.", ""}},
    };
    for (const auto& c : cases) {
        FTarget.clear();
        FPrint.GetData(1, FTarget, Parts(c.notes, c.userNotes, true));
        EXPECT_EQ(Lines(), c.before + hair + c.after) << c.notes << c.userNotes;
    }
    // After the last case, block 1 is the first characteristic. Its first fragment is only the
    // bold label, which shows that the value is in a separate run.
    const QTextBlock line = FTarget.findBlockByNumber(1);
    EXPECT_TRUE(line.begin().fragment().charFormat().font().bold());
    EXPECT_EQ(line.begin().fragment().text(), "Cross-section: ");
}

TEST_F(PrintDefnServerTest, DescriptionsFollowOneAnotherEachOnItsOwnLines)
{
    // FTarget is not cleared between calls, so the descriptions follow in the order 2, 3, 1, with
    // no blank line between them.
    FPrint.GetData(2, FTarget, Parts(true, false));
    FPrint.GetData(3, FTarget, Parts(false, false));
    FPrint.GetData(1, FTarget, Parts(true, true));
    EXPECT_EQ(Lines(), (QStringList{"Species 2 (Common 2)", "Common 2 has coarse hair.",
                                    "Species 3 (Common 3)", "Koala (Species 1)", "Dense grey fur.",
                                    " ", "Notes", "Seen", "Found near Cairns.", ""}));
}

TEST_F(PrintDefnServerTest, TheNameLineSetsTheLatinNameInItalics)
{
    // In both name orders, only "Species 1" is italic and nothing is bold or other than 12 point.
    // With comName 1 the upright text reads "Common 1 ()" because the italic Latin name sits
    // inside the brackets.
    for (const int comName : {0, 1}) {
        FTarget.clear();
        FIniFiler.FComName = comName;
        FPrint.GetData(1, FTarget, Parts(false, false));
        const QTextBlock line = FTarget.firstBlock();
        QString italic;
        QString upright;
        for (auto it = line.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            (fragment.charFormat().fontItalic() ? italic : upright) += fragment.text();
            EXPECT_FALSE(fragment.charFormat().font().bold());
            EXPECT_EQ(fragment.charFormat().fontPointSize(), 12);
        }
        EXPECT_EQ(italic, "Species 1");
        EXPECT_EQ(upright, comName == 1 ? "Common 1 ()" : " (Common 1)");
    }
}

TEST_F(PrintDefnServerTest, TheUserNotesHeadingIsBoldBlue)
{
    FPrint.GetData(1, FTarget, Parts(false, true));
    // With no reference notes, block 0 is the name line, block 1 is the " " spacer and block 2 is
    // the heading.
    const QTextBlock heading = FTarget.findBlockByNumber(2);
    ASSERT_EQ(heading.text(), "Notes");
    const QTextCharFormat format = heading.begin().fragment().charFormat();
    EXPECT_TRUE(format.font().bold());
    EXPECT_EQ(format.foreground().color(), QColor(Qt::blue));
}

TEST_F(PrintDefnServerTest, AMissingSpeciesOrMissingNotesEndTheDescription)
{
    // Species 9 does not exist, and species 3 has no notes row. Both calls throw, and neither
    // leaves any text in FTarget.
    EXPECT_ERROR(FPrint.GetData(9, FTarget, Parts(false, false)),
                 "TPrintDefnServer.GetData: Unable to find species with id 9");
    EXPECT_ERROR(FPrint.GetData(3, FTarget, Parts(true, false)),
                 "TPrintDefnServer.OpenNotesTable: Unable to find notes for species with id 3");
    EXPECT_TRUE(FTarget.isEmpty());
}

TEST_F(PrintDefnServerTest, NotesCountTheirLinesAndNoNotesCountNone)
{
    // Species 1's notes each hold a heading and one paragraph, which count as 2. Species 2's empty
    // user notes count 0, so the counts reflect the last GetData call.
    FPrint.GetData(1, FTarget, Parts(true, true));
    EXPECT_EQ(FPrint.GetUserNotes(), 2);
    EXPECT_EQ(FPrint.GetNotes(), 2);
    FPrint.GetData(2, FTarget, Parts(true, true));
    EXPECT_EQ(FPrint.GetUserNotes(), 0);
}
} // namespace
