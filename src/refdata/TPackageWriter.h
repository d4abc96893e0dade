#pragma once

#include <QList>
#include <QString>
#include <functional>

class TDefnServer;
class TSession;
class TTaskProgress;
class TWorkFolder;
struct TTableLayout;

// Writes an import package (".vpk") of chosen reference species in the format the import reads:
// a ZIP archive of the tables "species", "SubClass", "Order", "Family", "Notes", the four
// picture tables and "LocationImage", holding the species' records, their taxa and the
// families' notes, every value as the reference tables hold it. The package appears under its
// name only when whole: a failure, a cancel or a kill leaves no file there (an older file of
// that name stays as it was until the new one replaces it).
class TPackageWriter
{
public:
    explicit TPackageWriter(TDefnServer& defnServer);

    // True when written, false when cancelled. Raises EVelloraError for an unknown id, an empty
    // list or a file that cannot be written. The tables are made in a hidden folder beside the
    // package, removed again at the end; one that a killed export left there goes first.
    bool Write(const QString& path, const QList<int>& ids, TTaskProgress& progress);

private:
    // By table of the package, the keys of the records it takes.
    QList<QList<int>> Keys(const QList<int>& ids) const;
    bool WriteTables(const QString& folder, const QList<int>& ids, TTaskProgress& progress);
    // Packs the tables of the work folder into the package at path.
    bool Pack(const TWorkFolder& work, const QString& path, TTaskProgress& progress);
    // step reports one record done and answers false to cancel.
    bool WriteTable(TSession& session, const TTableLayout& layout, const QList<int>& keys,
                    const std::function<bool()>& step) const;

    TDefnServer& FDefnServer;
};
