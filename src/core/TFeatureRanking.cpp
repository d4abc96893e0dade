#include "TFeatureRanking.h"

#include "FeatureCode.h"
#include "TSpeciesList.h"
#include "TStateFeature.h"
#include "settings/TIniFiler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <memory>
#include <span>

namespace {

// Every feature a ranking may weigh, the cross-section to the location.
constexpr size_t cRankable = dfLocation - dfXct + 1;

bool isMeasurement(TDiagFeature df)
{
    return df == dfDiameter || df == dfLength;
}

// The species in play, gathered in one walk over the items so that each feature's pass reads
// a short array rather than every item again: whether one more failed criterion would take a
// species out of play, and for each feature to rank what the species shows (the states it
// passes on, or its recorded maximum of a measurement).
class InPlay
{
public:
    InPlay(const TSpeciesList& list, const TIniFiler& c, std::span<const TDiagFeature> features)
        : FStride(size_t(list.Count())),
          FValues(std::make_unique_for_overwrite<int32_t[]>((features.size() + 1) * FStride))
    {
        const bool fuzzy = c.FExactMatch == 0;
        std::array<const TStateFeature*, cRankable> states{};
        for (size_t f = 0; f < features.size(); ++f) {
            FColumn[size_t(features[f])] = f + 1;
            states[f] = FindStateFeature(features[f]);
        }
        for (const std::unique_ptr<TSpeciesItem>& item : list.Items()) {
            if (item->FHidden)
                continue;
            const bool atLimit = item->FFailed >= c.FMismatches;
            FValues[FSize] = atLimit;
            FTolerated += !atLimit;
            for (size_t f = 0; f < features.size(); ++f)
                FValues[(f + 1) * FStride + FSize] = shows(*item, features[f], states[f], fuzzy);
            ++FSize;
        }
    }

    int size() const { return int(FSize); }
    // The species that one more failed criterion would leave in play.
    int tolerated() const { return FTolerated; }
    // Whether one more failed criterion takes each species out of play (1) or not (0).
    std::span<const int32_t> atLimit() const { return {FValues.get(), FSize}; }
    // What each species shows of a feature that was gathered, in list order.
    std::span<const int32_t> shown(TDiagFeature df) const
    {
        return {FValues.get() + FColumn[size_t(df)] * FStride, FSize};
    }

private:
    // A picture feature is read through its members, found once per ranking rather than for
    // every species.
    static int32_t shows(const TSpeciesItem& item, TDiagFeature df, const TStateFeature* state,
                         bool fuzzy)
    {
        if (state)
            return state->Accepted(item, fuzzy);
        return isMeasurement(df) ? item.Measurement(df) : item.AcceptedStates(df, fuzzy);
    }

    // The limit flags, then one column per feature, each as long as the list, in one block.
    size_t FStride;
    std::unique_ptr<int32_t[]> FValues;
    std::array<size_t, dfLocation + 1> FColumn{};
    size_t FSize = 0;
    int FTolerated = 0;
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

    // states: how many states the feature has; no answer shows one beyond them.
    TFeatureRank result(TDiagFeature df, size_t states) const
    {
        TFeatureRank rank{df, double(total), false};
        if (known == 0)
            return rank;
        double expected = 0;
        for (size_t s = 0; s < std::min(states, N); ++s) {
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

// The number of bits set in each byte. std::popcount becomes a library call on a processor
// without a population-count instruction, which the build cannot assume.
constexpr std::array<uint8_t, 256> cByteBits = [] {
    std::array<uint8_t, 256> bits{};
    for (size_t i = 1; i < bits.size(); ++i)
        bits[i] = uint8_t(bits[i / 2] + (i & 1));
    return bits;
}();

int bitCount(uint32_t bits)
{
    return cByteBits[bits & 0xFF] + cByteBits[(bits >> 8) & 0xFF] + cByteBits[(bits >> 16) & 0xFF] +
           cByteBits[bits >> 24];
}

TFeatureRank rankStates(const InPlay& species, TDiagFeature df)
{
    Tally<32> tally;
    tally.total = species.size();
    tally.tolerated = species.tolerated();
    const int states = LastFeatureState(df);
    const uint32_t usable = (1u << states) - 1;
    const std::span<const int32_t> shown = species.shown(df);
    const std::span<const int32_t> atLimits = species.atLimit();
    for (size_t i = 0; i < shown.size(); ++i) {
        const bool atLimit = atLimits[i] != 0;
        const uint32_t accepted = uint32_t(shown[i]) & usable;
        const int count = bitCount(accepted);
        tally.known += count > 0;
        const double share = 1.0 / count;
        for (uint32_t bits = accepted; bits != 0; bits &= bits - 1) {
            const int state = std::countr_zero(bits);
            tally.weight[state] += share;
            ++tally.passing[state];
            tally.passingTolerated[state] += !atLimit;
        }
    }
    return tally.result(df, size_t(states));
}

// The expected remainder of a measurement, fed the recorded maxima above 0 from the largest
// down, one run of equal maxima at a time: every species fed so far reaches the run's value.
class MeasurementTally
{
public:
    MeasurementTally(const InPlay& species, TDiagFeature df)
        : FRank{df, double(species.size()), false}, FTotal(species.size()),
          FTolerated(species.tolerated())
    {
    }

    // The next run down: count species recorded one maximum, tolerated of them below the limit.
    void add(int count, int tolerated)
    {
        FAtOrAbove += count;
        FToleratedAtOrAbove += tolerated;
        const int remaining = FAtOrAbove + FTolerated - FToleratedAtOrAbove;
        FExpected += double(count) * remaining;
        FRank.FSeparates = FRank.FSeparates || remaining < FTotal;
    }

    TFeatureRank result() const
    {
        TFeatureRank rank = FRank;
        if (FAtOrAbove > 0)
            rank.FExpected = FExpected / FAtOrAbove;
        return rank;
    }

private:
    TFeatureRank FRank;
    int FTotal;
    int FTolerated;
    double FExpected = 0;
    int FAtOrAbove = 0;
    int FToleratedAtOrAbove = 0;
};

// Maxima of real records are small numbers (microns, millimetres), so they are counted into a
// table by value; a range far wider than the list is sorted instead.
void countMaxima(const InPlay& species, TDiagFeature df, int32_t largest, MeasurementTally& tally)
{
    struct Recorded
    {
        int count;
        int tolerated;
    };
    std::vector<Recorded> table(size_t(largest) + 1, Recorded{0, 0});
    const std::span<const int32_t> maxima = species.shown(df);
    const std::span<const int32_t> atLimit = species.atLimit();
    for (size_t i = 0; i < maxima.size(); ++i) {
        if (maxima[i] <= 0)
            continue;
        ++table[size_t(maxima[i])].count;
        table[size_t(maxima[i])].tolerated += atLimit[i] == 0;
    }
    for (size_t value = size_t(largest); value > 0; --value)
        if (table[value].count > 0)
            tally.add(table[value].count, table[value].tolerated);
}

void sortMaxima(const InPlay& species, TDiagFeature df, MeasurementTally& tally)
{
    const std::span<const int32_t> shown = species.shown(df);
    const std::span<const int32_t> atLimit = species.atLimit();
    std::vector<std::pair<int32_t, bool>> maxima; // value, tolerated
    maxima.reserve(shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i] > 0)
            maxima.emplace_back(shown[i], atLimit[i] == 0);
    std::sort(maxima.begin(), maxima.end(), std::greater<>());
    for (size_t i = 0; i < maxima.size();) {
        const size_t first = i;
        int tolerated = 0;
        for (; i < maxima.size() && maxima[i].first == maxima[first].first; ++i)
            tolerated += maxima[i].second;
        tally.add(int(i - first), tolerated);
    }
}

// A measured value passes every species whose maximum reaches it, so the answers are the
// distinct recorded maxima above 0, each passing the species at or above it.
TFeatureRank rankMeasurement(const InPlay& species, TDiagFeature df)
{
    const std::span<const int32_t> maxima = species.shown(df);
    int32_t largest = 0;
    for (int32_t value : maxima)
        largest = std::max(largest, value);
    MeasurementTally tally(species, df);
    if (size_t(largest) <= 2 * maxima.size() + 256)
        countMaxima(species, df, largest, tally);
    else
        sortMaxima(species, df, tally);
    return tally.result();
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
    std::array<TDiagFeature, cRankable> unset{};
    size_t count = 0;
    for (int f = dfXct; f <= dfLocation; ++f)
        if (!CriterionSet(c, TDiagFeature(f)))
            unset[count++] = TDiagFeature(f);
    const std::span<const TDiagFeature> features(unset.data(), count);
    // Matching that hides nothing leaves every species in play whatever the answer.
    const bool matching = c.FExactMatch == 0 || c.FExactMatch == 1;
    const InPlay species(list, c, matching ? features : features.first(0));
    std::vector<TFeatureRank> ranks;
    ranks.reserve(features.size());
    for (TDiagFeature df : features) {
        if (!matching)
            ranks.push_back({df, double(species.size()), false});
        else if (isMeasurement(df))
            ranks.push_back(rankMeasurement(species, df));
        else
            ranks.push_back(rankStates(species, df));
    }
    // Ties keep the order of the features, which a handful of ranks can be sorted into without
    // the buffer a stable sort allocates.
    std::sort(ranks.begin(), ranks.end(), [](const TFeatureRank& a, const TFeatureRank& b) {
        if (a.FSeparates != b.FSeparates)
            return a.FSeparates;
        if (a.FSeparates && a.FExpected != b.FExpected)
            return a.FExpected < b.FExpected;
        return a.FFeature < b.FFeature;
    });
    return ranks;
}
