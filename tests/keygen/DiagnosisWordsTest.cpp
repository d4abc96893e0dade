#include "KeyGenRows.h"
#include "keygen/TDiagnoser.h"
#include "keygen/TDiagnosisWords.h"
#include "keygen/TKeyWords.h"

#include <gtest/gtest.h>

// The line Look and the reports show for a diagnosis, on the fixture species whose answers
// are known (KeyGenRows.h).
namespace {

TKeyWords fixtureWords()
{
    TKeyWords words;
    words.SetFeature(dfMedulla, "Medulla");
    words.SetFeature(dfScPattern, "Scale pattern");
    words.SetFeature(dfLocation, "Location");
    words.SetState(dfMedulla, 0, "Absent");
    words.SetState(dfMedulla, 1, "Narrow");
    words.SetState(dfScPattern, 1, "Mosaic");
    words.SetState(dfLocation, 2, "NSW");
    return words;
}

TEST(DiagnosisWords, TheLineNamesTheStatesTheKindAndTheSpeciesNotToldApart)
{
    const KeyGenFixture fixture{cKeyRows};
    const TKeyWords words = fixtureWords();
    const struct
    {
        bool fuzzy;
        int64_t budget;
        QString text;
    } cases[] = {
        {false, TDiagnoser::cDefaultBudget,
         "Medulla: Narrow; Scale pattern: Mosaic; Location: NSW. These are the fewest features "
         "that do. It cannot be told from O9."},
        {true, TDiagnoser::cDefaultBudget,
         "Medulla: Narrow; Scale pattern: Mosaic. These are the fewest features that do. It "
         "cannot be told from O7, O8 and O9."},
        {true, 0,
         "Medulla: Narrow; Scale pattern: Mosaic. Chosen one feature at a time; fewer may do. It "
         "cannot be told from O7, O8 and O9."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fuzzy << " " << c.budget);
        const TAcceptedStates states = fixture.States(c.fuzzy);
        EXPECT_EQ(TDiagnosisWords::Text(TDiagnoser::Diagnose(states, 0, c.budget), states, words)
                      .toStdString(),
                  c.text.toStdString());
    }
}

TEST(DiagnosisWords, EdgesSayWhatThereIsToSay)
{
    const KeyGenRow alone[] = {{"T", 1, 1, 0, 1, cNSW}};
    const KeyGenRow twins[] = {{"T", 1, 1, 0, 1, cNSW}, {"U", 1, 1, 0, 1, cNSW}};
    const KeyGenFixture aloneFixture{alone};
    const KeyGenFixture twinsFixture{twins};
    const TAcceptedStates one = aloneFixture.States(false);
    const TAcceptedStates two = twinsFixture.States(false);
    const TKeyWords words = fixtureWords();
    EXPECT_EQ(TDiagnosisWords::Text(TDiagnoser::Diagnose(one, 0), one, words),
              "nothing; no other species is compared.");
    EXPECT_EQ(TDiagnosisWords::Text(TDiagnoser::Diagnose(two, 0), two, words),
              "no feature. It cannot be told from U.");
}

// A long list of species nothing tells apart is cut after the first names and counted.
TEST(DiagnosisWords, ManySpeciesNotToldApartAreCounted)
{
    const KeyGenFixture fixture{cKeyRows};
    const TAcceptedStates states = fixture.States(true);
    const TDiagnosis d = TDiagnoser::Diagnose(states, 0);
    EXPECT_EQ(TDiagnosisWords::Inseparable(d, states, 1),
              "It cannot be told from O7 and 2 other species.");
    EXPECT_EQ(TDiagnosisWords::Inseparable(d, states, 3), "It cannot be told from O7, O8 and O9.");
}

} // namespace
