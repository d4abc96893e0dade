#pragma once

#include "TSpeciesItem.h"
#include "Vocabulary.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class TDefn;
class TIniFiler;

// The species in play, in the order they were added, at most one per species id. Owns its
// items.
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
    TSpeciesItem* Item(int index) const;
    // Every item in list order, for passes over the whole list.
    const std::vector<std::unique_ptr<TSpeciesItem>>& Items() const { return FItems; }

    TSpeciesItem* Find(int32_t id) const;
    int32_t GetId(int index) const;
    QString GetName(int index) const;
    bool GetHiddenIndex(int index) const;
    bool GetHiddenId(int32_t id) const;
    int32_t GetLevelId(int index) const;
    int32_t GetSubClass(int index) const;
    int32_t GetOrder(int index) const;
    int32_t GetFamily(int index) const;

    TIniFiler* FIniFiler = nullptr; // not owned
    TDefn* FDefn = nullptr;         // not owned

private:
    int32_t levelId(int index, TLevelType level, int32_t TSpeciesItem::*field) const;
    // Where the item of an id is indexed, made (null) when it is not there yet.
    TSpeciesItem*& indexSlot(int32_t id);

    std::vector<std::unique_ptr<TSpeciesItem>> FItems;
    // Species ids fit in 16 bits, so the items are indexed in a table by id, as long as the
    // highest id: a load in id order fills it from front to back, where a hash would place
    // every id at random. An id outside that range, which only a damaged table holds, is
    // indexed in the hash.
    std::vector<TSpeciesItem*> FBySmallId;
    QHash<int32_t, TSpeciesItem*> FByOtherId;
};
