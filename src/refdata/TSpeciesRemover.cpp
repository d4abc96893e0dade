/*
 * Deletes a species from its keyed tables and the user notes in one joint transaction, then
 * removes its id from each group file that lists it. A journal holding the id stays on disk from
 * before the delete until the groups are done. FinishInterrupted runs first in each Delete and
 * completes the group step that a killed run left undone.
 */
#include "TSpeciesRemover.h"

#include "TSpeciesTables.h"
#include "core/AtomicWrite.h"
#include "core/EVelloraError.h"
#include "core/TGroupFile.h"
#include "data/TDefnServer.h"
#include "data/TGroupFiles.h"
#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "platform/TJointTransaction.h"
#include "platform/TTable.h"
#include "settings/TIniFiler.h"

#include <QFile>
#include <QList>

namespace {
const QString cWho = QStringLiteral("TSpeciesRemover.Delete");
}

TSpeciesRemover::TSpeciesRemover(TDefnServer& defnServer, TIniFiler& iniFiler)
    : FDefnServer(defnServer), FIniFiler(iniFiler)
{
}

void TSpeciesRemover::Delete(int id)
{
    FinishInterrupted();
    if (!SpeciesExists(id))
        throw EVelloraError(QStringLiteral("There is no species with id %1.").arg(id));
    // Every group is read before anything changes: one that cannot be read stops the delete.
    QList<TGroupFile> groups = GroupsListing(id);
    WriteFileAtomic(JournalPath(), QByteArray::number(id) + "\r\n", cWho);
    try {
        DeleteRecords(id);
    } catch (...) {
        // Commit was not reached, so no group step is left to finish and the journal goes.
        QFile::remove(JournalPath());
        throw;
    }
    // A kill from here on leaves the journal, and the next Delete finishes the groups.
    RemoveFromGroups(groups, id);
    QFile::remove(JournalPath());
}

void TSpeciesRemover::FinishInterrupted()
{
    QFile journal(JournalPath());
    if (!journal.exists())
        return;
    bool isId = false;
    // An unreadable or non-numeric journal leaves isId false: the groups are left alone and the
    // journal removed.
    const int id = journal.open(QIODevice::ReadOnly) ? journal.readAll().trimmed().toInt(&isId) : 0;
    journal.close();
    // A species that still exists means the delete never committed, so its groups are not touched.
    if (isId && !SpeciesExists(id)) {
        QList<TGroupFile> groups = GroupsListing(id);
        RemoveFromGroups(groups, id);
    }
    journal.remove();
}

bool TSpeciesRemover::SpeciesExists(int id) const
{
    TTable species(FDefnServer.GetServer()->Session(), cHierarchyDb, TTableLayouts::Species().Name);
    species.Open();
    return species.FindKey({id});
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
        // The species table is keyed by the plain id; every other table by the id packed with its
        // level.
        const int key = isSpecies ? id : TIniFiler::PackLevelId(ltSpecies, id);
        const auto table = TSpeciesTables::Open(session, joint, layout);
        if (table->FindKey({key}))
            table->Delete();
        else if (isSpecies)
            throw EVelloraError(QStringLiteral("There is no species with id %1.").arg(id));
    }
    joint.Commit();
}

QList<TGroupFile> TSpeciesRemover::GroupsListing(int id) const
{
    QList<TGroupFile> groups;
    for (const QString& name : TGroupFiles::Names(FIniFiler)) {
        TGroupFile group(TGroupFiles::PathOf(FIniFiler, name));
        if (group.Read(cWho) && group.Lists(id))
            groups << group;
    }
    return groups;
}

// Each group changes in one step, so a kill between two leaves nothing half written, and doing
// a group again finds nothing more to remove.
void TSpeciesRemover::RemoveFromGroups(QList<TGroupFile>& groups, int id)
{
    for (TGroupFile& group : groups) {
        group.Remove(id);
        group.Write(cWho);
    }
}

// Beside the group files, hidden, so that it is never taken for a group.
QString TSpeciesRemover::JournalPath() const
{
    return FIniFiler.GetSpecListDir() + QStringLiteral("/.species-being-deleted");
}
