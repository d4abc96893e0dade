/*
 * Decides, before files are copied over an existing installation, whether its species tables are
 * replaced or merged, and carries out that choice after the copy through the shared TFileTree.
 * Prepare must run first: it sets FMerge and, for a merge, holds the table files so the copy
 * leaves them alone. Finish then either merges copies of the old tables with the medium's in the
 * tree's work folder and puts them in place, or records the release the folder now holds. Each
 * table or record file that is replaced or created is first registered with TFileTree, so the
 * run's journal can take it back.
 */
#include "TDataUpgrade.h"

#include "TFileTree.h"
#include "TInstallLog.h"
#include "core/EVelloraError.h"
#include "core/Vocabulary.h"
#include "platform/TTableFiles.h"
#include "refdata/TReferenceMerge.h"
#include "refdata/TSpeciesTables.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

TDataUpgrade::TDataUpgrade(TFileTree& tree, TInstallLog& log) : FTree(tree), FLog(log) {}

QStringList TDataUpgrade::TableFiles(const QString& dataDir)
{
    QStringList files;
    for (const TTableLayout& layout : TSpeciesTables::Package()) {
        const QString folder = layout.Database == cHierarchyDb ? QStringLiteral("Hierarchy")
                                                               : QStringLiteral("HairData");
        const QString file = TTableFiles::FindTableFile(dataDir + u'/' + folder, layout.Name);
        if (file.isEmpty())
            continue;
        const QString relative = folder + u'/' + QFileInfo(file).fileName();
        files << relative;
        if (QFileInfo::exists(file + QStringLiteral("-journal")))
            files << relative + QStringLiteral("-journal");
    }
    return files;
}

void TDataUpgrade::Prepare(const QString& installedData, const QString& mediumData)
{
    FInstalled = installedData;
    FMedium = mediumData;
    FMerge = false;
    // With no species table in the installed folder there is nothing to keep, so FMerge stays
    // false and Finish records the release.
    if (TTableFiles::FindTableFile(installedData + QStringLiteral("/Hierarchy"),
                                   QStringLiteral("species"))
            .isEmpty())
        return;
    try {
        // When a record of the release exists, TReferenceMerge compares the species with it;
        // otherwise the install log's dates decide. Either way, only a detected change leads to a
        // merge.
        FMerge = QFileInfo::exists(installedData + u'/' + TReferenceRecord::cFileName)
                     ? !TReferenceMerge(installedData, mediumData).Untouched()
                     : !UnchangedSinceLogged(installedData);
    } catch (const EVelloraError& error) {
        // Any failure to compare leaves FMerge false, so the tables are overwritten like every
        // other file.
        FLog.Log("The reference species in " + installedData + " cannot be compared with the " +
                 "new release's (" + error.message() + "); the tables are replaced.");
        return;
    }
    if (!FMerge)
        return;
    FLog.Log(QString());
    FLog.Log("The reference species in " + installedData +
             " have been changed since they were installed; the new release's species are "
             "merged into them.");
    // Held as absolute paths, the form in which CopyFileOver looks up each destination file.
    QStringList held;
    for (const QString& file : TableFiles(installedData))
        held << installedData + u'/' + file;
    FTree.Hold(held);
}

// An installation made before records of species were kept logged the date of each file it
// copied or kept: tables whose dates are still those were not changed since.
bool TDataUpgrade::UnchangedSinceLogged(const QString& installedData)
{
    // The log lies in the parent of the data folder. A log that cannot be read counts as a change,
    // which leads to a merge.
    QFile log(QFileInfo(installedData).absolutePath() + u'/' + TInstallLog::cLogFileName);
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QHash<QString, QString> dates;
    for (const QString& line : QString::fromUtf8(log.readAll()).split(u'\n')) {
        // Each line is a path, four spaces, then words. "copy" and "keep" give the date and time
        // as words 1 and 2, while "overwrite" gives the new file's date and time as words 4 and 5.
        // A later line replaces an earlier one for the same path, so the most recent entry counts.
        const QString path = line.section(QStringLiteral("    "), 0, 0);
        const QStringList words = line.section(QStringLiteral("    "), 1).split(u' ');
        // "copy <date> <time>", "keep <date> <time> skip ...", "overwrite ... with <date> <time>"
        if (words.size() >= 3 && (words[0] == "copy" || words[0] == "keep"))
            dates.insert(path, words[1] + u' ' + words[2]);
        else if (words.size() >= 6 && words[0] == "overwrite")
            dates.insert(path, words[4] + u' ' + words[5]);
    }
    const QStringList files = TableFiles(installedData);
    // Counts as unchanged only when there is at least one table and each table's modification
    // time, to the minute in the log's format, equals its logged date. A table missing from the
    // log compares against an empty string and fails.
    return !files.isEmpty() && std::all_of(files.begin(), files.end(), [&](const QString& file) {
        const QString path = installedData + u'/' + file;
        return dates.value(path) ==
               QFileInfo(path).lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    });
}

void TDataUpgrade::Finish()
{
    // Nothing to do when Prepare was never called or the medium has no data folder.
    if (FInstalled.isEmpty() || !QFileInfo(FMedium).isDir())
        return;
    if (FMerge)
        Merge();
    else
        Record();
}

// The merge works on copies in the run's own folder; only whole tables take the place of the
// old ones, each kept until the run ends.
void TDataUpgrade::Merge()
{
    // The copies go under Data in the tree's work folder, so a merge that fails partway leaves the
    // installed tables untouched.
    const QString work = FTree.WorkFolder() + QStringLiteral("/Data");
    QStringList files = TableFiles(FInstalled);
    if (QFileInfo::exists(FInstalled + u'/' + TReferenceRecord::cFileName))
        files << TReferenceRecord::cFileName;
    for (const QString& file : std::as_const(files)) {
        QDir().mkpath(QFileInfo(work + u'/' + file).absolutePath());
        if (!QFile::copy(FInstalled + u'/' + file, work + u'/' + file))
            throw EVelloraError("TDataUpgrade.Merge.  Unable to copy " + FInstalled + u'/' + file);
    }
    // The merge edits the copies, and each line it returns goes to the log.
    for (const TReferenceMerge::TLine& line : TReferenceMerge(work, FMedium).Merge())
        FLog.Log(line.Text());
    // Listed from the work folder after the merge, plus the record file. PutInPlace moves each one
    // over its original after keeping the old file or registering a new one.
    const QStringList merged = TableFiles(work) << TReferenceRecord::cFileName;
    for (const QString& file : merged)
        FTree.PutInPlace(work + u'/' + file, FInstalled + u'/' + file);
    // A journal of the old tables was taken into the copies and is spent.
    for (const QString& file : std::as_const(files))
        if (file.endsWith(QStringLiteral("-journal")) &&
            QFileInfo::exists(FInstalled + u'/' + file) && !QFileInfo::exists(work + u'/' + file))
            FTree.SetAside(FInstalled + u'/' + file);
}

void TDataUpgrade::Record()
{
    // Registered before RecordRelease writes the record, so a rollback restores the old record or
    // removes the new one.
    const QString record = FInstalled + u'/' + TReferenceRecord::cFileName;
    if (QFileInfo::exists(record))
        FTree.KeepOld(record);
    else
        FTree.RecordNewFile(record);
    // Without a record the next upgrade counts every species it cannot tell apart as the user's.
    try {
        TReferenceMerge::RecordRelease(FInstalled);
    } catch (const EVelloraError& error) {
        // A failure to write the record is only logged; the installation goes on.
        FLog.Log("No record of the reference species was kept in " + FInstalled + ": " +
                 error.message());
    }
}
