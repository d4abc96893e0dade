/*
 * Runs tables of cases through the pure helpers that the installer pages share: checking and
 * normalising a path, completing a typed destination with the program and user folders, and
 * writing the text of a desktop entry. Nothing is installed; each case compares one function's
 * result with the expected one.
 */
#include "installer/SetupCommon.h"
#include "InstallFixture.h"
#include "TestFiles.h"
#include "installer/TShortcuts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(SetupCommonTest, PathComponentsAreTrimmedAndNoneMayBeEmptyOrForbidden)
{
    struct Case
    {
        const char* path;
        bool valid;
        // Left null for invalid paths, which must come back exactly as typed.
        const char* normalised; // for a valid path
    };
    // Spaces around each component are trimmed and a trailing slash is dropped, and relative paths
    // are accepted. An empty component (a double slash, or one made only of spaces), a * or a :,
    // and an empty path are all refused.
    const Case cases[] = {
        {"/home/ann/ apps /Vellora ", true, "/home/ann/apps/Vellora"},
        {"apps/my programs", true, "apps/my programs"},
        {"/home/ann/apps/", true, "/home/ann/apps"},
        {"/home//apps", false, nullptr},
        {"/home/ /apps", false, nullptr},
        {"/home/a*b", false, nullptr},
        {"/home/a:b", false, nullptr},
        {"", false, nullptr},
    };
    for (const Case& c : cases) {
        QString path = c.path;
        // CheckValidPath rewrites its argument in place, but only when it accepts it.
        EXPECT_EQ(Setup::CheckValidPath(path, true), c.valid) << c.path;
        EXPECT_EQ(path, c.valid ? QString(c.normalised) : QString(c.path)) << c.path;
    }
    EXPECT_FALSE(Setup::CheckValidFileName(QString()));
}

TEST(SetupCommonTest, DestinationsAreCompletedWithTheProgramAndUserFolders)
{
    struct Case
    {
        const char* typed;
        bool toHardDrive;
        const char* completed;
    };
    // A folder already named after the program (vellora, Vellora, vellora-2) is kept, without its
    // trailing slash; any other has the program folder added. For the user folder only a final
    // User counts: Users gets User added, and a User higher up is ignored.
    const Case cases[] = {
        {"/data/apps", true, "/data/apps/Vellora"},
        {"/data/apps", false, "/data/apps/Vellora/User"},
        {"/data/vellora", true, "/data/vellora"},
        {"/data/vellora-2/", true, "/data/vellora-2"},
        {"/data/Vellora/User", false, "/data/Vellora/User"},
        {"/home/User/Vellora", false, "/home/User/Vellora/User"},
        {"/data/Vellora/Users", false, "/data/Vellora/Users/User"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Setup::CompleteDestination(c.typed, c.toHardDrive), c.completed) << c.typed;
}

// Whatever the folder is called, each entry passes the desktop's own check and its Exec line
// starts exactly that program, or opens exactly that document: quotes, dollars, back quotes and
// percent signs in the path are escaped.
TEST(SetupCommonTest, DesktopEntriesAreValidAndQuoteThePath)
{
    struct Case
    {
        const char* folder;
        const char* target;
        const char* exec;
    };
    const Case cases[] = {
        {"/opt/My Vellora", "vellora", "Exec=\"/opt/My Vellora/vellora\""},
        {"/opt/$HOME`id`", "vellora", "Exec=\"/opt/\\\\$HOME\\\\`id\\\\`/vellora\""},
        {"/opt/100%u", "vellora", "Exec=\"/opt/100%%u/vellora\""},
        {"/opt/My Vellora", "readme.txt", "Exec=xdg-open \"/opt/My Vellora/readme.txt\""},
        {"/opt/100%u", "manual.pdf", "Exec=xdg-open \"/opt/100%%u/manual.pdf\""},
        {"/opt/$HOME`id`", "vellora-help.html",
         "Exec=xdg-open \"/opt/\\\\$HOME\\\\`id\\\\`/vellora-help.html\""},
    };
    QTemporaryDir temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + "/" + c.target);
        // The entry's name comes from its file name, here Read Me, and its icon from the target's
        // folder, as the checks below expect.
        const QByteArray text =
            TShortcuts::EntryText(QString(c.folder) + "/" + c.target, "/Read Me.desktop");
        const QStringList lines = QString::fromUtf8(text).split('\n');
        EXPECT_TRUE(lines.contains(c.exec)) << text.toStdString();
        EXPECT_TRUE(lines.contains("Type=Application"));
        EXPECT_TRUE(lines.contains("Name=Read Me"));
        EXPECT_TRUE(lines.contains("Categories=Science;Biology;"));
        EXPECT_TRUE(lines.contains("Icon=" + QString(c.folder) + "/vellora.svg"));
        const QString file = temp.filePath("entry.desktop");
        writeFile(file, text);
        EXPECT_EQ(InstallFixture::desktopFileProblems(file).toStdString(), "");
    }
}

} // namespace
