/*
 * Checks the sentence TDiagnosisWords builds for a diagnosis of T from the names in a TKeyWords.
 * fixtureWords names the three features and the states T shows. Joined puts the line's caption
 * before its text so that one expected string covers both. The cases vary matching and budget,
 * which changes how many species are not told apart and whether the features are called the fewest
 * or chosen one at a time. The edge cases are a lone species, two identical species and two
 * species split by medulla, and a last test limits how many inseparable names are written.
 */
#include "KeyGenRows.h"
#include "keygen/TDiagnoser.h"
#include "keygen/TDiagnosisWords.h"
#include "keygen/TKeyWords.h"

#include <gtest/gtest.h>

// The line Look and the reports show for a diagnosis, on the fixture species whose answers
// are known (KeyGenRows.h).
namespace {

// Only T's states get words: medulla 1, scale pattern 1 and location state 2, the state whose bit
// cNSW sets (1 << 1).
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

// No separator is added, so the expected strings run straight from the caption into the text.
QString Joined(const TDiagnosis& diagnosis, const TAcceptedStates& states, const TKeyWords& words)
{
    const TDiagnosisWords::TLine line = TDiagnosisWords::Line(diagnosis, states, words);
    return line.Caption + line.Text;
}

// The caption says from which species the features tell it apart, so that the species they
// do not tell it from never contradict it.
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
         "Told apart from all but 1 other species by: Medulla: Narrow; Scale pattern: Mosaic; "
         "Location: NSW. These are the fewest features that do. Not told apart from: O9 by any "
         "feature recorded."},
        {true, TDiagnoser::cDefaultBudget,
         "Told apart from all but 3 other species by: Medulla: Narrow; Scale pattern: Mosaic. "
         "These are the fewest features that do. Not told apart from: O7, O8 and O9 by any "
         "feature recorded."},
        {true, 0,
         "Told apart from all but 3 other species by: Medulla: Narrow; Scale pattern: Mosaic. "
         "Chosen one feature at a time; fewer may do. Not told apart from: O7, O8 and O9 by any "
         "feature recorded."},
    };
    for (const auto& c : cases) {
        // Labels a failure with the matching mode and budget of the case.
        SCOPED_TRACE(testing::Message() << c.fuzzy << " " << c.budget);
        const TAcceptedStates states = fixture.States(c.fuzzy);
        // Compared as std::string so gtest can print both texts on a mismatch.
        EXPECT_EQ(Joined(TDiagnoser::Diagnose(states, 0, c.budget), states, words).toStdString(),
                  c.text.toStdString());
    }
}

TEST(DiagnosisWords, EdgesSayWhatThereIsToSay)
{
    const KeyGenRow alone[] = {{"T", 1, 1, 0, 1, cNSW}};
    const KeyGenRow twins[] = {{"T", 1, 1, 0, 1, cNSW}, {"U", 1, 1, 0, 1, cNSW}};
    // T and U differ only in medulla, 1 against 2, so medulla alone separates them.
    const KeyGenRow apart[] = {{"T", 1, 1, 0, 1, cNSW}, {"U", 1, 2, 0, 1, cNSW}};
    const KeyGenFixture aloneFixture{alone};
    const KeyGenFixture twinsFixture{twins};
    const KeyGenFixture apartFixture{apart};
    const TAcceptedStates one = aloneFixture.States(false);
    const TAcceptedStates two = twinsFixture.States(false);
    const TAcceptedStates split = apartFixture.States(false);
    const TKeyWords words = fixtureWords();
    EXPECT_EQ(Joined(TDiagnoser::Diagnose(split, 0), split, words),
              "Told apart from every other species by: Medulla: Narrow. These are the fewest "
              "features that do.");
    EXPECT_EQ(Joined(TDiagnoser::Diagnose(one, 0), one, words),
              "Told apart by: nothing; no other species is compared.");
    // Identical rows leave no feature chosen, so only the inseparable sentence is written.
    EXPECT_EQ(Joined(TDiagnoser::Diagnose(two, 0), two, words),
              "Not told apart from: U by any feature recorded.");
}

// A long list of species nothing tells apart is cut after the first names and counted.
TEST(DiagnosisWords, ManySpeciesNotToldApartAreCounted)
{
    const KeyGenFixture fixture{cKeyRows};
    const TAcceptedStates states = fixture.States(true);
    const TDiagnosis d = TDiagnoser::Diagnose(states, 0);
    // With a limit of 1 only O7 is named and the other two of O7, O8 and O9 are counted; a limit
    // of 3 names all three.
    EXPECT_EQ(TDiagnosisWords::Inseparable(d, states, 1),
              "Not told apart from: O7 and 2 other species by any feature recorded.");
    EXPECT_EQ(TDiagnosisWords::Inseparable(d, states, 3),
              "Not told apart from: O7, O8 and O9 by any feature recorded.");
}

} // namespace
