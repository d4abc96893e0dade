#include "CompareFixture.h"

#include "HelpTopics.h"
#include "WhenShown.h"
#include "looksrc/TLookForm.h"
#include "looksrc/TLookImage.h"
#include "looksrc/TLookImageList.h"
#include "platform/THelpViewer.h"
#include "searchsrc/THidPageControl.h"
#include "searchsrc/TSearchForm.h"
#include "settings/TIniFiler.h"
#include "twainsrc/TLookTwainTabForm.h"
#include "twainsrc/TSearchTwainTabForm.h"
#include "twainsrc/TTwainForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

namespace {
class LookCompare : public CompareFixture
{
protected:
    // Drags the splitter's handle sideways by dx as the user does.
    static void DragHandle(QSplitter* splitter, int dx)
    {
        QSplitterHandle* handle = splitter->handle(1);
        const QPoint from = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, from + QPoint(dx, 0),
                         handle->mapToGlobal(from + QPoint(dx, 0)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(dx, 0));
        Settle();
    }
    bool Enabled(const char* name) const { return FForm->action(name)->isEnabled(); }
    // Look mode on the first species with the compare side open on the page.
    TTwainForm* OpenCompare(int page)
    {
        Open(mdLook);
        Select(NthOf(ltSpecies));
        ShowLookPage(page);
        Click("LookTwainBn");
        return LookPage(page)->Twain();
    }
};
} // namespace

// Without recorded images every compare page says how to record one and offers only Record.
TEST_F(LookCompare, WithoutRecordedImagesEachPageOffersOnlyRecord)
{
    OpenCompare(TLookForm::cXctTab);
    for (int page : {TLookForm::cXctTab, TLookForm::cMedTab, TLookForm::cCutTab}) {
        SCOPED_TRACE(page);
        ShowLookPage(page);
        TTwainForm* panel = LookPage(page)->Twain();
        ASSERT_TRUE(LookPage(page)->TwainPanel->isVisible());
        EXPECT_TRUE(FForm->TwainTBar->isVisible());
        EXPECT_FALSE(panel->HasImage());
        EXPECT_FALSE(panel->Image1->isVisible());
        EXPECT_TRUE(panel->EmptyLabel->isVisible());
        EXPECT_TRUE(panel->EmptyLabel->text().startsWith("There are no recorded images"));
        EXPECT_TRUE(Enabled("CapBn"));
        for (const char* name : {"EdTwainBn", "IdTwainBn", "DelTwainBn", "PrevBn", "NextBn"})
            EXPECT_FALSE(Enabled(name)) << name;
        EXPECT_FALSE(panel->AllSamplesCb->isEnabled());
    }
}

// At the size the main window first shows at, the compare side beside the photographs is small;
// its words and controls still show whole.
TEST_F(LookCompare, TheComparePanelShowsWholeAtTheFirstStartSize)
{
    Open(mdLook);
    FirstStartSize();
    Select(NthOf(ltSpecies));
    ShowLookPage(TLookForm::cXctTab);
    Click("LookTwainBn");
    Settle();
    ASSERT_TRUE(LookPage(TLookForm::cXctTab)->TwainPanel->isVisible());
    ExpectWhole(LookPage(TLookForm::cXctTab)->Twain());
}

// Each compare page records and shows the images of its own feature, whichever page was used
// before; the side's width is the one the user dragged it to.
TEST_F(LookCompare, EachPageRecordsAndShowsItsOwnFeature)
{
    OpenCompare(TLookForm::cMedTab);
    Record({PictureFile("medulla.jpg", 60, 40)}, 1);
    ShowLookPage(TLookForm::cXctTab);
    Record({PictureFile("section.jpg", 50, 30), PictureFile("section2.jpg", 40, 30)}, 0);
    const struct
    {
        int page;
        QString shown;
        QSize size;
    } cases[] = {
        {TLookForm::cMedTab, "Sample number 1, Image number 1", {60, 40}},
        // A new recording takes the next sample number of all features.
        {TLookForm::cXctTab, "Sample number 2, Image number 1", {50, 30}},
        {TLookForm::cCutTab, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ShowLookPage(c.page);
        TTwainForm* panel = LookPage(c.page)->Twain();
        EXPECT_EQ(panel->HasImage(), !c.shown.isEmpty());
        EXPECT_EQ(Shown(panel), c.shown);
        if (panel->HasImage()) {
            EXPECT_EQ(panel->Image1->size(), c.size);
        }
        EXPECT_EQ(Enabled("EdTwainBn"), panel->HasImage());
        EXPECT_EQ(Enabled("IdTwainBn"), panel->HasImage());
    }
    ShowLookPage(TLookForm::cXctTab);
    Click("NextBn");
    EXPECT_EQ(Shown(LookPage(TLookForm::cXctTab)->Twain()), "Sample number 2, Image number 2");
    EXPECT_FALSE(Enabled("NextBn"));
    EXPECT_TRUE(Enabled("PrevBn"));

    TLookTwainTabForm* page = LookPage(TLookForm::cXctTab);
    const int before = page->TwainPanel->width();
    DragHandle(page->TwainSplit, -60);
    EXPECT_EQ(page->TwainPanel->width(), before + 60);
    EXPECT_EQ(FForm->FIniFiler->FLookTwainSplit, page->TwainPanel->width());
    Click("LookTwainBn");
    EXPECT_FALSE(page->TwainPanel->isVisible());
    EXPECT_FALSE(FForm->TwainTBar->isVisible());
    Click("LookTwainBn");
    EXPECT_EQ(page->TwainPanel->width(), FForm->FIniFiler->FLookTwainSplit);
}

// A family shows only its notes: the compare pages and the toolbar go, and a command that
// still arrives changes nothing. The next species brings the compare page back as it was.
TEST_F(LookCompare, AFamilyHidesTheComparePagesAndTheNextSpeciesBringsThemBack)
{
    TTwainForm* panel = OpenCompare(TLookForm::cXctTab);
    Record({PictureFile("section.jpg", 50, 30)}, 0);
    ASSERT_TRUE(panel->HasImage());
    Select(NthOf(ltFamily));
    EXPECT_EQ(Look()->LookPageControl->currentIndex(), TLookForm::cNotesTab);
    EXPECT_FALSE(FForm->TwainTBar->isVisible());
    FForm->IdTwainBnClick();
    FForm->DelTwainBnClick();
    FForm->NextBnClick();
    const auto rows = Stored();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].latin.isEmpty());

    Select(NthOf(ltSpecies, 1));
    EXPECT_EQ(Look()->LookPageControl->currentIndex(), TLookForm::cXctTab);
    EXPECT_TRUE(FForm->TwainTBar->isVisible());
    EXPECT_TRUE(LookPage(TLookForm::cXctTab)->TwainPanel->isVisible());
    EXPECT_TRUE(panel->HasImage());
    EXPECT_TRUE(panel->Image1->isVisible());
    EXPECT_TRUE(Enabled("IdTwainBn"));
}

// The pages without a compare side hide the toolbar, and its commands reaching the window
// there neither open a dialog nor touch the images.
TEST_F(LookCompare, PagesWithoutACompareSideIgnoreTheCommands)
{
    TTwainForm* panel = OpenCompare(TLookForm::cXctTab);
    Record({PictureFile("a.jpg", 50, 30), PictureFile("b.jpg", 50, 30)}, 0);
    ASSERT_EQ(Shown(panel), "Sample number 1, Image number 1");
    void (TOndrelMainForm::*commands[])() = {
        &TOndrelMainForm::CapBnClick,     &TOndrelMainForm::EdTwainBnClick,
        &TOndrelMainForm::IdTwainBnClick, &TOndrelMainForm::PrevBnClick,
        &TOndrelMainForm::NextBnClick,    &TOndrelMainForm::DelTwainBnClick};
    for (int page : {TLookForm::cNotesTab, TLookForm::cProfTab, TLookForm::cLocTab}) {
        SCOPED_TRACE(page);
        ShowLookPage(page);
        EXPECT_FALSE(FForm->TwainTBar->isVisible());
        for (auto command : commands)
            (FForm.get()->*command)();
        Settle();
    }
    const auto rows = Stored();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].latin.isEmpty());
    ShowLookPage(TLookForm::cXctTab);
    EXPECT_EQ(Shown(panel), "Sample number 1, Image number 1");
}

// Identify names the species selected now: switching species while comparing keeps the image
// and its identification on show, Identify takes the old one back and a second Identify gives
// the new species. Search mode never identifies.
TEST_F(LookCompare, SwitchingSpeciesWhileComparingIdentifiesTheSpeciesSelectedNow)
{
    TTwainForm* panel = OpenCompare(TLookForm::cCutTab);
    Record({PictureFile("scales.jpg", 50, 30)}, 2);
    const int first = NthOf(ltSpecies, 0) & 0xFFFF;
    const int second = NthOf(ltSpecies, 1) & 0xFFFF;
    ASSERT_NE(first, second);
    Click("IdTwainBn");
    ASSERT_TRUE(Identification(panel).startsWith("Identified as " + SpeciesNames(first)[0]));

    Select(NthOf(ltSpecies, 1));
    EXPECT_EQ(Look()->LookPageControl->currentIndex(), TLookForm::cCutTab);
    EXPECT_TRUE(panel->HasImage());
    EXPECT_TRUE(panel->HasId());
    EXPECT_TRUE(Identification(panel).startsWith("Identified as " + SpeciesNames(first)[0]));
    EXPECT_EQ(FForm->action("IdTwainBn")->toolTip(), "Reverse the identification of this image");
    Click("IdTwainBn");
    EXPECT_FALSE(panel->HasId());
    EXPECT_TRUE(Identification(panel).isEmpty());
    EXPECT_TRUE(Stored()[0].latin.isEmpty());
    Click("IdTwainBn");
    EXPECT_TRUE(Identification(panel).startsWith("Identified as " + SpeciesNames(second)[0]));
    EXPECT_EQ(Stored()[0].latin, SpeciesNames(second)[0]);

    Click("SearchBn");
    ASSERT_EQ(FForm->FIniFiler->FMode, mdSearch);
    ShowPage(TSearchForm::cCutTab);
    Click("SearchTwainBn");
    EXPECT_TRUE(SearchPage(TSearchForm::cCutTab)->Twain()->HasImage());
    EXPECT_FALSE(Enabled("IdTwainBn"));
}

// The keyboard reaches the photographs and then every control of the compare panel, Shift+Tab
// walks back, the mnemonics find the choosers, and F1 there opens the recorded-images topic.
TEST_F(LookCompare, TheKeyboardWalksThePhotographsAndThePanel)
{
    WriteProgramHelp({100, 110, cHelpTwain, 510});
    TTwainForm* panel = OpenCompare(TLookForm::cXctTab);
    Record({PictureFile("a.jpg", 50, 30), PictureFile("b.jpg", 50, 30)}, 0);
    FForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    panel->ImagePanel->setFocus();
    ASSERT_TRUE(panel->AllSamplesCb->isChecked());
    // Alt+A unticks "All samples", which offers the choosers.
    QTest::keyClick(panel->ImagePanel, Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(RunLoop(1000, [panel] { return !panel->AllSamplesCb->isChecked(); }));
    ASSERT_TRUE(panel->SampleCombo->isEnabled());

    QTabBar* tabs = Look()->LookPageControl->tabBar();
    tabs->setFocus();
    QStringList forward;
    for (int i = 0; i < 20 && QApplication::focusWidget() != Look()->RichDrawScroll; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << QApplication::focusWidget()->objectName();
    }
    // The photographs' scroll area and their captions, then the panel from the picture down to
    // the notes, then the summary.
    int captions = 0;
    for (int slot = 0; slot < LookPage(TLookForm::cXctTab)->ImageList()->Count(); ++slot)
        captions += LookPage(TLookForm::cXctTab)->ImageList()->Item(slot)->isVisible() ? 1 : 0;
    ASSERT_GT(captions, 0);
    const QStringList order = {"ImagePanel", "SampleCombo", "ImgNoCombo", "AllSamplesCb",
                               "MeasureBn",  "CalibrateBn", "Memo1",      "RichDrawScroll"};
    EXPECT_EQ(forward, QStringList{"Scroll"} + QStringList(captions, "Memo") + order);
    QStringList backward;
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        backward.prepend(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(backward, order.mid(0, 7));

    QTest::keyClick(FForm.get(), Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), panel->ImgNoCombo);
    QTest::keyClick(FForm.get(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), panel->SampleCombo);

    // Enter in the notes starts a new line of them.
    panel->Memo1->setFocus();
    QTest::keyClicks(panel->Memo1, "guard hair");
    QTest::keyClick(panel->Memo1, Qt::Key_Return);
    QTest::keyClicks(panel->Memo1, "banded");
    EXPECT_EQ(panel->Memo1->toPlainText(), "guard hair\nbanded");

    QTest::keyClick(panel->Memo1, Qt::Key_F1);
    THelpViewer* viewer = THelpViewer::Find(ProgramHelpFile());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(TopicShown(viewer), QString("Topic %1").arg(cHelpTwain));
    viewer->close();
}
