#pragma once

class TDefnServer;
class TIniFiler;

// Deletes a reference species: its records of "species", "Notes", the picture tables,
// "LocationImage" and the user's notes go in one transaction (a failure or a kill leaves them
// all), then its id leaves every group file. Recorded sample images identified as the species
// name it in their own text and stay as they are. The tables must not be open elsewhere in the
// program meanwhile (TServer::CloseDataSets).
class TSpeciesRemover
{
public:
    TSpeciesRemover(TDefnServer& defnServer, TIniFiler& iniFiler);

    // Raises EVelloraError when there is no such species or a table cannot be written (the
    // tables are then as they were) or a group file cannot be written (the tables have
    // changed; the message names the group).
    void Delete(int id);

private:
    void DeleteRecords(int id);
    void RemoveFromGroups(int id) const;

    TDefnServer& FDefnServer;
    TIniFiler& FIniFiler;
};
