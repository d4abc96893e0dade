#include "platform/TWorkFolder.h"
#include "ChildProcess.h"
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The user that clears away leftovers, and another one. Run as root, the tests make the files
// of both users and clear away as an ordinary user; otherwise the other user's cases cannot be
// made and are skipped.
const bool cRoot = ::geteuid() == 0;
const uid_t cUser = cRoot ? 65534 : ::geteuid();
const uid_t cOther = 12345;

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

void ChownTree(const QString& path, uid_t owner)
{
    if (!cRoot)
        return;
    QStringList paths{path};
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    for (const QString& p : paths)
        EXPECT_EQ(::lchown(QFile::encodeName(p).constData(), owner, owner), 0) << qPrintable(p);
}

// Runs work as the user, in a child process; its exit status.
int AsUser(uid_t user, const std::function<void()>& work)
{
    return RunInChild([&] {
        if (user != ::geteuid() && (::setgid(user) != 0 || ::setuid(user) != 0))
            throw std::runtime_error("cannot become the user");
        work();
    });
}

// Writes that make work folders: their targets and purposes, named as the users' own folders are.
const std::pair<QString, QString> cWrites[] = {
    {QStringLiteral("my.vpk"), QStringLiteral("tables")},
    {QStringLiteral("key.media"), QStringLiteral("new")},
    {QStringLiteral("Data"), QStringLiteral("partial")},
    {QStringLiteral("report.pdf"), QStringLiteral("pdf")},
};

// A folder in which every user may make entries (mode 1777) where ordinary users can reach it,
// as a shared folder is.
class SharedFolder
{
public:
    SharedFolder() : FRoot(QStringLiteral("/tmp/vellora-shared-XXXXXX"))
    {
        ::chmod(QFile::encodeName(FRoot.path()).constData(), 0755);
        FPath = FRoot.filePath(QStringLiteral("shared"));
        QDir().mkpath(FPath);
        ::chmod(QFile::encodeName(FPath).constData(), 01777);
    }
    QString path() const { return FPath; }
    QString filePath(const QString& name) const { return FPath + QLatin1Char('/') + name; }

private:
    QTemporaryDir FRoot;
    QString FPath;
};

// The work folder that a run killed while writing leaves in dir, for a write to target; its
// name. It holds a folder "sub" of files.
QString LeftByAKilledRun(const QString& dir, const QString& target = QStringLiteral("key.vpk"))
{
    const QStringList before = Entries(dir);
    RunInChild([&] {
        const TWorkFolder work(dir + QLatin1Char('/') + target, QStringLiteral("tables"));
        for (int i = 0; i < 20; ++i)
            writeFile(work.filePath(QStringLiteral("sub/%1.dat").arg(i)), "being written");
        ::raise(SIGKILL);
    });
    QStringList made = Entries(dir);
    for (const QString& name : before)
        made.removeOne(name);
    return made.value(0);
}

// The token a work folder's name ends with.
QString TokenOf(const QString& name)
{
    return name.section(QLatin1Char('-'), -1);
}

const QByteArray cMarkStart = "Vellora made this folder and removes it when done: ";

enum class Holds
{
    files,
    nothing,
};

struct Case
{
    const char* what;
    bool removed;
    bool needsOtherUser;
    // Makes the entry in dir; its name.
    std::function<QString(const QString& dir)> make;
};

QString PlainFolder(const QString& dir, const QString& name, uid_t owner)
{
    const QString path = dir + QLatin1Char('/') + name;
    writeFile(path + QStringLiteral("/sub/notes.txt"), "the user's own");
    ChownTree(path, owner);
    return name;
}

// A folder named as a work folder is, holding the user's files and a mark of the given text.
QString Named(const QString& dir, const QByteArray& mark, uid_t owner, Holds holds = Holds::files)
{
    static int count = 0;
    const QString name =
        QStringLiteral(".key.vpk.tables-fake%1abcdefghi").arg(++count, 3, 10, QLatin1Char('0'));
    const QString path = dir + QLatin1Char('/') + name;
    QDir().mkpath(path);
    if (holds == Holds::files)
        writeFile(path + QStringLiteral("/notes.txt"), "the user's own");
    if (!mark.isNull())
        writeFile(path + QLatin1Char('/') + QLatin1String(TWorkFolder::MarkName()),
                  mark == "*" ? cMarkStart + TokenOf(name).toLatin1() + "\n" : mark);
    ChownTree(path, owner);
    return name;
}
} // namespace

// Making a work folder clears away the work folders that killed runs left beside it, and
// nothing else: not the user's folders of similar names, not what earlier versions of the
// program left (nothing proves it theirs), not a folder whose mark is missing, wrong, a link or
// another user's, not another user's folder however open, not a link, not a folder a live run
// holds. A folder that a run was killed while making, holding nothing but its unfinished mark,
// goes.
TEST(WorkFolder, ClearsAwayOnlyTheWorkFoldersOfKilledRuns)
{
    const SharedFolder shared;
    const QString dir = shared.path();
    const QString elsewhere = shared.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const Case cases[] = {
        {"a work folder of a killed run", true, false,
         [](const QString& d) {
             const QString name = LeftByAKilledRun(d);
             ChownTree(d + QLatin1Char('/') + name, cUser);
             return name;
         }},
        {"a work folder of a killed run for another file", true, false,
         [](const QString& d) {
             const QString name = LeftByAKilledRun(d, QStringLiteral("Data"));
             ChownTree(d + QLatin1Char('/') + name, cUser);
             return name;
         }},
        {"the user's .my.vpk.tablesBackup", false, false,
         [](const QString& d) { return PlainFolder(d, ".my.vpk.tablesBackup", cUser); }},
        {"the user's .key.media-mine01", false, false,
         [](const QString& d) { return PlainFolder(d, ".key.media-mine01", cUser); }},
        {"the user's Data.partialBackup", false, false,
         [](const QString& d) { return PlainFolder(d, "Data.partialBackup", cUser); }},
        {"what an earlier version left", false, false,
         [](const QString& d) { return PlainFolder(d, ".my.vpk.tablesAb12Cd", cUser); }},
        {"another user's folder open to all, named as an earlier version named its own", false,
         true,
         [](const QString& d) {
             const QString name = PlainFolder(d, ".my.vpk.tablesXy34Zw", cOther);
             ::chmod(QFile::encodeName(d + QLatin1Char('/') + name).constData(), 0777);
             ::chmod(QFile::encodeName(d + QLatin1Char('/') + name + "/sub").constData(), 0777);
             ::chmod(QFile::encodeName(d + QLatin1Char('/') + name + "/sub/notes.txt").constData(),
                     0666);
             return name;
         }},
        {"a work folder's name without a mark", false, false,
         [](const QString& d) { return Named(d, QByteArray(), cUser); }},
        {"a mark of another token", false, false,
         [](const QString& d) { return Named(d, cMarkStart + "zzzzzzzzzzzzzzzz\n", cUser); }},
        {"a mark that is a link to a right one", false, false,
         [](const QString& d) {
             const QString name = Named(d, QByteArray(), cUser);
             const QString real = d + QStringLiteral("/real-mark");
             writeFile(real, cMarkStart + TokenOf(name).toLatin1() + "\n");
             ChownTree(real, cUser);
             EXPECT_TRUE(QFile::link(real, d + QLatin1Char('/') + name + QLatin1Char('/') +
                                               QLatin1String(TWorkFolder::MarkName())));
             ChownTree(d + QLatin1Char('/') + name, cUser);
             return name;
         }},
        {"an unfinished mark beside the user's files", false, false,
         [](const QString& d) { return Named(d, cMarkStart.left(10), cUser); }},
        {"an empty folder a killed run was making", true, false,
         [](const QString& d) { return Named(d, QByteArray(), cUser, Holds::nothing); }},
        {"a folder holding the unfinished mark of a killed run", true, false,
         [](const QString& d) { return Named(d, cMarkStart.left(10), cUser, Holds::nothing); }},
        {"another user's work folder", false, true,
         [](const QString& d) { return Named(d, "*", cOther); }},
        {"another user's work folder, open to all", false, true,
         [](const QString& d) {
             const QString name = Named(d, "*", cOther);
             QDirIterator it(d + QLatin1Char('/') + name,
                             QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             ::chmod(QFile::encodeName(d + QLatin1Char('/') + name).constData(), 0777);
             while (it.hasNext())
                 ::chmod(QFile::encodeName(it.next()).constData(), 0777);
             return name;
         }},
        {"the user's folder holding another user's mark", false, true,
         [](const QString& d) {
             const QString name = Named(d, "*", cUser);
             const QString mark = d + QLatin1Char('/') + name + QLatin1Char('/') +
                                  QLatin1String(TWorkFolder::MarkName());
             EXPECT_EQ(::lchown(QFile::encodeName(mark).constData(), cOther, cOther), 0);
             return name;
         }},
        {"a link named as a work folder, to one", false, false,
         [&](const QString& d) {
             const QString name = LeftByAKilledRun(elsewhere);
             ChownTree(elsewhere, cUser);
             EXPECT_TRUE(
                 QFile::link(elsewhere + QLatin1Char('/') + name, d + QLatin1Char('/') + name));
             return name;
         }},
        {"a file named as a work folder", false, false,
         [](const QString& d) {
             const QString name = QStringLiteral("key.vpk.tables-abcdefghijklmnop");
             writeFile(d + QLatin1Char('/') + name, cMarkStart + "abcdefghijklmnop\n");
             ChownTree(d + QLatin1Char('/') + name, cUser);
             return name;
         }},
    };
    // The name of each case's entry; none for a case that cannot be made here.
    QStringList names;
    for (const Case& c : cases)
        names << ((!c.needsOtherUser || cRoot) ? c.make(dir) : QString());

    // A run that is still writing, in a process of its own.
    int toHolder[2];
    int fromHolder[2];
    ASSERT_EQ(::pipe(toHolder), 0);
    ASSERT_EQ(::pipe(fromHolder), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        if (cUser != ::geteuid() && (::setgid(cUser) != 0 || ::setuid(cUser) != 0))
            ::_exit(1);
        {
            const TWorkFolder work(dir + QStringLiteral("/key.vpk"), QStringLiteral("tables"));
            writeFile(work.filePath(QStringLiteral("species.dat")), "being written");
            char go = 0;
            const QByteArray path = QFile::encodeName(work.path());
            (void)!::write(fromHolder[1], path.constData(), size_t(path.size()));
            (void)!::read(toHolder[0], &go, 1);
        }
        ::_exit(0);
    }
    char buffer[4096];
    const ssize_t got = ::read(fromHolder[0], buffer, sizeof buffer);
    ASSERT_GT(got, 0);
    const QString held = QFile::decodeName(QByteArray(buffer, int(got)));
    const QByteArray heldBefore = TreeDigest(held);
    const QByteArray elsewhereBefore = TreeDigest(elsewhere);
    QMap<QString, QByteArray> kept;
    for (size_t i = 0; i < std::size(cases); ++i)
        if (!cases[i].removed && !names[int(i)].isEmpty())
            kept.insert(names[int(i)], TreeDigest(dir + QLatin1Char('/') + names[int(i)]));

    EXPECT_EQ(AsUser(cUser,
                     [&] {
                         for (const auto& [target, purpose] : cWrites) {
                             const TWorkFolder next(dir + QLatin1Char('/') + target, purpose);
                             if (!next.isValid())
                                 throw std::runtime_error("no work folder");
                         }
                     }),
              0);

    for (size_t i = 0; i < std::size(cases); ++i) {
        if (names[int(i)].isEmpty())
            continue;
        const QString path = dir + QLatin1Char('/') + names[int(i)];
        const bool there = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
        EXPECT_EQ(there, !cases[i].removed) << cases[i].what;
        if (there) {
            EXPECT_EQ(TreeDigest(path), kept.value(names[int(i)])) << cases[i].what;
        }
    }
    EXPECT_EQ(TreeDigest(held), heldBefore) << "the folder of a live run";
    EXPECT_EQ(TreeDigest(elsewhere), elsewhereBefore);
    (void)!::write(toHolder[1], "g", 1);
    ::waitpid(holder, nullptr, 0);
    EXPECT_FALSE(QFileInfo::exists(held)) << "removed by its run at the end";
    if (!cRoot)
        std::cout << "another user's folders cannot be made here: those cases skipped\n";
}

// Whoever may write into a work folder that a killed run left swaps a folder in it for a link to
// the user's files, again and again, while the next run clears the work folder away: the link
// goes, never what it points to.
TEST(WorkFolder, ALinkSwappedInWhileALeftoverIsRemovedIsNeverFollowed)
{
    QTemporaryDir temp;
    const QString dir = temp.filePath(QStringLiteral("shared"));
    const QString victim = temp.filePath(QStringLiteral("victim"));
    QStringList victimFiles;
    for (int i = 0; i < 40; ++i) {
        victimFiles << QStringLiteral("photo%1.jpg").arg(i);
        writeFile(victim + QLatin1Char('/') + victimFiles.last(), "the user's own");
    }
    QDir().mkpath(dir);
    constexpr int cRounds = 300;
    int lost = 0;
    for (int round = 0; round < cRounds && lost == 0; ++round) {
        const QString left = dir + QLatin1Char('/') + LeftByAKilledRun(dir);
        const QByteArray sub = QFile::encodeName(left + QStringLiteral("/sub"));
        const QByteArray swap = QFile::encodeName(left + QStringLiteral("/swap"));
        ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), swap.constData()), 0);
        std::atomic<bool> stop = false;
        std::thread swapper([&] {
            while (!stop)
                ::renameat2(AT_FDCWD, sub.constData(), AT_FDCWD, swap.constData(), RENAME_EXCHANGE);
        });
        {
            const TWorkFolder next(dir + QStringLiteral("/key.vpk"), QStringLiteral("tables"));
            EXPECT_TRUE(next.isValid());
        }
        stop = true;
        swapper.join();
        lost = int(victimFiles.size() - Entries(victim).size());
        EXPECT_EQ(lost, 0) << "round " << round;
    }
    victimFiles.sort();
    EXPECT_EQ(Entries(victim).join(' ').toStdString(), victimFiles.join(' ').toStdString());
    {
        const TWorkFolder last(dir + QStringLiteral("/key.vpk"), QStringLiteral("tables"));
    }
    EXPECT_EQ(Entries(dir).join(' ').toStdString(), "") << "every leftover cleared away";
}

// The work folder is made beside the target, hidden and named after it, and goes at the end with
// all it holds; what was moved out of it to its place stays.
TEST(WorkFolder, IsRemovedAtTheEndAndWhatWasMovedToItsPlaceStays)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("key.vpk"));
    QString path;
    {
        const TWorkFolder work(target, QStringLiteral("tables"));
        ASSERT_TRUE(work.isValid()) << work.errorString().toStdString();
        path = work.path();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\.key\\.vpk\\.tables-[a-z0-9]{16}$"))
                        .match(QFileInfo(path).fileName())
                        .hasMatch())
            << path.toStdString();
        writeFile(work.filePath(QStringLiteral("packed")), "package");
        writeFile(work.filePath(QStringLiteral("sub/deeper/species.dat")), "tables");
        EXPECT_EQ(work.MoveToPlace(QStringLiteral("packed"), target), QString());
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("key.vpk")});
    EXPECT_EQ(readFile(target), "package");

    const TWorkFolder nowhere(dir.filePath(QStringLiteral("missing/key.vpk")),
                              QStringLiteral("tables"));
    EXPECT_FALSE(nowhere.isValid());
    EXPECT_FALSE(nowhere.errorString().isEmpty());
}

// A folder in place changes places with the new one in one step and goes with the work folder;
// with nothing in place the new folder is simply moved there, and a file in the way stays.
TEST(WorkFolder, ExchangeWithPlacePutsTheNewFolderInPlaceAndTheOldOneGoesWithTheWorkFolder)
{
    struct Case
    {
        const char* what;
        std::function<void(const QString& target)> before;
    };
    const Case cases[] = {
        {"an earlier folder", [](const QString& target) { writeFile(target + "/old.js", "old"); }},
        {"nothing", [](const QString&) {}},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("site"));
        c.before(target);
        {
            const TWorkFolder work(target, QStringLiteral("site"));
            ASSERT_TRUE(work.isValid()) << c.what;
            writeFile(work.filePath(QStringLiteral("new/index.html")), "new");
            EXPECT_EQ(work.ExchangeWithPlace(QStringLiteral("new"), target), QString()) << c.what;
            EXPECT_EQ(readFile(target + "/index.html"), "new") << c.what;
        }
        EXPECT_EQ(Entries(dir.path()), QStringList{QStringLiteral("site")}) << c.what;
        EXPECT_EQ(Entries(target), QStringList{QStringLiteral("index.html")}) << c.what;
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("site"));
    writeFile(file, "a file of the user's");
    const TWorkFolder work(file, QStringLiteral("site"));
    writeFile(work.filePath(QStringLiteral("new/index.html")), "new");
    EXPECT_FALSE(work.ExchangeWithPlace(QStringLiteral("new"), file).isEmpty());
    EXPECT_EQ(readFile(file), "a file of the user's");
}
