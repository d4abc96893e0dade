#include "TSpeciesList.h"

#include "EVelloraError.h"
#include "settings/TIniFiler.h"

namespace {
bool isSmallId(int32_t id)
{
    return id >= 0 && id <= 0xFFFF;
}
} // namespace

void TSpeciesList::Initialise(TIniFiler* iniFiler, TDefn* defn)
{
    FIniFiler = iniFiler;
    FDefn = defn;
}

void TSpeciesList::ClearList()
{
    FBySmallId.clear();
    FByOtherId.clear();
    FItems.clear();
}

TSpeciesItem*& TSpeciesList::indexSlot(int32_t id)
{
    if (!isSmallId(id))
        return FByOtherId[id];
    if (size_t(id) >= FBySmallId.size())
        FBySmallId.resize(size_t(id) + 1, nullptr);
    return FBySmallId[size_t(id)];
}

bool TSpeciesList::Add(std::unique_ptr<TSpeciesItem> item)
{
    if (!item)
        return false;
    TSpeciesItem*& indexed = indexSlot(item->FId);
    if (indexed)
        return false;
    TSpeciesItem* added = item.get();
    FItems.push_back(std::move(item));
    indexed = added;
    return true;
}

TSpeciesItem* TSpeciesList::Item(int index) const
{
    if (index < 0 || index >= Count())
        throw EVelloraError(QString("TSpeciesList: List index out of bounds (%1)").arg(index));
    return FItems[std::size_t(index)].get();
}

// Ids are unique, so the index answers what a scan from the start would find.
TSpeciesItem* TSpeciesList::Find(int32_t id) const
{
    if (!isSmallId(id))
        return FByOtherId.value(id, nullptr);
    return size_t(id) < FBySmallId.size() ? FBySmallId[size_t(id)] : nullptr;
}

int32_t TSpeciesList::GetId(int index) const
{
    return Item(index)->FId;
}

QString TSpeciesList::GetName(int index) const
{
    const TSpeciesItem* item = Item(index);
    return FIniFiler && FIniFiler->FComName == 1 ? item->FCommon : item->FLatin;
}

bool TSpeciesList::GetHiddenIndex(int index) const
{
    return Item(index)->FHidden;
}

bool TSpeciesList::GetHiddenId(int32_t id) const
{
    const TSpeciesItem* item = Find(id);
    return item ? item->FHidden : true;
}

int32_t TSpeciesList::levelId(int index, TLevelType level, int32_t TSpeciesItem::*field) const
{
    const int32_t id = Item(index)->*field;
    return TPackedInt{uint16_t(id & 0xFFFF), uint16_t(level)}.toInt();
}

int32_t TSpeciesList::GetLevelId(int index) const
{
    return levelId(index, ltSpecies, &TSpeciesItem::FId);
}

int32_t TSpeciesList::GetSubClass(int index) const
{
    return levelId(index, ltSubClass, &TSpeciesItem::FSubClass);
}

int32_t TSpeciesList::GetOrder(int index) const
{
    return levelId(index, ltOrder, &TSpeciesItem::FOrder);
}

int32_t TSpeciesList::GetFamily(int index) const
{
    return levelId(index, ltFamily, &TSpeciesItem::FFamily);
}
