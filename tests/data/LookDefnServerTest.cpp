/*
 * Tests the look server's reference notes, the user's own notes and the image tables. Reference
 * notes are shown in FNotes; user notes are edited in FEditor and stored in the UserNotes table of
 * the user database. Selection always goes through the settings before SelectChanged. Stored
 * checks the store through a table of the test's own, and Type fills the editor with one plain
 * line and one bold bullet. Several tests change folder permissions and restore them before they
 * end.
 */
#include "ServerFixture.h"

#include "FileSizeLimit.h"
#include "core/EVelloraError.h"
#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "looksrc/TLookDefnServer.h"
#include "platform/TField.h"
#include "platform/TRtfWriter.h"
#include "platform/TSession.h"
#include "platform/TTable.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <sys/stat.h>

namespace {
const int cSpecies1 = TIniFiler::PackLevelId(ltSpecies, 1);
const int cSpecies2 = TIniFiler::PackLevelId(ltSpecies, 2);
const int cFamily = TIniFiler::PackLevelId(ltFamily, 7);
const int cOrder = TIniFiler::PackLevelId(ltOrder, 3);

// Builds RTF with a heading and one paragraph. Once shown, it reads as "heading\ntext".
QByteArray ReferenceNotes(const QString& heading, const QString& text)
{
    TRtfWriter rtf;
    rtf.AddHeading(heading);
    rtf.AddParagraph(text);
    return rtf.ToRtf();
}

// Species 1 and the family have reference notes, species 2 has none; only species 1 has
// cross-section pictures. Nobody has user notes yet.
class LookDefnServerTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        AddSpecies({Species(1), Species(2)});
        AddTable(TTableLayouts::Level(ltFamily), {{{"id", 7}, {"Latin", "Vombatidae"}}});
        // Notes and images are keyed by packed level id, so species 1 and family 7 cannot collide.
        AddTable(TTableLayouts::Notes(),
                 {{{"id", cSpecies1}, {"notes", ReferenceNotes("Koala", "Dense fur.")}},
                  {{"id", cFamily}, {"notes", ReferenceNotes("Wombats", "Burrowers.")}}});
        AddTable(TTableLayouts::ReferenceImage(dfXct),
                 {{{"id", cSpecies1}, {"Label0", "Cross-section"}}});
        SetGroup({1, 2});
        Start();
        FLook.initialise(&FMainForm, &FIniFiler, FDefnServer.get());
        FLook.SetNotesEdit(&FNotes);
        FLook.SetUserNotesEdit(&FEditor);
    }
    void TearDown() override
    {
        FLook.CloseDataSets();
        ServerFixture::TearDown();
    }
    void Select(int levelId)
    {
        FIniFiler.SetSelectLevelId(levelId);
        FLook.SelectChanged();
    }
    // The user's notes as stored, read with a table of the test's own.
    QVariant Stored(int levelId)
    {
        // A separate table reads what was written, independent of the server's own open table.
        TTable table(FDefnServer->GetServer()->Session(), cUserDataDb, "UserNotes");
        table.Open();
        // A string stands in for a missing record, so it can be told apart from a record whose
        // field is null.
        if (!table.FindKey({levelId}))
            return QStringLiteral("no record");
        return table.FieldByName("UserNotes").AsVariant();
    }
    // The plain block comes first, then a new block made into a disc list holding bold text. Tests
    // can then check that both the list and the weight survive a save.
    void Type(const QString& plain, const QString& bold)
    {
        QTextCursor cursor(&FEditor);
        cursor.insertText(plain);
        QTextCharFormat format;
        format.setFontWeight(QFont::Bold);
        cursor.insertBlock();
        cursor.createList(QTextListFormat::ListDisc);
        cursor.insertText(bold, format);
    }
    QString UserNotesFile() const { return Dir(cUserDataDb) + QStringLiteral("/UserNotes.dat"); }

    TLookDefnServer FLook;
    QTextDocument FNotes;
    QTextDocument FEditor;
};
} // namespace

TEST_F(LookDefnServerTest, NotesOfASpeciesOrFamilyAreShownAndGetAnEmptyUserRecord)
{
    const struct
    {
        int levelId;
        const char* notes;
    } cases[] = {{cSpecies1, "Koala\nDense fur."}, {cFamily, "Wombats\nBurrowers."}};
    for (const auto& c : cases) {
        // The first open shows the notes and adds an empty user record, with a null field. The
        // second open finds that record and shows the same notes.
        Select(c.levelId);
        EXPECT_EQ(Stored(c.levelId).toString(), QStringLiteral("no record"));
        FLook.OpenNotesTable();
        EXPECT_EQ(FNotes.toPlainText(), QString(c.notes));
        EXPECT_TRUE(Stored(c.levelId).isNull()) << "an empty record is added";
        FLook.OpenNotesTable(); // the second time finds the record
        EXPECT_EQ(FNotes.toPlainText(), QString(c.notes));
    }
    // Above the family level there are no notes: nothing is shown or stored.
    FNotes.setPlainText(QStringLiteral("left alone"));
    Select(cOrder);
    FLook.OpenNotesTable();
    EXPECT_EQ(FNotes.toPlainText(), QStringLiteral("left alone"));
    EXPECT_EQ(Stored(cOrder).toString(), QStringLiteral("no record"));
}

TEST_F(LookDefnServerTest, UserNotesAreSavedAndAppendedUnderANavyNotesHeading)
{
    Select(cSpecies1);
    FLook.OpenNotesTable();
    // Returns false while no user notes are stored.
    EXPECT_FALSE(FLook.GetUserNotes());
    Type(QStringLiteral("Found near Kuranda."), QStringLiteral("Check the medulla"));
    // Saving takes the id explicitly and clears the editor.
    FLook.PostUserNotes(cSpecies1);
    EXPECT_TRUE(FEditor.isEmpty()) << "the editor is cleared once the notes are saved";

    FLook.RefreshNotes();
    // Refreshing appends a blank line, a "Notes" heading and the user's notes to the reference
    // notes. The heading is navy, 12 point and bold; the plain line is not bold.
    EXPECT_EQ(
        FNotes.toPlainText(),
        QStringLiteral("Koala\nDense fur.\n \nNotes\nFound near Kuranda.\nCheck the medulla"));
    const QTextBlock heading = FNotes.findBlockByNumber(3);
    const QTextCharFormat headingFormat = heading.begin().fragment().charFormat();
    EXPECT_EQ(headingFormat.foreground().color(), QColor(0, 0, 128));
    EXPECT_EQ(headingFormat.fontPointSize(), 12);
    EXPECT_EQ(headingFormat.fontWeight(), QFont::Bold);
    const QTextBlock bullet = FNotes.lastBlock();
    EXPECT_TRUE(bullet.textList()) << "the user's bullet survives";
    EXPECT_EQ(bullet.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_NE(FNotes.findBlockByNumber(4).begin().fragment().charFormat().fontWeight(),
              QFont::Bold);
    // The editor is loaded with the same notes the next time it opens.
    EXPECT_TRUE(FLook.GetUserNotes());
    EXPECT_EQ(FEditor.toPlainText(), QStringLiteral("Found near Kuranda.\nCheck the medulla"));
}

TEST_F(LookDefnServerTest, EmptyNotesAreStoredAndShowNoHeading)
{
    Select(cSpecies1);
    FLook.OpenNotesTable();
    FLook.GetUserNotes();
    // An empty editor is still written, as a non-null value. With nothing in it, the refresh adds
    // no heading and GetUserNotes reports none.
    FLook.PostUserNotes(cSpecies1);
    EXPECT_FALSE(Stored(cSpecies1).isNull()) << "empty notes are written too";
    FLook.RefreshNotes();
    EXPECT_EQ(FNotes.toPlainText(), QStringLiteral("Koala\nDense fur."));
    EXPECT_FALSE(FLook.GetUserNotes());
}

TEST_F(LookDefnServerTest, NotesAreSavedUnderTheSpeciesTheyWereOpenedFor)
{
    Select(cSpecies1);
    FLook.OpenNotesTable();
    FLook.GetUserNotes();
    Type(QStringLiteral("typed for the koala"), QStringLiteral("bold"));
    Select(cFamily); // the selection moves on before the editor closes
    // The notes go to the id passed in, not to the current selection, which has moved to the
    // family.
    FLook.PostUserNotes(cSpecies1);
    EXPECT_EQ(Stored(cFamily).toString(), QStringLiteral("no record"));
    Select(cSpecies1);
    FLook.OpenNotesTable();
    EXPECT_TRUE(FNotes.toPlainText().endsWith(QStringLiteral("Notes\ntyped for the koala\nbold")));
}

TEST_F(LookDefnServerTest, MissingRecordsRaiseTheirErrors)
{
    // Species 2 has no notes and no cross-section picture. A notes failure clears the selection;
    // an image failure keeps it. Either way the image table is left closed.
    const struct
    {
        const char* what;
        std::function<void()> call;
        QString message;
        bool clearsSelection;
    } cases[] = {
        {"notes", [&] { FLook.OpenNotesTable(); },
         QStringLiteral("TLookDefnServer.OpenNotesTable: Unable to find notes for species or "
                        "family with id 2"),
         true},
        {"notes on refresh", [&] { FLook.RefreshNotes(); },
         QStringLiteral(
             "TLookDefnServer.PostNotes: Unable to find notes for species or family with id 2"),
         true},
        {"image record", [&] { FLook.OpenImageTable(dfXct); },
         QStringLiteral("TLookDefnServer.OpenImageTable: Id %1 not found in table xctImage")
             .arg(cSpecies2),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Select(cSpecies2);
        EXPECT_ERROR(c.call(), c.message);
        EXPECT_EQ(FIniFiler.FSelectLevelId, c.clearsSelection ? 0 : cSpecies2);
        EXPECT_FALSE(FLook.ImageTable()->Active());
    }
    // A table that is missing altogether is the store's error; the table is left closed.
    Select(cSpecies1);
    // The medulla has no image table at all, so the store throws. The selection is kept.
    EXPECT_THROW(FLook.OpenImageTable(dfMedulla), EVelloraError);
    EXPECT_FALSE(FLook.ImageTable()->Active());
    EXPECT_EQ(FIniFiler.FSelectLevelId, cSpecies1);
}

TEST_F(LookDefnServerTest, AnImageTableOpensAtTheSelectedSpecies)
{
    Select(cSpecies1);
    // The table opens at the selected species' row, so its label field can be read directly.
    EXPECT_TRUE(FLook.OpenImageTable(dfXct));
    EXPECT_EQ(FLook.ImageTable()->FieldByName("Label0").AsString(),
              QStringLiteral("Cross-section"));
    // dfNone and a family give false without an error, and no table is left open.
    EXPECT_FALSE(FLook.OpenImageTable(dfNone));
    EXPECT_FALSE(FLook.ImageTable()->Active());
    Select(cFamily);
    EXPECT_FALSE(FLook.OpenImageTable(dfXct)) << "a family has no pictures";
}

// The user's notes are their own work: a save that fails keeps them in the editor, leaves the
// stored notes as they were, and says so.
TEST_F(LookDefnServerTest, AFailedSaveLosesNothing)
{
    Select(cSpecies1);
    FLook.OpenNotesTable();
    Type(QStringLiteral("first notes"), QStringLiteral("kept"));
    FLook.PostUserNotes(cSpecies1);
    // This is what a failed save must leave untouched.
    const QVariant before = Stored(cSpecies1);
    const struct
    {
        const char* what;
        std::function<std::unique_ptr<FileSizeLimit>()> fail;
    } cases[] = {
        {"read-only user folder",
         [&] {
             EXPECT_EQ(::chmod(QFile::encodeName(UserNotesFile()).constData(), 0444), 0);
             EXPECT_EQ(::chmod(QFile::encodeName(Dir(cUserDataDb)).constData(), 0555), 0);
             return nullptr;
         }},
        {"full disk",
         [&] { return std::make_unique<FileSizeLimit>(QFileInfo(UserNotesFile()).size() + 4096); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The datasets are closed before each attempt so the save does not work on a table left
        // open by the previous case.
        FLook.CloseDataSets();
        FEditor.clear();
        Type(QStringLiteral("second notes ") + QString(200000, QChar('x')), QStringLiteral("new"));
        const QString typed = FEditor.toPlainText();
        {
            // The limit lives only in this block and is gone before the stored notes are read
            // back.
            const std::unique_ptr<FileSizeLimit> limit = c.fail();
            try {
                FLook.PostUserNotes(cSpecies1);
                ADD_FAILURE() << "the save did not fail";
            } catch (const EVelloraError& error) {
                EXPECT_TRUE(error.message().startsWith(QStringLiteral(
                    "TLookDefnServer.PostUserNotes: Your notes could not be saved; they are "
                    "still in the editor.")))
                    << error.message().toStdString();
            }
        }
        // On failure the editor still holds exactly the typed text, and the stored value is
        // unchanged.
        EXPECT_EQ(FEditor.toPlainText(), typed);
        EXPECT_EQ(Stored(cSpecies1), before);
        ::chmod(QFile::encodeName(Dir(cUserDataDb)).constData(), 0755);
        ::chmod(QFile::encodeName(UserNotesFile()).constData(), 0644);
    }
    // With room again the same notes are saved.
    FLook.CloseDataSets();
    // After the permissions are restored, the same editor text is saved.
    FLook.PostUserNotes(cSpecies1);
    EXPECT_NE(Stored(cSpecies1), before);
}

// A user folder that cannot take the new empty record still shows the reference notes.
TEST_F(LookDefnServerTest, AReadOnlyUserFolderStillShowsTheReferenceNotes)
{
    // ASSERT stops the test if the folder cannot be made read-only, since the rest depends on it.
    ASSERT_EQ(::chmod(QFile::encodeName(UserNotesFile()).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Dir(cUserDataDb)).constData(), 0555), 0);
    Select(cSpecies1);
    // Adding the empty user record fails and throws, but the reference notes were already put into
    // FNotes.
    EXPECT_THROW(FLook.OpenNotesTable(), EVelloraError);
    EXPECT_EQ(FNotes.toPlainText(), QStringLiteral("Koala\nDense fur."));
    ::chmod(QFile::encodeName(Dir(cUserDataDb)).constData(), 0755);
}
