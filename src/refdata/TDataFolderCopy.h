#pragma once

#include <QString>

class TTaskProgress;

// A private copy of the reference data, for a data folder the user cannot change (as where the
// system's package installs it): the whole folder copied to a new place, which appears there
// only when the copy is whole.
class TDataFolderCopy
{
public:
    // Whether the reference tables in dataDir can be changed: the folders of the databases the
    // program writes and their table files can be written.
    static bool CanChange(const QString& dataDir);
    // Where the private copy goes: <XDG data home>/Vellora/Data.
    static QString PrivatePlace();
    // Copies everything below from into to, which must not exist yet. The files go to a
    // temporary folder beside to, renamed to to at the end. True when copied, false when
    // cancelled; a cancel or a failure removes the temporary folder again, and the next copy
    // removes one that a killed copy left. Raises
    // EVelloraError naming the file and the system's reason.
    static bool Copy(const QString& from, const QString& to, TTaskProgress& progress);
};
