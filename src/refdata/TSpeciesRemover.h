#pragma once

#include <QList>
#include <QString>

class TDefnServer;
class TGroupFile;
class TIniFiler;

// Deletes a reference species: its records of "species", "Notes", the picture tables,
// "LocationImage" and the user's notes, and its lines in every group file, as one change.
// Recorded sample images identified as the species name it in their own text and stay as they
// are. The tables must not be open elsewhere in the program meanwhile (TServer::CloseDataSets).
//
// The tables change in one transaction; the group files cannot join it, so a note naming the
// species is written beside them before the transaction and removed once every group is done.
// A delete cut off after its transaction is finished from that note (FinishInterrupted) before
// anything else may reuse the id, and one cut off before it leaves the groups alone.
class TSpeciesRemover
{
public:
    TSpeciesRemover(TDefnServer& defnServer, TIniFiler& iniFiler);

    // Raises EVelloraError when there is no such species, or a group file or a table cannot be
    // read or written; the species and its groups are then as they were, unless the tables had
    // changed, in which case the message names the group and the next delete, new species or
    // start of the program takes the id out of it.
    void Delete(int id);
    // Finishes a delete that was cut off: takes the id out of every group file when its species
    // is gone. Raises EVelloraError when a group file cannot be read or written.
    void FinishInterrupted();

private:
    bool SpeciesExists(int id) const;
    void DeleteRecords(int id);
    QList<TGroupFile> GroupsListing(int id) const;
    static void RemoveFromGroups(QList<TGroupFile>& groups, int id);
    QString JournalPath() const;

    TDefnServer& FDefnServer;
    TIniFiler& FIniFiler;
};
