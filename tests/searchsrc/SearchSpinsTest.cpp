#include "ServerFixture.h"

#include "core/TDefn.h"
#include "data/TSearchDefnServer.h"
#include "searchsrc/TSearchSpin.h"
#include "searchsrc/TSearchSpins.h"
#include "searchsrc/TSpinEdit.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

namespace {
// Four species with diameters 10, 100, 130 and 300 microns and lengths 5 to 20 millimetres,
// the length criterion 7 (species 1 too short), and the two entries on a shown panel.
class SearchSpinsTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        const QString diameter = TDefn::Words().FeatureToName(dfDiameter);
        const QString length = TDefn::Words().FeatureToName(dfLength);
        AddSpecies({Species(1, {{diameter, 10}, {length, 5}}),
                    Species(2, {{diameter, 100}, {length, 10}}),
                    Species(3, {{diameter, 130}, {length, 15}}),
                    Species(4, {{diameter, 300}, {length, 20}})});
        SetGroup({1, 2, 3, 4});
        Start();
        FSearch.initialise(&FMainForm, &FIniFiler, FDefnServer.get());
        FIniFiler.FLength = 7;
        FSpins.initialise(&FSearch, &FPanel);
        FSpins.AddSpins({dfDiameter, dfLength});
        FPanel.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&FPanel));
        FMainForm.FUpdates.clear();
    }
    void TearDown() override
    {
        FSearch.CloseDataSets();
        ServerFixture::TearDown();
    }
    TSpinEdit* Entry(int index) const { return FSpins.Items(index)->Spin(); }
    // Selects the entry's text and types over it, key by key.
    void TypeOver(int index, const QString& keys)
    {
        TSpinEdit* spin = Entry(index);
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, keys);
    }

    TSearchDefnServer FSearch;
    QWidget FPanel;
    TSearchSpins FSpins;
};
} // namespace

TEST_F(SearchSpinsTest, EntriesShowTheirFeatureAndTheStoredCriterion)
{
    ASSERT_EQ(FSpins.Count(), 2);
    const TDefn& defn = TDefn::Words();
    EXPECT_EQ(FSpins.Items(0)->GBox()->title(), defn.FeatureToLong(dfDiameter) + " microns");
    EXPECT_EQ(FSpins.Items(1)->GBox()->title(), defn.FeatureToLong(dfLength) + " millimeters");
    EXPECT_EQ(Entry(0)->value(), 0);
    EXPECT_EQ(Entry(1)->value(), 7);
    EXPECT_EQ(Entry(0)->maximum(), 500);
    EXPECT_EQ(FSpins.Width(), std::max(FSpins.Items(0)->Width(), FSpins.Items(1)->Width()));
    EXPECT_GT(FPanel.width(), FSpins.Width());
    // The whole title fits in its frame.
    const QGroupBox* box = FSpins.Items(0)->GBox();
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->title()));
}

TEST_F(SearchSpinsTest, EachTypedDigitBecomesTheCriterion)
{
    const QList<QPair<QChar, int>> steps = {{'1', 3}, {'2', 3}, {'0', 2}};
    TypeOver(0, QString());
    for (const auto& [key, matches] : steps) {
        const qsizetype before = FMainForm.FUpdates.size();
        QTest::keyClick(Entry(0), key.toLatin1());
        EXPECT_EQ(FDefnServer->GetMatchCount(), matches) << "after " << key.toLatin1();
        EXPECT_EQ(FMainForm.FUpdates.size(), before + 1);
    }
    EXPECT_EQ(FIniFiler.FDiameter, 120);
    EXPECT_EQ(FMainForm.FUpdates.last(), (TByteSet{cUpdateTree, cOptSearch}));

    // Enter applies the shown value again.
    const qsizetype before = FMainForm.FUpdates.size();
    QTest::keyClick(Entry(0), Qt::Key_Return);
    EXPECT_EQ(FMainForm.FUpdates.size(), before + 1);
    EXPECT_EQ(FIniFiler.FDiameter, 120);
}

TEST_F(SearchSpinsTest, TextThatIsNoNumberOrTooLargeNeverSetsAnUntypedCriterion)
{
    const struct
    {
        const char* typed;
        int shown;
        const char* why; // what the tip says, or nothing when every key was taken
    } cases[] = {
        {"12x", 12, "whole number"}, // the letter is refused, 12 stays
        {"abc", 12, "whole number"}, // nothing accepted: the last good value stays
        {"-5", 5, "whole number"},   // no sign: only the digit arrives
        {"600", 500, "largest"},     // limited to the maximum
        {"99999999999999999999", 500, "largest"},
        {"0042", 42, nullptr},
    };
    for (const auto& c : cases) {
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
        TypeOver(0, c.typed);
        EXPECT_EQ(Entry(0)->value(), c.shown) << c.typed;
        EXPECT_EQ(FIniFiler.FDiameter, c.shown) << c.typed;
        EXPECT_EQ(QToolTip::isVisible(), c.why != nullptr) << c.typed;
        if (c.why) {
            EXPECT_TRUE(QToolTip::text().contains(c.why)) << c.typed;
        }
        QTest::keyClick(Entry(0), Qt::Key_Tab);
        EXPECT_EQ(Entry(0)->value(), c.shown) << c.typed << " after leaving the entry";
    }
}

TEST_F(SearchSpinsTest, ResetSetsBothEntriesToZeroAndUpdatesOnlyWhatChanged)
{
    FSpins.ResetSearch();
    EXPECT_EQ(Entry(0)->value(), 0);
    EXPECT_EQ(Entry(1)->value(), 0);
    EXPECT_EQ(FMainForm.FUpdates.size(), 1); // the length entry only
    EXPECT_EQ(FDefnServer->GetMatchCount(), 4);
}

// A criterion set elsewhere (a width measured on a recorded image) is shown in its entry without
// the entry reporting it back as a change of its own.
TEST_F(SearchSpinsTest, ACriterionSetElsewhereIsShownWithoutAChangeReported)
{
    FSearch.SetMatchAsInt(dfDiameter, 130);
    FMainForm.FUpdates.clear();
    FSpins.ShowCriteria();
    EXPECT_EQ(Entry(0)->value(), 130);
    EXPECT_EQ(Entry(1)->value(), 7);
    EXPECT_TRUE(FMainForm.FUpdates.isEmpty());
    EXPECT_EQ(FIniFiler.FDiameter, 130);
}
