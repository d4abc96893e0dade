#pragma once

#include "TMatchColumns.h"
#include "TSpeciesItem.h"
#include "Vocabulary.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class TDefn;
class TIniFiler;

// The species in play, in the order they were added, at most one per species id. Owns its
// items, and keeps what the match reads of them in columns (TMatchColumns). An item may be
// changed after it was added until the next match, or later when it is reached through Item or
// Find of a list that is not const: its row is taken again before the next match reads it.
class TSpeciesList
{
public:
    TSpeciesList() = default;
    TSpeciesList(const TSpeciesList&) = delete;
    TSpeciesList& operator=(const TSpeciesList&) = delete;

    void Initialise(TIniFiler* iniFiler, TDefn* defn);

    void ClearList();
    // Appends the item; an item whose id is already present is refused and freed, so the
    // list keeps one item per species. Returns whether the item was added.
    bool Add(std::unique_ptr<TSpeciesItem> item);
    int Count() const { return int(FItems.size()); }
    const TSpeciesItem* Item(int index) const;
    TSpeciesItem* Item(int index);
    // Every item in list order, for passes that read the whole list.
    const std::vector<std::unique_ptr<TSpeciesItem>>& Items() const { return FItems; }

    const TSpeciesItem* Find(int32_t id) const;
    TSpeciesItem* Find(int32_t id);
    // Where the species of an id is in the list, -1 when it is not there.
    int IndexOf(int32_t id) const;
    // As IndexOf, for a species that was at hint when the caller last looked: a pass over a
    // tree of species that is still in step with the list then reads the columns in place.
    int IndexOf(int32_t id, int hint) const
    {
        if (hint >= 0 && hint < Count() && FColumns.Ids()[hint] == id)
            return hint;
        return IndexOf(id);
    }
    int32_t GetId(int index) const
    {
        checkIndex(index);
        return FColumns.Ids()[index];
    }
    QString GetName(int index) const;
    // A row waiting to be taken again may be behind its item.
    bool GetHiddenIndex(int index) const
    {
        checkIndex(index);
        return FIsChanged[size_t(index)] ? FItems[size_t(index)]->FHidden : FColumns.Hidden(index);
    }
    // True for an id that is not in the list; hint as for IndexOf.
    bool GetHiddenId(int32_t id, int hint = -1) const
    {
        const int index = IndexOf(id, hint);
        return index < 0 || GetHiddenIndex(index);
    }
    // How many criteria the last match found the species at index failed.
    int GetFailedIndex(int index) const
    {
        checkIndex(index);
        return FIsChanged[size_t(index)] ? FItems[size_t(index)]->FFailed : FColumns.Failed(index);
    }

    // The columns of every item, with the rows of items changed since the last call taken again.
    const TMatchColumns& Columns();
    // Stores a match: each species' count of failed criteria, in list order, and its hidden flag
    // (more failures than the tolerance), in the columns and in the items whose answer changed.
    void SetMatch(const std::vector<uint8_t>& failed, int tolerance);
    int32_t GetLevelId(int index) const;
    int32_t GetSubClass(int index) const;
    int32_t GetOrder(int index) const;
    int32_t GetFamily(int index) const;

    TIniFiler* FIniFiler = nullptr; // not owned
    TDefn* FDefn = nullptr;         // not owned

private:
    int32_t levelId(int index, TLevelType level, int32_t TSpeciesItem::*field) const;
    // Where the index of an id is kept, made (-1) when it is not there yet.
    int& indexSlot(int32_t id);
    void checkIndex(int index) const
    {
        if (index < 0 || index >= Count())
            outOfBounds(index);
    }
    [[noreturn]] static void outOfBounds(int index);
    // The item at index may be changed by the caller: its row is taken before the next match.
    void markChanged(int index);

    std::vector<std::unique_ptr<TSpeciesItem>> FItems;
    // Species ids fit in 16 bits, so the items are indexed in a table by id, as long as the
    // highest id: a load in id order fills it from front to back, where a hash would place
    // every id at random. An id outside that range, which only a damaged table holds, is
    // indexed in the hash.
    std::vector<int> FBySmallId;
    QHash<int32_t, int> FByOtherId;
    TMatchColumns FColumns;
    // The rows to take again from their items, each once.
    std::vector<int> FChanged;
    std::vector<uint8_t> FIsChanged;
    // The rows whose answer the last match changed.
    std::vector<int> FAnswered;
};
