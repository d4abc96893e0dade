#pragma once

#include <QString>

// What the settings object needs from the match and selection service to keep the list file of
// the "Default" species group in step with the reference species table.
class TSpecListService
{
public:
    virtual ~TSpecListService() = default;

    // Rebuilds the file when its number of ids differs from the number of reference species;
    // true when they were equal. A missing file counts as empty.
    virtual bool CheckDefSpecFile(const QString& fName) = 0;
    // Writes every reference species id, ascending, to the file.
    virtual void CreateDefSpecFile(const QString& fName) = 0;
};
