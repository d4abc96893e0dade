#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Packs files of a folder into a ZIP archive, as packages are made: entries in the order given,
// with a fixed date and full compression, so that the archive's bytes depend only on the files.
// The archive is written to a new file beside its name and renamed over it only when whole, so
// a failure, a cancel or a kill of the program leaves any file of that name as it was.
class TZipWriter
{
public:
    // progress is told the share done (0 to 1) and answers false to cancel. True when the
    // archive was written, false when cancelled. Raises EVelloraError naming the archive and
    // the reason.
    static bool WriteFolder(const QString& folder, const QStringList& names, const QString& archive,
                            const std::function<bool(double)>& progress = {});
};
