#pragma once

#include "core/Vocabulary.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>

class TDefnServer;
class TIniFiler;
class TJointTransaction;
class TSpeciesRecord;
class TTable;
struct TTableLayout;
struct TTaxon;

// Saves a species record into every table that holds part of it ("species", the taxa it names
// in place, "Notes", the four picture tables, "LocationImage" and an empty user-notes record)
// in one transaction: a failure, a full disk or a kill of the program leaves every table as it
// was. A new species joins the "Default" group. The tables must not be open elsewhere in the
// program meanwhile: close the data sets first, as for an import (TServer::CloseDataSets).
class TSpeciesWriter
{
public:
    // Species ids are kept in the low 16 bits of the packed level ids.
    static constexpr int cMaxSpeciesId = 0xFFFF;

    TSpeciesWriter(TDefnServer& defnServer, TIniFiler& iniFiler);

    // Checks the record (ERecordInvalid with every problem) and saves it. A new species
    // (Id 0) gets the next free id and a taxon named in place its level's; the record is
    // updated with them. Returns the species' id. Raises EVelloraError, with nothing changed,
    // when the tables cannot be written.
    int Save(TSpeciesRecord& record);
    // Saves new species (Id 0) as one unit: every record is checked first (ERecordInvalid with
    // the first faulty record's problems), then all are written in one transaction, all or
    // none. Taxa named in place under the same Latin name become one taxon. step is told the
    // number of records written so far. Returns the ids given, in the order of the records.
    QList<int> SaveAll(QList<TSpeciesRecord>& records, const std::function<void(int)>& step = {});
    // The id a new species would get: one above the highest in use, or else the lowest unused
    // one. Raises EVelloraError when all 65,535 are taken.
    int NextFreeId() const;

private:
    // By level and Latin name in lower case, the ids of the taxa named in place so far.
    using TNamedTaxa = QHash<int, QHash<QString, int>>;
    void WriteAll(TSpeciesRecord& record, TJointTransaction& joint, TNamedTaxa& named);
    void WriteTaxon(TJointTransaction& joint, TLevelType level, TTaxon& taxon, TNamedTaxa& named);
    void WriteSpeciesRow(TJointTransaction& joint, const TSpeciesRecord& record);
    void WriteHairData(TJointTransaction& joint, const TSpeciesRecord& record);
    std::unique_ptr<TTable> OpenTable(TJointTransaction& joint, const TTableLayout& layout) const;

    TDefnServer& FDefnServer;
    TIniFiler& FIniFiler;
};
