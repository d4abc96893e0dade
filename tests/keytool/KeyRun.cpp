/*
 * Starts the built vellora-key as a child process and gathers its exit code, standard output and
 * standard error into a TKeyRun. RunKeyBare is the base: it adds the given variables to the test's
 * own environment and waits up to a minute. RunKey wraps it with --data and --user and compares a
 * digest of each tree before and after the run. RunKeyOnTerminal puts only standard error on a
 * pseudo-terminal and reads it while the program runs.
 */
#include "KeyRun.h"
#include "TestFolders.h"

#include "TestFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

// Bad JSON or a non-object output counts as a failure of the test, not an exception; the caller
// still gets an object, which is empty when the output was not one.
QJsonObject TKeyRun::Json() const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n"
                                                     << out.left(400).toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
}

QString KeyProgram()
{
    return QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/vellora-key");
}

TKeyRun RunKeyBare(const QStringList& args, const QStringList& environment)
{
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // Each entry is split at its first '=' and the rest is the value, so "VELLORAUSER=" sets an
    // empty value and "A=b=c" sets A to "b=c".
    for (const QString& variable : environment)
        variables.insert(variable.section(QLatin1Char('='), 0, 0),
                         variable.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(variables);
    process.start(KeyProgram(), args);
    TKeyRun run;
    // On timeout the child is killed and the run keeps exitCode -1 with empty output.
    if (!process.waitForFinished(60000)) {
        process.kill();
        ADD_FAILURE() << "vellora-key did not end: " << args.join(' ').toStdString();
        return run;
    }
    // A crash gives -1, so it is never read as a normal exit code.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TKeyRun RunKey(const QString& dataDir, const QString& userDir, const QStringList& args)
{
    // Each digest is taken before the run and again after it, so any file the program adds,
    // removes or changes in either tree fails the test.
    const QByteArray dataBefore = TreeDigest(dataDir);
    const QByteArray userBefore = TreeDigest(userDir);
    const TKeyRun run = RunKeyBare(
        QStringList{QStringLiteral("--data"), dataDir, QStringLiteral("--user"), userDir} + args);
    EXPECT_EQ(TreeDigest(dataDir), dataBefore)
        << "the data directory changed: " << args.join(' ').toStdString();
    EXPECT_EQ(TreeDigest(userDir), userBefore)
        << "the user directory changed: " << args.join(' ').toStdString();
    return run;
}

namespace {

// Everything waiting on the terminal's side of the pair, without blocking.
QByteArray drain(int terminal)
{
    QByteArray bytes;
    char chunk[4096];
    ssize_t got = 0;
    // The descriptor is non-blocking, so read returns -1 as soon as nothing is waiting and the
    // loop ends; 0 also ends it.
    while ((got = ::read(terminal, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, got);
    return bytes;
}

} // namespace

TKeyRun RunKeyOnTerminal(const QStringList& args)
{
    TKeyRun run;
    int terminal = -1;
    int child = -1;
    // terminal is the side this process reads; child is the side handed to the program.
    if (openpty(&terminal, &child, nullptr, nullptr, nullptr) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return run;
    }
    ::fcntl(terminal, F_SETFL, ::fcntl(terminal, F_GETFL) | O_NONBLOCK);
    QProcess process;
    // Runs in the child before exec: only standard error goes to the terminal, while standard
    // output stays QProcess's pipe.
    process.setChildProcessModifier([child] { ::dup2(child, STDERR_FILENO); });
    process.start(KeyProgram(), args);
    ::close(child);
    QByteArray err;
    QElapsedTimer clock;
    clock.start();
    // Read while it runs, so that a full terminal never holds the program up.
    while (!process.waitForFinished(50) && process.state() != QProcess::NotRunning &&
           clock.elapsed() < 60000)
        err += drain(terminal);
    // One last drain after the end picks up what the program wrote just before exiting.
    err += drain(terminal);
    ::close(terminal);
    // Still running after a minute: the child is killed and waited for, and the run keeps exitCode
    // -1.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "vellora-key did not end: " << args.join(' ').toStdString();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(err);
    return run;
}
