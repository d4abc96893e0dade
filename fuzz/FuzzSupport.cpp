/*
 * Shared helpers for the fuzz targets: a stop that aborts with a reason, one scratch folder for
 * the whole process, a write of a whole file, and the writing of starting inputs when a seed
 * folder is named.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

void FuzzStop(const char* why)
{
    std::fprintf(stderr, "fuzz target: %s\n", why);
    std::abort();
}

QString FuzzDir()
{
    // Chosen once per process: the memory folder when it can be written to, or else the system's
    // temporary folder.
    static const QString base =
        QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? "/dev/shm" : QDir::tempPath();
    // Static, so the first call makes the folder and every later call returns the same path; the
    // folder goes away when the process exits.
    static QTemporaryDir dir(base + QStringLiteral("/vellora-fuzz-XXXXXX"));
    if (!dir.isValid())
        FuzzStop("no folder for the target's files");
    return dir.path();
}

void FuzzWriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure, the same as a file that cannot be opened.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        FuzzStop("the input cannot be written as a file");
}

void FuzzWriteSeeds(const QList<QByteArray>& seeds, const QString& extension)
{
    // When the variable is unset or empty, no seeds are written.
    const QString dir = QFile::decodeName(qgetenv("VELLORA_FUZZ_SEEDS"));
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // Numbered from 1, so with ".ini" the files are seed1.ini, seed2.ini and so on.
    for (qsizetype n = 0; n < seeds.size(); ++n)
        FuzzWriteFile(dir + QStringLiteral("/seed%1").arg(n + 1) + extension, seeds[n]);
}
