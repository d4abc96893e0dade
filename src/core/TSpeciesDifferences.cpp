/*
 * Compares a few species feature by feature. A table maps each feature to its value and variations
 * fields, Value and Variations read through it, and Differences keeps the features whose values or
 * variations are not identical across all species given.
 */
#include "TSpeciesDifferences.h"

#include "TSpeciesItem.h"

#include <algorithm>

namespace {

struct FeatureFields
{
    TDiagFeature df;
    int32_t TSpeciesItem::*value;
    int32_t TSpeciesItem::*variations;
};

// Diameter and length have no variations field, so Variations gives 0 for them; the location has
// no entry and is handled by Value directly.
constexpr FeatureFields cFields[] = {
    {dfXct, &TSpeciesItem::FXct, &TSpeciesItem::FFuzXct},
    {dfMedulla, &TSpeciesItem::FMedulla, &TSpeciesItem::FFuzMedulla},
    {dfScPattern, &TSpeciesItem::FScPattern, &TSpeciesItem::FFuzScPattern},
    {dfScDistance, &TSpeciesItem::FScDistance, &TSpeciesItem::FFuzScDistance},
    {dfScMargin, &TSpeciesItem::FScMargin, &TSpeciesItem::FFuzScMargin},
    {dfDiameter, &TSpeciesItem::FDiameter, nullptr},
    {dfLength, &TSpeciesItem::FLength, nullptr},
    {dfHairTip, &TSpeciesItem::FHairtip, &TSpeciesItem::FFuzHairtip},
    {dfProfile, &TSpeciesItem::FProfile, &TSpeciesItem::FFuzProfile},
};

const FeatureFields* fieldsOf(TDiagFeature df)
{
    for (const FeatureFields& fields : cFields)
        if (fields.df == df)
            return &fields;
    return nullptr;
}

} // namespace

int32_t TSpeciesDifferences::Value(const TSpeciesItem& item, TDiagFeature df)
{
    if (df == dfLocation)
        return item.FLocState | item.FLocRegion;
    const FeatureFields* fields = fieldsOf(df);
    return fields ? item.*fields->value : 0;
}

int32_t TSpeciesDifferences::Variations(const TSpeciesItem& item, TDiagFeature df)
{
    const FeatureFields* fields = fieldsOf(df);
    // Any feature missing from the table, the location included, yields 0.
    return fields && fields->variations ? item.*fields->variations : 0;
}

std::vector<TFeatureDifference>
TSpeciesDifferences::Differences(const std::vector<const TSpeciesItem*>& species)
{
    std::vector<TFeatureDifference> differences;
    // Fewer than two species yield no rows, since nothing can differ.
    if (species.size() < 2)
        return differences;
    // A feature in this range without a table entry reads 0 for every species and is therefore
    // never listed.
    for (int f = dfXct; f <= dfLocation; ++f) {
        TFeatureDifference row{TDiagFeature(f), {}, {}};
        for (const TSpeciesItem* item : species) {
            row.FValues.push_back(Value(*item, row.FFeature));
            row.FVariations.push_back(Variations(*item, row.FFeature));
        }
        // Every species is compared with the first: values {2, 2, 3} differ, so that row is kept
        // with all three values.
        const bool same = std::all_of(row.FValues.begin(), row.FValues.end(),
                                      [&](int32_t v) { return v == row.FValues.front(); }) &&
                          std::all_of(row.FVariations.begin(), row.FVariations.end(),
                                      [&](int32_t v) { return v == row.FVariations.front(); });
        if (!same)
            differences.push_back(std::move(row));
    }
    return differences;
}
