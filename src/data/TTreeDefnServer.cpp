/*
 * Answers the species tree's questions by passing them to the server's species lists, and by
 * reading node names from the hierarchy database. Those names come from the Common or the Latin
 * field, chosen by the ini filer's FComName.
 */
#include "TTreeDefnServer.h"

#include "TServer.h"
#include "TSqlStatements.h"
#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "core/TSpeciesLists.h"
#include "platform/TField.h"
#include "platform/TQuery.h"
#include "platform/TTable.h"
#include "settings/TIniFiler.h"

bool TTreeDefnServer::NodeInSelect(int32_t levelId) const
{
    return GetServer()->SpeciesLists()->NodeInSelect(levelId);
}

namespace {
QString NameField(const TIniFiler& iniFiler)
{
    // Any non-zero FComName picks the common name.
    return iniFiler.FComName != 0 ? QStringLiteral("Common") : QStringLiteral("Latin");
}
} // namespace

QString TTreeDefnServer::LevelIdToName(int32_t levelId)
{
    // A zero id raises an error instead of yielding the unknown-id text.
    if (levelId == 0)
        throw EVelloraError(ClassName() +
                            QStringLiteral(".LevelIdToName: no such type\r\nid = %1").arg(levelId));
    TLevelType level;
    int id;
    TIniFiler::UnPackLevelId(levelId, level, id);
    const QString field = NameField(*FIniFiler);
    TQuery query(GetServer()->Session());
    query.SetDatabaseName(cHierarchyDb);
    query.SetStatement(TSqlStatements::SelectLevelName(field, GetDefn()->LevelToName(level), id));
    // Read forward only, the name needs no scratch file: a read-only user folder will do.
    query.SetUniDirectional(true);
    query.Open();
    if (!query.IsEmpty()) {
        const QString name = query.FieldByName(field).AsString();
        // Stepping once more tells a unique record from a duplicated id: the name is returned only
        // when that step reaches the end.
        query.Next();
        if (query.Eof())
            return name;
    }
    // With no record, or with more than one, the selected level id is cleared before the
    // placeholder name is given.
    FIniFiler->SetSelectLevelId(0);
    return QStringLiteral("Unknown id") + QString::number(id);
}

QHash<int, QString> TTreeDefnServer::LevelNames(TLevelType level)
{
    TTable table(GetServer()->Session(), cHierarchyDb, GetDefn()->LevelToName(level));
    table.Open();
    const TField& id = table.FieldByName(QStringLiteral("id"));
    const TField& name = table.FieldByName(NameField(*FIniFiler));
    QHash<int, QString> names;
    // Reserving room for the record count avoids rehashing while the whole table is read.
    names.reserve(table.RecordCount());
    // When an id occurs twice, the name of its last record is kept, because insert replaces.
    for (table.First(); !table.Eof(); table.Next())
        names.insert(id.AsInteger(), name.AsString());
    return names;
}

bool TTreeDefnServer::SpeciesHidden(int32_t Id) const
{
    // While all species are shown, the hidden list is not consulted at all.
    return HidesSpecies() && GetSpeciesList()->GetHiddenId(Id);
}

bool TTreeDefnServer::HidesSpecies() const
{
    // Only an FShowAll of exactly 1 shows all species; any other value hides them.
    return FIniFiler->FShowAll != 1;
}

TSpeciesList* TTreeDefnServer::GetSpeciesList() const
{
    return GetServer()->SpeciesLists()->FSelectList.get();
}

void TTreeDefnServer::GetSpeciesNames(int user, int comName, QStringList& sl,
                                      const TIntList& specIds)
{
    GetServer()->GetSpeciesNames(user, comName, sl, specIds);
}
