/*
 * Imports a compressed package of tables into the program's databases. DoImport unpacks the table
 * files named by Steps into the work folder, and CheckPackage validates their tables, fields,
 * records and species placements before any data is written. Merge then runs every step inside one
 * joint transaction, fills in the per-species records, and commits only if nothing was cancelled.
 * The work folder is emptied afterwards, on success and on failure alike. Messages and the
 * progress gauge go out through the caller's optional TImportOutput callbacks, and FCancel is
 * checked between records and between steps.
 */
#include "TImportServer.h"

#include "core/Common.h"
#include "core/EVelloraError.h"
#include "core/FeatureCode.h"
#include "core/TDefn.h"
#include "core/TIntList.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "data/TTaxonPlaces.h"
#include "platform/TDatabase.h"
#include "platform/TField.h"
#include "platform/TJointTransaction.h"
#include "platform/TTable.h"
#include "platform/TTableFiles.h"
#include "platform/TUnZip.h"
#include "settings/TIniFiler.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <optional>

namespace {
// The file name of a table in the package, used to choose what to unpack.
QString Dat(const QString& table)
{
    return table + TTableFiles::Extension();
}

// Field names are compared without case, as in the rest of the import.
bool HasField(const TTableLayout& layout, const QString& name)
{
    return std::any_of(layout.Fields.begin(), layout.Fields.end(), [&](const TFieldDef& def) {
        return def.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
}
} // namespace

// One table of the import: the message to report when it starts, its merge layout, where its part
// of the gauge begins and how many points it spans, and whether the package must hold it.
struct TImportServer::TStep
{
    QString Message;
    TMerge Merge;
    int Gauge = 0;
    int Share = 0;
    bool Required = true;
    // Species and notes also feed the id list and the user's notes.
    bool Species = false;
    bool Notes = false;
};

TImportServer::TImportServer() = default;
TImportServer::~TImportServer() = default;

void TImportServer::initialise(TDefnServer* defnServer, TIniFiler* iniFiler)
{
    FDefnServer = defnServer;
    FIniFiler = iniFiler;
    FImportDb = std::make_unique<TDatabase>(FDefnServer->GetServer()->Session());
    FImportDb->SetDatabaseName(cImportDataDb);
    FUnZip = std::make_unique<TUnZip>();
    FUnZip->initialise(FIniFiler->GetWorkDir());
}

// Gauges run in order: species 20 to 30, the three hierarchy levels from 30 in steps of 3, notes
// 40 to 50, then one step of 7 from 50 for each diagnostic feature that has an image set, and maps
// 80 to 90.
QList<TImportServer::TStep> TImportServer::Steps() const
{
    const TDefn& defn = TDefn::Words();
    const QStringList named{QStringLiteral("id"), QStringLiteral("Latin"),
                            QStringLiteral("Common")};
    const QStringList id{QStringLiteral("id")};
    QList<TStep> steps;
    // Species and notes are the only steps with Species or Notes set, so only they feed the id
    // list and the user notes.
    steps << TStep{"Importing species definitions",
                   {TTableLayouts::Species(), named, true},
                   20,
                   10,
                   true,
                   true,
                   false};
    // The hierarchy levels keep the default Required, so a package without any one of them is
    // refused; only the first level reports a message.
    for (TLevelType level : {ltSubClass, ltOrder, ltFamily})
        steps << TStep{level == ltSubClass ? QStringLiteral("Importing hierarchy definitions")
                                           : QString(),
                       {TTableLayouts::Level(level), named, false},
                       30 + (level - ltSubClass) * 3,
                       3};
    steps << TStep{
        "Importing species notes", {TTableLayouts::Notes(), id, false}, 40, 10, true, false, true};
    int gauge = 50;
    for (int df = dfXct; df <= dfCuticle; ++df) {
        if (!defn.FDiagImageSet.contains(df))
            continue;
        // Image tables are optional, and RunStep merges them only when the package has an xctImage
        // table.
        steps << TStep{df == dfXct ? QStringLiteral("Importing images") : QString(),
                       {TTableLayouts::ReferenceImage(TDiagFeature(df)), id, false},
                       gauge,
                       7,
                       false};
        gauge += 7;
    }
    steps << TStep{
        "Importing location maps", {TTableLayouts::LocationImage(), id, false}, 80, 10, false};
    return steps;
}

bool TImportServer::DoImport(TIntList& list, const QString& path, bool overwrite,
                             const TImportOutput& output)
{
    // Report and SetGauge reach the caller through this pointer for the rest of the call.
    FOutput = &output;
    FOverwrite = overwrite;
    FSummary.clear();
    list.ClearList();
    if (FOutput->Clear)
        FOutput->Clear();
    const QFileInfo info(path);
    // Only the part before the first dot is kept, so "birds.v2.zip" is reported as "birds".
    FImportName = info.fileName().section(u'.', 0, 0);
    Report("Importing Vellora import file " + FImportName);
    Report(QString());
    const QList<TStep> steps = Steps();
    SetGauge(2);
    Report("Expanding compressed file");
    CheckWorkDir();
    bool merged = false;
    try {
        QStringList wanted;
        // Only the tables the steps name are unpacked; any other file in the package stays in the
        // archive.
        for (const TStep& step : steps)
            wanted << Dat(step.Merge.Target.Name);
        Expand(path, wanted);
        CheckPackage(steps);
        merged = Merge(steps, list);
        Report("Removing temporary files");
        CleanUp();
        SetGauge(90);
    } catch (...) {
        FSummary.clear();
        list.ClearList();
        CleanUp();
        throw;
    }
    // A cancelled merge gives the same empty results as a failure, but returns false instead of
    // throwing.
    if (!merged) {
        FSummary.clear();
        list.ClearList();
    }
    return merged;
}

// A link would have the package unpacked, and later emptied, wherever it leads.
void TImportServer::CheckWorkDir() const
{
    const QString workDir = FIniFiler->GetWorkDir();
    const QFileInfo info(workDir);
    // Checked before anything is unpacked, so a linked folder is never written to.
    if (info.isSymLink())
        throw EVelloraError("The work folder " + workDir + " is a link to " + info.symLinkTarget() +
                            ", and Vellora unpacks packages only into a folder of its own.\r\n"
                            "Replace the link by a folder to import.");
}

void TImportServer::Expand(const QString& path, const QStringList& wanted)
{
    // Only an existing regular file is accepted; a folder or a missing path is refused.
    if (!QFileInfo(path).isFile())
        throw EVelloraError("Unable to expand the Vellora data file " + path);
    // The work folder is emptied first, so that tables left by an earlier package cannot be taken
    // for this one's.
    FIniFiler->FlushWorkDir();
    FUnZip->DoUnZip(path, wanted);
}

void TImportServer::CheckPackage(const QList<TStep>& steps)
{
    const QString workDir = FIniFiler->GetWorkDir();
    const QString className = QStringLiteral("TImportServer");
    // Species and notes are checked by name before the steps, so these two are refused with their
    // own messages.
    if (TTableFiles::FindTableFile(workDir, "species").isEmpty())
        throw EVelloraError(className + " Import Species Table not found in " + workDir);
    if (TTableFiles::FindTableFile(workDir, "Notes").isEmpty())
        throw EVelloraError(className + " Import Notes Table not found in " + workDir);
    // Whether images are merged depends only on the xctImage table; the other image tables follow
    // that flag.
    FImages = !TTableFiles::FindTableFile(workDir, "xctImage").isEmpty();
    FMaps = !TTableFiles::FindTableFile(workDir, "LocationImage").isEmpty();
    // The import database must point at the work folder and be open before any package table below
    // is opened.
    FImportDb->SetDirectory(workDir);
    FImportDb->Open();
    for (const TStep& step : steps) {
        const TTableLayout& target = step.Merge.Target;
        if (TTableFiles::FindTableFile(workDir, target.Name).isEmpty()) {
            // A missing optional table is simply skipped here, and RunStep skips it again.
            if (step.Required)
                throw EVelloraError("The package has no table \"" + target.Name + "\".");
            continue;
        }
        TTable table(FDefnServer->GetServer()->Session(), cImportDataDb, target.Name);
        try {
            // A table that cannot be opened is reported by name, with the underlying message
            // appended.
            table.Open();
        } catch (const EVelloraError& error) {
            throw EVelloraError("The package's table \"" + target.Name +
                                "\" cannot be read: " + error.message());
        }
        for (const QString& field : step.Merge.Required) {
            if (!table.FindField(field))
                throw EVelloraError("The package's table \"" + target.Name + "\" has no field \"" +
                                    field + "\".");
        }
        // Empty species, notes or location-map tables are refused; any other table may be empty.
        if (table.IsEmpty() && (step.Species || step.Notes || target.Name == "LocationImage"))
            throw EVelloraError("The package's table \"" + target.Name + "\" is empty.");
    }
    // Only the species and hierarchy steps require Latin, so only their records are checked.
    for (const TStep& step : steps) {
        if (step.Merge.Required.contains(QLatin1String("Latin")))
            CheckRecords(step);
    }
    // Placements are checked last, once every id and name has passed CheckRecords.
    CheckPlaces();
}

// The species as the merge leaves them, those of the package checked against those kept and
// against each other: the tree would file a species whose order lies in another sub-class, or
// whose family lies in another order, under that other taxon.
void TImportServer::CheckPlaces() const
{
    TSession& session = FDefnServer->GetServer()->Session();
    const QString name = TTableLayouts::Species().Name;
    TTable package(session, cImportDataDb, name);
    package.Open();
    TTable target(session, cHierarchyDb, name);
    target.Open();
    // The ids of every species in the package, read first so that kept species about to be
    // replaced can be left out.
    QSet<int> incoming;
    const TField& packageId = package.FieldByName("id");
    for (package.First(); !package.Eof(); package.Next())
        incoming.insert(packageId.AsInteger());
    QHash<int, QString> latin;
    TTaxonPlaces places;
    for (target.First(); !target.Eof(); target.Next()) {
        const TPlacement placement = TTaxonPlaces::PlacementOf(target);
        // When overwriting, a kept species that the package replaces is left out, so its old
        // placement cannot clash with the new one.
        if (FOverwrite && incoming.contains(placement.Species))
            continue;
        places.Add(placement);
        latin.insert(placement.Species, target.FieldByName("Latin").AsString().trimmed());
    }
    // Names species from the map built here, and taxa the way the merge will leave them.
    const auto namer = [&](TLevelType level, int id) {
        return level == ltSpecies ? latin.value(id) : TaxonName(level, id);
    };
    for (package.First(); !package.Eof(); package.Next()) {
        const TPlacement placement = TTaxonPlaces::PlacementOf(package);
        // Without overwrite, a package species whose id is already kept will not be merged, so its
        // placement is not checked.
        if (!FOverwrite && latin.contains(placement.Species))
            continue;
        // Entered before the check, so that the problem text can name this species.
        latin.insert(placement.Species, package.FieldByName("Latin").AsString().trimmed());
        const QString problem = places.Problem(placement, namer);
        if (!problem.isEmpty())
            throw EVelloraError(QStringLiteral("The package's species \"%1\" (id %2) does not fit "
                                               "the hierarchy: %3")
                                    .arg(latin.value(placement.Species))
                                    .arg(placement.Species)
                                    .arg(problem));
        // Added only after it fits, so every later package species is checked against it as well.
        places.Add(placement);
    }
}

// A taxon's name as the merge leaves it: the package's where it replaces or adds the record.
QString TImportServer::TaxonName(TLevelType level, int id) const
{
    TSession& session = FDefnServer->GetServer()->Session();
    const QString table = TTableLayouts::Level(level).Name;
    const auto find = [&](const QString& database) -> std::optional<QString> {
        // A package without this level's table offers no name, which falls back to the kept one.
        if (database == cImportDataDb &&
            TTableFiles::FindTableFile(FIniFiler->GetWorkDir(), table).isEmpty())
            return std::nullopt;
        TTable taxa(session, database, table);
        taxa.Open();
        if (!taxa.FindKey({id}))
            return std::nullopt;
        return taxa.FieldByName("Latin").AsString().trimmed();
    };
    const std::optional<QString> fromPackage = find(cImportDataDb);
    const std::optional<QString> kept = find(cHierarchyDb);
    // With both names present, overwrite takes the package's and otherwise the kept one. A name
    // only in the package is always used, and with neither, id 12 is shown as "id 12".
    if (fromPackage && (FOverwrite || !kept))
        return *fromPackage;
    return kept ? *kept : QStringLiteral("id %1").arg(id);
}

// Every record of a table of names, whether or not it is merged: a name the import reports must
// be one it could keep.
void TImportServer::CheckRecords(const TStep& step)
{
    const QString& name = step.Merge.Target.Name;
    // An optional table missing from the package has no records to check.
    if (TTableFiles::FindTableFile(FIniFiler->GetWorkDir(), name).isEmpty())
        return;
    TTable table(FDefnServer->GetServer()->Session(), cImportDataDb, name);
    table.Open();
    const TField& id = table.FieldByName("id");
    const TField& latin = table.FieldByName("Latin");
    const TField& common = table.FieldByName("Common");
    for (table.First(); !table.Eof(); table.Next()) {
        const int value = id.AsInteger();
        // Only species ids are bounded; ids in the hierarchy tables are not checked here.
        if (step.Species && (value < 1 || value > cMaxSpeciesId))
            throw EVelloraError(
                QStringLiteral("The package holds species id %1; species ids run from 1 to %2.")
                    .arg(value)
                    .arg(cMaxSpeciesId));
        // Both name fields must be present, since these steps require Latin and Common.
        for (const auto& [field, word] :
             {std::pair{&latin, "Latin name"}, std::pair{&common, "common name"}}) {
            const QString problem = ControlCharProblem(QLatin1String(word), field->AsString());
            if (!problem.isEmpty())
                throw EVelloraError(QStringLiteral("The package's table \"%1\", id %2: %3")
                                        .arg(name)
                                        .arg(value)
                                        .arg(problem));
        }
    }
}

bool TImportServer::Merge(const QList<TStep>& steps, TIntList& list)
{
    // Every table the steps write, and the user notes, join one transaction, so a failure or
    // cancel commits nothing.
    TJointTransaction joint(FDefnServer->GetServer()->Session());
    // Every species needs a notes record and picture records, however the package came.
    QStringList filled;
    for (const TStep& step : steps) {
        const TTableLayout& target = step.Merge.Target;
        joint.AddTable(target.Database, target.Name);
        // Only the hair-data tables get their missing per-species records filled in.
        if (target.Database == cHairDataDb)
            filled << target.Name;
    }
    // The notes step adds user-notes records, so that table must join the transaction too.
    joint.AddTable(cUserDataDb, TTableLayouts::UserNotes().Name);
    // Started only after every table has been added.
    joint.Start();
    for (const TStep& step : steps) {
        // A cancel or a failed step returns before Commit, so nothing merged so far is kept.
        if (FCancel || !RunStep(step, list, joint))
            return false;
    }
    if (FCancel)
        return false;
    // Both passes run inside the transaction, after every step, so they see all the merged
    // species.
    StoreEverywhere(list, joint);
    FillMissingRecords(filled, joint);
    joint.Commit();
    return true;
}

namespace {
// A text cut to the field's size would lose part of a name without a word.
void CheckFits(const TField& from, const TField& to, const TTable& source, const QString& table)
{
    // Only sized string fields can truncate; any other target field is not checked.
    if (to.DataType() != ftString || to.Size() <= 0)
        return;
    const int length = int(from.AsString().size());
    // A 40-character name into a field of 32 stops the import instead of being cut short.
    if (length > to.Size())
        throw EVelloraError(QStringLiteral("The package's table \"%1\" holds a \"%2\" of %3 "
                                           "characters (id %4), longer than the %5 the field "
                                           "holds.")
                                .arg(table, to.FieldName())
                                .arg(length)
                                .arg(source.FieldByName("id").AsString())
                                .arg(to.Size()));
}

// One field of a merge: found once per table, since looking fields up by name for every record
// costs more than copying them.
struct TFieldCopy
{
    // Kept so that a target lacking the field can still be reported by name.
    QString Name;
    const TField* From; // null when the package lacks the field
    TField* To;         // null when the target lacks it
    bool Zero;          // written as 0 when the package has no value
};

QList<TFieldCopy> FieldCopies(const TTable& source, TTable& target,
                              const TImportServer::TMerge& merge)
{
    QList<TFieldCopy> copies;
    for (const TFieldDef& def : merge.Target.Fields) {
        // The id is skipped because MergeTable writes it itself, and only when inserting.
        if (def.Name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            continue;
        // Zero applies only to integer fields, and only when the merge asks for it.
        copies << TFieldCopy{def.Name, source.FindField(def.Name), target.FindField(def.Name),
                             merge.MissingAsZero && def.DataType == ftInteger};
    }
    return copies;
}

void CopyFields(const TTable& source, TTable& target, const QList<TFieldCopy>& copies,
                const QString& table)
{
    for (const TFieldCopy& copy : copies) {
        const bool hasValue = copy.From && !copy.From->IsNull();
        // An empty value with no zero rule leaves the target's field alone: the old value on a
        // replace, the default on an insert.
        if (!hasValue && !copy.Zero)
            continue;
        // A target without the field is reported as a look-up by name reports it.
        TField& to = copy.To ? *copy.To : target.FieldByName(copy.Name);
        if (!hasValue) {
            // Zero stands in for a value the package lacks.
            to.SetAsInteger(0);
            continue;
        }
        CheckFits(*copy.From, to, source, table);
        to.SetAsVariant(copy.From->AsVariant());
    }
}
} // namespace

bool TImportServer::RunStep(const TStep& step, TIntList& list, TJointTransaction& joint)
{
    const QString& name = step.Merge.Target.Name;
    // Optional steps other than the location maps are the image tables.
    const bool isImage = !step.Required && name != QLatin1String("LocationImage");
    // Required steps always run; images follow FImages and the maps follow FMaps.
    const bool wanted = isImage ? FImages : step.Required || FMaps;
    const QString workDir = FIniFiler->GetWorkDir();
    if (!wanted || TTableFiles::FindTableFile(workDir, name).isEmpty()) {
        // A skipped step still moves the gauge to the end of its share.
        SetGauge(step.Gauge + step.Share);
        return !FCancel;
    }
    if (!step.Message.isEmpty())
        Report(step.Message);
    TSession& session = FDefnServer->GetServer()->Session();
    TTable source(session, cImportDataDb, name);
    source.Open();
    TTable target(session, step.Merge.Target.Database, name);
    target.SetJoint(&joint);
    target.Open();
    std::function<void(TTable&)> perRecord;
    // Declared outside the branch because the lambda uses it during the walk in MergeTable.
    std::unique_ptr<TTable> userNotes;
    if (step.Species) {
        const QString nameField =
            FIniFiler->FComName ? QStringLiteral("Common") : QStringLiteral("Latin");
        // The name is copied: the walk runs after this block has ended.
        perRecord = [&, nameField](TTable& record) {
            Report(record.FieldByName(nameField).AsString());
            // Runs for every package species, kept or not, so the list holds all the ids the
            // package names.
            list.AddInt(record.FieldByName("id").AsInteger());
        };
    } else if (step.Notes) {
        userNotes = std::make_unique<TTable>(session, cUserDataDb, TTableLayouts::UserNotes().Name);
        userNotes->SetJoint(&joint);
        userNotes->Open();
        perRecord = [&](TTable& record) {
            const int id = record.FieldByName("id").AsInteger();
            // A user-notes record is added only where none exists; existing user notes are never
            // touched.
            if (!userNotes->FindKey({id}))
                userNotes->InsertRecord({id});
        };
    }
    return MergeTable(source, target, step.Merge, step.Gauge, step.Share, perRecord);
}

bool TImportServer::MergeTable(TTable& source, TTable& target, const TMerge& merge, int gaugeFrom,
                               int share, const std::function<void(TTable&)>& perRecord)
{
    // At least 1, so an empty table cannot divide by zero in the gauge.
    const int count = qMax(1, source.RecordCount());
    int done = 0;
    int added = 0;
    int replaced = 0;
    int kept = 0;
    const QList<TFieldCopy> copies = FieldCopies(source, target, merge);
    const TField& sourceId = source.FieldByName("id");
    TField& targetId = target.FieldByName("id");
    for (source.First(); !source.Eof(); source.Next()) {
        const QVariant id = sourceId.AsVariant();
        // FindKey also moves the target to the matching record that Edit then changes.
        const bool exists = target.FindKey({id});
        // Without overwrite, an existing record stays as it is and is only counted.
        if (exists && !FOverwrite) {
            ++kept;
        } else {
            if (exists) {
                target.Edit();
                ++replaced;
            } else {
                target.Insert();
                // The id is written only on insert; on a replace the key stays as it was.
                targetId.SetAsVariant(id);
                ++added;
            }
            CopyFields(source, target, copies, merge.Target.Name);
            target.Post();
        }
        if (perRecord)
            perRecord(source);
        // Multiplying before the integer division keeps the steps even: from 40 with a share of 10
        // over 200 records, record 100 gives 45.
        SetGauge(gaugeFrom + share * ++done / count);
        if (FCancel)
            return false;
    }
    FSummary << QStringLiteral("%1: %2 added, %3 replaced, %4 left as they were.")
                    .arg(merge.Target.Name)
                    .arg(added)
                    .arg(replaced)
                    .arg(kept);
    for (int i = 0; i < source.FieldCount(); ++i) {
        const QString& name = source.Fields(i).FieldName();
        // Package fields that the layout lacks are listed in the summary, not copied.
        if (!HasField(merge.Target, name))
            FSummary << QStringLiteral("%1: the package's field \"%2\" is not imported.")
                            .arg(merge.Target.Name, name);
    }
    return true;
}

// A species found throughout the country is stored with every place, as the editor saves it, so
// that a search by one state or region keeps it.
void TImportServer::StoreEverywhere(const TIntList& list, TJointTransaction& joint) const
{
    TTable species(FDefnServer->GetServer()->Session(), cHierarchyDb, QStringLiteral("species"));
    species.SetJoint(&joint);
    species.Open();
    const QString field = TDefn::Words().FeatureToName(dfLocation);
    // A species table without the location field has nothing to store.
    if (!species.FindField(field))
        return;
    for (int i = 0; i < list.Count(); ++i) {
        // Ids in the list that have no species record are skipped.
        if (!species.FindKey({list.GetInt(i)}))
            continue;
        const int32_t location = species.FieldByName(field).AsInteger();
        // Only a record whose stored form of the location differs is edited.
        if (StoredLocation(location) == location)
            continue;
        species.Edit();
        species.FieldByName(field).SetAsInteger(StoredLocation(location));
        species.Post();
    }
}

void TImportServer::FillMissingRecords(const QStringList& tables, TJointTransaction& joint)
{
    TSession& session = FDefnServer->GetServer()->Session();
    QList<int> packed;
    {
        TTable species(session, cHierarchyDb, QStringLiteral("species"));
        species.SetJoint(&joint);
        species.Open();
        const TField& speciesId = species.FieldByName("id");
        for (species.First(); !species.Eof(); species.Next())
            packed << TIniFiler::PackLevelId(ltSpecies, speciesId.AsInteger());
    }
    for (const QString& name : tables) {
        TTable table(session, cHairDataDb, name);
        table.SetJoint(&joint);
        table.Open();
        // One pass over the ids is far quicker than a look-up for every species.
        QSet<int> present;
        const TField& tableId = table.FieldByName("id");
        for (table.First(); !table.Eof(); table.Next())
            present.insert(tableId.AsInteger());
        for (int id : packed) {
            if (!present.contains(id))
                table.InsertRecord({id});
        }
    }
}

void TImportServer::CleanUp()
{
    // The import database is closed before the work folder is emptied, so its files can be
    // removed.
    if (FImportDb)
        FImportDb->Close();
    FIniFiler->FlushWorkDir();
}

void TImportServer::Report(const QString& line) const
{
    // Each callback is optional; a missing one makes the call do nothing.
    if (FOutput && FOutput->Add)
        FOutput->Add(line);
}

void TImportServer::SetGauge(int value) const
{
    if (FOutput && FOutput->Gauge)
        FOutput->Gauge(value);
}
