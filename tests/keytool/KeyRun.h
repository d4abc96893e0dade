#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// One run of the built vellora-key.
struct TKeyRun
{
    int exitCode = -1;
    QByteArray out;
    QString err;

    // The standard output as a JSON object; fails the test when it is not one.
    QJsonObject Json() const;
};

// The program as the build lays it out beside vellora.
QString KeyProgram();

// Runs vellora-key with exactly these arguments; environment holds "NAME=value" entries that
// are set for it besides the test's own variables.
TKeyRun RunKeyBare(const QStringList& args, const QStringList& environment = {});

// Runs vellora-key with its standard error on a terminal, as a person at a shell sees it; err
// is what the terminal was sent, carriage returns and all.
TKeyRun RunKeyOnTerminal(const QStringList& args);

// Runs vellora-key on the data and user directories with the arguments after them, and checks
// that neither directory changed: same files, same contents.
TKeyRun RunKey(const QString& dataDir, const QString& userDir, const QStringList& args);
