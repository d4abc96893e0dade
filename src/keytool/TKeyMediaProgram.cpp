/*
 * Finds the companion program that runs the heavier commands, and replaces the current process
 * with it. Path looks beside this executable and then in ../libexec from it. Exec builds a C
 * argument vector from that path and the arguments and calls execv, so it returns only by raising
 * EVelloraError.
 */
#include "TKeyMediaProgram.h"

#include "core/EVelloraError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {
const char* const cName = "vellora-key-media";
} // namespace

QString TKeyMediaProgram::Path()
{
    const QString dir = QCoreApplication::applicationDirPath();
    // The order matters: a program beside this executable, as in a build tree, wins over one in
    // ../libexec.
    for (const QString& place : {dir, dir + QStringLiteral("/../libexec")}) {
        const QFileInfo program(place + QLatin1Char('/') + QLatin1String(cName));
        if (program.isExecutable())
            return program.absoluteFilePath();
    }
    return QString();
}

void TKeyMediaProgram::Exec(const QStringList& args)
{
    const QString path = Path();
    if (path.isEmpty())
        throw EVelloraError(QStringLiteral("%1 is missing: it belongs beside vellora-key or in "
                                           "../libexec from it; install the package again")
                                .arg(QLatin1String(cName)));
    // The QByteArrays in words own the bytes that argv points into, so words must outlive the
    // execv call. argv[0] is the path itself, in the file-system encoding.
    std::vector<QByteArray> words{QFile::encodeName(path)};
    for (const QString& arg : args)
        words.push_back(QFile::encodeName(arg));
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    // execv needs the vector to end in a null pointer.
    argv.push_back(nullptr);
    // Whatever stdout still buffers would be lost when the process image is replaced, so it is
    // flushed first.
    std::fflush(stdout);
    ::execv(argv[0], argv.data());
    // execv returns only when it fails, with errno set.
    throw EVelloraError(QStringLiteral("%1 could not be started: %2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
}
