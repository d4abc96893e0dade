#include "TFeatureRanking.h"

#include "FeatureCode.h"
#include "TSpeciesList.h"
#include "settings/TIniFiler.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <memory>
#include <span>

namespace {

bool isMeasurement(TDiagFeature df)
{
    return df == dfDiameter || df == dfLength;
}

// The species in play, gathered in one walk over the items so that each feature's pass reads
// a short array rather than every item again: whether one more failed criterion would take a
// species out of play, and for each feature to rank what the species shows (the states it
// passes on, or its recorded maximum of a measurement).
struct InPlay
{
    InPlay(const TSpeciesList& list, const TIniFiler& c, const std::vector<TDiagFeature>& features)
        : stride(size_t(list.Count())),
          values(std::make_unique_for_overwrite<int32_t[]>(features.size() * stride))
    {
        const bool fuzzy = c.FExactMatch == 0;
        for (size_t f = 0; f < features.size(); ++f)
            column[size_t(features[f])] = f;
        atLimit.reserve(stride);
        for (const std::unique_ptr<TSpeciesItem>& item : list.Items()) {
            if (item->FHidden)
                continue;
            for (size_t f = 0; f < features.size(); ++f) {
                const TDiagFeature df = features[f];
                values[f * stride + atLimit.size()] =
                    isMeasurement(df) ? item->Measurement(df) : item->AcceptedStates(df, fuzzy);
            }
            atLimit.push_back(item->FFailed >= c.FMismatches);
        }
    }

    int size() const { return int(atLimit.size()); }
    // What each species shows of a feature that was gathered, in list order.
    std::span<const int32_t> shown(TDiagFeature df) const
    {
        return {values.get() + column[size_t(df)] * stride, atLimit.size()};
    }

    std::vector<uint8_t> atLimit;

private:
    // One column per feature, each as long as the list, in a single block.
    size_t stride;
    std::unique_ptr<int32_t[]> values;
    std::array<size_t, dfLocation + 1> column{};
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
    const uint32_t usable = (1u << LastFeatureState(df)) - 1;
    const std::span<const int32_t> shown = species.shown(df);
    for (size_t i = 0; i < shown.size(); ++i) {
        const bool atLimit = species.atLimit[i];
        const uint32_t accepted = uint32_t(shown[i]) & usable;
        const int count = bitCount(accepted);
        tally.tolerated += !atLimit;
        tally.known += count > 0;
        const double share = 1.0 / count;
        for (uint32_t bits = accepted; bits != 0; bits &= bits - 1) {
            const int state = std::countr_zero(bits);
            tally.weight[state] += share;
            ++tally.passing[state];
            tally.passingTolerated[state] += !atLimit;
        }
    }
    return tally.result(df);
}

// The species that recorded one maximum of a measurement, and how many of them are tolerated.
struct MaximumRun
{
    int32_t value;
    int count;
    int tolerated;
};

// Maxima of real records are small numbers (microns, millimetres), so they are counted into a
// table by value; a range far wider than the list is sorted instead.
std::vector<MaximumRun> countedRuns(const InPlay& species, TDiagFeature df, int32_t largest)
{
    std::vector<MaximumRun> table(size_t(largest) + 1, MaximumRun{0, 0, 0});
    const std::span<const int32_t> maxima = species.shown(df);
    for (size_t i = 0; i < maxima.size(); ++i) {
        if (maxima[i] <= 0)
            continue;
        ++table[size_t(maxima[i])].count;
        table[size_t(maxima[i])].tolerated += !species.atLimit[i];
    }
    std::vector<MaximumRun> runs;
    runs.reserve(std::min(table.size(), maxima.size()));
    for (int32_t value = largest; value > 0; --value)
        if (table[size_t(value)].count > 0)
            runs.push_back({value, table[size_t(value)].count, table[size_t(value)].tolerated});
    return runs;
}

std::vector<MaximumRun> sortedRuns(const InPlay& species, TDiagFeature df)
{
    const std::span<const int32_t> shown = species.shown(df);
    std::vector<std::pair<int32_t, bool>> maxima; // value, tolerated
    maxima.reserve(shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i] > 0)
            maxima.emplace_back(shown[i], !species.atLimit[i]);
    std::sort(maxima.begin(), maxima.end(), std::greater<>());
    std::vector<MaximumRun> runs;
    for (const auto& [value, tolerated] : maxima) {
        if (runs.empty() || runs.back().value != value)
            runs.push_back({value, 0, 0});
        ++runs.back().count;
        runs.back().tolerated += tolerated;
    }
    return runs;
}

// The recorded maxima above 0, largest first, with the species at each: the answers a
// measurement can give.
std::vector<MaximumRun> maximumRuns(const InPlay& species, TDiagFeature df)
{
    const std::span<const int32_t> maxima = species.shown(df);
    int32_t largest = 0;
    for (int32_t value : maxima)
        largest = std::max(largest, value);
    if (size_t(largest) <= 2 * maxima.size() + 256)
        return countedRuns(species, df, largest);
    return sortedRuns(species, df);
}

// A measured value passes every species whose maximum reaches it, so the answers are the
// distinct recorded maxima, each passing the species at or above it.
TFeatureRank rankMeasurement(const InPlay& species, TDiagFeature df)
{
    const int tolerated = int(std::count(species.atLimit.begin(), species.atLimit.end(), 0));
    TFeatureRank rank{df, double(species.size()), false};
    double expected = 0;
    int known = 0;
    int atOrAbove = 0;
    int toleratedAtOrAbove = 0;
    // Walk the maxima from the largest down: every species seen so far reaches the value.
    for (const MaximumRun& run : maximumRuns(species, df)) {
        atOrAbove += run.count;
        toleratedAtOrAbove += run.tolerated;
        const int remaining = atOrAbove + tolerated - toleratedAtOrAbove;
        expected += double(run.count) * remaining;
        known += run.count;
        rank.FSeparates = rank.FSeparates || remaining < species.size();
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
    std::vector<TDiagFeature> features;
    features.reserve(dfLocation - dfXct + 1);
    for (int f = dfXct; f <= dfLocation; ++f)
        if (!CriterionSet(c, TDiagFeature(f)))
            features.push_back(TDiagFeature(f));
    // Matching that hides nothing leaves every species in play whatever the answer.
    const bool matching = c.FExactMatch == 0 || c.FExactMatch == 1;
    const InPlay species(list, c, matching ? features : std::vector<TDiagFeature>{});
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
    std::stable_sort(ranks.begin(), ranks.end(), [](const TFeatureRank& a, const TFeatureRank& b) {
        if (a.FSeparates != b.FSeparates)
            return a.FSeparates;
        return a.FSeparates && a.FExpected < b.FExpected;
    });
    return ranks;
}
