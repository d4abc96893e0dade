#include "TSpeciesRemover.h"

#include "TSpeciesTables.h"
#include "core/EVelloraError.h"
#include "core/TIntList.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "platform/TJointTransaction.h"
#include "platform/TTable.h"
#include "settings/TIniFiler.h"
#include "treesrc/TGroupFiles.h"

TSpeciesRemover::TSpeciesRemover(TDefnServer& defnServer, TIniFiler& iniFiler)
    : FDefnServer(defnServer), FIniFiler(iniFiler)
{
}

void TSpeciesRemover::Delete(int id)
{
    DeleteRecords(id);
    RemoveFromGroups(id);
}

void TSpeciesRemover::DeleteRecords(int id)
{
    TSession& session = FDefnServer.GetServer()->Session();
    const QList<TTableLayout> layouts = TSpeciesTables::Keyed() << TTableLayouts::UserNotes();
    TJointTransaction joint(session);
    TSpeciesTables::AddTo(joint, layouts);
    joint.Start();
    for (const TTableLayout& layout : layouts) {
        const bool isSpecies = layout.Name == TTableLayouts::Species().Name;
        const int key = isSpecies ? id : TIniFiler::PackLevelId(ltSpecies, id);
        const auto table = TSpeciesTables::Open(session, joint, layout);
        if (table->FindKey({key}))
            table->Delete();
        else if (isSpecies)
            throw EVelloraError(QStringLiteral("There is no species with id %1.").arg(id));
    }
    joint.Commit();
}

void TSpeciesRemover::RemoveFromGroups(int id) const
{
    for (const QString& name : TGroupFiles::Names(FIniFiler)) {
        const QString file = TGroupFiles::PathOf(FIniFiler, name);
        TIntList group;
        group.SetSorted(true);
        // A file that is not whole keeps the lines it could not read: it is left alone.
        bool whole = false;
        if (!group.ReadFromFile(file, &whole) || !whole)
            continue;
        const int index = group.InList(id);
        if (index < 0)
            continue;
        group.RemoveIndex(index);
        group.WriteToFile(file);
    }
}
