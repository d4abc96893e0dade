#include "TServer.h"

#include "TSqlStatements.h"
#include "core/Common.h"
#include "core/EVelloraError.h"
#include "core/FeatureCode.h"
#include "core/TDefn.h"
#include "core/Vocabulary.h"
#include "platform/TEditGuard.h"
#include "platform/TField.h"
#include "settings/TIniFiler.h"

namespace {

int readInteger(const TDataSet& record, const QString& field)
{
    return record.FieldByName(field).AsInteger();
}

// Older species tables lack some or all of the variation fields.
int readOptional(const TDataSet& record, const QString& field)
{
    const TField* found = record.FindField(field);
    return found ? found->AsInteger() : 0;
}

// The recorded hair features of a species: the primary state (or maximum measurement) and the
// coded variations, stored in the fields the dictionary names after the feature.
struct TFeatureFields
{
    TDiagFeature df;
    int32_t TSpeciesItem::*primary;
    int32_t TSpeciesItem::*variations;
};

const TFeatureFields cFeatureFields[] = {
    {dfXct, &TSpeciesItem::FXct, &TSpeciesItem::FFuzXct},
    {dfMedulla, &TSpeciesItem::FMedulla, &TSpeciesItem::FFuzMedulla},
    {dfScDistance, &TSpeciesItem::FScDistance, &TSpeciesItem::FFuzScDistance},
    {dfScPattern, &TSpeciesItem::FScPattern, &TSpeciesItem::FFuzScPattern},
    {dfScMargin, &TSpeciesItem::FScMargin, &TSpeciesItem::FFuzScMargin},
    {dfDiameter, &TSpeciesItem::FDiameter, &TSpeciesItem::FFuzDiameter},
    {dfLength, &TSpeciesItem::FLength, &TSpeciesItem::FFuzLength},
    {dfHairTip, &TSpeciesItem::FHairtip, &TSpeciesItem::FFuzHairtip},
    {dfProfile, &TSpeciesItem::FProfile, &TSpeciesItem::FFuzProfile},
};

QString nameField(int comName)
{
    return comName != 0 ? QStringLiteral("Common") : QStringLiteral("Latin");
}

} // namespace

const std::array<TServer::TDatabaseSlot, 5>& TServer::databaseSlots()
{
    static const std::array<TDatabaseSlot, 5> cSlots = {{
        {&cHierarchyDb, &TServer::FHierarchyDb, &TIniFiler::GetHierarchyPath},
        {&cHairDefnDb, &TServer::FHairDefnDb, &TIniFiler::GetHairDefnPath},
        {&cUserDataDb, &TServer::FUserDataDb, &TIniFiler::GetUserDataPath},
        {&cHairDataDb, &TServer::FHairDataDb, &TIniFiler::GetHairDataPath},
        {&cLearnDataDb, &TServer::FLearnDataDb, &TIniFiler::GetLearnDataPath},
    }};
    return cSlots;
}

void TServer::setPrivateDir()
{
    FSession.SetPrivateDir(FIniFiler->GetPrivateDir() + QLatin1Char('/'));
}

void TServer::initialise(TMainFormLink* MainForm, TIniFiler* iniFiler, TDefn* defn)
{
    FMainForm = MainForm;
    FIniFiler = iniFiler;
    FDefn = defn;
    try {
        setPrivateDir();
        for (const TDatabaseSlot& slot : databaseSlots()) {
            auto& database = this->*slot.Database;
            database = std::make_unique<TDatabase>(FSession);
            database->SetDatabaseName(*slot.Name);
            database->SetDirectory((iniFiler->*slot.Directory)());
            database->Open();
        }
        FTable = std::make_unique<TTable>(FSession);
        FQuery = std::make_unique<TQuery>(FSession);
        FSpeciesLists = std::make_unique<TSpeciesLists>();
        FSpeciesLists->Initialise(iniFiler, defn);
    } catch (...) {
        freeDatabases();
        throw;
    }
}

void TServer::freeDatabases()
{
    for (const TDatabaseSlot& slot : databaseSlots())
        (this->*slot.Database).reset();
    FTable.reset();
    FQuery.reset();
}

void TServer::report(const char* operation, const std::exception& error) const
{
    FMainForm->ShowError(QStringLiteral("TServer.%1\r\n%2")
                             .arg(QLatin1String(operation), QString::fromUtf8(error.what())));
}

void TServer::RefreshDatabases()
{
    try {
        for (const TDatabaseSlot& slot : databaseSlots())
            (this->*slot.Database)->Close();
        FSession.Close();
        setPrivateDir();
        FSession.Open();
        for (const TDatabaseSlot& slot : databaseSlots()) {
            TDatabase& database = *(this->*slot.Database);
            database.SetDirectory((FIniFiler->*slot.Directory)());
            database.Open();
            database.RefreshDataSets();
        }
    } catch (const std::exception& error) {
        report("RefreshDatabases", error);
    }
}

void TServer::CloseDataSets()
{
    try {
        for (const TDatabaseSlot& slot : databaseSlots())
            (this->*slot.Database)->CloseDataSets();
    } catch (const std::exception& error) {
        report("closeDataSets", error);
    }
}

void TServer::FillSelectQuery(const QString& DataBaseName)
{
    // The query is left closed and empty whether or not the walk succeeds.
    struct TQueryCleanUp
    {
        TQuery& query;
        ~TQueryCleanUp()
        {
            query.Close();
            query.UnPrepare();
            query.SetSQL(QString());
        }
    } cleanUp{*FQuery};

    FQuery->SetDatabaseName(DataBaseName);
    FQuery->SetSQL(QString());
    FQuery->SetStatement(TSqlStatements::SelectSpecies());
    FQuery->Prepare();
    FQuery->Open();
    const TIntList& group = FIniFiler->FSpecIds;
    TSpeciesList& select = *FSpeciesLists->FSelectList;
    for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) {
        const int id = readInteger(*FQuery, "id");
        if (group.InList(id) < 0 || select.Find(id))
            continue;
        FSpeciesLists->AddItem(createSpeciesItem(*FQuery));
    }
}

std::unique_ptr<TSpeciesItem> TServer::createSpeciesItem(const TDataSet& query) const
{
    auto item = std::make_unique<TSpeciesItem>();
    item->initialise(FIniFiler, FDefn);
    item->FSubClass = readInteger(query, "subclass");
    item->FOrder = readInteger(query, "order");
    item->FFamily = readInteger(query, "family");
    item->FSpecies = readInteger(query, "species");
    item->FId = readInteger(query, "id");
    item->FLatin = query.FieldByName(QStringLiteral("Latin")).AsString();
    item->FCommon = query.FieldByName(QStringLiteral("Common")).AsString();
    for (const TFeatureFields& f : cFeatureFields) {
        (*item).*f.primary = readInteger(query, FDefn->FeatureToName(f.df));
        (*item).*f.variations = readOptional(query, FDefn->FeatureToFuzzy(f.df));
    }
    const int32_t location = readInteger(query, FDefn->FeatureToName(dfLocation));
    item->FLocState = LocationStatePart(location);
    item->FLocRegion = LocationRegionPart(location);
    const int32_t fuzLocation = readOptional(query, FDefn->FeatureToFuzzy(dfLocation));
    // The variations have no whole-country case: 1 is simply the first state.
    item->FFuzLocState = int32_t(uint32_t(fuzLocation) & 0x0000FFFFu);
    item->FFuzLocRegion = int32_t(uint32_t(fuzLocation) & 0xFFFF0000u);
    return item;
}

void TServer::InsertIfNot(const QString& dName, const QString& tName, int Id)
{
    struct TTableCleanUp
    {
        TTable& table;
        ~TTableCleanUp() { table.Close(); }
    } cleanUp{*FTable};

    FTable->Close();
    FTable->SetDatabaseName(dName);
    FTable->SetTableName(tName);
    FTable->Open();
    if (FTable->Locate(QStringLiteral("id"), Id))
        return;
    TEditGuard guard(*FTable);
    FTable->Insert();
    FTable->FieldByName(QStringLiteral("id")).SetAsInteger(Id);
    FTable->Post();
}

void TServer::GetSpeciesNames(int user, int comName, QStringList& sl, const TIntList& specIds)
{
    TTable table(FSession, cHierarchyDb, QStringLiteral("species"));
    table.Open();
    const QString field = nameField(comName);
    for (table.First(); !table.Eof(); table.Next()) {
        const int id = readInteger(table, "id");
        if (user != 1 || specIds.InList(id) >= 0)
            sl.append(QString::number(id) + QLatin1Char('=') +
                      btrim(table.FieldByName(field).AsString()));
    }
}
