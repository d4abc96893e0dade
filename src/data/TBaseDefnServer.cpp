/*
 * Serves the definition data of the selected species and of each feature. A species table in
 * HierarchyDb is kept on the selected species, and a second table on HairDefnDb is reopened for
 * one feature's definitions at a time. initialise must run first. It closes the species table
 * again when that table is empty, so the readers check speciesOpen before reading fields. The
 * match criteria in the settings are read and written by feature through criterion, with the
 * location handled on its own. SetMatchAsInt stores a value, resets the matched species and asks
 * the main form to refresh.
 */
#include "TBaseDefnServer.h"

#include "TDefnServer.h"
#include "TServer.h"
#include "core/ClassName.h"
#include "core/EVelloraError.h"
#include "core/FeatureCode.h"
#include "core/TDefn.h"
#include "core/TIntList.h"
#include "looksrc/TDefnStrings.h"
#include "platform/TField.h"
#include "platform/TTable.h"
#include "settings/TIniFiler.h"

#include <typeinfo>

namespace {
const QString cSpecies = QStringLiteral("species");

// Opening counts the records through the table's own page cache, megabytes at tens of
// thousands of species; a species is then read by its key, a few pages, so the rest goes back.
void openSpeciesTable(TTable& table)
{
    table.Open();
    table.ReleaseCache();
}

QString nameField(int comName)
{
    return comName != 0 ? QStringLiteral("Common") : QStringLiteral("Latin");
}
} // namespace

TBaseDefnServer::TBaseDefnServer() = default;

TBaseDefnServer::~TBaseDefnServer() = default;

QString TBaseDefnServer::ClassName() const
{
    return ClassNameOf(typeid(*this));
}

void TBaseDefnServer::initialise(TMainFormLink* MainForm, TIniFiler* iniFiler,
                                 TDefnServer* defnServer)
{
    FMainForm = MainForm;
    FIniFiler = iniFiler;
    FDefnServer = defnServer;
    TSession& session = GetServer()->Session();
    // On any failure, every table built so far is released, so the server holds no half-open
    // tables, and the error passes on.
    try {
        FSpeciesTable = std::make_unique<TTable>(session, cHierarchyDb, cSpecies);
        openSpeciesTable(*FSpeciesTable);
        // An empty species table is left closed, so speciesOpen is false and SpeciesCount returns
        // 0.
        if (FSpeciesTable->IsEmpty())
            FSpeciesTable->Close();
        FTable = std::make_unique<TTable>(session);
        FTable->SetDatabaseName(cHairDefnDb);
        FDefnStrings = std::make_unique<TDefnStrings>();
        FDefnStrings->initialise(iniFiler, GetDefn(), this);
    } catch (...) {
        FDefnStrings.reset();
        FSpeciesTable.reset();
        FTable.reset();
        throw;
    }
}

int TBaseDefnServer::SpeciesCount() const
{
    // An absent or closed species table counts as no species.
    return speciesOpen() ? FSpeciesTable->RecordCount() : 0;
}

TServer* TBaseDefnServer::GetServer() const
{
    return FDefnServer->GetServer();
}

TDefn* TBaseDefnServer::GetDefn() const
{
    return FDefnServer->GetDefn();
}

bool TBaseDefnServer::speciesSelected() const
{
    return FIniFiler->GetSelectLevel() == ltSpecies;
}

bool TBaseDefnServer::speciesOpen() const
{
    return FSpeciesTable && FSpeciesTable->Active();
}

void TBaseDefnServer::SelectChanged()
{
    if (!speciesSelected())
        return;
    // The table may have been closed by CloseDataSets or because it was empty; it is opened again,
    // and if it is still empty the selection is left as it is.
    if (!FSpeciesTable->Active()) {
        openSpeciesTable(*FSpeciesTable);
        if (FSpeciesTable->IsEmpty()) {
            FSpeciesTable->Close();
            return;
        }
    }
    FSpeciesTable->Refresh();
    const int id = FIniFiler->GetSelectId();
    // A found key leaves the table on the selected species, where GetFeature and GetFeatureSet
    // read it.
    if (FSpeciesTable->FindKey({id}))
        return;
    // A selection kept in the profile may name a species that is no longer there.
    if (FIniFiler->FStartup) {
        // At startup the stale selection is cleared to level id 0 instead of raising an error.
        FIniFiler->SetSelectLevelId(0);
        return;
    }
    throw EVelloraError(
        ClassName() + QStringLiteral(".SelectChanged: Unable to find species with id %1").arg(id));
}

QString TBaseDefnServer::GetDefnString()
{
    return QString();
}

void TBaseDefnServer::CloseDataSets()
{
    FTable->Close();
    FSpeciesTable->Close();
    FDefnStrings->CloseDataSets();
}

void TBaseDefnServer::UpdateSelectSpecies()
{
    // A selected species that the last match hid is deselected by setting the level id to 0.
    if (speciesSelected() && !GetServer()->SpeciesLists()->IsVisible(FIniFiler->GetSelectId()))
        FIniFiler->SetSelectLevelId(0);
}

TByteSet TBaseDefnServer::GetFeatureSet(TDiagFeature df)
{
    // With no species selected or the table closed, the set holding 0 is returned.
    if (!speciesSelected() || !speciesOpen())
        return TByteSet{0};
    int32_t value = FSpeciesTable->FieldByName(GetDefn()->FeatureToName(df)).AsInteger();
    // A stored 1 is returned as the set {1}, without being decoded or split by map.
    if (value == 1)
        return TByteSet{1};
    // Only the half of the distribution that belongs to the map in use counts.
    if (df == dfLocation)
        value = FIniFiler->FLocStateMap ? LocationStatePart(value) : LocationRegionPart(value);
    return DecodeFeatureSet(df, value);
}

int TBaseDefnServer::GetFeature(TDiagFeature df)
{
    if (!speciesSelected() || !speciesOpen() || df == dfNone)
        return 0;
    const int value = FSpeciesTable->FieldByName(GetDefn()->FeatureToName(df)).AsInteger();
    // A negative stored value reads as 0.
    return value < 0 ? 0 : value;
}

TByteSet TBaseDefnServer::GetFuzzySet(TDiagFeature df)
{
    if (!speciesOpen() || df == dfNone)
        return TByteSet();
    // A table without the fuzzy field decodes 0 instead of raising an error.
    const TField* field = FSpeciesTable->FindField(GetDefn()->FeatureToFuzzy(df));
    return DecodeFeatureSet(df, field ? field->AsInteger() : 0);
}

void TBaseDefnServer::OpenDefnTable(TDiagFeature df)
{
    // Any previous feature's table is closed first; if the open fails, the table is left closed
    // and the error passes on.
    FTable->Close();
    try {
        FTable->SetTableName(GetDefn()->FeatureToName(df));
        FTable->Open();
    } catch (...) {
        FTable->Close();
        throw;
    }
}

void TBaseDefnServer::TableFirst()
{
    // TableFirst, TableNext and TableEof walk the table that OpenDefnTable last opened.
    FTable->First();
}

void TBaseDefnServer::TableNext()
{
    FTable->Next();
}

bool TBaseDefnServer::TableEof() const
{
    return FTable->Eof();
}

void TBaseDefnServer::TableClose()
{
    FTable->Close();
}

QString TBaseDefnServer::FeatureToLong(TDiagFeature df) const
{
    return GetDefn()->FeatureToLong(df);
}

int* TBaseDefnServer::criterion(TDiagFeature df) const
{
    // Each feature with a stored criterion maps to its settings field; location, cuticle and
    // dfNone give null, and the callers handle those.
    switch (df) {
    case dfXct:
        return &FIniFiler->FXct;
    case dfMedulla:
        return &FIniFiler->FMedulla;
    case dfScPattern:
        return &FIniFiler->FScPattern;
    case dfScDistance:
        return &FIniFiler->FScDistance;
    case dfScMargin:
        return &FIniFiler->FScMargin;
    case dfDiameter:
        return &FIniFiler->FDiameter;
    case dfLength:
        return &FIniFiler->FLength;
    case dfHairTip:
        return &FIniFiler->FHairtip;
    case dfProfile:
        return &FIniFiler->FProfile;
    default:
        return nullptr;
    }
}

QString TBaseDefnServer::GetFailedWords(uint32_t failed)
{
    return FDefnStrings->ToFailedWords(failed);
}

int TBaseDefnServer::GetMatchAsInt(TDiagFeature df) const
{
    if (const int* value = criterion(df))
        return *value;
    if (df == dfLocation)
        return FIniFiler->FLocStateMap ? FIniFiler->FLocState : FIniFiler->FLocRegion;
    if (df == dfCuticle)
        return -1;
    throw EVelloraError(
        ClassName() + QStringLiteral(".FeatureToValue: Cannot find value for feature %1").arg(df));
}

void TBaseDefnServer::SetMatchAsInt(TDiagFeature df, int value)
{
    StoreMatchAsInt(df, value);
    // The value is stored before the reset, so the new match reads it.
    FDefnServer->ResetMatchSpecies();
    FMainForm->UpdateDisplay({cUpdateTree, cOptSearch});
}

void TBaseDefnServer::StoreMatchAsInt(TDiagFeature df, int value)
{
    // A location must lie between lsNone and lsXTas (0 to 29); dfLocation with 30 reaches the
    // throw.
    const bool location = df == dfLocation && value >= lsNone && value <= lsXTas;
    if (int* stored = criterion(df))
        *stored = value;
    else if (location && FIniFiler->FLocStateMap)
        FIniFiler->SetLocState(TLocation(value));
    else if (location)
        FIniFiler->SetLocRegion(TLocation(value));
    else
        throw EVelloraError(
            ClassName() +
            QStringLiteral(".ValueToFeature: Failed to update feature %1 with value %2")
                .arg(df)
                .arg(value));
}

// A table of its own, so that the species table stays on the selected species.
void TBaseDefnServer::FillListBox(QList<TSpeciesName>& lb, const TIntList& ids, bool select)
{
    lb.clear();
    TTable table(GetServer()->Session(), cHierarchyDb, cSpecies);
    table.Open();
    const QString field = nameField(FIniFiler->FComName);
    const auto add = [&] {
        lb.append({table.FieldByName(field).AsString(),
                   table.FieldByName(QStringLiteral("id")).AsInteger()});
    };
    // When select is true, the list holds at most the selected species; otherwise every species
    // whose id is in ids is listed, in table order.
    if (select) {
        if (speciesSelected() && table.FindKey({FIniFiler->GetSelectId()}))
            add();
        return;
    }
    for (table.First(); !table.Eof(); table.Next()) {
        if (ids.InList(table.FieldByName(QStringLiteral("id")).AsInteger()) >= 0)
            add();
    }
}

bool TBaseDefnServer::GetEmpty() const
{
    // Empty means that no species matched.
    return FDefnServer->GetMatchCount() == 0;
}
