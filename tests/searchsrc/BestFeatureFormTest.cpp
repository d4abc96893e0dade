#include "HelpTopics.h"
#include "Mnemonics.h"
#include "core/HelpContexts.h"

#include "TabOrder.h"
#include "searchsrc/TBestFeatureForm.h"
#include "shell/TContextHelp.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

// The Best next dialog by keyboard alone, over three ranked features, the last of which cannot
// separate the species.
namespace {

class BestFeatureFormTest : public ::testing::Test
{
protected:
    void SetUp() override { Open(); }

    // A new dialog, shown and active, its list holding the keyboard.
    void Open()
    {
        FForm = std::make_unique<TBestFeatureForm>(nullptr);
        FForm->Initialise({{dfMedulla, 3.5, true}, {dfXct, 6, true}, {dfHairTip, 12, false}}, 12,
                          [](TDiagFeature df) { return QStringLiteral("Feature %1").arg(df); });
        FForm->show();
        FForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    }

    std::unique_ptr<TBestFeatureForm> FForm;
};

TEST_F(BestFeatureFormTest, TabVisitsTheListAndTheButtonsInTheirOrder)
{
    EXPECT_EQ(ButtonsWithoutMnemonic(FForm.get()), QStringList());
    EXPECT_EQ(FForm->focusWidget(), FForm->FeatureList);
    const QList<QWidget*> order = {FForm->FeatureList, FForm->HelpBn, FForm->OpenBn, FForm->CloseBn,
                                   FForm->FeatureList};
    ExpectTabOrder(FForm.get(), order);
    FForm->CloseBn->setFocus();
    QTest::keyClick(FForm.get(), Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(FForm->focusWidget(), FForm->FeatureList) << "the label's mnemonic";
}

// Enter takes the current feature, Alt+O too from anywhere; Escape and Alt+C choose nothing.
TEST_F(BestFeatureFormTest, KeysChooseAFeatureOrNone)
{
    const struct
    {
        const char* name;
        QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
        QDialog::DialogCode result;
        TDiagFeature chosen;
    } cases[] = {
        {"Enter", {{Qt::Key_Return, {}}}, QDialog::Accepted, dfMedulla},
        {"Down, Enter", {{Qt::Key_Down, {}}, {Qt::Key_Return, {}}}, QDialog::Accepted, dfXct},
        {"End, Alt+O",
         {{Qt::Key_End, {}}, {Qt::Key_O, Qt::AltModifier}},
         QDialog::Accepted,
         dfHairTip},
        {"Escape", {{Qt::Key_Down, {}}, {Qt::Key_Escape, {}}}, QDialog::Rejected, dfNone},
        {"Alt+C", {{Qt::Key_C, Qt::AltModifier}}, QDialog::Rejected, dfNone},
    };
    for (const auto& c : cases) {
        Open();
        for (const auto& [key, modifiers] : c.keys)
            QTest::keyClick(FForm->focusWidget(), key, modifiers);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !FForm->isVisible(); }, 1000)) << c.name;
        EXPECT_EQ(FForm->result(), c.result) << c.name;
        EXPECT_EQ(FForm->ChosenFeature(), c.chosen) << c.name;
    }
}

// F1 wherever the keyboard is, as the program answers it, and Alt+H for the Help button open
// the help at the assistant's own topic; the dialog stays up.
TEST_F(BestFeatureFormTest, F1AndAltHOpenTheBestNextTopic)
{
    WriteProgramHelp({cHelpContent, cHelpLook, cHelpSearch, cHelpGroups, cHelpBestNext});
    const TContextHelp contextHelp(nullptr);
    const struct
    {
        QWidget* control;
        QKeyCombination key;
    } cases[] = {
        {FForm->FeatureList, Qt::Key_F1},
        {FForm->CloseBn, Qt::Key_F1},
        {FForm->FeatureList, Qt::AltModifier | Qt::Key_H},
    };
    for (const auto& c : cases)
        ExpectHelpOnKey(c.control, c.key, cHelpBestNext);
}

} // namespace
