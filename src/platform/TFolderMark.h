#pragma once

#include <QByteArray>
#include <QString>

// A folder the program makes and can later prove its own. Its name ends with "-" and a random
// token, and it holds a mark, a file of a given name that holds the same token. Its maker holds
// a lock on the mark while it uses the folder, so a marked folder whose mark no one holds was
// left by a run that ended or was killed.
//
// A folder is taken for one the program made only when it is a folder (not a link) of the
// current user, holding a mark of the current user (not a link either) whose token the folder's
// name carries. A folder that a run was killed while making holds nothing but an unfinished
// mark, or nothing at all, and may go too.
class TFolderMark
{
public:
    // Makes a folder named prefix, "-" and a new token in the folder open as parentFd, marks it
    // with a file named markName and holds the lock on the mark until destroyed. The folder is
    // not removed then.
    TFolderMark(int parentFd, const QString& prefix, const char* markName);
    ~TFolderMark();
    TFolderMark(const TFolderMark&) = delete;
    TFolderMark& operator=(const TFolderMark&) = delete;

    bool isValid() const { return FFolderFd >= 0; }
    // The system's reason when the folder could not be made.
    QString errorString() const { return FError; }
    QString name() const { return FName; }
    // An open descriptor of the folder made.
    int folderFd() const { return FFolderFd; }

    // Removes every folder in the folder open as parentFd that the program made with marks named
    // markName and that no one holds, except the folder named keep. Each goes through
    // descriptors, as TTreeRemoval removes trees.
    static void RemoveUnheld(int parentFd, const char* markName, const QString& keep = {});
    // Removes the folder made, open as parentFd, with all it holds. The mark goes last, so a
    // removal cut short leaves a folder still marked for a later one. False when something could
    // not be removed.
    bool Remove(int parentFd) const;

private:
    enum class TAttempt
    {
        made,
        again,
        failed,
    };
    TAttempt make(int parentFd, const QString& prefix, const char* markName);
    QString mark(int parentFd, const QByteArray& name, const char* markName,
                 const QByteArray& token, bool& taken);
    static bool RemoveMarked(int parentFd, int folderFd, const QByteArray& name,
                             const char* markName);

    QString FName;
    QString FError;
    const char* FMarkName;
    int FFolderFd = -1;
    int FMarkFd = -1;
};
