#include "TreeFixture.h"

#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSppTreeModel.h"
#include "treesrc/TSppTreeView.h"

#include <QCheckBox>
#include <QColor>
#include <QTest>

// The tree with a tolerance of mismatches and with the excluded species shown: what each
// species says beside its name, how it is drawn, and what its tip says.
namespace {

class ExcludedSpecies : public TreeFixture
{
protected:
    // Exact cross-section 3 and medulla 2: no species records a medulla, so wombat (1) and
    // grey kangaroo (3) fail one criterion; red kangaroo (2), quoll (4) and platypus (5) fail
    // two.
    void SetCriteria(int mismatches)
    {
        FIniFiler.FMismatches = mismatches;
        FIniFiler.FMedulla = 2;
        SetCrossSection(3);
    }

    QModelIndex IndexOf(int id) const
    {
        return FView->Model()->IndexOf(FView->LevelIdToNode(SpeciesLevelId(id)));
    }
    QString Text(int id) const { return IndexOf(id).data().toString(); }
    QString Tip(int id) const { return IndexOf(id).data(Qt::ToolTipRole).toString(); }
    bool Grey(int id) const { return IndexOf(id).data(Qt::ForegroundRole).isValid(); }
};

TEST_F(ExcludedSpecies, TheTreeCountsTheMismatchesOfTheSpeciesItKeeps)
{
    Open(mdSearch);
    SetCriteria(1);
    EXPECT_EQ(Shown(), (QStringList{"Marsupialia", "  Diprotodontia", "    Macropodidae",
                                    "      Macropus giganteus  (1 mismatch)", "    Vombatidae",
                                    "      Vombatus ursinus  (1 mismatch)"}));
    EXPECT_EQ(Tip(1), "Medulla: L2");
    EXPECT_FALSE(Grey(1));

    SetCriteria(2);
    EXPECT_EQ(Text(2), "Macropus rufus  (2 mismatches)");
    EXPECT_EQ(Tip(2), "Cross-section: L3; Medulla: L2");

    // Without a tolerance the names stand alone, as the plain match shows them.
    SetCriteria(0);
    EXPECT_EQ(Shown(), (QStringList{}));
    FIniFiler.FMedulla = 0;
    SetCrossSection(3);
    EXPECT_EQ(Text(1), "Vombatus ursinus");
    EXPECT_TRUE(Tip(1).isEmpty());
}

TEST_F(ExcludedSpecies, TheToggleShowsTheExcludedSpeciesGreyedWithWhatExcludedThem)
{
    Open(mdSearch);
    SetCrossSection(3);
    const QStringList matching = Shown();
    ASSERT_EQ(matching.size(), 6);
    ASSERT_FALSE(FPane->ShowExcludedCb->isChecked());

    // Alt+X, the box's mnemonic, ticks it.
    FPane->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FPane));
    QTest::keyClick(FPane, Qt::Key_X, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return FPane->ShowExcludedCb->isChecked(); }, 2000));
    EXPECT_EQ(Shown().size(), 14) << Shown().join("\n").toStdString();
    EXPECT_EQ(Text(2), QString::fromUtf8("Macropus rufus  \u2014 Cross-section: L3"));
    EXPECT_EQ(Text(5), QString::fromUtf8("Ornithorhynchus anatinus  \u2014 Cross-section: L3"));
    EXPECT_TRUE(Grey(2));
    EXPECT_TRUE(Grey(5));
    EXPECT_FALSE(Grey(1));
    EXPECT_EQ(Text(1), "Vombatus ursinus");

    // The words follow the criteria.
    FIniFiler.FMedulla = 2;
    SetCrossSection(3);
    EXPECT_EQ(Text(1), QString::fromUtf8("Vombatus ursinus  \u2014 Medulla: L2"));
    EXPECT_EQ(Text(4), QString::fromUtf8("Dasyurus viverrinus  \u2014 Cross-section: L3; "
                                         "Medulla: L2"));

    FPane->ShowExcludedCb->setChecked(false);
    FIniFiler.FMedulla = 0;
    SetCrossSection(3);
    EXPECT_EQ(Shown(), matching);
}

// In the narrow pane the count beside a name is cut off first: the tooltip then gives the whole
// line and, below it, the criteria the species failed.
TEST_F(ExcludedSpecies, ACutShortLineShowsWholeAboveTheFailedCriteria)
{
    Open(mdSearch);
    SetCriteria(1);
    FView->expandAll();
    FPane->resize(150, FPane->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(TipOf("Vombatus ursinus"), "Vombatus ursinus  (1 mismatch)\nMedulla: L2");
    FPane->resize(600, FPane->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(TipOf("Vombatus ursinus"), "Medulla: L2");
}

} // namespace
