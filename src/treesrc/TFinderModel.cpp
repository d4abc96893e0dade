/*
 * Shows a species list's names as a flat Qt list model, in case-insensitive collated order.
 * SetSpecies resets the model and has sortAll work out the order once, kept as positions in the
 * list's items. Filter then chooses which of those sorted positions become rows, and until it runs
 * there are none. data, RowOf and species map a row back to its item through at, which returns
 * null for a position the list no longer holds.
 */
#include "TFinderModel.h"

#include "TLongestNames.h"
#include "core/TSpeciesList.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <algorithm>

void TFinderModel::SetSpecies(const TSpeciesList* list, bool common)
{
    // FRows is emptied inside the reset, so no view ever sees rows that index the previous list.
    beginResetModel();
    FList = list;
    FCommon = common;
    FRows.clear();
    sortAll();
    endResetModel();
}

void TFinderModel::sortAll()
{
    FSorted.clear();
    FLongest.clear();
    if (!FList)
        return;
    // One sort key per name is built up front, so the comparisons during the sort do not collate
    // the strings again.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    struct TEntry
    {
        int position;
        QCollatorSortKey key;
    };
    std::vector<TEntry> entries;
    entries.reserve(FList->Items().size());
    TLongestNames longest;
    for (const auto& item : FList->Items()) {
        const QString& text = name(*item);
        // The position is the item's index in Items(), because entries grows by one on each pass
        // of the loop.
        entries.push_back({int(entries.size()), collator.sortKey(text)});
        longest.Offer(text);
    }
    // The stable sort keeps names that collate as equal, such as "wren" and "Wren" under
    // case-insensitive comparison, in their list order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TEntry& a, const TEntry& b) { return a.key.compare(b.key) < 0; });
    FSorted.reserve(entries.size());
    for (const TEntry& entry : entries)
        FSorted.push_back(entry.position);
    FLongest = longest.Names();
}

void TFinderModel::Filter(bool showAll)
{
    beginResetModel();
    FRows.clear();
    // Walking FSorted keeps the rows alphabetical; a position that at cannot resolve is dropped
    // even when showAll is true.
    for (const int position : FSorted)
        if (const TSpeciesItem* item = at(position); item && (showAll || !item->FHidden))
            FRows.push_back(position);
    endResetModel();
}

int TFinderModel::RowOf(int32_t id) const
{
    // This is a linear search over the rows, so its cost grows with the number of rows.
    for (int row = 0; row < rowCount(); ++row)
        if (const TSpeciesItem* item = species(row); item && item->FId == id)
            return row;
    return -1;
}

int TFinderModel::rowCount(const QModelIndex& parent) const
{
    // A list model has top-level rows only, so any valid parent has none.
    return parent.isValid() ? 0 : int(FRows.size());
}

QVariant TFinderModel::data(const QModelIndex& index, int role) const
{
    const TSpeciesItem* item = index.isValid() ? species(index.row()) : nullptr;
    if (!item)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return name(*item);
    // UserRole carries the species id, which is the value RowOf matches against.
    if (role == Qt::UserRole)
        return item->FId;
    return {};
}

const QString& TFinderModel::name(const TSpeciesItem& species) const
{
    return FCommon ? species.FCommon : species.FLatin;
}

const TSpeciesItem* TFinderModel::species(int row) const
{
    // With 3 rows, row 3 or row -1 gives null rather than indexing FRows.
    return row >= 0 && row < rowCount() ? at(FRows[size_t(row)]) : nullptr;
}

const TSpeciesItem* TFinderModel::at(int position) const
{
    if (!FList || position < 0 || size_t(position) >= FList->Items().size())
        return nullptr;
    return FList->Items()[size_t(position)].get();
}
