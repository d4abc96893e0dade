/*
 * Saves species records as rows of the package tables and the user-notes table, each call inside
 * one joint transaction. Save and SaveAll validate before any table is written and throw
 * ERecordInvalid on problems. They work on a copy that replaces the caller's records only after
 * Commit. WriteAll fixes the order for each record: new taxa get ids and rows first, so the
 * species row can hold them. Then a species without an id gets one, and last come its species row
 * and its notes, picture, map and user-notes rows.
 */
#include "TSpeciesWriter.h"

#include "ERecordInvalid.h"
#include "TSpeciesRecord.h"
#include "TSpeciesRemover.h"
#include "TSpeciesTables.h"
#include "TSpeciesValidator.h"
#include "core/EVelloraError.h"
#include "core/FeatureCode.h"
#include "core/TDefn.h"
#include "data/TDefnServer.h"
#include "data/TGroupFiles.h"
#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "maps/TDistributionMap.h"
#include "platform/TField.h"
#include "platform/TJointTransaction.h"
#include "platform/TTable.h"
#include "settings/TIniFiler.h"

#include <QSet>

namespace {
// One above the highest id in use, or else the lowest unused one; 0 when every id is taken.
int FreeId(TTable& table, int highest)
{
    // An id above highest only sends the search into the gaps. With ids 1, 2 and 5 and highest 10
    // the result is 6. Once top reaches 10, the lowest gap, such as 3, is returned. An empty table
    // gives 1.
    QSet<int> used;
    int top = 0;
    const TField& id = table.FieldByName(QStringLiteral("id"));
    for (table.First(); !table.Eof(); table.Next()) {
        used.insert(id.AsInteger());
        top = qMax(top, id.AsInteger());
    }
    if (top < highest)
        return top + 1;
    for (int candidate = 1; candidate <= highest; ++candidate)
        if (!used.contains(candidate))
            return candidate;
    return 0;
}

int HighestId(TTable& table)
{
    int top = 0;
    const TField& id = table.FieldByName(QStringLiteral("id"));
    for (table.First(); !table.Eof(); table.Next())
        top = qMax(top, id.AsInteger());
    return top;
}

int NextSpeciesId(TTable& species)
{
    const int id = FreeId(species, TSpeciesWriter::cMaxSpeciesId);
    if (id == 0)
        throw EVelloraError(QStringLiteral("All %1 species ids are taken: delete a species before "
                                           "adding another.")
                                .arg(TSpeciesWriter::cMaxSpeciesId));
    return id;
}

// Moves to the record with the id, or begins a new one holding it.
void EditOrInsert(TTable& table, int id)
{
    // Leaves the table editing or inserting; the caller sets the other fields and must Post. A new
    // row gets its id here, before any other field.
    if (table.FindKey({id})) {
        table.Edit();
        return;
    }
    table.Insert();
    table.FieldByName(QStringLiteral("id")).SetAsInteger(id);
}

} // namespace

TSpeciesWriter::TSpeciesWriter(TDefnServer& defnServer, TIniFiler& iniFiler)
    : FDefnServer(defnServer), FIniFiler(iniFiler)
{
}

int TSpeciesWriter::NextFreeId() const
{
    TTable species(FDefnServer.GetServer()->Session(), cHierarchyDb, TTableLayouts::Species().Name);
    species.Open();
    return NextSpeciesId(species);
}

int TSpeciesWriter::Save(TSpeciesRecord& record)
{
    // Id 0 marks a new species and passes. An id the tables cannot hold is refused before any data
    // is read.
    if (record.Id < 0 || record.Id > cMaxSpeciesId)
        throw EVelloraError(QStringLiteral("Species ids run from 1 to %1; %2 is none.")
                                .arg(cMaxSpeciesId)
                                .arg(record.Id));
    const TRecordProblems problems = TSpeciesValidator(FDefnServer).Problems(record);
    if (!problems.isEmpty())
        throw ERecordInvalid(problems);
    // The record changes only once the tables have: a failed save can be tried again.
    TSpeciesRecord saved = record;
    const bool isNew = saved.Id == 0;
    // A delete cut off after its tables changed may still list its id in a group; the new
    // species could take that id and join the group unasked.
    if (isNew)
        TSpeciesRemover(FDefnServer, FIniFiler).FinishInterrupted();
    saved.Location = StoredLocation(saved.Location);
    // A map given with the record is kept; one is drawn only when there is none and the location
    // is not 0.
    if (saved.Map.isEmpty() && saved.Location != 0)
        saved.Map = TDistributionMap::Jpeg(saved.Location);
    TJointTransaction joint(FDefnServer.GetServer()->Session());
    // UserNotes joins the package tables because WriteHairData opens it, and every table must be
    // added before Start.
    TSpeciesTables::AddTo(joint, TSpeciesTables::Package() << TTableLayouts::UserNotes());
    joint.Start();
    TNamedTaxa named;
    WriteAll(saved, joint, named);
    joint.Commit();
    // Only now does the caller see the new species and taxon ids and the trimmed taxon names.
    record = saved;
    if (isNew)
        FDefnServer.CreateDefSpecFile(TGroupFiles::PathOf(FIniFiler, cDefault));
    return record.Id;
}

QList<int> TSpeciesWriter::SaveAll(QList<TSpeciesRecord>& records,
                                   const std::function<void(int)>& step)
{
    // Every record must be new, because the ids are handed out here.
    for (const TSpeciesRecord& record : records)
        if (record.Id != 0)
            throw EVelloraError(QStringLiteral("TSpeciesWriter.SaveAll saves new species only; "
                                               "%1 has id %2.")
                                    .arg(record.Latin)
                                    .arg(record.Id));
    // The first record with problems ends the save with its problems alone; later records are not
    // reported.
    for (const TRecordProblems& problems : TSpeciesValidator(FDefnServer).ProblemsOfNew(records))
        if (!problems.isEmpty())
            throw ERecordInvalid(problems);
    QList<TSpeciesRecord> saved = records;
    TSpeciesRemover(FDefnServer, FIniFiler).FinishInterrupted();
    TJointTransaction joint(FDefnServer.GetServer()->Session());
    TSpeciesTables::AddTo(joint, TSpeciesTables::Package() << TTableLayouts::UserNotes());
    joint.Start();
    // Above the highest id in use every id is free: numbering on from it spares a search of
    // the whole table per species. Near the limit each species looks for a gap.
    const int highest = HighestId(*OpenTable(joint, TTableLayouts::Species()));
    // With highest 200 and 50 records the ids are 201 to 250, as long as 250 stays within
    // cMaxSpeciesId. Otherwise each id stays 0 and WriteAll looks for a free one per species.
    const bool inRow = highest + saved.size() <= cMaxSpeciesId;
    TNamedTaxa named;
    // Many species of one list share their places: each map is drawn once.
    QHash<int32_t, QByteArray> maps;
    for (int i = 0; i < saved.size(); ++i) {
        TSpeciesRecord& record = saved[i];
        if (inRow)
            record.Id = highest + i + 1;
        record.Location = StoredLocation(record.Location);
        // A map given with a record is kept; records without one share the bytes drawn for their
        // stored location.
        if (record.Map.isEmpty() && record.Location != 0) {
            if (!maps.contains(record.Location))
                maps.insert(record.Location, TDistributionMap::Jpeg(record.Location));
            record.Map = maps.value(record.Location);
        }
        WriteAll(record, joint, named);
        // Step gets the number of records written so far, 1 for the first; the batch is committed
        // only after the last.
        if (step)
            step(i + 1);
    }
    joint.Commit();
    records = saved;
    FDefnServer.CreateDefSpecFile(TGroupFiles::PathOf(FIniFiler, cDefault));
    QList<int> ids;
    for (const TSpeciesRecord& record : records)
        ids << record.Id;
    return ids;
}

std::unique_ptr<TTable> TSpeciesWriter::OpenTable(TJointTransaction& joint,
                                                  const TTableLayout& layout) const
{
    return TSpeciesTables::Open(FDefnServer.GetServer()->Session(), joint, layout);
}

void TSpeciesWriter::WriteAll(TSpeciesRecord& record, TJointTransaction& joint, TNamedTaxa& named)
{
    // Taxa are written before the species row so it can hold their new ids. named is shared by
    // every record of one call.
    WriteTaxon(joint, ltSubClass, record.SubClass, named);
    WriteTaxon(joint, ltOrder, record.Order, named);
    WriteTaxon(joint, ltFamily, record.Family, named);
    // Only a record still without an id reaches this branch, and its id is chosen inside the
    // transaction.
    if (record.Id == 0) {
        const auto species = OpenTable(joint, TTableLayouts::Species());
        record.Id = NextSpeciesId(*species);
    }
    WriteSpeciesRow(joint, record);
    WriteHairData(joint, record);
}

void TSpeciesWriter::WriteTaxon(TJointTransaction& joint, TLevelType level, TTaxon& taxon,
                                TNamedTaxa& named)
{
    if (!taxon.IsNew())
        return;
    // The key is the trimmed, lowered Latin name, so records of one call naming the same new taxon
    // in different letter case share one row.
    const QString key = taxon.Latin.trimmed().toLower();
    // A key not yet in named gives 0, and FreeId only returns 0 when it finds no free id, which
    // throws below. So 0 here always means the taxon has not been written.
    if (const int earlier = named.value(level).value(key)) {
        taxon.Id = earlier;
        taxon.Latin = taxon.Latin.trimmed();
        taxon.Common = taxon.Common.trimmed();
        return;
    }
    const auto table = OpenTable(joint, TTableLayouts::Level(level));
    // Level ids are packed into 16 bits like species ids.
    const int id = FreeId(*table, cMaxSpeciesId);
    if (id == 0)
        throw EVelloraError(QStringLiteral("There is no free id for the new %1 \"%2\".")
                                .arg(TDefn::Words().LevelToName(level), taxon.Latin));
    taxon.Id = id;
    taxon.Latin = taxon.Latin.trimmed();
    taxon.Common = taxon.Common.trimmed();
    // The level row takes id, Latin and Common in that order; named remembers the id for later
    // records of the call.
    table->InsertRecord({id, taxon.Latin, taxon.Common});
    named[level][key] = id;
}

void TSpeciesWriter::WriteSpeciesRow(TJointTransaction& joint, const TSpeciesRecord& record)
{
    const TDefn& words = TDefn::Words();
    const auto species = OpenTable(joint, TTableLayouts::Species());
    // Whether the row exists is checked before EditOrInsert inserts one.
    const bool exists = species->FindKey({record.Id});
    EditOrInsert(*species, record.Id);
    // An old table without a variation field keeps the usual states only.
    const auto set = [&](const QString& field, int value) {
        if (TField* found = species->FindField(field))
            found->SetAsInteger(value);
    };
    set(words.LevelToName(ltSubClass), record.SubClass.Id);
    set(words.LevelToName(ltOrder), record.Order.Id);
    set(words.LevelToName(ltFamily), record.Family.Id);
    // The species-level field is set only on a new row, to the species' own id; an edited row
    // keeps what it holds.
    if (!exists)
        set(words.LevelToName(ltSpecies), record.Id);
    species->FieldByName(QStringLiteral("Latin")).SetAsString(record.Latin.trimmed());
    species->FieldByName(QStringLiteral("Common")).SetAsString(record.Common.trimmed());
    for (int df = TSpeciesRecord::cFirstFeature; df <= TSpeciesRecord::cLastFeature; ++df) {
        set(words.FeatureToName(TDiagFeature(df)), record.Usual[size_t(df)].value_or(0));
        set(words.FeatureToFuzzy(TDiagFeature(df)), record.Variations[size_t(df)]);
    }
    set(words.FeatureToName(dfLocation), record.Location);
    set(words.FeatureToFuzzy(dfLocation), record.LocationVariations);
    species->Post();
}

void TSpeciesWriter::WriteHairData(TJointTransaction& joint, const TSpeciesRecord& record)
{
    // The notes, picture and map rows are keyed by the species id packed with its level, not by
    // the bare id.
    const int packed = TIniFiler::PackLevelId(ltSpecies, record.Id);
    {
        const auto notes = OpenTable(joint, TTableLayouts::Notes());
        EditOrInsert(*notes, packed);
        notes->FieldByName(QStringLiteral("notes")).SetAsBytes(record.Notes);
        notes->Post();
    }
    for (TDiagFeature page : TSpeciesRecord::PicturePages()) {
        const auto images = OpenTable(joint, TTableLayouts::ReferenceImage(page));
        EditOrInsert(*images, packed);
        const QList<TRecordPicture>& pictures = record.PicturesOf(page);
        // Every one of the cMaxPictures slots is written. value gives an empty picture past the
        // end of the list, so pictures removed from the record are cleared.
        for (int i = 0; i < TSpeciesRecord::cMaxPictures; ++i) {
            const TRecordPicture picture = pictures.value(i);
            images->FieldByName(QStringLiteral("Image%1").arg(i)).SetAsBytes(picture.Jpeg);
            images->FieldByName(QStringLiteral("Label%1").arg(i)).SetAsString(picture.Caption);
        }
        images->Post();
    }
    {
        const auto map = OpenTable(joint, TTableLayouts::LocationImage());
        EditOrInsert(*map, packed);
        map->FieldByName(QStringLiteral("Image")).SetAsBytes(record.Map);
        map->Post();
    }
    const auto userNotes = OpenTable(joint, TTableLayouts::UserNotes());
    // A user-notes row is created only when missing; an existing one keeps its notes.
    if (!userNotes->FindKey({packed}))
        userNotes->InsertRecord({packed});
}
