/*
 * Holds the session, its five databases and one shared table and query, and reads species rows
 * into the species lists. initialise opens each database from the folders in the settings once the
 * session's private directory is set, and RefreshDatabases redoes that on an open server.
 * FillSelectQuery, FillNamesInPlay and WalkSpecies each open the shared query forward-only through
 * openForward, turn rows into items with TSpeciesRecordReader and reset the query through
 * TQueryCleanUp. None of them may therefore start while another is reading, not even from
 * WalkSpecies' callback.
 */
#include "TServer.h"

#include "TMatchCondition.h"
#include "TSpeciesRecordReader.h"
#include "TSqlStatements.h"
#include "core/Common.h"
#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "core/Vocabulary.h"
#include "platform/TEditGuard.h"
#include "platform/TField.h"
#include "settings/TIniFiler.h"

#include <QByteArray>

namespace {

QString nameField(int comName)
{
    return comName != 0 ? QStringLiteral("Common") : QStringLiteral("Latin");
}

} // namespace

const std::array<TServer::TDatabaseSlot, 5>& TServer::databaseSlots()
{
    // Ties each database's name to its member and to the settings' getter of its folder, so
    // opening, refreshing, closing and freeing all walk the same five entries in the same order.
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
        // Databases open in slot order; when one fails, the catch below frees those already made
        // along with the table and query.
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
    // The databases are closed before the session and reopened only after it, with the folders the
    // settings give now; an error is shown rather than thrown, and whatever comes after the
    // failing step stays as it is.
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
        // A failure is shown rather than thrown, and the databases after the failing one keep
        // their data sets open.
        for (const TDatabaseSlot& slot : databaseSlots())
            (this->*slot.Database)->CloseDataSets();
    } catch (const std::exception& error) {
        report("closeDataSets", error);
    }
}

// Closes the shared query whether or not a walk over it succeeds.
struct TServer::TQueryCleanUp
{
    TQuery& query;
    // Leaves the shared query closed, unprepared, without text and bidirectional, so the next read
    // starts from the same state whatever the last one did.
    ~TQueryCleanUp()
    {
        query.Close();
        query.UnPrepare();
        query.SetSQL(QString());
        query.SetUniDirectional(false);
    }
};

void TServer::openForward(const QString& DataBaseName, const TSqlStatement& statement)
{
    FQuery->SetDatabaseName(DataBaseName);
    FQuery->SetSQL(QString());
    FQuery->SetStatement(statement);
    // One walk from first to last record: the rows need no scratch copy.
    FQuery->SetUniDirectional(true);
    FQuery->Prepare();
    FQuery->Open();
}

QStringList TServer::speciesFields(const QString& DataBaseName)
{
    // The layout alone: the table is not opened, so no record is read.
    TTable species(FSession, DataBaseName, QStringLiteral("species"));
    species.ReadFieldDefs();
    QStringList fields;
    for (const TFieldDef& field : species.FieldDefs())
        fields << field.Name;
    return fields;
}

void TServer::FillSelectQuery(const QString& DataBaseName, const TSpeciesLoad& load)
{
    // Declared before the query opens, so the query is reset even when opening or reading throws.
    const TQueryCleanUp cleanUp{*FQuery};
    openForward(DataBaseName, selectSpecies(DataBaseName, load));
    const TIntList& group = FIniFiler->FSpecIds;
    TSpeciesList& select = *FSpeciesLists->FSelectList;
    const TSpeciesRecordReader record(*FQuery, *FDefn, load);
    for (FQuery->First(); !FQuery->Eof(); FQuery->Next()) {
        const int id = record.Id();
        // Example: with group ids {3, 7} and a load that is not for the reference table alone, a
        // row with id 5 is skipped, and a second row with id 3 is skipped because 3 is already
        // listed.
        if ((!load.ReferenceTable && group.InList(id) < 0) || select.Find(id))
            continue;
        FSpeciesLists->AddItem(record.Read(FIniFiler, FDefn));
    }
}

TSqlStatement TServer::selectSpecies(const QString& DataBaseName, const TSpeciesLoad& load)
{
    // The fields the table lacks are only known from the table; every field needs no look.
    if (load.EveryField() && !load.InPlayOnly)
        return TSqlStatements::SelectSpecies();
    // With every field wanted the layout is still read here, for the match condition alone.
    const QStringList tableFields = speciesFields(DataBaseName);
    const QStringList fields =
        load.EveryField() ? QStringList() : TSpeciesRecordReader::Fields(*FDefn, load, tableFields);
    return TSqlStatements::SelectSpecies(
        fields,
        load.InPlayOnly ? TMatchCondition::Of(*FIniFiler, *FDefn, tableFields) : TSqlStatement());
}

void TServer::FillNamesInPlay(const QString& DataBaseName)
{
    TSpeciesList& select = *FSpeciesLists->FSelectList;
    // Builds a bracketed id list of the shown species read without names, e.g. ids 4 and 9 give
    // "[4,9]"; when none qualifies the text stays "[" and no query runs.
    QByteArray ids = "[";
    for (const std::unique_ptr<TSpeciesItem>& item : select.Items()) {
        if (item->FHidden || !item->FLatin.isEmpty() || !item->FCommon.isEmpty())
            continue;
        ids.append(QByteArray::number(item->FId)).append(',');
    }
    if (!ids.endsWith(','))
        return;
    ids.chop(1);
    ids.append(']');
    const TQueryCleanUp cleanUp{*FQuery};
    openForward(DataBaseName, TSqlStatements::SelectSpeciesNames(QString::fromLatin1(ids)));
    TSpeciesLoad names;
    // No features and no taxonomy: the reader is used for the id and names alone.
    names.Features = 0;
    names.Taxonomy = false;
    const TSpeciesRecordReader record(*FQuery, *FDefn, names);
    for (FQuery->First(); !FQuery->Eof(); FQuery->Next())
        record.ReadNames(*select.Find(record.Id()));
}

void TServer::WalkSpecies(const QString& DataBaseName, const TSpeciesLoad& load,
                          const std::function<void(const TSpeciesItem&)>& each)
{
    const TQueryCleanUp cleanUp{*FQuery};
    openForward(DataBaseName, selectSpecies(DataBaseName, load));
    const TSpeciesRecordReader record(*FQuery, *FDefn, load);
    // The item is destroyed when each returns, so each must copy whatever it keeps.
    for (FQuery->First(); !FQuery->Eof(); FQuery->Next())
        each(*record.Read(FIniFiler, FDefn));
}

std::unique_ptr<TSpeciesItem> TServer::createSpeciesItem(const TDataSet& query) const
{
    // Reads the current row of the given data set rather than the shared query.
    return TSpeciesRecordReader(query, *FDefn).Read(FIniFiler, FDefn);
}

void TServer::InsertIfNot(const QString& dName, const QString& tName, int Id)
{
    // Closes the shared table on every way out, the early return for an existing id and a throw
    // included.
    struct TTableCleanUp
    {
        TTable& table;
        ~TTableCleanUp() { table.Close(); }
    } cleanUp{*FTable};

    // Closed first because the shared table may still be bound to the last table it opened.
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
    // Appends to sl without clearing it, one "id=name" entry per species with the name trimmed;
    // user 1 keeps only ids in specIds, any other value keeps every species.
    for (table.First(); !table.Eof(); table.Next()) {
        const int id = idField.AsInteger();
        if (user != 1 || specIds.InList(id) >= 0)
            sl.append(QString::number(id) + QLatin1Char('=') + btrim(name.AsString()));
    }
}
