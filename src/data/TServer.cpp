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

#include <vector>

namespace {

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

// The fields of a species record, looked up by name once for a whole walk rather than once a
// row: at tens of thousands of species the lookups cost more than the reading.
class TSpeciesRecordReader
{
public:
    TSpeciesRecordReader(const TDataSet& query, const TDefn& defn)
        : FSubClass(query.FieldByName(QStringLiteral("subclass"))),
          FOrder(query.FieldByName(QStringLiteral("order"))),
          FFamily(query.FieldByName(QStringLiteral("family"))),
          FSpecies(query.FieldByName(QStringLiteral("species"))),
          FId(query.FieldByName(QStringLiteral("id"))),
          FLatin(query.FieldByName(QStringLiteral("Latin"))),
          FCommon(query.FieldByName(QStringLiteral("Common"))),
          FLocation(query.FieldByName(defn.FeatureToName(dfLocation))),
          FFuzLocation(query.FindField(defn.FeatureToFuzzy(dfLocation)))
    {
        for (const TFeatureFields& f : cFeatureFields)
            FFeatures.push_back({&query.FieldByName(defn.FeatureToName(f.df)),
                                 query.FindField(defn.FeatureToFuzzy(f.df))});
    }

    int Id() const { return FId.AsInteger(); }

    std::unique_ptr<TSpeciesItem> Read(TIniFiler* iniFiler, TDefn* defn) const
    {
        auto item = std::make_unique<TSpeciesItem>();
        item->initialise(iniFiler, defn);
        item->FSubClass = FSubClass.AsInteger();
        item->FOrder = FOrder.AsInteger();
        item->FFamily = FFamily.AsInteger();
        item->FSpecies = FSpecies.AsInteger();
        item->FId = FId.AsInteger();
        item->FLatin = FLatin.AsString();
        item->FCommon = FCommon.AsString();
        for (size_t i = 0; i < FFeatures.size(); ++i) {
            (*item).*cFeatureFields[i].primary = FFeatures[i].Primary->AsInteger();
            (*item).*cFeatureFields[i].variations = optional(FFeatures[i].Variations);
        }
        const int32_t location = FLocation.AsInteger();
        item->FLocState = LocationStatePart(location);
        item->FLocRegion = LocationRegionPart(location);
        const int32_t fuzLocation = optional(FFuzLocation);
        // The variations have no whole-country case: 1 is simply the first state.
        item->FFuzLocState = int32_t(uint32_t(fuzLocation) & 0x0000FFFFu);
        item->FFuzLocRegion = int32_t(uint32_t(fuzLocation) & 0xFFFF0000u);
        return item;
    }

private:
    struct TFeature
    {
        const TField* Primary;
        const TField* Variations;
    };

    // Older species tables lack some or all of the variation fields.
    static int optional(const TField* field) { return field ? field->AsInteger() : 0; }

    const TField& FSubClass;
    const TField& FOrder;
    const TField& FFamily;
    const TField& FSpecies;
    const TField& FId;
    const TField& FLatin;
    const TField& FCommon;
    const TField& FLocation;
    const TField* FFuzLocation;
    std::vector<TFeature> FFeatures;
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
            query.SetUniDirectional(false);
        }
    } cleanUp{*FQuery};

    FQuery->SetDatabaseName(DataBaseName);
    FQuery->SetSQL(QString());
    FQuery->SetStatement(TSqlStatements::SelectSpecies());
    // One walk from first to last record: the rows need no scratch copy.
    FQuery->SetUniDirectional(true);
    FQuery->Prepare();
    FQuery->Open();
    const TIntList& group = FIniFiler->FSpecIds;
    TSpeciesList& select = *FSpeciesLists->FSelectList;
    const TSpeciesRecordReader record(*FQuery, *FDefn);
    for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) {
        const int id = record.Id();
        if (group.InList(id) < 0 || select.Find(id))
            continue;
        FSpeciesLists->AddItem(record.Read(FIniFiler, FDefn));
    }
}

std::unique_ptr<TSpeciesItem> TServer::createSpeciesItem(const TDataSet& query) const
{
    return TSpeciesRecordReader(query, *FDefn).Read(FIniFiler, FDefn);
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
    const TField& idField = table.FieldByName(QStringLiteral("id"));
    const TField& name = table.FieldByName(nameField(comName));
    for (table.First(); !table.Eof(); table.Next()) {
        const int id = idField.AsInteger();
        if (user != 1 || specIds.InList(id) >= 0)
            sl.append(QString::number(id) + QLatin1Char('=') + btrim(name.AsString()));
    }
}
