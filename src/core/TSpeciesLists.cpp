#include "TSpeciesLists.h"

#include "EVelloraError.h"
#include "TMatchRule.h"
#include "Vocabulary.h"
#include "settings/TIniFiler.h"

namespace {

int32_t speciesLevelId(int32_t id)
{
    return TPackedInt{uint16_t(id & 0xFFFF), uint16_t(ltSpecies)}.toInt();
}

} // namespace

void TSpeciesLists::Initialise(TIniFiler* iniFiler, TDefn* defn)
{
    FIniFiler = iniFiler;
    FDefn = defn;
    FSelectList = std::make_unique<TSpeciesList>();
    FSelectList->Initialise(iniFiler, defn);
    FHiddenList = std::make_unique<TIntList>();
}

void TSpeciesLists::ClearLists()
{
    FSelectList->ClearList();
    FHiddenList->ClearList();
}

bool TSpeciesLists::AddItem(std::unique_ptr<TSpeciesItem> item)
{
    return FSelectList->Add(std::move(item));
}

// Fuzzy matching (0) shows a species that passes either test, exact matching (1) only those
// that pass the exact test; any other setting hides nothing. A tolerance of N mismatches keeps
// a species that fails at most N criteria, so the default 0 is the plain match. Species ids are
// unique in the select list and record ids fit in 16 bits, so the level ids go into the hidden
// list without a search for duplicates.
void TSpeciesLists::FillHiddenList()
{
    ++FPasses;
    TSpeciesList& list = *FSelectList;
    const TMatchColumns& columns = list.Columns();
    TMatchRule(*FIniFiler).FailedCounts(columns, FFailedCounts);
    list.SetMatch(FFailedCounts, FIniFiler->FMismatches);
    // Without a branch, as the hidden species lie anywhere in the list.
    FHiddenList->Refill(list.Count(), [&list, &columns](int32_t* levelIds) {
        const int32_t* ids = columns.Ids();
        int hidden = 0;
        for (int i = 0; i < list.Count(); ++i) {
            levelIds[hidden] = speciesLevelId(ids[i]);
            hidden += columns.Hidden(i);
        }
        return hidden;
    });
}

bool TSpeciesLists::IsVisible(int32_t id) const
{
    return FHiddenList->InList(speciesLevelId(id)) < 0;
}

bool TSpeciesLists::NodeInSelect(int32_t levelId) const
{
    if (levelId == 0)
        throw EVelloraError(
            QString("TSpeciesLists.NodeInSelect: species does not exist\r\nid = %1").arg(levelId));
    return FSelectList->Find(TPackedInt::fromInt(levelId).low) != nullptr;
}
