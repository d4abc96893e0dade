#include "TSpeciesLists.h"

#include "EVelloraError.h"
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
// that pass the exact test; any other setting hides nothing. Species ids are unique in the
// select list and record ids fit in 16 bits, so the level ids go into the hidden list without
// a search for duplicates.
void TSpeciesLists::FillHiddenList()
{
    FHiddenList->ClearList();
    const int exactMatch = FIniFiler->FExactMatch;
    for (int i = 0; i < FSelectList->Count(); ++i) {
        TSpeciesItem* item = FSelectList->Item(i);
        item->FHidden = false;
        if (exactMatch == 0)
            item->FHidden = !item->ExactMatch() && !item->FuzzyMatch();
        else if (exactMatch == 1)
            item->FHidden = !item->ExactMatch();
        if (item->FHidden)
            FHiddenList->AddNew(speciesLevelId(item->FId));
    }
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
