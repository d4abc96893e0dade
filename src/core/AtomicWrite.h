#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file with the bytes in one step: a new file is written beside it, flushed and
// synced, and only then renamed over it, so a crash or a full disk leaves the old file as it
// was. Raises EVelloraError with `who` (the caller's class and operation), the file name and
// the system's reason when the write fails.
void WriteFileAtomic(const QString& fileName, const QByteArray& bytes, const QString& who);

// Writes all the bytes to the open file descriptor, straight through, so that a short write
// keeps the system's reason; that reason when they could not all be written, else empty.
QString WriteAllTo(int fd, const QByteArray& bytes);

// Makes what was written to the file or folder at path, or renamed into the folder, reach the
// disk; the system's reason when it could not, else empty.
QString SyncToDisk(const QString& path);
