#pragma once

#include <QString>

#include <memory>

class TFolderMark;

// A hidden folder made beside the file or folder a write goes to, for the write's work, and
// removed at the end with all it holds. What the write makes goes into it and is then renamed
// into place from there, on the same file system.
//
// It is a marked folder (TFolderMark) that its maker holds while it lives. Making one first
// clears away, from the same folder, every work folder that a killed run left there: only
// folders the program provably made and no one holds, never a link or another user's folder.
class TWorkFolder
{
public:
    // A folder named "." + the target's name + "." + purpose + "-" and a random token, in the
    // folder of target.
    TWorkFolder(const QString& target, const QString& purpose);
    ~TWorkFolder();
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;

    bool isValid() const;
    QString errorString() const;
    QString path() const;
    QString filePath(const QString& name) const { return path() + QLatin1Char('/') + name; }
    // An open descriptor of the folder.
    int folderFd() const;
    // Renames the entry name of the folder to target in one step, and syncs target's folder so
    // that the rename lasts. The system's reason when that fails, else empty.
    QString MoveToPlace(const QString& name, const QString& target) const;
    // As MoveToPlace, but a folder already at target changes places with the entry in one step,
    // and so goes with this folder at its end.
    QString ExchangeWithPlace(const QString& name, const QString& target) const;

    // The name of the mark in every work folder.
    static const char* MarkName();

private:
    QString FParent;
    QString FError;
    int FParentFd = -1;
    std::unique_ptr<TFolderMark> FMark;
};
