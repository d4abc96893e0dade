/*
 * Refuses a file name for writing when it is blank or resolves into the data directory, raising
 * EKeyUsage; Inside does the path test.
 */
#include "TKeyTarget.h"

#include "EKeyUsage.h"

#include <QFileInfo>

bool TKeyTarget::Inside(const QString& path, const QString& dir)
{
    QString parent = QFileInfo(path).absolutePath();
    // The file need not exist yet, so the walk climbs to the nearest folder that does, stopping at
    // the root.
    for (QString above = QFileInfo(parent).absolutePath();
         !QFileInfo::exists(parent) && above != parent; above = QFileInfo(parent).absolutePath())
        parent = above;
    const QString real = QFileInfo(parent).canonicalFilePath();
    const QString base = QFileInfo(dir).canonicalFilePath();
    // An unresolvable dir gives an empty base that never matches; the added slash keeps /data2
    // from counting as inside /data.
    return !base.isEmpty() && (real == base || real.startsWith(base + QLatin1Char('/')));
}

void TKeyTarget::Check(const QString& command, const QString& fileName, const QString& dataDir)
{
    if (fileName.trimmed().isEmpty())
        throw EKeyUsage(QStringLiteral("%1 needs the name of the file to write").arg(command));
    if (Inside(fileName, dataDir))
        throw EKeyUsage(
            QStringLiteral("%1 is inside the data directory %2, which is never written to")
                .arg(fileName, dataDir));
}
