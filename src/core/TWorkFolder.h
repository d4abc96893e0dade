#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A hidden folder made beside the place a write goes to, from a pattern ending in "XXXXXX", and
// removed again at the end unless kept. Its maker holds a lock on it for as long as it lives, so
// that a folder of the same pattern found unlocked was left by a run that was killed: making a
// new one first removes such leftovers, and nothing else, from the folder the pattern names:
// folders of that pattern, its "XXXXXX" standing for six letters or digits.
class TWorkFolder
{
public:
    explicit TWorkFolder(const QString& pattern);
    ~TWorkFolder();
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;

    bool isValid() const { return FFolder->isValid(); }
    QString errorString() const { return FFolder->errorString(); }
    QString path() const { return FFolder->path(); }
    QString filePath(const QString& name) const { return FFolder->filePath(name); }
    // A folder renamed into its place at the end is kept.
    void setAutoRemove(bool remove) { FFolder->setAutoRemove(remove); }
    // Renames the entry name of the folder, or the folder itself when name is empty, to target
    // in one step, and syncs target's folder so that the rename lasts. The system's reason when
    // that fails, else empty.
    QString MoveToPlace(const QString& name, const QString& target) const;

private:
    std::unique_ptr<QTemporaryDir> FFolder;
    int FLock = -1;
};
