#include "CompareFixture.h"

#include "searchsrc/THwScrollBox.h"
#include "searchsrc/TImagePanel.h"
#include "searchsrc/TImagePanelList.h"
#include "searchsrc/TSearchForm.h"
#include "settings/TIniFiler.h"
#include "shell/TContextHelp.h"
#include "twainsrc/TSearchTwainTabForm.h"
#include "twainsrc/TTwainForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {
class SearchCompare : public CompareFixture
{
};
} // namespace

// The user's road on the sample data: Compare opens the compare side beside the cross-section
// pictures, Record brings two pictures from files, Prev and Next step through them, and the
// medulla page shows its own (empty) side.
TEST_F(SearchCompare, RecordedImagesAreComparedBesideTheCrossSectionPictures)
{
    Open(mdSearch);
    ShowPage(TSearchForm::cXctTab);
    TSearchTwainTabForm* page = SearchPage(TSearchForm::cXctTab);
    EXPECT_FALSE(page->TwainPanel->isVisible());
    Click("SearchTwainBn");
    ASSERT_TRUE(FForm->TwainTBar->isVisible());
    ASSERT_TRUE(page->TwainPanel->isVisible());
    TTwainForm* panel = page->Twain();
    EXPECT_TRUE(panel->EmptyLabel->isVisible());
    EXPECT_EQ(page->TwainPanel->width(), FForm->FIniFiler->FSearchTwainSplit);

    Record({PictureFile("first.jpg", 90, 60), PictureFile("second.jpg", 70, 50)}, 0);
    ASSERT_TRUE(panel->HasImage());
    EXPECT_EQ(Shown(panel), "Sample number 1, Image number 1");
    EXPECT_EQ(panel->Image1->size(), QSize(90, 60));
    // "All samples" is the first choice: the choosers wait, naming the image shown.
    EXPECT_TRUE(panel->AllSamplesCb->isChecked());
    EXPECT_EQ(panel->SampleCombo->currentText(), "1");
    EXPECT_EQ(panel->ImgNoCombo->currentText(), "1");
    EXPECT_FALSE(panel->SampleCombo->isEnabled());
    EXPECT_FALSE(panel->EmptyLabel->isVisible());

    // The state pictures stay in view on the left, the recorded image on the right.
    TImagePanelList* pictures = List(dfXct);
    ASSERT_NE(pictures, nullptr);
    EXPECT_TRUE(pictures->Panel(1)->isVisible());
    const QRect left(page->ScrollPanel->mapTo(FForm.get(), QPoint()), page->ScrollPanel->size());
    const QRect right(panel->Image1->mapTo(FForm.get(), QPoint()), panel->Image1->size());
    EXPECT_LE(left.right(), right.left());
    EXPECT_TRUE(FForm->rect().contains(right));

    EXPECT_FALSE(Button("IdTwainBn")->isEnabled()); // nothing to identify in Search mode
    EXPECT_EQ(TContextHelp::ContextOf(panel->Memo1), cHelpTwain); // F1 in the panel
    Click("NextBn");
    EXPECT_EQ(Shown(panel), "Sample number 1, Image number 2");
    EXPECT_EQ(panel->Image1->size(), QSize(70, 50));
    EXPECT_FALSE(Button("NextBn")->isEnabled());
    Click("PrevBn");
    EXPECT_EQ(Shown(panel), "Sample number 1, Image number 1");

    ShowPage(TSearchForm::cMedTab);
    TTwainForm* medulla = SearchPage(TSearchForm::cMedTab)->Twain();
    EXPECT_TRUE(SearchPage(TSearchForm::cMedTab)->TwainPanel->isVisible());
    EXPECT_FALSE(medulla->HasImage());
    EXPECT_TRUE(medulla->EmptyLabel->isVisible());
    EXPECT_FALSE(Button("EdTwainBn")->isEnabled());
    ShowPage(TSearchForm::cXctTab);
    EXPECT_TRUE(panel->HasImage());
    EXPECT_TRUE(Button("EdTwainBn")->isEnabled());

    Click("SearchTwainBn");
    EXPECT_FALSE(page->TwainPanel->isVisible());
    EXPECT_FALSE(FForm->TwainTBar->isVisible());
}

namespace {
// At the size the main window first shows at, the compare side beside the pictures is small; its
// words and controls still show whole.
TEST_F(SearchCompare, TheComparePanelShowsWholeAtTheFirstStartSize)
{
    Open(mdSearch);
    FirstStartSize();
    ShowPage(TSearchForm::cXctTab);
    Click("SearchTwainBn");
    Settle();
    TSearchTwainTabForm* page = SearchPage(TSearchForm::cXctTab);
    ASSERT_TRUE(page->TwainPanel->isVisible());
    ExpectWhole(page->Twain());
}
} // namespace

namespace {
int Columns(const TImagePanelList* list)
{
    int columns = 0;
    for (int i = 0; i < list->Count(); ++i)
        if (list->Panel(i)->isVisible() && list->Panel(i)->y() == list->Panel(0)->y())
            ++columns;
    return columns;
}

// As the window grows, the cross-section pictures fill the rows of the room their side has,
// whether the compare side is open beside them or not.
TEST_F(SearchCompare, ThePicturesFillTheWidthOfALargerWindow)
{
    Open(mdSearch);
    ShowPage(TSearchForm::cXctTab);
    const TImagePanelList* pictures = List(dfXct);
    const THwScrollBox* scroll = SearchPage(TSearchForm::cXctTab)->Scroll;
    const int step = pictures->Panel(0)->width() + 1;
    for (const bool compare : {false, true}) {
        FirstStartSize();
        if (compare)
            Click("SearchTwainBn");
        const int before = Columns(pictures);
        FForm->resize(1300, 800);
        Settle();
        EXPECT_GT(Columns(pictures), before) << "compare " << compare;
        EXPECT_EQ(Columns(pictures), scroll->UsableWidth() / step) << "compare " << compare;
    }
}
} // namespace
