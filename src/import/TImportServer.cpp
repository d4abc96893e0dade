#include "TImportServer.h"

#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "core/TIntList.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "platform/TDatabase.h"
#include "platform/TField.h"
#include "platform/TTable.h"
#include "platform/TTableFiles.h"
#include "platform/TUnZip.h"
#include "settings/TIniFiler.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {
QString Dat(const QString& table)
{
    return table + TTableFiles::Extension();
}

// Rolls back a transaction that was not committed, whatever ends the merge.
struct TTransaction
{
    explicit TTransaction(TTable& table) : FTable(table) { FTable.StartTransaction(); }
    ~TTransaction()
    {
        if (FTable.InTransaction())
            FTable.Rollback();
    }
    TTable& FTable;
};
} // namespace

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

QList<TImportServer::TStep> TImportServer::Steps() const
{
    const TDefn& defn = TDefn::Words();
    const QStringList named{QStringLiteral("id"), QStringLiteral("Latin"),
                            QStringLiteral("Common")};
    const QStringList id{QStringLiteral("id")};
    QList<TStep> steps;
    steps << TStep{"Importing species definitions",
                   {TTableLayouts::Species(), named, true},
                   20,
                   10,
                   true,
                   true,
                   false};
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

void TImportServer::DoImport(TIntList& list, const QString& path, bool overwrite,
                             const TImportOutput& output)
{
    FOutput = &output;
    FOverwrite = overwrite;
    FSummary.clear();
    list.ClearList();
    if (FOutput->Clear)
        FOutput->Clear();
    const QFileInfo info(path);
    FImportName = info.fileName().section(u'.', 0, 0);
    Report("Importing Vellora import file " + FImportName);
    Report(QString());
    const QList<TStep> steps = Steps();
    try {
        SetGauge(2);
        Report("Expanding compressed file");
        QStringList wanted;
        for (const TStep& step : steps)
            wanted << Dat(step.Merge.Target.Name);
        Expand(path, wanted);
        CheckPackage(steps);
        for (const TStep& step : steps) {
            if (FCancel || !RunStep(step, list))
                break;
        }
        if (!FCancel)
            ValidateTable(TTableLayouts::Notes().Name);
        Report("Removing temporary files");
        CleanUp();
        SetGauge(90);
    } catch (...) {
        CleanUp();
        throw;
    }
}

void TImportServer::Expand(const QString& path, const QStringList& wanted)
{
    if (!QFileInfo(path).isFile())
        throw EVelloraError("Unable to expand the Vellora data file " + path);
    FIniFiler->FlushWorkDir();
    FUnZip->DoUnZip(path, wanted);
}

void TImportServer::CheckPackage(const QList<TStep>& steps)
{
    const QString workDir = FIniFiler->GetWorkDir();
    const QString className = QStringLiteral("TImportServer");
    if (TTableFiles::FindTableFile(workDir, "species").isEmpty())
        throw EVelloraError(className + " Import Species Table not found in " + workDir);
    if (TTableFiles::FindTableFile(workDir, "Notes").isEmpty())
        throw EVelloraError(className + " Import Notes Table not found in " + workDir);
    FImages = !TTableFiles::FindTableFile(workDir, "xctImage").isEmpty();
    FMaps = !TTableFiles::FindTableFile(workDir, "LocationImage").isEmpty();
    FImportDb->SetDirectory(workDir);
    FImportDb->Open();
    for (const TStep& step : steps) {
        const TTableLayout& target = step.Merge.Target;
        if (TTableFiles::FindTableFile(workDir, target.Name).isEmpty()) {
            if (step.Required)
                throw EVelloraError("The package has no table \"" + target.Name + "\".");
            continue;
        }
        TTable table(FDefnServer->GetServer()->Session(), cImportDataDb, target.Name);
        try {
            table.Open();
        } catch (const EVelloraError& error) {
            throw EVelloraError("The package's table \"" + target.Name +
                                "\" cannot be read: " + error.message());
        }
        for (int i = 0; i < table.FieldCount(); ++i) {
            const QString name = table.Fields(i).FieldName();
            const bool known =
                std::any_of(target.Fields.begin(), target.Fields.end(), [&](const TFieldDef& def) {
                    return def.Name.compare(name, Qt::CaseInsensitive) == 0;
                });
            if (!known)
                throw EVelloraError("The package's table \"" + target.Name + "\" has a field \"" +
                                    name + "\" that the table lacks.");
        }
        for (const QString& field : step.Merge.Required) {
            if (!table.FindField(field))
                throw EVelloraError("The package's table \"" + target.Name + "\" has no field \"" +
                                    field + "\".");
        }
        if (table.IsEmpty() && (step.Species || step.Notes || target.Name == "LocationImage"))
            throw EVelloraError("The package's table \"" + target.Name + "\" is empty.");
    }
}

namespace {
void CopyFields(const TTable& source, TTable& target, const TImportServer::TMerge& merge)
{
    for (const TFieldDef& def : merge.Target.Fields) {
        if (def.Name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0)
            continue;
        const TField* from = source.FindField(def.Name);
        if (from && !from->IsNull())
            target.FieldByName(def.Name).SetAsVariant(from->AsVariant());
        else if (merge.MissingAsZero && def.DataType == ftInteger)
            target.FieldByName(def.Name).SetAsInteger(0);
    }
}
} // namespace

bool TImportServer::RunStep(const TStep& step, TIntList& list)
{
    const QString& name = step.Merge.Target.Name;
    const bool isImage = !step.Required && name != QLatin1String("LocationImage");
    const bool wanted = isImage ? FImages : step.Required || FMaps;
    const QString workDir = FIniFiler->GetWorkDir();
    if (!wanted || TTableFiles::FindTableFile(workDir, name).isEmpty()) {
        SetGauge(step.Gauge + step.Share);
        if (FCancel)
            return false;
        ValidateTable(name);
        return true;
    }
    if (!step.Message.isEmpty())
        Report(step.Message);
    TSession& session = FDefnServer->GetServer()->Session();
    TTable source(session, cImportDataDb, name);
    source.Open();
    TTable target(session, step.Merge.Target.Database, name);
    target.SetExclusive(true);
    target.Open();
    std::function<void(TTable&)> perRecord;
    std::unique_ptr<TTable> userNotes;
    std::unique_ptr<TTransaction> userNotesTransaction;
    if (step.Species) {
        const QString nameField =
            FIniFiler->FComName ? QStringLiteral("Common") : QStringLiteral("Latin");
        // The name is copied: the walk runs after this block has ended.
        perRecord = [&, nameField](TTable& record) {
            Report(record.FieldByName(nameField).AsString());
            list.AddInt(record.FieldByName("id").AsInteger());
        };
    } else if (step.Notes) {
        userNotes = std::make_unique<TTable>(session, cUserDataDb, TTableLayouts::UserNotes().Name);
        userNotes->SetExclusive(true);
        userNotes->Open();
        userNotesTransaction = std::make_unique<TTransaction>(*userNotes);
        perRecord = [&](TTable& record) {
            const int id = record.FieldByName("id").AsInteger();
            if (!userNotes->FindKey({id}))
                userNotes->InsertRecord({id});
        };
    }
    if (!MergeTable(source, target, step.Merge, step.Gauge, step.Share, perRecord))
        return false;
    if (userNotes)
        userNotes->Commit();
    return true;
}

bool TImportServer::MergeTable(TTable& source, TTable& target, const TMerge& merge, int gaugeFrom,
                               int share, const std::function<void(TTable&)>& perRecord)
{
    TTransaction transaction(target);
    const int count = qMax(1, source.RecordCount());
    int done = 0;
    int added = 0;
    int replaced = 0;
    int kept = 0;
    for (source.First(); !source.Eof(); source.Next()) {
        const QVariant id = source.FieldByName("id").AsVariant();
        const bool exists = target.FindKey({id});
        if (exists && !FOverwrite) {
            ++kept;
        } else {
            if (exists) {
                target.Edit();
                ++replaced;
            } else {
                target.Insert();
                target.FieldByName("id").SetAsVariant(id);
                ++added;
            }
            CopyFields(source, target, merge);
            target.Post();
        }
        if (perRecord)
            perRecord(source);
        SetGauge(gaugeFrom + share * ++done / count);
        if (FCancel) {
            FSummary << merge.Target.Name + ": not imported (cancelled).";
            return false;
        }
    }
    target.Commit();
    FSummary << QStringLiteral("%1: %2 added, %3 replaced, %4 left as they were.")
                    .arg(merge.Target.Name)
                    .arg(added)
                    .arg(replaced)
                    .arg(kept);
    return true;
}

void TImportServer::ValidateTable(const QString& name)
{
    TSession& session = FDefnServer->GetServer()->Session();
    TTable species(session, cHierarchyDb, QStringLiteral("species"));
    species.Open();
    TTable table(session, cHairDataDb, name);
    table.SetExclusive(true);
    table.Open();
    // One pass over the ids is far quicker than a look-up for every species.
    QSet<int> present;
    const TField& tableId = table.FieldByName("id");
    for (table.First(); !table.Eof(); table.Next())
        present.insert(tableId.AsInteger());
    TTransaction transaction(table);
    const TField& speciesId = species.FieldByName("id");
    for (species.First(); !species.Eof(); species.Next()) {
        const int id = TIniFiler::PackLevelId(ltSpecies, speciesId.AsInteger());
        if (!present.contains(id))
            table.InsertRecord({id});
    }
    table.Commit();
}

void TImportServer::CleanUp()
{
    if (FImportDb)
        FImportDb->Close();
    FIniFiler->FlushWorkDir();
}

void TImportServer::Report(const QString& line) const
{
    if (FOutput && FOutput->Add)
        FOutput->Add(line);
}

void TImportServer::SetGauge(int value) const
{
    if (FOutput && FOutput->Gauge)
        FOutput->Gauge(value);
}
