/*
 * Checks that building a TWorkFolder from a name pattern ending in six Xs clears leftover folders
 * of that pattern out of the parent directory. It spares a folder still held by a live
 * TWorkFolder, near-miss names, plain files, symbolic links and the folder a link points to. The
 * test makes one live folder and lays out the cases. It then builds a second folder and checks
 * each path. Destroying that second folder must also delete its own directory.
 */
#include "core/TWorkFolder.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {
// What each case entry is created as: a directory holding a nested file, a regular file, or a
// symbolic link to the shared target.
enum class Kind
{
    folder,
    file,
    link
};

// Lists every entry, hidden and system ones included, without . and .., so comparing against an
// expected list catches anything removed from the directory.
QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}
} // namespace

// A new work folder removes the folders of its pattern that no run holds, and only those: not a
// name that differs by a letter, not a file, not a link, not the folder of a run still writing.
TEST(WorkFolder, RemovesTheUnheldFoldersOfItsOwnPatternAndNothingElse)
{
    QTemporaryDir dir;
    const QString pattern = dir.filePath(QStringLiteral(".key.vpk.tablesXXXXXX"));
    const TWorkFolder running(pattern);
    ASSERT_TRUE(running.isValid());
    // A file inside the live folder shows whether the sweep touched a folder that a running
    // instance still holds.
    writeFile(running.filePath(QStringLiteral("species.dat")), "being written");
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    // The link cases point here; a sweep that followed a link would empty this folder, which the
    // check on Entries(target) detects.
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inside")));
    // Only names with the exact prefix followed by six letters or digits are removed; one
    // character short or long, a hyphen, a missing leading dot or another prefix all keep the
    // folder.
    const struct
    {
        const char* name;
        Kind kind;
        bool removed;
    } cases[] = {
        {".key.vpk.tablesAb12Cd", Kind::folder, true},
        {".key.vpk.tables000000", Kind::folder, true},
        {".key.vpk.tablesAb12C", Kind::folder, false},
        {".key.vpk.tablesAb12Cde", Kind::folder, false},
        {".key.vpk.tablesAb-2Cd", Kind::folder, false},
        {"key.vpk.tablesAb12Cd", Kind::folder, false},
        {".other.vpk.tablesAb12Cd", Kind::folder, false},
        {".key.vpk.tablesFi1e00", Kind::file, false},
        {".key.vpk.tablesL1nk00", Kind::link, false},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QLatin1String(c.name));
        if (c.kind == Kind::folder) {
            // Each leftover folder is nested and non-empty, so the sweep has to remove recursively
            // to pass.
            ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/sub")));
            writeFile(path + QStringLiteral("/sub/species.dat"), "left over");
        } else if (c.kind == Kind::file) {
            writeFile(path, "a file of the user's");
        } else {
            ASSERT_TRUE(QFile::link(target, path));
        }
    }

    // Building the second folder performs the sweep; unique_ptr lets the test destroy it at a
    // chosen point below.
    auto next = std::make_unique<TWorkFolder>(pattern);
    ASSERT_TRUE(next->isValid());
    // QFileInfo::exists follows links, so isSymLink is added to count a link itself as still
    // present.
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(dir.filePath(QLatin1String(c.name))) ||
                      QFileInfo(dir.filePath(QLatin1String(c.name))).isSymLink(),
                  !c.removed)
            << c.name;
    EXPECT_EQ(readFile(running.filePath(QStringLiteral("species.dat"))), "being written");
    EXPECT_EQ(Entries(target), QStringList{QStringLiteral("inside")});
    const QString nextPath = next->path();
    // Destroying the second folder must delete its own directory as well.
    next.reset();
    EXPECT_FALSE(QFileInfo::exists(nextPath)) << "removed at the end unless kept";
}
