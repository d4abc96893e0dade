#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Unpacks an import package, a ZIP archive, into a work folder. A package comes from outside, so
// every entry is checked before a single byte is written: a package that could write outside the
// folder, hides a link, is encrypted or would grow beyond reason is refused as a whole.
class TUnZip
{
public:
    static constexpr qint64 cMaxTotalSize = qint64(2) << 30;
    // Tables with pictures compress a few times over, empty pages far more; two hundred to one
    // past the first megabyte is what only a crafted entry reaches.
    static constexpr qint64 cMaxRatio = 200;
    static constexpr qint64 cRatioFloor = qint64(1) << 20;

    // The extraction library in use is the one this program was built for; raises otherwise.
    static void CheckLibrary();
    // Why an entry name cannot be extracted into a folder; empty when it can.
    static QString NameProblem(const QString& name);

    // Raises when the library is not the expected one.
    void initialise(const QString& workDir);
    // Checks every entry of the archive, then extracts the entries whose names (without regard
    // to case) are in wanted into the work folder; an empty path does nothing. Raises with a
    // message that names the entry at fault; nothing is written when a check fails.
    void DoUnZip(const QString& path, const QStringList& wanted);

private:
    QString FImpName;
    QString FWorkDir;
};
