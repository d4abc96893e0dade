#include "CheckFixture.h"
#include "collcheck/TCheckKinds.h"
#include "collcheck/TCheckReport.h"
#include "collcheck/TCollectionCheck.h"

#include "platform/TField.h"
#include "platform/TTable.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

class CollectionCheckTest : public CheckFixture
{
protected:
    TCheckFindings Check()
    {
        Start();
        TCollectionCheck check(*FDefnServer);
        const TCheckFindings findings = check.Run(FIniFiler.FLocStateMap);
        FSpeciesCount = check.SpeciesCount();
        return findings;
    }

    int FSpeciesCount = 0;
};

// Every fault put into the fixture is reported, in the report's order, and nothing else is.
TEST_F(CollectionCheckTest, ReportsExactlyTheFaultsOfTheFixture)
{
    const TCheckFindings findings = Check();
    EXPECT_EQ(FSpeciesCount, 8);
    const QList<TExpectedFinding> expected = Expected();
    for (qsizetype i = 0; i < std::max(findings.size(), expected.size()); ++i) {
        SCOPED_TRACE(i);
        ASSERT_LT(i, findings.size()) << "missing: " << expected[i].Says;
        ASSERT_LT(i, expected.size())
            << "not expected: " << TCheckReport::Line(findings[i]).toStdString();
        EXPECT_EQ(findings[i].Severity, expected[i].Severity);
        EXPECT_EQ(TCheckKinds::Name(findings[i].Kind), TCheckKinds::Name(expected[i].Kind));
        EXPECT_EQ(IdsOf(findings[i]), expected[i].Ids);
        EXPECT_TRUE(findings[i].Message.contains(QString::fromUtf8(expected[i].Says)))
            << findings[i].Message.toStdString();
    }
    EXPECT_EQ(TCollectionCheck::ErrorCount(findings), 2);
}

// The species are named as the tables hold them, so that the report and the editor agree.
TEST_F(CollectionCheckTest, FindingsNameTheirSpeciesAsTheTablesDo)
{
    const TCheckFindings findings = Check();
    ASSERT_FALSE(findings.isEmpty());
    const QList<TCheckSpecies> shared = findings.front().Species;
    ASSERT_EQ(shared.size(), 2);
    EXPECT_EQ(shared[0], (TCheckSpecies{1, "Alpha prima", "Common 1"}));
    EXPECT_EQ(shared[1], (TCheckSpecies{65000, "Omega ultima", "COMMON 1"}));
}

// The words and the JSON carry the same findings: counts, a heading per kind, each line.
TEST_F(CollectionCheckTest, TextAndJsonCarryEveryFinding)
{
    const TCheckFindings findings = Check();
    const QString text = TCheckReport::Text(FSpeciesCount, findings);
    EXPECT_TRUE(text.startsWith("Checked 8 species: 2 errors, 10 warnings.\n"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\nNames that break the rules: 2 errors\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nSpecies not told apart by fuzzy matching: 2 warnings\n"))
        << text.toStdString();
    for (const TCheckFinding& finding : findings)
        EXPECT_TRUE(text.contains(TCheckReport::Line(finding))) << finding.Message.toStdString();

    const QJsonObject json = TCheckReport::Json(FSpeciesCount, findings);
    EXPECT_EQ(json["species"].toInt(), 8);
    EXPECT_EQ(json["errors"].toInt(), 2);
    EXPECT_EQ(json["warnings"].toInt(), 10);
    const QJsonArray all = json["findings"].toArray();
    ASSERT_EQ(all.size(), findings.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QJsonObject one = all[i].toObject();
        EXPECT_EQ(one["severity"].toString(), TCheckKinds::SeverityName(findings[i].Severity));
        EXPECT_EQ(one["kind"].toString(), TCheckKinds::Name(findings[i].Kind));
        EXPECT_EQ(one["message"].toString(), findings[i].Message);
        QList<int> ids;
        for (const QJsonValue& species : one["species"].toArray())
            ids << species.toObject()["id"].toInt();
        EXPECT_EQ(ids, IdsOf(findings[i]));
    }
}

// A progress that says stop ends the check at that step, with no findings: while species are
// read, and before the sets of either matching are sought. A check let run to its end after a
// stopped one reports everything again.
TEST_F(CollectionCheckTest, AStoppedCheckEndsThereAndReportsNothing)
{
    const qsizetype whole = Check().size();
    TCollectionCheck check(*FDefnServer);
    // Eight species, then exact and fuzzy matching.
    for (const int stopAt : {0, 3, 8, 9}) {
        SCOPED_TRACE(stopAt);
        QList<int> told;
        check.SetProgress([&](int done, int total) {
            EXPECT_EQ(total, 10);
            told << done;
            return done < stopAt;
        });
        EXPECT_TRUE(check.Run(FIniFiler.FLocStateMap).isEmpty());
        EXPECT_TRUE(check.Stopped());
        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told.back(), stopAt);
        EXPECT_EQ(told.size(), stopAt + 1);
    }
    check.SetProgress([](int, int) { return true; });
    EXPECT_EQ(check.Run(FIniFiler.FLocStateMap).size(), whole);
    EXPECT_FALSE(check.Stopped());
}

// Mended as the editor asks, the names leave the report: the editor's rules and the check's
// are one.
TEST_F(CollectionCheckTest, NamesMendedLeaveNoError)
{
    ChangeSpecies([](TTable& table) {
        for (const auto& [id, latin, common] :
             {std::tuple{2, "Vombatus ursinus", "Wombat"}, {65000, "Omega ultima", "Omega"}}) {
            ASSERT_TRUE(table.FindKey({id}));
            table.Edit();
            table.FieldByName("Latin").SetAsString(latin);
            table.FieldByName("Common").SetAsString(common);
            table.Post();
        }
    });
    const TCheckFindings findings = Check();
    EXPECT_EQ(TCollectionCheck::ErrorCount(findings), 0);
    EXPECT_EQ(findings.size(), Expected().size() - 2);
}

} // namespace
