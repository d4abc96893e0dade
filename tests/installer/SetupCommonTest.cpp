#include "installer/SetupCommon.h"
#include "installer/TShortcuts.h"

#include <gtest/gtest.h>

namespace {

TEST(SetupCommonTest, PathComponentsAreTrimmedAndNoneMayBeEmptyOrForbidden)
{
    struct Case
    {
        const char* path;
        bool valid;
        const char* normalised; // for a valid path
    };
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

// Whatever the folder is called, the Exec line starts exactly that program: quotes, dollars,
// back quotes and percent signs in the path are escaped.
TEST(SetupCommonTest, ProgramEntryQuotesThePath)
{
    struct Case
    {
        const char* folder;
        const char* exec;
    };
    const Case cases[] = {
        {"/opt/My Vellora", "Exec=\"/opt/My Vellora/vellora\""},
        {"/opt/$HOME`id`", "Exec=\"/opt/\\\\$HOME\\\\`id\\\\`/vellora\""},
        {"/opt/100%u", "Exec=\"/opt/100%%u/vellora\""},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(
            TShortcuts::EntryText(QString(c.folder) + "/vellora", "/Vellora.desktop"));
        EXPECT_TRUE(text.split('\n').contains(c.exec)) << text.toStdString();
    }
    const QString link =
        QString::fromUtf8(TShortcuts::EntryText("/opt/My Vellora/readme.txt", "/Read Me.desktop"));
    EXPECT_TRUE(link.contains("\nType=Link\n"));
    EXPECT_TRUE(link.contains("\nName=Read Me\n"));
    EXPECT_TRUE(link.contains("\nURL=file:///opt/My%20Vellora/readme.txt\n"));
}

} // namespace
