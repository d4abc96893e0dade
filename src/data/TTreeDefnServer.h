#pragma once

#include "TBaseDefnServer.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>

class TIntList;
class TSpeciesList;

// The species tree's view of the data: which species are in the group and shown, and the
// names of the tree's nodes.
class TTreeDefnServer : public TBaseDefnServer
{
public:
    bool NodeInSelect(int32_t levelId) const;
    // The name of a sub-class, order, family or species; "Unknown id" and the id, with the
    // selection cleared, when there is no such record.
    QString LevelIdToName(int32_t levelId);
    // The names of every record of a sub-class, order or family table by record id, in the
    // same kind of name: one read of the table for a whole tree instead of one for each node.
    QHash<int, QString> LevelNames(TLevelType level);
    // False for every species while all species are shown.
    bool SpeciesHidden(int32_t Id) const;
    // Whether the tree hides the species the match hides: not while all species are shown.
    bool HidesSpecies() const;
    TSpeciesList* GetSpeciesList() const;
    void GetSpeciesNames(int user, int comName, QStringList& sl, const TIntList& specIds);
};
