/*
 * Checks that LearnKey turns file paths into the lowercase, slash-separated keys used for lookup.
 * It also checks that the "Learn" table of the learn database holds every built page and png under
 * its key, byte for byte. The table test opens a session with a scratch private folder, then the
 * database on the Learn folder, and only then the table.
 */
#include "TestFolders.h"
#include "core/Vocabulary.h"
#include "learnsrc/LearnKey.h"
#include "platform/TDatabase.h"
#include "platform/TField.h"
#include "platform/TSession.h"
#include "platform/TTable.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QString cLearnDir = VELLORA_BINARY_DIR "/medium/vellora/Data/Learn";
}

// Keys are lowercased and relative to the base with a leading slash. Backslashes become slashes,
// and ".." steps are resolved, with any that climb above the top dropped. A path outside the base
// keeps its full form.
TEST(LearnKey, FollowsTheViewersLookupRule)
{
    const struct
    {
        const char* file;
        const char* key;
    } cases[] = {
        {"/srv/Data/Learn/Vellora.htm", "/vellora.htm"},
        {"/srv/Data/Learn/Hair Characteristics/Medulla Types.HTM",
         "/hair characteristics/medulla types.htm"},
        {"/srv/Data/Learn/Book/Folder/../images/p.gif", "/images/p.gif"},
        {"/SRV/DATA/LEARN/Book/Page.htm", "/book/page.htm"},
        {"C:\\Data\\Learn\\Book\\Page.htm", "c:/data/learn/book/page.htm"},
        {"../../up.png", "/up.png"},
        {"./here.htm", "/here.htm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LearnKey(c.file, "/srv/Data/Learn"), c.key) << c.file;
}

// Every page and picture the build lays out is in the table under its key, byte for byte.
TEST(LearnTable, HoldsEveryPageAndPictureUnderItsKey)
{
    // The temporary folder holds the session's private files and is removed when the test ends.
    QTemporaryDir scratch;
    TSession session;
    session.SetPrivateDir(scratch.path());
    session.Open();
    TDatabase database(session);
    database.SetDatabaseName(cLearnDataDb);
    database.SetDirectory(cLearnDir);
    database.Open();
    TTable table(session, cLearnDataDb, "Learn");
    table.Open();

    int files = 0;
    // Only .htm, .html and .png files are counted; other picture types are not looked up.
    QDirIterator it(cLearnDir, {"*.htm", "*.html", "*.png"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        ++files;
        ASSERT_TRUE(table.FindKey({LearnKey(file, cLearnDir)})) << file.toStdString();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(table.FieldByName("html").AsBytes(), f.readAll()) << file.toStdString();
    }
    EXPECT_GE(files, 13);
    // Each file was found by key, so an equal count means the table holds no extra records.
    EXPECT_EQ(table.RecordCount(), files);
    EXPECT_TRUE(table.FindKey({QString("/vellora.htm")}));
}
