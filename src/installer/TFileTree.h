#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TInstallLog;

// The copy engine: copies the medium's program tree, or only its user folder, into the
// destination. A file already at the destination is kept when it is as new as the medium's,
// replaced when it is older, and stops the copy when it is older and read-only. Every copy goes
// through a new file renamed into place, so an interrupted copy never leaves a cut-off file
// under a real name. What the engine made is remembered, so a cancelled or failed run can be
// taken back.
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
    void Prepare(const QString& destination, bool toHardDrive);
    void CopyAll();
    void CopyTree(QString srcPart, QString dstPart);
    void CopyFileOver(QString src, QString dst, qint64 size);
    static qint64 TreeSize(const QString& folder);
    void ClearFolder(const QString& folder);
    static bool DeleteTree(const QString& folder);
    // Removes the files and folders this run created; replaced files stay as they are now.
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
    bool makeDir(const QString& folder);
    void copyFile(const QString& src, const QString& dst);
    bool cancelled() const;

    TInstallLog& FLog;
    std::function<void(qint64)> FProgress;
    std::function<bool()> FCancelled;
    QString FSource;
    QString FDest;
    qint64 FTotalSize = 0;
    QString FWindowsDir;
    QString FSourceRoot;
    bool FWindowsWriteable = false;
    QStringList FWrittenFiles;
    QStringList FNewFiles;
    QStringList FMadeDirs;
};
