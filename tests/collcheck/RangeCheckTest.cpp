/*
 * Tests TRangeCheck. The first test passes hand-built ranges to Problem and compares whether a
 * problem comes back, its severity and how its message begins. The second builds a record with
 * only a diameter set and expects Of to give diameter, then length.
 */
#include "collcheck/TRangeCheck.h"
#include "refdata/TSpeciesRecord.h"

#include <gtest/gtest.h>

namespace {

// A range is whole with a maximum; a minimum, where one is given, may not pass it.
TEST(RangeCheckTest, MissingMaximaWarnAndInvertedRangesAreErrors)
{
    const struct
    {
        TSpeciesRange range;
        // No value means the range must pass; says is then empty and only labels a failing
        // assertion.
        std::optional<TCheckSeverity> severity;
        const char* says;
    } cases[] = {
        {{dfDiameter, std::nullopt, 80}, std::nullopt, ""},
        {{dfLength, 5, 40}, std::nullopt, ""},
        {{dfLength, 40, 40}, std::nullopt, ""},
        {{dfDiameter, std::nullopt, 0}, csWarning, "The maximum diameter is not recorded"},
        {{dfLength, 3, 0}, csWarning, "The maximum length is not recorded"},
        {{dfDiameter, 90, 45},
         csError,
         "The smallest diameter (90 µm) is larger than the largest (45 µm)."},
        {{dfLength, 41, 40},
         csError,
         "The smallest length (41 mm) is larger than the largest (40 mm)."},
    };
    for (const auto& c : cases) {
        const std::optional<TRangeProblem> problem = TRangeCheck::Problem(c.range);
        // Asserting presence first keeps the later dereferences of problem and c.severity off an
        // empty optional.
        ASSERT_EQ(problem.has_value(), c.severity.has_value()) << c.says;
        if (!problem)
            continue;
        EXPECT_EQ(problem->Severity, *c.severity) << c.says;
        // A prefix match lets the message carry further words after the expected part.
        EXPECT_TRUE(problem->Message.startsWith(QString::fromUtf8(c.says)))
            << problem->Message.toStdString();
    }
}

// The tables hold the maxima of diameter and length; a measurement never chosen reads as none.
TEST(RangeCheckTest, ARecordGivesTheMaximaOfDiameterAndLength)
{
    TSpeciesRecord record;
    record.Usual[dfDiameter] = 75;
    const QList<TSpeciesRange> ranges = TRangeCheck::Of(record);
    ASSERT_EQ(ranges.size(), 2);
    EXPECT_EQ(ranges[0].Feature, dfDiameter);
    EXPECT_EQ(ranges[0].Maximum, 75);
    EXPECT_FALSE(ranges[0].Minimum);
    EXPECT_EQ(ranges[1].Feature, dfLength);
    EXPECT_EQ(ranges[1].Maximum, 0);
}

} // namespace
