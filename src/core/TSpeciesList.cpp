/*
 * Keeps the species items in the order they were added, an index from species id to row, and a
 * column copy (FColumns) of what the match reads. The index is a dense table for ids 0 to 0xFFFF
 * and a hash for any other id. Reaching an item through the non-const Item or Find marks its row
 * as changed. Columns takes each changed row again, once, and must run before the columns are
 * matched. SetMatch then writes the match back into the columns and into the items whose answer
 * changed.
 */
#include "TSpeciesList.h"

#include "EVelloraError.h"
#include "settings/TIniFiler.h"

namespace {
bool isSmallId(int32_t id)
{
    // Both ends are inclusive: 0 and 65535 use the table, while -1 or 70000 go to the hash.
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
    FColumns.Clear();
    FChanged.clear();
    FIsChanged.clear();
}

int& TSpeciesList::indexSlot(int32_t id)
{
    if (!isSmallId(id))
        return FByOtherId.insert(id, FByOtherId.value(id, -1)).value();
    if (size_t(id) >= FBySmallId.size())
        FBySmallId.resize(size_t(id) + 1, -1);
    return FBySmallId[size_t(id)];
}

// The caller still holds the item it added and may fill it in before the first match, so its
// row is only taken then.
bool TSpeciesList::Add(std::unique_ptr<TSpeciesItem> item)
{
    if (!item)
        return false;
    int& indexed = indexSlot(item->FId);
    // A duplicate id returns here, and the refused item is freed when the unique_ptr goes out of
    // scope.
    if (indexed >= 0)
        return false;
    // Count is taken before the push_back, so it is the new row's index: the first item gets row
    // 0.
    indexed = Count();
    FColumns.Append(*item);
    FItems.push_back(std::move(item));
    FIsChanged.push_back(0);
    // The FIsChanged flag for this row was pushed just before, so the new row can be marked.
    markChanged(indexed);
    return true;
}

void TSpeciesList::markChanged(int index)
{
    // The flag keeps each row in FChanged at most once, however often it is reached.
    if (FIsChanged[size_t(index)])
        return;
    FIsChanged[size_t(index)] = 1;
    FChanged.push_back(index);
}

void TSpeciesList::outOfBounds(int index)
{
    throw EVelloraError(QString("TSpeciesList: List index out of bounds (%1)").arg(index));
}

const TSpeciesItem* TSpeciesList::Item(int index) const
{
    checkIndex(index);
    return FItems[std::size_t(index)].get();
}

TSpeciesItem* TSpeciesList::Item(int index)
{
    checkIndex(index);
    // A non-const caller may edit the item, so its row is queued to be taken again.
    markChanged(index);
    return FItems[std::size_t(index)].get();
}

// Ids are unique, so the index answers what a scan from the start would find.
int TSpeciesList::IndexOf(int32_t id) const
{
    if (!isSmallId(id))
        return FByOtherId.value(id, -1);
    return size_t(id) < FBySmallId.size() ? FBySmallId[size_t(id)] : -1;
}

const TSpeciesItem* TSpeciesList::Find(int32_t id) const
{
    const int index = IndexOf(id);
    return index >= 0 ? FItems[size_t(index)].get() : nullptr;
}

TSpeciesItem* TSpeciesList::Find(int32_t id)
{
    const int index = IndexOf(id);
    if (index < 0)
        return nullptr;
    markChanged(index);
    return FItems[size_t(index)].get();
}

QString TSpeciesList::GetName(int index) const
{
    const TSpeciesItem* item = Item(index);
    // Only FComName equal to 1 gives the common name; a null filer or any other value gives the
    // Latin name.
    return FIniFiler && FIniFiler->FComName == 1 ? item->FCommon : item->FLatin;
}

const TMatchColumns& TSpeciesList::Columns()
{
    // Each queued row is copied from its item into the columns and its flag is cleared, so a later
    // edit queues it again.
    for (int index : FChanged) {
        FColumns.Take(index, *FItems[size_t(index)]);
        FIsChanged[size_t(index)] = 0;
    }
    FChanged.clear();
    return FColumns;
}

// The items lie apart in memory: each one's line is fetched a few items ahead of its write, so
// that the fetches overlap instead of following one another.
void TSpeciesList::SetMatch(const std::vector<uint8_t>& failed, int tolerance)
{
    constexpr size_t cAhead = 8;
    // FColumns fills FAnswered with the rows whose hidden or failed answer changed; only those
    // items are written below.
    FColumns.SetMatch(failed, tolerance, FAnswered);
    for (size_t k = 0; k < FAnswered.size(); ++k) {
        if (k + cAhead < FAnswered.size())
            __builtin_prefetch(&FItems[size_t(FAnswered[k + cAhead])]->FHidden, 1);
        const int row = FAnswered[k];
        TSpeciesItem& item = *FItems[size_t(row)];
        item.FFailed = FColumns.Failed(row);
        item.FHidden = FColumns.Hidden(row);
    }
}

int32_t TSpeciesList::levelId(int index, TLevelType level, int32_t TSpeciesItem::*field) const
{
    const int32_t id = Item(index)->*field;
    // Keeps the low 16 bits of the field and puts the level in the high half: id 0x12345 at
    // ltSpecies (4) gives 0x42345.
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
