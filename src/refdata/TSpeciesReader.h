#pragma once

#include "TSpeciesRecord.h"
#include "data/TTaxonPlaces.h"

#include <QList>

class TDefnServer;
class TSession;
class TTable;

// Reads a reference species, whole, out of every table that holds part of it, and the taxa of
// the hierarchy a species can be placed in.
class TSpeciesReader
{
public:
    explicit TSpeciesReader(TDefnServer& defnServer);

    // Raises EVelloraError when there is no species with this id. A missing notes, picture
    // or map record reads as empty.
    TSpeciesRecord Load(int id) const;
    bool Exists(int id) const;
    // The sub-classes, orders or families, by id.
    QList<TTaxon> Taxa(TLevelType level) const;
    // Where the species but `except` place the orders and families.
    TTaxonPlaces Places(int except) const;

    // The parts of a record a table holds, from the row the table stands on: the names, states
    // and distribution of the species table (not the taxa), the pictures of one page, the map
    // and the notes.
    static void ReadSpeciesRow(const TTable& species, TSpeciesRecord& record);
    static void ReadPictures(const TTable& images, TDiagFeature page, TSpeciesRecord& record);
    static void ReadMap(const TTable& map, TSpeciesRecord& record);
    static void ReadNotes(const TTable& notes, TSpeciesRecord& record);

private:
    TSession& Session() const;
    void LoadSpeciesRow(int id, TSpeciesRecord& record) const;
    TTaxon LoadTaxon(TLevelType level, int id) const;
    void LoadHairData(int id, TSpeciesRecord& record) const;

    TDefnServer& FDefnServer;
};
