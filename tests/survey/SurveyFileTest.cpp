/*
 * Tests how a survey file is created, opened and refused. A survey's details must survive a
 * reopen, and a second Create on the same path must fail without touching the file. Damaged or
 * foreign files must be refused while the folder stays unchanged. A process that already holds the
 * survey keeps writing while the test's own opening falls back to read-only. A killed process's
 * lock must be taken over, and a read-only mount or a full disk must give a clear refusal.
 * SecondProgram forks a real second process and uses a pipe handshake so both hold the survey at
 * once; refusal turns a thrown EVelloraError into text the expectations search.
 */
#include "FileSizeLimit.h"
#include "PrivateMounts.h"
#include "SurveyFixture.h"
#include "TestFiles.h"
#include "core/EVelloraError.h"
#include "platform/TSqliteConnection.h"
#include "survey/TSurveyHairs.h"
#include "survey/TSurveySamples.h"

#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
class SurveyFileTest : public SurveyFixture
{
};

// The message of the EVelloraError that work raises; empty when it raises none.
QString refusal(const std::function<void()>& work)
{
    // Only EVelloraError is caught; any other exception passes through to GoogleTest, which
    // reports it as a failure rather than as a refusal.
    try {
        work();
    } catch (const EVelloraError& error) {
        return error.message();
    }
    return {};
}

// Goes straight to SQLite through its own connection, scoped to this call, so a case can change
// header fields that the survey code itself would never write.
void runSql(const QString& path, const QString& sql)
{
    TSqliteConnection db(path, TSqliteConnection::omReadWrite);
    db.Exec(sql);
}

// A second copy of the program: opens the survey, says whether it may write it, and when told
// to go on records one hair of sample "S1" and ends.
class SecondProgram
{
public:
    // Two pipes make the handshake. The child sends one byte on ready once it has opened the
    // survey. The parent never writes on go; the child's blocking read returns only when the
    // parent closes its end. The constructor waits for the ready byte, so when it returns the
    // child holds the survey open. If a pipe cannot be made, no child starts and Held() stays 0.
    explicit SecondProgram(const QString& path)
    {
        int ready[2];
        int go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0)
            return;
        // fork returns 0 only in the child, which goes into run and never returns, so the code
        // below runs only in the parent, including when fork failed and FPid is -1.
        FPid = ::fork();
        if (FPid == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            run(path, ready[1], go[0]);
        }
        ::close(ready[1]);
        ::close(go[0]);
        FGo = go[1];
        char held = 0;
        // A read of zero bytes (child ended without writing, or no child at all) leaves FHeld at
        // 0.
        if (::read(ready[0], &held, 1) == 1)
            FHeld = held;
        ::close(ready[0]);
    }
    // A child never passed through Finish is killed with SIGKILL, so it gets no chance to clean
    // up, and is then reaped. TheLockOfAProgramThatWasKilledIsTakenOver relies on this to leave
    // the child's lock behind.
    ~SecondProgram()
    {
        if (FPid <= 0 || FEnded)
            return;
        ::kill(FPid, SIGKILL);
        ::waitpid(FPid, nullptr, 0);
    }
    // A copy would kill or wait on the same pid a second time.
    SecondProgram(const SecondProgram&) = delete;
    SecondProgram& operator=(const SecondProgram&) = delete;

    // 'w' when it got the survey to write, 'r' when read-only, 0 when it could not open it.
    char Held() const { return FHeld; }
    // Lets it record its hair and end; its exit status.
    int Finish()
    {
        ::close(FGo);
        int status = 0;
        ::waitpid(FPid, &status, 0);
        // Stops the destructor from signalling a pid that has already been reaped and may by then
        // belong to another process.
        FEnded = true;
        // A child ended by a signal gives -1, so 0 means run reached status = 0 and recorded its
        // hair.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    // Runs only in the child. Any exception, from Open included, leaves status 1 and nothing
    // written to ready, so the parent sees Held 0 and Finish returns 1. file is destroyed at the
    // end of the try block, before _exit. _exit skips the exit handlers and static destructors
    // copied from the parent's test runner.
    [[noreturn]] static void run(const QString& path, int ready, int go)
    {
        int status = 1;
        try {
            const std::unique_ptr<TSurveyFile> file = TSurveyFile::Open(path);
            const char held = file->ReadOnly() ? 'r' : 'w';
            if (::write(ready, &held, 1) == 1) {
                char byte = 0;
                // The byte is ignored; the read returns once the parent closes go, and the child
                // then goes on to record.
                [[maybe_unused]] const ssize_t got = ::read(go, &byte, 1);
                // Relies on the test having added sample "S1" before starting this program.
                const qint64 sample = TSurveySamples(*file).FindLabel(QStringLiteral("S1"));
                TSurveyHairs(*file).Record(SurveyFixture::Hair(sample, {4}));
                status = 0;
            }
        } catch (...) {
        }
        ::_exit(status);
    }

    // Stays -1 when fork fails; the destructor's check of <= 0 covers that case.
    pid_t FPid = -1;
    int FGo = -1;
    char FHeld = 0;
    bool FEnded = false;
};
} // namespace

// Hostile text in the name and description checks that details come back character for character.
TEST_F(SurveyFileTest, ASurveyKeepsItsDetailsAndRefusesASecondFileOfItsName)
{
    TSurveyInfo info;
    info.FName = Hostile();
    info.FKind = TSurveyInfo::skForensicCase;
    info.FDescription = Hostile() + Hostile();
    info.FExaminers = {QStringLiteral("A. Examiner"), QStringLiteral("B. Reviewer")};
    // The TSurveyFile made here is a temporary destroyed at the end of this statement, so the
    // survey is closed before Open below.
    const QString id = TSurveyFile::Create(Path(), info)->Info().FId;
    EXPECT_EQ(id.size(), 36);

    const TSurveyInfo read = Open()->Info();
    EXPECT_EQ(read.FName, info.FName);
    EXPECT_EQ(read.FKind, info.FKind);
    EXPECT_EQ(read.FDescription, info.FDescription);
    EXPECT_EQ(read.FExaminers, info.FExaminers);
    EXPECT_EQ(read.FId, id);

    const QByteArray before = readFile(Path());
    // The refusal must name the path, and the file's bytes must not change.
    EXPECT_TRUE(refusal([&] { TSurveyFile::Create(Path(), info); }).contains(Path()));
    EXPECT_EQ(readFile(Path()), before);
    // Only the survey is in the folder, so the refused Create left no journal, lock or partial
    // file beside it.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{QStringLiteral("study.vsurvey")});
}

// Each case spoils a freshly made 40-sample survey in its own way. The default Open must refuse
// with words naming the problem and the path. An explicit saRead Open must refuse too, and the
// folder digest must match after each attempt, so neither way of opening writes anything.
TEST_F(SurveyFileTest, AFileThatIsNotAWholeSurveyOfThisFormatIsRefusedAndLeftAsItWas)
{
    struct Case
    {
        const char* what;
        std::function<void(const QString& path)> spoil;
        const char* said;
    };
    const Case cases[] = {
        {"a newer format",
         [](const QString& p) { runSql(p, QStringLiteral("PRAGMA user_version = 2")); },
         "newer version"},
        {"another program's SQLite file",
         [](const QString& p) { runSql(p, QStringLiteral("PRAGMA application_id = 0")); },
         "not a Vellora survey"},
        {"a file cut in half",
         [](const QString& p) { writeFile(p, readFile(p).left(readFile(p).size() / 2)); },
         "cannot be opened"},
        {"text that is no database", [](const QString& p) { writeFile(p, QByteArray(8192, 'x')); },
         "cannot be opened"},
        {"a table page overwritten",
         [](const QString& p) {
             // The sample table's root page number and the page size are read through a read-only
             // connection inside a block, so that connection is gone before the bytes are
             // rewritten.
             qint64 page = 0;
             qint64 size = 0;
             {
                 TSqliteConnection db(p, TSqliteConnection::omReadOnly);
                 TSqliteStatement root = db.Prepare(QStringLiteral(
                     "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM "
                     "sqlite_schema WHERE name = 'sample'"));
                 root.Step();
                 page = root.Int64(0);
                 size = root.Int64(1);
             }
             // The samples' cells now point past the end of their page.
             QByteArray bytes = readFile(p);
             // Pages count from 1, so page p spans bytes (p-1)*size to p*size-1; the loop leaves
             // the first 8 bytes of the page as they were. For page 3 of 4096 bytes it fills bytes
             // 8200 to 12287.
             for (qint64 i = (page - 1) * size + 8; i < page * size; ++i)
                 bytes[i] = char(0xA5);
             writeFile(p, bytes);
         },
         "cannot be opened"},
    };
    // Every case starts from nothing: the file is removed, then created with 40 samples and closed
    // at the end of the block, before spoil touches it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Path());
        {
            const std::unique_ptr<TSurveyFile> file = Create();
            TSurveySamples samples(*file);
            for (int i = 0; i < 40; ++i)
                samples.Add(Sample(QStringLiteral("S%1").arg(i)));
        }
        c.spoil(Path());
        // The digest covers the whole folder, so a new journal or lock file counts as a change as
        // much as an edited survey does.
        const QByteArray digest = TreeDigest(Folder());
        const QString message = refusal([&] { Open(); });
        EXPECT_TRUE(message.contains(QLatin1String(c.said))) << message.toStdString();
        EXPECT_TRUE(message.contains(Path())) << message.toStdString();
        EXPECT_EQ(TreeDigest(Folder()), digest);
        EXPECT_EQ(refusal([&] { TSurveyFile::Open(Path(), TSurveyFile::saRead); }).isEmpty(),
                  false);
        EXPECT_EQ(TreeDigest(Folder()), digest);
    }
}

TEST_F(SurveyFileTest, ASecondProgramOnTheSurveyGetsItReadOnlyAndSaysWhy)
{
    {
        const std::unique_ptr<TSurveyFile> file = Create();
        TSurveySamples(*file).Add(Sample(QStringLiteral("S1")));
    }
    // Returns only once the child has the survey open, so the child is the first opener.
    SecondProgram other(Path());
    // ASSERT ends the test if the child did not get write access; otherwise the checks below would
    // test the wrong process.
    ASSERT_EQ(other.Held(), 'w');
    {
        const std::unique_ptr<TSurveyFile> file = Open();
        EXPECT_TRUE(file->ReadOnly());
        EXPECT_TRUE(file->ReadOnlyReason().contains(QLatin1String("another copy of Vellora")))
            << file->ReadOnlyReason().toStdString();
        const QString message =
            refusal([&] { TSurveySamples(*file).Add(Sample(QStringLiteral("S2"))); });
        EXPECT_TRUE(message.contains(QLatin1String("read-only"))) << message.toStdString();
        // The refused Add left the single sample in place.
        EXPECT_EQ(TSurveySamples(*file).All().size(), 1);
        // The reader sees what the writer saves while it looks.
        EXPECT_EQ(other.Finish(), 0);
        // Of(0) counts hairs of every sample, so this 1 is the child's hair, seen through a file
        // opened before it was recorded.
        EXPECT_EQ(TSurveyHairs(*file).Of(0).size(), 1);
    }
    // The other program has gone, so its lock no longer holds.
    const std::unique_ptr<TSurveyFile> file = Open();
    EXPECT_FALSE(file->ReadOnly());
    EXPECT_GT(TSurveySamples(*file).Add(Sample(QStringLiteral("S2"))), 0);
}

TEST_F(SurveyFileTest, TheLockOfAProgramThatWasKilledIsTakenOver)
{
    // The returned TSurveyFile is a temporary, so the survey is closed again at once.
    Create();
    {
        SecondProgram killed(Path());
        ASSERT_EQ(killed.Held(), 'w');
    }
    ASSERT_TRUE(QFileInfo::exists(Path() + QStringLiteral(".lock")));
    const std::unique_ptr<TSurveyFile> file = Open();
    EXPECT_FALSE(file->ReadOnly()) << file->ReadOnlyReason().toStdString();
}

// The lambda reports by returning a short text ("skip", "ok" or what went wrong) instead of
// asserting inside; the checks after it turn that text into the test's result.
TEST_F(SurveyFileTest, ASurveyOnAReadOnlyDiskIsShownReadOnlyAndRefusesChangesClearly)
{
    {
        const std::unique_ptr<TSurveyFile> file = Create();
        TSurveySamples(*file).Add(Sample(QStringLiteral("S1")));
    }
    // Compared after the mount is gone, to show the read-only attempt wrote nothing.
    const QString before = Contents();
    const QByteArray outcome = InPrivateMounts([&]() -> QByteArray {
        if (!MountReadOnly(Folder()))
            return "skip";
        const std::unique_ptr<TSurveyFile> file = Open();
        if (!file->ReadOnly())
            return "opened to write";
        if (!file->ReadOnlyReason().contains(QLatin1String("cannot be written")))
            return file->ReadOnlyReason().toUtf8();
        if (TSurveySamples(*file).All().size() != 1)
            return "samples not read";
        const QString message = refusal([&] {
            TSurveyHairs(*file).Record(
                Hair(TSurveySamples(*file).FindLabel(QStringLiteral("S1")), {1}));
        });
        return message.contains(QLatin1String("read-only")) ? "ok" : message.toUtf8();
    });
    if (outcome == "skip")
        GTEST_SKIP() << "mounts are not allowed here";
    EXPECT_EQ(outcome, "ok");
    EXPECT_EQ(Contents(), before);
}

// A full disk must refuse with a message saying so and leave the survey exactly as it was. Once
// there is room again, the same hair must be kept whole.
TEST_F(SurveyFileTest, AFullDiskIsToldAndTheSurveyKeepsWhatItHad)
{
    const std::unique_ptr<TSurveyFile> file = Create();
    const qint64 sample = TSurveySamples(*file).Add(Sample(QStringLiteral("S1")));
    TSurveyHairs(*file).Record(Hair(sample, {1}));
    const QString before = Contents();
    THairRecord big = Hair(sample, {2});
    // A 200000-character remark makes the record need the file to grow past its current size.
    big.FConclusion.FRemark = QString(200000, QLatin1Char('r'));
    QString message;
    {
        // full lives only in this block, so the second Record below runs without it.
        FileSizeLimit full(QFileInfo(Path()).size());
        message = refusal([&] { TSurveyHairs(*file).Record(big); });
    }
    EXPECT_TRUE(message.contains(QLatin1String("disk is full"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String("as it was before"))) << message.toStdString();
    EXPECT_EQ(Contents(), before);
    // With room again the same hair is kept, whole.
    const qint64 kept = TSurveyHairs(*file).Record(big);
    // The remark is read back whole, so the failed attempt left nothing in the way.
    EXPECT_EQ(TSurveyHairs(*file).Get(kept).FConclusion.FRemark, big.FConclusion.FRemark);
}
