/*
 * Merges a newer release of the reference species into a user's data folder without overwriting
 * the user's own changes. Each folder is read whole into a TSide, and each species is compared by
 * a SHA-1 digest of everything the tables hold of it. Actions decides the fate of every species by
 * comparing those digests with the record of the release the folder last took, which is loaded in
 * the constructor. Plan and Pending report that decision. Merge writes it in one joint transaction
 * and then saves a new record. RecordRelease writes the first record for a fresh copy of the
 * reference data.
 */
#include "TReferenceMerge.h"

#include "TSpeciesTables.h"
#include "TSpeciesWriter.h"
#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "data/TTableLayouts.h"
#include "platform/TDatabase.h"
#include "platform/TField.h"
#include "platform/TJointTransaction.h"
#include "platform/TSession.h"
#include "platform/TTable.h"
#include "settings/TIniFiler.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QSet>

namespace {

// Both folders' databases are open on one session, so the release's need names of their own.
const QString cReleaseHierarchyDb = QStringLiteral("ReleaseHierarchyDb");
const QString cReleaseHairDataDb = QStringLiteral("ReleaseHairDataDb");
const QString cSpecies = QStringLiteral("species");
const QString cId = QStringLiteral("id");
const QString cLatin = QStringLiteral("latin");
// The taxa a species row names, which Write remaps to the folder's ids.
const TLevelType cLevels[] = {ltSubClass, ltOrder, ltFamily};

// A row by lower-case field name; rows of a table by id.
using TRow = QVariantMap;
using TRows = QMap<int, TRow>;

QString Folded(const QString& text)
{
    // " Mus Musculus" and "mus musculus" compare equal.
    return text.trimmed().toCaseFolded();
}

QString FieldKey(TLevelType level)
{
    return TDefn::Words().LevelToName(level).toLower();
}

// Empty, zero and missing read alike: the editor and the import write one where a release
// may have the other.
bool IsBlank(const QVariant& value)
{
    if (value.isNull())
        return true;
    if (value.typeId() == QMetaType::QString)
        return value.toString().isEmpty();
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray().isEmpty();
    bool number = false;
    const double amount = value.toDouble(&number);
    // A value that does not convert to a number, such as a date, counts as filled; 0 and 0.0 count
    // as blank.
    return number && amount == 0;
}

TRows ReadRows(TTable& table)
{
    TRows rows;
    // A reference, so id.AsInteger() follows the current record as the cursor moves.
    const TField& id = table.FieldByName(cId);
    for (table.First(); !table.Eof(); table.Next()) {
        TRow row;
        for (int i = 0; i < table.FieldCount(); ++i)
            row.insert(table.Fields(i).FieldName().toLower(), table.Fields(i).AsVariant());
        rows.insert(id.AsInteger(), row);
    }
    return rows;
}

// Writes the row under the id, as a new record or over the one there; a field the row lacks is
// emptied, or with zeroMissing made 0 when it holds numbers.
void PutRow(TTable& table, int id, const TRow& row, bool zeroMissing)
{
    if (table.FindKey({id})) {
        table.Edit();
    } else {
        table.Insert();
        table.FieldByName(cId).SetAsInteger(id);
    }
    for (int i = 0; i < table.FieldCount(); ++i) {
        TField& field = table.Fields(i);
        const QString name = field.FieldName().toLower();
        if (name == cId)
            continue;
        // A missing name gives an invalid QVariant, so a missing field and a null one take the
        // same branches.
        const QVariant value = row.value(name);
        if (!value.isNull())
            field.SetAsVariant(value);
        else if (zeroMissing && field.DataType() == ftInteger)
            field.SetAsInteger(0);
        else
            field.Clear();
    }
    table.Post();
}

int Packed(int id)
{
    // Tables other than species key their rows by this packed species id.
    return TIniFiler::PackLevelId(ltSpecies, id);
}

// The folder's species tables, open on the transaction, by name.
class TOpenTables
{
public:
    TOpenTables(TSession& session, TJointTransaction& joint)
    {
        for (const TTableLayout& layout : TSpeciesTables::Package())
            FTables.emplace(layout.Name, TSpeciesTables::Open(session, joint, layout));
    }
    // at() throws for a name that is not a table of the package.
    TTable& operator[](const QString& name) { return *FTables.at(name); }

private:
    std::map<QString, std::unique_ptr<TTable>> FTables;
};

} // namespace

// The species tables of one data folder, read whole: a release's are small enough, and every
// decision needs each species of both sides.
struct TReferenceMerge::TSide
{
    TSide(TSession& session, const QString& dataDir, const QString& hierarchyDb,
          const QString& hairDataDb)
        : HierarchyDb(hierarchyDb), HairDataDb(hairDataDb)
    {
        for (auto [database, name, folder] :
             {std::tuple{&Hierarchy, hierarchyDb, QStringLiteral("/Hierarchy")},
              std::tuple{&HairData, hairDataDb, QStringLiteral("/HairData")}}) {
            *database = std::make_unique<TDatabase>(session);
            (*database)->SetDatabaseName(name);
            (*database)->SetDirectory(dataDir + folder);
            (*database)->Open();
        }
        for (const TTableLayout& layout : TSpeciesTables::Package()) {
            TTable table(session, DatabaseOf(layout), layout.Name);
            table.Open();
            Tables.insert(layout.Name, ReadRows(table));
        }
    }

    QString DatabaseOf(const TTableLayout& layout) const
    {
        return layout.Database == cHierarchyDb ? HierarchyDb : HairDataDb;
    }
    // The package tables include "species", so the lookup finds a row map.
    const TRows& Species() const { return *Tables.constFind(cSpecies); }
    QString Latin(int id) const { return Species().value(id).value(cLatin).toString().trimmed(); }
    TRows& Taxa(TLevelType level) { return Tables[TTableLayouts::Level(level).Name]; }
    QString TaxonLatin(TLevelType level, int id) const
    {
        return Tables[TTableLayouts::Level(level).Name]
            .value(id)
            .value(cLatin)
            .toString()
            .trimmed();
    }

    // Everything the tables hold of the species, its taxa by name rather than by id, so that the
    // same species reads alike in any folder.
    QByteArray Digest(int id) const
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The species-level field holds the species' own id, which differs between folders, so it
        // is left out of the digest.
        const QString speciesLevel = FieldKey(ltSpecies);
        for (const TTableLayout& layout : TSpeciesTables::Keyed()) {
            const bool isSpecies = layout.Name == cSpecies;
            const TRow row = Tables[layout.Name].value(isSpecies ? id : Packed(id));
            out << layout.Name;
            // QMap walks its keys in sorted order, so the bytes do not depend on the order of the
            // table's fields.
            for (auto it = row.begin(); it != row.end(); ++it) {
                // Blank values are skipped along with their names, so empty, zero and missing give
                // the same digest.
                if (it.key() == cId || (isSpecies && it.key() == speciesLevel) || IsBlank(*it))
                    continue;
                out << it.key();
                const auto level =
                    std::find_if(std::begin(cLevels), std::end(cLevels),
                                 [&](TLevelType l) { return FieldKey(l) == it.key(); });
                // A taxon is hashed by its folded Latin name, so the same family under id 7 in one
                // folder and id 12 in the other digests alike.
                if (isSpecies && level != std::end(cLevels))
                    out << Folded(TaxonLatin(*level, it->toInt()));
                else if (it->typeId() == QMetaType::QByteArray)
                    out << it->toByteArray();
                else
                    out << it->toString();
            }
        }
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
    }

    // A species with this name and digest; 0 when there is none.
    int Find(const QString& latin, const QByteArray& digest) const
    {
        // The && means the costly Digest is only computed for species whose name matches.
        for (auto it = Species().begin(); it != Species().end(); ++it)
            if (Folded(it->value(cLatin).toString()) == Folded(latin) && Digest(it.key()) == digest)
                return it.key();
        return 0;
    }

    // Writes the release's species x into these tables as species t, and keeps the rows read in
    // step with them.
    void Write(TOpenTables& tables, const TSide& release, int x, int t)
    {
        TRow species = release.Species().value(x);
        species.insert(cId, t);
        for (TLevelType level : cLevels)
            species.insert(FieldKey(level), TaxonFor(tables, release, level,
                                                     species.value(FieldKey(level)).toInt()));
        if (species.contains(FieldKey(ltSpecies)))
            species.insert(FieldKey(ltSpecies), t);
        // Only the species row turns its missing integer fields into 0.
        Put(tables, cSpecies, t, species, true);
        // The remaining keyed tables take their rows under the packed target id.
        for (const TTableLayout& layout : TSpeciesTables::Keyed().mid(1)) {
            TRow row = release.Tables[layout.Name].value(Packed(x));
            row.insert(cId, Packed(t));
            Put(tables, layout.Name, Packed(t), row, false);
        }
    }

    // The folder's id for the release's taxon: the same id when it names the same taxon there,
    // else that of a taxon of the same name, else a new one.
    int TaxonFor(TOpenTables& tables, const TSide& release, TLevelType level, int id)
    {
        const QString latin = release.TaxonLatin(level, id);
        // No taxon, or one the release does not name, keeps the id unchanged.
        if (id == 0 || latin.isEmpty())
            return id;
        TRows& taxa = Taxa(level);
        if (Folded(taxa.value(id).value(cLatin).toString()) == Folded(latin))
            return id;
        for (auto it = taxa.begin(); it != taxa.end(); ++it)
            if (Folded(it->value(cLatin).toString()) == Folded(latin))
                return it.key();
        // Say the release's family 7 is another family in the folder, whose highest key is 12: it
        // becomes 13. If 7 were unused in the folder, it would stay 7.
        const int free = taxa.contains(id) ? taxa.lastKey() + 1 : id;
        if (free > TSpeciesWriter::cMaxSpeciesId)
            throw EVelloraError(QStringLiteral("There is no free id for the %1 \"%2\".")
                                    .arg(TDefn::Words().LevelToName(level), latin));
        TRow row = release.Tables[TTableLayouts::Level(level).Name].value(id);
        row.insert(cId, free);
        // Put also adds the row to Tables, so a later species naming this taxon finds it in the
        // loop above.
        Put(tables, TTableLayouts::Level(level).Name, free, row, false);
        return free;
    }

    void Put(TOpenTables& tables, const QString& table, int id, const TRow& row, bool zeroMissing)
    {
        PutRow(tables[table], id, row, zeroMissing);
        // Keeps the rows read in step with the tables, so later Digest and TaxonFor calls see this
        // write.
        Tables[table].insert(id, row);
    }

    QString HierarchyDb;
    QString HairDataDb;
    std::unique_ptr<TDatabase> Hierarchy;
    std::unique_ptr<TDatabase> HairData;
    QMap<QString, TRows> Tables;
};

struct TReferenceMerge::TAction
{
    // ReleaseId 0 marks a species only the folder has; FolderId is where the species is or will
    // be; Write means Merge writes the release's version there.
    TOutcome Outcome;
    int ReleaseId = 0;
    int FolderId = 0;
    bool Write = false;
};

QString TReferenceMerge::TLine::Text() const
{
    const QString species = QStringLiteral("%1 (id %2)").arg(Latin).arg(Id);
    switch (Outcome) {
    case moAdded:
        return QStringLiteral("Added the new reference species %1.").arg(species);
    case moMoved:
        return QStringLiteral("Added the new reference species %1; its id in the release, %2, "
                              "is that of a species of your own.")
            .arg(species)
            .arg(ReleaseId);
    case moUpdated:
        return QStringLiteral("Updated the reference species %1 to the new release.").arg(species);
    case moKeptChanged:
        return QStringLiteral("Kept your version of %1; the new release's differs and was not "
                              "taken.")
            .arg(species);
    case moKeptOwn:
        return QStringLiteral("Kept %1, which the new release does not have.").arg(species);
    case moKeptDeleted:
        return QStringLiteral("Left out %1: you deleted it from your reference data.").arg(species);
    case moSame:
        break;
    }
    return QStringLiteral("%1 is the same in the new release.").arg(species);
}

TReferenceMerge::TReferenceMerge(const QString& dataDir, const QString& releaseDir)
    : FDataDir(dataDir), FSession(std::make_unique<TSession>())
{
    // Both sides share FSession, which Merge's transaction also uses.
    FFolder = std::make_unique<TSide>(*FSession, dataDir, cHierarchyDb, cHairDataDb);
    FRelease =
        std::make_unique<TSide>(*FSession, releaseDir, cReleaseHierarchyDb, cReleaseHairDataDb);
    FHasRecord = FRecord.Load(dataDir);
}

TReferenceMerge::~TReferenceMerge()
{
    // The sides hold databases on FSession, so they go first whatever the order the members are
    // declared in.
    FFolder.reset();
    FRelease.reset();
}

QList<TReferenceMerge::TAction> TReferenceMerge::Actions() const
{
    const TRows& folder = FFolder->Species();
    const TRows& release = FRelease->Species();
    // Above the highest id on both sides, so a moved species lands on neither: with 40 in the
    // folder and 35 in the release, the first moved species gets 41.
    int nextFree =
        qMax(folder.isEmpty() ? 0 : folder.lastKey(), release.isEmpty() ? 0 : release.lastKey()) +
        1;
    QList<TAction> actions;
    QSet<int> matched;
    for (auto it = release.begin(); it != release.end(); ++it) {
        const int x = it.key();
        const QByteArray digest = FRelease->Digest(x);
        const bool listed = FRecord.Entries.contains(x);
        // The folder id the record mapped this release species to, else the same id.
        const int y = listed ? FRecord.Entries[x].FolderId : x;
        TAction action{moSame, x, y, false};
        if (!folder.contains(y)) {
            // A recorded species missing from the folder was deleted by the user and stays out. An
            // unrecorded one is new and is added under its release id.
            action.Outcome = listed ? moKeptDeleted : moAdded;
            action.Write = !listed;
        } else if (const QByteArray mine = FFolder->Digest(y); mine == digest) {
            action.Outcome = moSame;
        } else if (listed) {
            // Written only when the folder's version still has the digest recorded from the last
            // release, that is, when the user has not changed it.
            action.Outcome = mine == FRecord.Entries[x].Digest ? moUpdated : moKeptChanged;
            action.Write = action.Outcome == moUpdated;
        } else if (Folded(FFolder->Latin(y)) == Folded(FRelease->Latin(x))) {
            // Unrecorded, but the same name at that id: the user's version stays and nothing is
            // written.
            action.Outcome = moKeptChanged;
        } else if (const int there = FFolder->Find(FRelease->Latin(x), digest)) {
            // An identical species elsewhere in the folder: the outcome stays moSame, now pointing
            // at that id.
            action.FolderId = there;
        } else {
            if (nextFree > TSpeciesWriter::cMaxSpeciesId)
                throw EVelloraError(
                    QStringLiteral("There is no free id for the new species \"%1\".")
                        .arg(FRelease->Latin(x)));
            // The id holds a different species of the user's, so the release's species takes a
            // fresh id.
            action = TAction{moMoved, x, nextFree++, true};
        }
        // Folder species matched by no release species are reported below as the user's own.
        matched.insert(action.FolderId);
        actions << action;
    }
    for (auto it = folder.begin(); it != folder.end(); ++it)
        if (!matched.contains(it.key()))
            actions << TAction{moKeptOwn, 0, it.key(), false};
    return actions;
}

QList<TReferenceMerge::TLine> TReferenceMerge::Plan() const
{
    QList<TLine> lines;
    for (const TAction& action : Actions()) {
        if (action.Outcome == moSame)
            continue;
        // Species that are written or were deleted exist only in the release, so their names come
        // from it.
        const bool fromRelease = action.Write || action.Outcome == moKeptDeleted;
        lines << TLine{action.Outcome, action.FolderId,
                       fromRelease ? FRelease->Latin(action.ReleaseId)
                                   : FFolder->Latin(action.FolderId),
                       action.ReleaseId};
    }
    return lines;
}

int TReferenceMerge::Pending() const
{
    const QList<TAction> actions = Actions();
    return int(std::count_if(actions.begin(), actions.end(),
                             [](const TAction& action) { return action.Write; }));
}

bool TReferenceMerge::Untouched() const
{
    if (!FHasRecord)
        return false;
    QMap<int, QByteArray> recorded;
    for (const TReferenceRecord::TEntry& entry : FRecord.Entries)
        recorded.insert(entry.FolderId, entry.Digest);
    const TRows& folder = FFolder->Species();
    // Both key lists are sorted, so they are equal only when the record covers exactly the
    // folder's species.
    if (QList<int>(recorded.keyBegin(), recorded.keyEnd()) != folder.keys())
        return false;
    return std::all_of(folder.keyBegin(), folder.keyEnd(),
                       [&](int id) { return FFolder->Digest(id) == recorded[id]; });
}

QList<TReferenceMerge::TLine> TReferenceMerge::Merge()
{
    const QList<TAction> actions = Actions();
    // Both are computed before any write, so the lines describe the folder as it was.
    const QList<TLine> lines = Plan();
    // With nothing to write, no transaction is opened, but the new record is still saved below.
    const bool writes =
        std::any_of(actions.begin(), actions.end(), [](const TAction& a) { return a.Write; });
    if (writes) {
        TJointTransaction joint(*FSession);
        TSpeciesTables::AddTo(joint, TSpeciesTables::Package());
        joint.Start();
        {
            TOpenTables tables(*FSession, joint);
            // FStep runs once when the tables are open and once for each write, so Pending() + 1
            // times in all.
            if (FStep)
                FStep();
            for (const TAction& action : actions) {
                if (!action.Write)
                    continue;
                FFolder->Write(tables, *FRelease, action.ReleaseId, action.FolderId);
                if (FStep)
                    FStep();
            }
        }
        // An exception before this point skips the Commit and the record save below.
        joint.Commit();
    }
    NewRecord(actions).Save(FDataDir);
    return lines;
}

TReferenceRecord TReferenceMerge::NewRecord(const QList<TAction>& actions) const
{
    TReferenceRecord record = FRecord;
    for (const TAction& action : actions)
        if (action.ReleaseId != 0)
            record.Entries.insert(
                action.ReleaseId,
                TReferenceRecord::TEntry{action.FolderId, FRelease->Digest(action.ReleaseId)});
    return record;
}

void TReferenceMerge::RecordRelease(const QString& dataDir)
{
    TSession session;
    TReferenceRecord record;
    {
        // The block closes the folder's databases before the record is saved.
        const TSide folder(session, dataDir, cHierarchyDb, cHairDataDb);
        // A fresh copy maps each species to its own id.
        for (const int id : folder.Species().keys())
            record.Entries.insert(id, TReferenceRecord::TEntry{id, folder.Digest(id)});
    }
    record.Save(dataDir);
}
