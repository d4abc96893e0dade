/*
 * Builds the fingerprint as a SHA-256 digest of every file under the three reference folders,
 * hidden files and subfolders included. The relative names are sorted first, so the digest does
 * not depend on the order in which the file system lists them.
 */
#include "TReferenceFingerprint.h"

#include "core/EVelloraError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {
const char* const cFolders[] = {"Hierarchy", "HairData", "HairDefn"};
}

QString TReferenceFingerprint::Of(const QString& dataDir)
{
    const QDir data(dataDir);
    QStringList files;
    for (const char* folder : cFolders) {
        QDirIterator it(data.filePath(QLatin1String(folder)), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << data.relativeFilePath(it.next());
    }
    files.sort();
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const QString& name : files) {
        QFile file(data.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw EVelloraError(
                QStringLiteral("The reference data cannot be read: %1: %2.")
                    .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
        const QByteArray path = name.toUtf8();
        // Each name and each content is preceded by its length and a colon, so bytes moved between
        // a name and a content cannot give the same digest.
        digest.addData(QByteArray::number(path.size()) + ':' + path);
        digest.addData(QByteArray::number(file.size()) + ':');
        digest.addData(&file);
    }
    return QStringLiteral("sha256:") + QString::fromLatin1(digest.result().toHex());
}
