/*
 * Checks the server's match with a tolerance by building, for each criteria set, one SQL sum of
 * per-criterion failure flags over the species table and keeping the ids whose sum is at most the
 * tolerance. FailsSql turns each criterion into a 0-or-1 expression from the column table, and
 * DirectMatch joins them with plus signs. The test sets the same criteria through the search
 * service and compares the visible ids, in id order, for fuzzy and exact matching and for
 * tolerances 0 to 2.
 */
#include "SampleServices.h"

#include "core/FeatureCode.h"
#include "data/TServer.h"
#include "platform/TField.h"
#include "platform/TQuery.h"

#include <QStringList>
#include <gtest/gtest.h>

// The match with a tolerance on the sample data, against a count of failed criteria made in
// SQL straight over the species table: with no tolerance it is the plain match, exact and
// fuzzy; with one mismatch allowed it keeps exactly the species that fail one criterion.
namespace {

struct Criterion
{
    TDiagFeature df;
    int value;
};

struct CriteriaSet
{
    const char* name;
    bool stateMap;
    std::vector<Criterion> criteria;
};

struct Column
{
    TDiagFeature df;
    const char* field;
    const char* variations; // nullptr: a measurement
};

// The species column of each feature and, for a state feature, its variations column. Location has
// no entry because FailsSql handles it first.
const Column cColumns[] = {
    {dfXct, "xct", "fuzxct"},
    {dfMedulla, "medulla", "fuzmedulla"},
    {dfScPattern, "ScPattern", "fuzScPattern"},
    {dfScDistance, "ScDistance", "fuzScDistance"},
    {dfScMargin, "ScMargin", "fuzScMargin"},
    {dfDiameter, "Diameter", nullptr},
    {dfLength, "Length", nullptr},
    {dfHairTip, "Hairtip", "fuzHairtip"},
    {dfProfile, "Profile", "fuzProfile"},
};

// 1 when the species fails the criterion, 0 when it passes, as an SQL expression.
QString FailsSql(const Criterion& c, bool fuzzy)
{
    // Location can fail only in exact matching. The criterion is encoded as bits, and the species
    // passes only when its location holds every one of them, with a missing location counting as
    // 0.
    if (c.df == dfLocation) {
        if (fuzzy)
            return QStringLiteral("0");
        const int bit = EncodeFeatureInt(dfLocation, c.value);
        return QStringLiteral("((IFNULL(location, 0) & %1) <> %1)").arg(bit);
    }
    for (const Column& column : cColumns) {
        if (column.df != c.df)
            continue;
        // IFNULL turns a missing value into 0, so an unrecorded species fails any measurement
        // above 0 and any state other than 0.
        const QString value = QStringLiteral("IFNULL(%1, 0)").arg(column.field);
        if (!column.variations)
            return QStringLiteral("(%1 < %2)").arg(value).arg(c.value);
        if (!fuzzy)
            return QStringLiteral("(%1 <> %2)").arg(value).arg(c.value);
        // In fuzzy matching a species whose primary state differs still passes when its variations
        // hold the bit the criterion's state encodes to.
        return QStringLiteral("(%1 <> %2 AND (IFNULL(%3, 0) & %4) = 0)")
            .arg(value)
            .arg(c.value)
            .arg(column.variations)
            .arg(EncodeFeatureInt(c.df, c.value));
    }
    // Reached only for a feature that has no column.
    ADD_FAILURE() << "no column for feature " << c.df;
    return QStringLiteral("0");
}

QList<int> DirectMatch(TServer& server, const CriteriaSet& set, bool fuzzy, int tolerance)
{
    QStringList fails;
    for (const Criterion& c : set.criteria)
        fails << FailsSql(c, fuzzy);
    TQuery query(server.Session());
    query.SetDatabaseName(cHierarchyDb);
    // With tolerance 0 the sum must be 0, which is the plain match. With 1, a species in a
    // two-criterion set that fails one of them sums to 1 and is kept.
    query.SetSQL(QStringLiteral("SELECT id FROM species WHERE %1 <= :tolerance ORDER BY id")
                     .arg(fails.join(QStringLiteral(" + "))));
    query.SetParam(QStringLiteral("tolerance"), tolerance);
    query.Open();
    QList<int> ids;
    for (query.First(); !query.Eof(); query.Next())
        ids << query.FieldByName(QStringLiteral("id")).AsInteger();
    return ids;
}

const CriteriaSet cSets[] = {
    {"cross-section", false, {{dfXct, 3}}},
    {"cross-section and medulla", false, {{dfXct, 5}, {dfMedulla, 2}}},
    {"scales and tip", false, {{dfScPattern, 4}, {dfScMargin, 2}, {dfHairTip, 1}}},
    {"measurements", false, {{dfDiameter, 60}, {dfLength, 20}}},
    {"state", true, {{dfLocation, lsNSW}, {dfXct, 1}}},
    {"region and profile", false, {{dfLocation, lsNECoast}, {dfProfile, 2}}},
    {"many",
     true,
     {{dfXct, 2},
      {dfMedulla, 3},
      {dfScPattern, 1},
      {dfScDistance, 2},
      {dfProfile, 1},
      {dfDiameter, 40},
      {dfLocation, lsQLD}}},
};

} // namespace

TEST(SampleTolerance, AgreesWithTheFailedCriteriaCountedInSql)
{
    TSampleServices sample;
    ASSERT_TRUE(sample.Start(mdSearch));
    TIniFiler& iniFiler = sample.FIniFiler;
    TServer& server = *sample.FDefnServer.GetServer();
    const int total = sample.AllSpecies().size();
    int narrowing = 0;
    for (const CriteriaSet& set : cSets) {
        sample.FSearch.DefaultSearch();
        iniFiler.FLocStateMap = set.stateMap;
        for (const Criterion& c : set.criteria)
            sample.FSearch.SetMatchAsInt(c.df, c.value);
        for (int exact : {0, 1}) {
            iniFiler.FExactMatch = exact;
            for (int tolerance : {0, 1, 2}) {
                iniFiler.FMismatches = tolerance;
                // The exact and tolerance settings change after the criteria are set, so the match
                // is reset explicitly before the comparison.
                sample.FDefnServer.ResetMatchSpecies();
                const QList<int> expected = DirectMatch(server, set, exact == 0, tolerance);
                EXPECT_EQ(sample.Visible(), expected)
                    << set.name << (exact ? " exact" : " fuzzy") << " tolerance " << tolerance;
                EXPECT_EQ(sample.FDefnServer.GetMatchCount(), expected.size());
                // Counts the cases that keep some species but not all of them.
                narrowing += expected.size() > 0 && expected.size() < total;
            }
        }
    }
    // The cases narrow the sample data down rather than keeping all or nothing.
    EXPECT_GE(narrowing, 20);
}
