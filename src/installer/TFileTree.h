#pragma once

#include "TInstallJournal.h"

#include <QString>
#include <QStringList>

#include <functional>

class TInstallLog;

// The copy engine: copies the medium's program tree, or only its user folder, into the
// destination. A program or data file already at the destination is kept when it is as new as
// the medium's, replaced when it is older, and stops the copy when it is older and read-only; a
// file of the user folder is never replaced. Every copy goes through a new file renamed into
// place, so an interrupted copy never leaves a cut-off file under a real name. What the run makes
// is written down in the destination before it is made, and what it replaces or removes is kept
// aside there until it ends (TInstallJournal), so a cancelled or failed run is taken back whole,
// and a killed one by the next run into the same destination before it copies anything.
class TFileTree
{
public:
    explicit TFileTree(TInstallLog& log);

    // Called with the bytes of each file handled; lets pending events run.
    void SetProgressHandler(std::function<void(qint64)> handler);
    // Asked after each entry; true stops the copy, which then raises EAbort.
    void SetCancelCheck(std::function<bool()> cancelled);

    // Finds the machine-wide settings folder and the medium beside the installer.
    void Init(const QString& installerDir);
    void FindSource(const QString& installerDir);
    // Checks the destination, makes it when it is new, and takes back a run into it that was
    // killed before it ended.
    void Prepare(const QString& destination, bool toHardDrive);
    void CopyAll();
    void CopyTree(QString srcPart, QString dstPart);
    void CopyFileOver(QString src, QString dst, qint64 size);
    static qint64 TreeSize(const QString& folder);
    // Empties folder of the entries the medium no longer has; the others are replaced by the
    // copy, so the folder is whole at every moment.
    void ClearFolder(const QString& folder);
    static bool DeleteTree(const QString& folder);
    // Moves a file or folder of the destination out of the way until the run ends.
    void SetAside(const QString& path);
    // Keeps the file as it is now, for a rollback, before a new file is renamed over it.
    void KeepOld(const QString& path);
    // Writes down a file that the run is about to make outside the copy, such as its log.
    void RecordNewFile(const QString& path);
    // Files of the destination that the copy leaves as they are, for another step to replace.
    void Hold(const QStringList& paths);
    // Moves a file made in WorkFolder to path, keeping what was there until the run ends.
    void PutInPlace(const QString& made, const QString& path);
    // A folder of the run's own in the destination, for files made before they take their
    // place; it goes when the run ends, however it ends.
    QString WorkFolder() const;
    // Ends a run that succeeded: what was kept aside goes.
    void Commit();
    // Takes the run back: removes the files and folders it made and puts back what it replaced
    // or moved aside.
    void RollBack();

    QString Source() const { return FSource; }
    QString Dest() const { return FDest; }
    qint64 TotalSize() const { return FTotalSize; }
    QString WindowsDir() const { return FWindowsDir; }
    QString SourceRoot() const { return FSourceRoot; }
    bool WindowsWriteable() const { return FWindowsWriteable; }
    // Files copied or replaced and folders made by this run, in the order they were made.
    const QStringList& WrittenFiles() const { return FWrittenFiles; }
    const QStringList& MadeDirs() const { return FMadeDirs; }

private:
    // False with the reason when a folder along the path cannot be made.
    bool makeDir(const QString& folder, QString* reason = nullptr);
    void copyFile(const QString& src, const QString& dst);
    bool cancelled() const;
    bool isUserFile(const QString& dstPart) const;
    bool isCleared(const QString& dstPath) const;
    void clearIfOtherKind(const QString& dstPath, bool folder);
    QString backupPath(const QString& path) const;
    // Drops the record of a run.
    void forget();

    TInstallLog& FLog;
    std::function<void(qint64)> FProgress;
    std::function<bool()> FCancelled;
    QString FSource;
    QString FDest;
    qint64 FTotalSize = 0;
    QString FWindowsDir;
    QString FSourceRoot;
    bool FWindowsWriteable = false;
    // The user folder, relative to the destination; empty when the destination is that folder.
    QString FUserPart;
    QString FClearedFolder;
    QStringList FHeld;
    TInstallJournal FJournal;
    QStringList FWrittenFiles;
    QStringList FNewFiles;
    QStringList FMadeDirs;
};
