#include "TFeatureRanking.h"

#include "FeatureCode.h"
#include "TSpeciesList.h"
#include "settings/TIniFiler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>

namespace {

// A species in play: whether one more failed criterion would take it out of play.
struct InPlay
{
    const TSpeciesItem* item;
    bool atLimit;
};

// The expected remainder of an answer model: for each answer the species that show it (weight)
// and those that would stay; remaining = passing + tolerated ones that fail.
template <size_t N> struct Tally
{
    std::array<double, N> weight{};
    std::array<int, N> passing{};
    std::array<int, N> passingTolerated{};
    int known = 0;
    int tolerated = 0;
    int total = 0;

    TFeatureRank result(TDiagFeature df) const
    {
        TFeatureRank rank{df, double(total), false};
        if (known == 0)
            return rank;
        double expected = 0;
        for (size_t s = 0; s < N; ++s) {
            if (weight[s] == 0)
                continue;
            const int remaining = passing[s] + tolerated - passingTolerated[s];
            expected += weight[s] * remaining;
            rank.FSeparates = rank.FSeparates || remaining < total;
        }
        rank.FExpected = expected / known;
        return rank;
    }
};

TFeatureRank rankStates(const std::vector<InPlay>& species, TDiagFeature df, bool fuzzy)
{
    Tally<32> tally;
    tally.total = int(species.size());
    const uint32_t usable = (1u << LastFeatureState(df)) - 1;
    for (const InPlay& s : species) {
        const uint32_t accepted = uint32_t(s.item->AcceptedStates(df, fuzzy)) & usable;
        const int count = std::popcount(accepted);
        tally.tolerated += !s.atLimit;
        tally.known += count > 0;
        for (uint32_t bits = accepted; bits != 0; bits &= bits - 1) {
            const int state = std::countr_zero(bits);
            tally.weight[state] += 1.0 / count;
            ++tally.passing[state];
            tally.passingTolerated[state] += !s.atLimit;
        }
    }
    return tally.result(df);
}

// A measured value passes every species whose maximum reaches it, so the answers are the
// distinct recorded maxima, each passing the species at or above it.
TFeatureRank rankMeasurement(const std::vector<InPlay>& species, TDiagFeature df)
{
    std::vector<std::pair<int32_t, bool>> maxima; // value, tolerated
    maxima.reserve(species.size());
    int tolerated = 0;
    for (const InPlay& s : species) {
        tolerated += !s.atLimit;
        maxima.emplace_back(s.item->Measurement(df), !s.atLimit);
    }
    std::sort(maxima.begin(), maxima.end(), std::greater<>());
    TFeatureRank rank{df, double(species.size()), false};
    double expected = 0;
    int known = 0;
    int atOrAbove = 0;
    int toleratedAtOrAbove = 0;
    // Walk the maxima from the largest down: every species seen so far reaches the value.
    for (size_t i = 0; i < maxima.size();) {
        const int32_t value = maxima[i].first;
        size_t j = i;
        for (; j < maxima.size() && maxima[j].first == value; ++j) {
            ++atOrAbove;
            toleratedAtOrAbove += maxima[j].second;
        }
        if (value > 0) {
            const int remaining = atOrAbove + tolerated - toleratedAtOrAbove;
            expected += double(j - i) * remaining;
            known += int(j - i);
            rank.FSeparates = rank.FSeparates || remaining < int(species.size());
        }
        i = j;
    }
    if (known > 0)
        rank.FExpected = expected / known;
    return rank;
}

} // namespace

bool TFeatureRanking::CriterionSet(const TIniFiler& c, TDiagFeature df)
{
    switch (df) {
    case dfXct:
        return c.FXct != 0;
    case dfMedulla:
        return c.FMedulla != 0;
    case dfScPattern:
        return c.FScPattern != 0;
    case dfScDistance:
        return c.FScDistance != 0;
    case dfScMargin:
        return c.FScMargin != 0;
    case dfDiameter:
        return c.FDiameter != 0;
    case dfLength:
        return c.FLength != 0;
    case dfHairTip:
        return c.FHairtip != 0;
    case dfProfile:
        return c.FProfile != 0;
    case dfLocation:
        return (c.FLocStateMap ? c.FLocState : c.FLocRegion) != lsNone;
    default:
        return false;
    }
}

std::vector<TFeatureRank> TFeatureRanking::Rank(const TSpeciesList& list, const TIniFiler& c)
{
    std::vector<InPlay> species;
    species.reserve(size_t(list.Count()));
    for (int i = 0; i < list.Count(); ++i) {
        const TSpeciesItem* item = list.Item(i);
        if (!item->FHidden)
            species.push_back({item, item->FFailed >= c.FMismatches});
    }
    // Matching that hides nothing leaves every species in play whatever the answer.
    const bool matching = c.FExactMatch == 0 || c.FExactMatch == 1;
    const bool fuzzy = c.FExactMatch == 0;
    std::vector<TFeatureRank> ranks;
    for (int f = dfXct; f <= dfLocation; ++f) {
        const auto df = TDiagFeature(f);
        if (CriterionSet(c, df))
            continue;
        if (!matching)
            ranks.push_back({df, double(species.size()), false});
        else if (df == dfDiameter || df == dfLength)
            ranks.push_back(rankMeasurement(species, df));
        else
            ranks.push_back(rankStates(species, df, fuzzy));
    }
    std::stable_sort(ranks.begin(), ranks.end(), [](const TFeatureRank& a, const TFeatureRank& b) {
        if (a.FSeparates != b.FSeparates)
            return a.FSeparates;
        return a.FSeparates && a.FExpected < b.FExpected;
    });
    return ranks;
}
