#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Removes a folder tree through descriptors of its folders, never through a path that is looked
// up again, as hardened "rm -rf" does: each folder is opened relative to its parent without
// following a link, and what it holds is removed relative to it. A link met anywhere is removed
// itself, and whoever swaps a folder for a link while the removal runs gains nothing: the link
// goes, never what it points to. A folder that belongs to another user is left as it was.
class TTreeRemoval
{
public:
    // Removes everything inside the folder open as folderFd but the entry named except. False
    // when something could not be removed.
    static bool RemoveContents(int folderFd, const QByteArray& except = {});
    // Removes the entry name of the folder open as parentFd, with all it holds when it is a
    // folder. False when something could not be removed; an entry that is gone already counts as
    // removed.
    static bool RemoveEntry(int parentFd, const QByteArray& name);
    // RemoveEntry for the last part of a path, the folder above it opened once.
    static bool RemoveTree(const QString& path);
    // The names in the folder open as folderFd, but "." and "..", read whole before anything is
    // removed so that removing does not disturb the reading. False when it cannot be read.
    static bool ReadNames(int folderFd, QList<QByteArray>& names);
};
