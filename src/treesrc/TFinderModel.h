#pragma once

#include <QAbstractListModel>
#include <QStringList>

#include <cstdint>
#include <vector>

class TSpeciesItem;
class TSpeciesList;

// The finder's list: the species' names as the tree shows them, in alphabetical order, read
// from the species list itself rather than copied. The order is worked out when the species or
// their names change; which species it lists follows the match at the cost of one pass.
class TFinderModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Takes the species in play and which of their names to show (common when true), and lists
    // none until Filter. The list must outlive the model.
    void SetSpecies(const TSpeciesList* list, bool common);
    // Lists every species, or only those the match leaves shown.
    void Filter(bool showAll);
    // The longest names of all species, shown or not: the list is made wide enough for them.
    const QStringList& LongestNames() const { return FLongest; }
    // The row of the species with this id; -1 when it is not listed.
    int RowOf(int32_t id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void sortAll();
    const QString& name(const TSpeciesItem& species) const;
    const TSpeciesItem* species(int row) const;
    // Null past the end: the list may have been refilled before the model is told.
    const TSpeciesItem* at(int position) const;

    const TSpeciesList* FList = nullptr;
    bool FCommon = false;
    // Positions in the species list, kept rather than the items, which a refill frees.
    std::vector<int> FSorted;
    std::vector<int> FRows;
    QStringList FLongest;
};
