#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// The record, in the destination itself, of what a run of the installer changes there, each
// change written down before it is made: the files it adds, the folders it makes and the files it
// keeps aside in its backup folder. A run killed at any moment is taken back whole by the next
// one from this record (Recover), and a run that ends removes its backup folder.
//
// The backup folder is ".vellsetup-backup" (or ".vellsetup-backup-<n>") in the destination,
// holding the record "journal" and the kept files under "files". While its run lasts the record
// is locked, so that a second installer never takes back a run that is still going.
class TInstallJournal
{
public:
    static inline const QString cFolderName = QStringLiteral(".vellsetup-backup");

    TInstallJournal() = default;
    ~TInstallJournal();
    TInstallJournal(const TInstallJournal&) = delete;
    TInstallJournal& operator=(const TInstallJournal&) = delete;

    // Takes back every run in dest that was killed before it ended, and removes the backup
    // folders of runs that ended (and those an older installer left). Answers a line for the log
    // for each thing done, and each thing that could not be put back.
    static QStringList Recover(const QString& dest);

    // Makes a new backup folder and record in dest. Raises EVelloraError when it cannot.
    void Begin(const QString& dest);
    bool Active() const { return FFile.isOpen(); }
    QString Folder() const { return FFolder; }
    // Where the file at path (inside the destination) is kept until the run ends.
    QString BackupOf(const QString& path) const;

    // Each is written down, and reaches the disk, before the change it names is made.
    void RecordNewFile(const QString& path);
    void RecordMadeDir(const QString& path);
    void RecordKept(const QString& path);

    // Ends a run that succeeded: the backup folder goes.
    void Commit();
    // Takes the run back from its record; the lines of what could not be put back.
    QStringList RollBack();

private:
    void write(const QString& kind, const QString& path);
    void close();

    QString FDest;
    QString FFolder;
    QFile FFile;
};
