#include "TestFolders.h"
#include "TestMain.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {
const QString cProgram = VELLORA_BINARY_DIR "/medium/vellora/vellora";

// A user directory with its sub-folders, so that a first copy goes straight to its
// introduction window instead of asking for directories.
QString readyUserDir()
{
    const QString dir = testHome() + "/User";
    for (const char* sub : {"UserData", "PrivateDir", "SpecList"})
        QDir().mkpath(dir + "/" + sub);
    return dir;
}

std::unique_ptr<QProcess> startVellora(const QStringList& args = {readyUserDir()},
                                       const QStringList& variables = {})
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_LOGGING_RULES", "vellora.instance.info=true");
    for (const QString& variable : variables)
        env.insert(variable.section('=', 0, 0), variable.section('=', 1));
    process->setProcessEnvironment(env);
    process->setProgram(cProgram);
    process->setArguments(args);
    process->start();
    return process;
}

// Waits until a copy listens for later copies, however slowly a loaded machine starts it, then
// a while longer than a later copy's whole life, so that a copy that wrongly took itself for a
// later one has ended.
void waitUntilRunning(QProcess& first)
{
    ASSERT_TRUE(first.waitForStarted(30000));
    QByteArray log;
    for (int waited = 0; waited < 60000 && !log.contains("listening"); waited += 100) {
        first.waitForReadyRead(100);
        log += first.readAllStandardError();
        ASSERT_EQ(first.state(), QProcess::Running) << log.toStdString();
    }
    ASSERT_TRUE(log.contains("listening")) << log.toStdString();
    QTest::qWait(2500);
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
}

void stop(QProcess& p)
{
    p.kill();
    p.waitForFinished(5000);
}
} // namespace

class SingleInstance : public ::testing::TestWithParam<QStringList>
{
};

TEST_P(SingleInstance, SecondCopyBringsFirstForwardAndEndsQuickly)
{
    auto first = startVellora();
    waitUntilRunning(*first);

    // A later copy ends by itself, without windows; given generous time, since a loaded or
    // sanitized machine starts a process slowly.
    auto second = startVellora(GetParam());
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitCode(), 0);
    const QByteArray secondLog = second->readAllStandardError();
    EXPECT_EQ(secondLog.count("brought forward:"), 0);
    EXPECT_EQ(second->readAllStandardOutput(), QByteArray());
    // One line says why the copy ends at once.
    EXPECT_EQ(secondLog.count("vellora: "), 1) << secondLog.toStdString();
    EXPECT_TRUE(secondLog.contains(
        "vellora: Vellora is already running; its window was brought forward.\n"))
        << secondLog.toStdString();

    // The first copy answers as soon as it handles events again (it may still be starting).
    QByteArray firstLog;
    for (int waited = 0; waited < 10000 && !firstLog.contains("brought forward"); waited += 100) {
        first->waitForReadyRead(100);
        firstLog += first->readAllStandardError();
    }
    EXPECT_TRUE(firstLog.contains("brought forward"))
        << firstLog.toStdString() << "\nsecond copy: " << secondLog.toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);
    stop(*first);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutParameters, SingleInstance,
                         ::testing::Values(QStringList{}, QStringList{"/some/other/user/dir"}));

TEST(SingleInstanceLock, CrashedCopyDoesNotBlockTheNextStart)
{
    auto crashed = startVellora();
    waitUntilRunning(*crashed);
    stop(*crashed); // SIGKILL: the lock file stays behind

    auto next = startVellora();
    waitUntilRunning(*next);
    EXPECT_EQ(next->state(), QProcess::Running);
    stop(*next);
}

// A start-up timed from outside: the program ends once its introduction window is drawn, as
// Exit there ends it, saying so with the processor time it has used; the next copy then starts
// as the only one.
TEST(QuitAtIntro, TheProgramEndsOnceItsIntroductionIsDrawnAndSaysWhen)
{
    auto timed = startVellora({readyUserDir()}, {"VELLORA_QUIT_AT_INTRO=1"});
    ASSERT_TRUE(timed->waitForFinished(60000)) << "still running at its introduction window";
    EXPECT_EQ(timed->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(timed->exitCode(), 0);
    const QByteArray log = timed->readAllStandardError();
    const QByteArray line = "Vellora: introduction window drawn, cpu_ms=";
    const qsizetype at = log.indexOf(line);
    ASSERT_GE(at, 0) << log.toStdString();
    bool number = false;
    const double cpu = log.mid(at + line.size()).split('\n').first().toDouble(&number);
    EXPECT_TRUE(number) << log.toStdString();
    EXPECT_GT(cpu, 0);

    auto next = startVellora();
    waitUntilRunning(*next);
    EXPECT_EQ(next->state(), QProcess::Running);
    stop(*next);
}
