#pragma once

#include "core/Vocabulary.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class TDataSet;

// Where a species sits in the hierarchy: the ids of its sub-class, order and family. 0 is a
// level not given; the tables hold positive ids, so a caller may mark a taxon named in place
// (not in the tables yet) by a negative id of its own.
struct TPlacement
{
    int Species = 0;
    int SubClass = 0;
    int Order = 0;
    int Family = 0;

    int IdOf(TLevelType level) const;
};

// Which sub-class each order lies in and which order each family, as the species already
// placed say. The tables of the levels hold no parents: the tree files a species under the
// sub-class and order it finds its order and family in first, so a species that places a taxon
// under another parent would be shown in one place and described in another.
class TTaxonPlaces
{
public:
    // The ids of the species, sub-class, order and family fields of each record; those of the
    // species `except` left out.
    static TTaxonPlaces Read(TDataSet& species, int except = 0);
    // The placement of the current record; a level field the table lacks reads as 0.
    static TPlacement PlacementOf(const TDataSet& species);

    void Add(const TPlacement& placement);
    // The parent of an order (its sub-class) or a family (its order); 0 when no species places
    // it.
    int ParentOf(TLevelType level, int id) const;
    // Whether a taxon of this level may go under the parent: it is not placed yet, or placed
    // there.
    bool Fits(TLevelType level, int id, int parent) const;

    // Names a taxon (level, id) or, for ltSpecies, a species, for the messages.
    using TNamer = std::function<QString(TLevelType, int)>;
    // Why the placement contradicts those added, in words naming the taxa; empty when it does
    // not. The level at fault goes to `level` when one is given.
    QString Problem(const TPlacement& placement, const TNamer& name,
                    TLevelType* level = nullptr) const;

private:
    struct TParent
    {
        int Id = 0;
        int Species = 0;
    };
    const QHash<int, TParent>& ParentsOf(TLevelType level) const;

    QHash<int, TParent> FOrderSubClass;
    QHash<int, TParent> FFamilyOrder;
};
