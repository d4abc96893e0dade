#pragma once

#include <QList>
#include <QString>

class TDefnServer;
class TIniFiler;
class TTaskProgress;

// Writes an import package (".vpk") of chosen reference species in the format the import reads:
// a ZIP archive of the tables "species", "SubClass", "Order", "Family", "Notes", the four
// picture tables and "LocationImage", holding the species' records, their taxa and the
// families' notes, every value as the reference tables hold it. The package appears under its
// name only when whole: a failure, a cancel or a kill leaves no file there (an older file of
// that name stays as it was until the new one replaces it).
class TPackageWriter
{
public:
    TPackageWriter(TDefnServer& defnServer, TIniFiler& iniFiler);

    // True when written, false when cancelled. Raises EVelloraError for an unknown id, an empty
    // list or a file that cannot be written.
    bool Write(const QString& path, const QList<int>& ids, TTaskProgress& progress);

private:
    bool WriteTables(const QString& folder, const QList<int>& ids, TTaskProgress& progress);
    void WriteArchive(const QString& folder, const QString& path) const;

    TDefnServer& FDefnServer;
    TIniFiler& FIniFiler;
};
