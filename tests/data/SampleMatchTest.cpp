#include "SampleServices.h"

#include "core/EVelloraError.h"
#include "core/FeatureCode.h"
#include "data/TServer.h"
#include "platform/TQuery.h"

#include <gtest/gtest.h>
#include <iostream>

// The sample data set built into the distribution tree: the cross-section criterion is set to
// each state in turn, and the service's match count is compared with a count made directly
// over the species table.
namespace {
// Species whose primary cross-section is the state, or, in fuzzy matching, whose variations
// include it.
int DirectCount(TServer& server, int state, bool fuzzy)
{
    TQuery query(server.Session());
    query.SetDatabaseName(cHierarchyDb);
    query.SetSQL(fuzzy ? QStringLiteral("SELECT id FROM species WHERE xct = :s OR "
                                        "(fuzxct & :bit) = :bit")
                       : QStringLiteral("SELECT id FROM species WHERE xct = :s"));
    query.SetParam(QStringLiteral("s"), state);
    if (fuzzy)
        query.SetParam(QStringLiteral("bit"), EncodeFeatureInt(dfXct, state));
    query.Open();
    return query.RecordCount();
}
} // namespace

TEST(SampleMatch, CrossSectionCountsAgreeWithTheSpeciesTable)
{
    TSampleServices sample;
    ASSERT_TRUE(sample.Start(mdSearch));
    TIniFiler& iniFiler = sample.FIniFiler;
    TDefnServer& defnServer = sample.FDefnServer;
    TSearchDefnServer& search = sample.FSearch;

    TServer& server = *defnServer.GetServer();
    const int total = defnServer.GetMatchCount();
    ASSERT_EQ(
        total, DirectCount(server, 0, false) + [&] {
            int recorded = 0;
            for (int state = 1; state < cNumXct; ++state)
                recorded += DirectCount(server, state, false);
            return recorded;
        }());
    std::cout << "species in the Default group: " << total << "\n"
              << "cross-section  exact  fuzzy\n";

    int statesInUse = 0;
    for (int state = 1; state < cNumXct; ++state) {
        int counts[2];
        for (int exact : {1, 0}) {
            iniFiler.FExactMatch = exact;
            search.SetMatchAsInt(dfXct, state);
            counts[exact] = defnServer.GetMatchCount();
            EXPECT_EQ(counts[exact], DirectCount(server, state, exact == 0))
                << "state " << state << (exact ? " exact" : " fuzzy");
        }
        EXPECT_LE(counts[1], counts[0]);
        statesInUse += counts[1] > 0;
        std::cout << QStringLiteral("%1 %2  %3  %4\n")
                         .arg(state, 2)
                         .arg(search.GetDefnString()
                                  .section(QLatin1Char('\n'), 1, 1)
                                  .section(QLatin1Char('\t'), 1),
                              -28)
                         .arg(counts[1], 5)
                         .arg(counts[0], 5)
                         .toStdString();
    }
    // The sample data describes several cross-sections, not one.
    EXPECT_GE(statesInUse, 3);

    search.DefaultSearch();
    EXPECT_EQ(defnServer.GetMatchCount(), total);
}
