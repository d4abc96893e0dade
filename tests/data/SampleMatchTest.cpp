#include "TestMain.h"

#include "core/EVelloraError.h"
#include "core/FeatureCode.h"
#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "data/TServer.h"
#include "platform/TQuery.h"
#include "settings/TIniFiler.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <iostream>

// The sample data set built into the distribution tree: the cross-section criterion is set to
// each state in turn, and the service's match count is compared with a count made directly
// over the species table.
namespace {
const QString cDataDir = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data");

class TQuietMainForm : public TMainFormLink
{
public:
    void UpdateDisplay(const TByteSet&) override {}
    void RestorePlacement(const TWindowPlacement&) override {}
    bool ReadPlacement(TWindowPlacement&) const override { return false; }
    bool EditDirectories(TIniFiler&, int, const QString&) override { return false; }
    void ShowError(const QString& text) override { ADD_FAILURE() << text.toStdString(); }
};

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
    ASSERT_TRUE(QFileInfo::exists(cDataDir + QStringLiteral("/Hierarchy/species.dat")))
        << "build the sample data first";
    const QString userDir = testHome() + QStringLiteral("/SampleUser");
    for (const char* sub : {"UserData", "PrivateDir", "SpecList"})
        ASSERT_TRUE(QDir().mkpath(userDir + QLatin1Char('/') + QLatin1String(sub)));

    TQuietMainForm mainForm;
    TIniFiler iniFiler;
    iniFiler.initialise(&mainForm);
    iniFiler.FDataDir = cDataDir;
    iniFiler.FUserDir = userDir;
    iniFiler.FMode = mdSearch;
    TDefnServer defnServer;
    defnServer.initialise(&mainForm, &iniFiler);
    iniFiler.SetSpecListService(&defnServer);
    iniFiler.UpdateSpecListFile(false);
    defnServer.CheckUserDataTables();
    defnServer.ResetSelectSpecies();
    defnServer.ResetMatchSpecies();
    TSearchDefnServer search;
    search.initialise(&mainForm, &iniFiler, &defnServer);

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
