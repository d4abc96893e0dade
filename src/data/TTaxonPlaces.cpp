/*
 * Builds, from species records, the parent of each order (its sub-class) and of each family (its
 * order), together with the species that gave it. It then checks new placements against those
 * parents. Read walks the records through PlacementOf and Add. Fits and Problem consult the two
 * maps Add fills, and the first placement of a taxon wins over later ones.
 */
#include "TTaxonPlaces.h"

#include "core/TDefn.h"
#include "platform/TDataSet.h"
#include "platform/TField.h"

namespace {
QString LevelWord(TLevelType level)
{
    return level == ltSubClass ? QStringLiteral("sub-class")
           : level == ltOrder  ? QStringLiteral("order")
                               : QStringLiteral("family");
}

TLevelType ParentLevel(TLevelType level)
{
    // Only a family's parent is an order; every other level given here is taken as a child of a
    // sub-class.
    return level == ltFamily ? ltOrder : ltSubClass;
}
} // namespace

int TPlacement::IdOf(TLevelType level) const
{
    switch (level) {
    case ltSubClass:
        return SubClass;
    case ltOrder:
        return Order;
    case ltFamily:
        return Family;
    // Any other level, ltSpecies included, gives the species id.
    default:
        return Species;
    }
}

TPlacement TTaxonPlaces::PlacementOf(const TDataSet& species)
{
    const TDefn& words = TDefn::Words();
    // A package's table may lack a level; it then places nothing at that level.
    const auto id = [&](const QString& field) {
        const TField* found = species.FindField(field);
        return found ? found->AsInteger() : 0;
    };
    return {id(QStringLiteral("id")), id(words.LevelToName(ltSubClass)),
            id(words.LevelToName(ltOrder)), id(words.LevelToName(ltFamily))};
}

TTaxonPlaces TTaxonPlaces::Read(TDataSet& species, int except)
{
    TTaxonPlaces places;
    for (species.First(); !species.Eof(); species.Next()) {
        const TPlacement placement = PlacementOf(species);
        // Leaving the excepted species out means its placement is checked only against the other
        // species.
        if (placement.Species != except)
            places.Add(placement);
    }
    return places;
}

void TTaxonPlaces::Add(const TPlacement& placement)
{
    const auto place = [&](QHash<int, TParent>& parents, int child, int parent) {
        // A zero on either side places nothing, and a child already placed keeps its first parent
        // and species: order 7 under sub-class 2 from species 10, then under sub-class 3 from
        // species 11, stays under 2 with species 10.
        if (child != 0 && parent != 0 && !parents.contains(child))
            parents.insert(child, {parent, placement.Species});
    };
    place(FOrderSubClass, placement.Order, placement.SubClass);
    place(FFamilyOrder, placement.Family, placement.Order);
}

const QHash<int, TTaxonPlaces::TParent>& TTaxonPlaces::ParentsOf(TLevelType level) const
{
    return level == ltFamily ? FFamilyOrder : FOrderSubClass;
}

int TTaxonPlaces::ParentOf(TLevelType level, int id) const
{
    // value() of an id not in the map yields a default TParent, whose Id is 0.
    return ParentsOf(level).value(id).Id;
}

bool TTaxonPlaces::Fits(TLevelType level, int id, int parent) const
{
    const int placed = ParentOf(level, id);
    return placed == 0 || placed == parent;
}

QString TTaxonPlaces::Problem(const TPlacement& placement, const TNamer& name,
                              TLevelType* level) const
{
    // Orders are checked before families, and only the first contradiction found is reported.
    for (TLevelType child : {ltOrder, ltFamily}) {
        const TLevelType parentLevel = ParentLevel(child);
        const int id = placement.IdOf(child);
        const int parent = placement.IdOf(parentLevel);
        // A level left out on either side cannot contradict what is placed.
        if (id == 0 || parent == 0 || Fits(child, id, parent))
            continue;
        if (level)
            *level = child;
        const TParent placed = ParentsOf(child).value(id);
        return QStringLiteral("The %1 %2 lies in the %3 %4, where %5 has it, not in %6.")
            .arg(LevelWord(child), name(child, id), LevelWord(parentLevel),
                 name(parentLevel, placed.Id), name(ltSpecies, placed.Species),
                 name(parentLevel, parent));
    }
    return {};
}
