/*
 * Builds keys and diagnoses from the sample data, loaded by TSampleServices in search mode, once
 * for exact and once for fuzzy matching. SetUp collects the species of the select list, which must
 * hold more than 100, and each test makes its own TAcceptedStates from them. The tests walk every
 * species to a leaf that holds it and check that no leaf holds species a feature still tells
 * apart. They check that each diagnosis splits the other species into ruled out and inseparable.
 * They also read the HTML key as XML to check ids, links and embedded drawings.
 */
#include "KeyWalk.h"
#include "SampleServices.h"
#include "core/TSpeciesLists.h"
#include "data/TServer.h"
#include "keygen/TDiagnoser.h"
#include "keygen/TKeyBuilder.h"
#include "keygen/TKeyHtmlWriter.h"
#include "keygen/TKeyTextWriter.h"
#include "keygen/TKeyWordsReader.h"

#include <QSet>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <iostream>

namespace {

class SampleKeyTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FServices.Start(mdSearch));
        const TSpeciesList& list = *FServices.FDefnServer.GetServer()->SpeciesLists()->FSelectList;
        ASSERT_GT(list.Count(), 100);
        for (int i = 0; i < list.Count(); ++i)
            FItems.push_back(list.Item(i));
    }

    TSampleServices FServices;
    // These pointers point into the services' species list; FItems is declared after FServices, so
    // it is destroyed first.
    std::vector<const TSpeciesItem*> FItems;
};

TEST_P(SampleKeyTest, EverySpeciesFollowedByItsOwnStatesReachesALeafHoldingIt)
{
    const TAcceptedStates states(FItems, GetParam(), true);
    const TDichotomousKey key = TKeyBuilder::Build(states);
    ASSERT_FALSE(key.FCouplets.empty());
    for (int s = 0; s < states.SpeciesCount(); ++s)
        EXPECT_GE(WalkSpecies(key, states, s), 1) << FItems[size_t(s)]->FLatin.toStdString();
    const TDichotomousKey::TDepths depths = key.Depths(states.SpeciesCount());
    EXPECT_GT(depths.FMean, 1);
    // The counts are only printed, to follow the size of the key.
    std::cout << (GetParam() ? "fuzzy" : "exact") << " key: " << states.SpeciesCount()
              << " species, " << key.FCouplets.size() << " couplets, mean depth " << depths.FMean
              << ", maximum depth " << depths.FMax << '\n';
}

// A leaf of several species says nothing tells them apart: no feature may, within the states
// the leads on the way to it leave possible. The sample data is small enough for a whole key.
TEST_P(SampleKeyTest, NoLeafHoldsSpeciesAFeatureStillTellsApart)
{
    const TAcceptedStates states(FItems, GetParam(), true);
    const KeyLeafCheck check = CheckLeaves(TKeyBuilder::Build(states), states);
    for (const std::string& wrong : check.wrong)
        ADD_FAILURE() << wrong;
    // Build is given no size limit here, so no leaf may be marked as shortened.
    EXPECT_EQ(check.shortened, 0);
}

TEST_P(SampleKeyTest, EveryDiagnosisRulesOutEveryOtherSpeciesItCan)
{
    const TAcceptedStates states(FItems, GetParam(), true);
    for (int s = 0; s < states.SpeciesCount(); ++s) {
        const TDiagnosis d = TDiagnoser::Diagnose(states, s);
        EXPECT_TRUE(d.FExact);
        for (int other = 0; other < states.SpeciesCount(); ++other) {
            if (other == s)
                continue;
            const bool inseparable =
                std::count(d.FInseparable.begin(), d.FInseparable.end(), other) != 0;
            const bool ruledOut = std::any_of(d.FFeatures.begin(), d.FFeatures.end(),
                                              [&](int f) { return states.Separates(f, s, other); });
            // Exactly one must hold: a species both ruled out and listed inseparable fails, and so
            // does one that is neither ruled out nor listed.
            EXPECT_NE(inseparable, ruledOut) << s << " against " << other;
        }
    }
}

// The file is read as XML; every link inside it has its anchor, and the drawings are in it.
TEST_P(SampleKeyTest, HtmlIsWellFormedWithEveryLinkTargetAndTheDrawingsInside)
{
    const TAcceptedStates states(FItems, GetParam(), true);
    const TDichotomousKey key = TKeyBuilder::Build(states);
    TDefnServer& server = FServices.FDefnServer;
    const TKeyWords words =
        TKeyWordsReader::Read(server.GetServer()->Session(), *server.GetDefn(), true);
    const QByteArray html = TKeyHtmlWriter::Write(key, states, words, QStringLiteral("Key"));

    QXmlStreamReader xml(html);
    QSet<QString> ids;
    QStringList links;
    int drawings = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString id = attributes.value(QStringLiteral("id")).toString();
        // Empty ids are inserted too, but only non-empty ones are checked for repeats.
        EXPECT_TRUE(id.isEmpty() || !ids.contains(id)) << "id " << id.toStdString() << " twice";
        ids.insert(id);
        if (xml.name() == QStringLiteral("a"))
            links << attributes.value(QStringLiteral("href")).toString();
        if (xml.name() == QStringLiteral("img"))
            drawings += attributes.value(QStringLiteral("src"))
                            .startsWith(QStringLiteral("data:image/jpeg;base64,/9j/"));
    }
    // atEnd also turns true on a parse error, so the error is checked after the loop.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line "
                                 << xml.lineNumber();
    EXPECT_GT(drawings, 0);
    // A lower bound on the number of links: for 40 couplets and 150 species, at least 189.
    EXPECT_GE(links.size(), int(key.FCouplets.size()) + states.SpeciesCount() - 1);
    for (const QString& link : links) {
        ASSERT_TRUE(link.startsWith(QLatin1Char('#'))) << link.toStdString();
        // mid(1) drops the '#' so the link matches an id collected above.
        EXPECT_TRUE(ids.contains(link.mid(1))) << link.toStdString();
    }
}

// Names the two instances Exact and Fuzzy.
INSTANTIATE_TEST_SUITE_P(Matching, SampleKeyTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Fuzzy" : "Exact"; });

} // namespace
