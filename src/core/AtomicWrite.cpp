#include "AtomicWrite.h"

#include "EVelloraError.h"

#include <QSaveFile>

void WriteFileAtomic(const QString& fileName, const QByteArray& bytes, const QString& who)
{
    QSaveFile file(fileName);
    // A short write (disk full, size limit) is not an error to QSaveFile: check the count, or a
    // truncated file would replace the good one.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    if (!written)
        file.cancelWriting();
    if (!written || !file.commit())
        throw EVelloraError(who + ": Cannot write " + fileName + ": " + file.errorString());
}
