#pragma once

#include <QString>
#include <QStringList>

class TFileTree;
class TInstallLog;

// The reference species of an installation that is installed over. A data folder that holds
// exactly the species the installer put there (by its record of them, or for an installation
// made before such records, by the dates its log gave the tables) keeps being replaced by the
// medium's tables, as every other file is. One that holds species the user made, changed or deleted
// keeps its species tables: the medium's species are merged into copies of them (TReferenceMerge:
// the user's own species and changes stay, new and updated reference species arrive), which then
// take their place within the run, so that a cancel, a failure or a kill of the installer takes
// them back with everything else. The log gets a line for each species kept or merged.
class TDataUpgrade
{
public:
    TDataUpgrade(TFileTree& tree, TInstallLog& log);

    // Before the copy: decides, and holds the species tables back from the copy when they are to
    // be merged.
    void Prepare(const QString& installedData, const QString& mediumData);
    // After the copy: merges, or records the release that the folder now holds. Raises
    // EVelloraError when the tables cannot be read or written.
    void Finish();

private:
    // The files of the species tables (and journals beside them) in a data folder, relative.
    static QStringList TableFiles(const QString& dataDir);
    static bool UnchangedSinceLogged(const QString& installedData);
    void Merge();
    void Record();

    TFileTree& FTree;
    TInstallLog& FLog;
    QString FInstalled;
    QString FMedium;
    bool FMerge = false;
};
