#include "LookFixture.h"

#include "FileSizeLimit.h"
#include "HelpTopics.h"
#include "ModalScript.h"
#include "WhenShown.h"
#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "looksrc/TLookForm.h"
#include "looksrc/TLookImage.h"
#include "looksrc/TLookImageList.h"
#include "looksrc/TLookImageTab.h"
#include "looksrc/TLookMapImage.h"
#include "looksrc/TLookTabList.h"
#include "looksrc/TLookTwainTab.h"
#include "looksrc/TMapImageTab.h"
#include "looksrc/TRichEdit98Editor.h"
#include "platform/THelpViewer.h"
#include "searchsrc/THidPageControl.h"
#include "searchsrc/TRichDrawPanel.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSppTreeModel.h"
#include "treesrc/TSppTreeView.h"
#include "twainsrc/TLookTwainTabForm.h"
#include "viewer/TPictureView.h"
#include "viewer/TPictureViewer.h"

#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>

namespace {

class LookForm : public LookFixture
{
protected:
    bool PagesShown() const
    {
        return Look()->LookPageControl->isVisible() && !Look()->MsgLabel()->isVisible();
    }
    QString Message() const
    {
        return Look()->MsgLabel()->isVisible() ? Look()->MsgLabel()->text() : QString();
    }
    static QString Shown(const QString& message) { return QString(message).replace("\r\n", "\n"); }
    QList<bool> VisibleTabs() const
    {
        QList<bool> visible;
        for (int page = 0; page < Look()->LookPageControl->count(); ++page)
            visible << Look()->LookPageControl->isTabVisible(page);
        return visible;
    }
    bool ButtonShown(const char* name) const { return FForm->action(name)->isVisible(); }
};

const QList<bool> cAllTabs = {true, true, true, true, true, true};
const QList<bool> cNotesOnly = {true, false, false, false, false, false};

// Above family level a message stands in for the pages; a family shows its notes only, a
// species every page. The message sits in the middle of the view, fifty "w" wide.
TEST_F(LookForm, TheSelectionsLevelDecidesBetweenPagesAndTheGroupMessage)
{
    Open(mdLook);
    const auto expectCentred = [this](const char* when) {
        const QRect label = Look()->MsgLabel()->geometry();
        const QWidget* panel = Look()->TopPanel;
        EXPECT_EQ(label.width(), 50 * Look()->fontMetrics().horizontalAdvance('w')) << when;
        EXPECT_LE(qAbs(label.left() - (panel->width() - label.right() - 1)), 1) << when;
        EXPECT_EQ(label.height(), panel->height()) << when;
    };
    // The view is laid out while the window is still hidden at start; the message must follow.
    EXPECT_EQ(Message(), Shown(Look()->TaxGroupMsg()));
    expectCentred("at start");
    const struct
    {
        TLevelType level;
        bool pages;
        QList<bool> tabs;
    } cases[] = {
        {ltSubClass, false, {}},     {ltOrder, false, {}}, {ltFamily, true, cNotesOnly},
        {ltSpecies, true, cAllTabs}, {ltOrder, false, {}}, {ltFamily, true, cNotesOnly},
    };
    for (const auto& c : cases) {
        Select(NthOf(c.level));
        EXPECT_EQ(PagesShown(), c.pages) << c.level;
        if (c.pages) {
            EXPECT_EQ(VisibleTabs(), c.tabs) << c.level;
            EXPECT_FALSE(Look()->NotesEdit->toPlainText().isEmpty()) << c.level;
            continue;
        }
        EXPECT_EQ(Message(), Shown(Look()->TaxGroupMsg())) << c.level;
        expectCentred("after a selection");
    }
    EXPECT_TRUE(Look()->TaxGroupMsg().startsWith(
        "The species in the Vellora database are shown in \r\ntaxonomic groupings"));

    // A view narrower than the message gives the message all of its width.
    FForm->resize(500, FForm->height());
    FForm->MainSplit->setSizes({300, 200});
    Select(NthOf(ltOrder, 1));
    Settle();
    EXPECT_EQ(Look()->MsgLabel()->geometry(), Look()->TopPanel->rect());
}

// When no species matches the search key the view says so whatever is selected, until
// "Show all" lets every species be looked at.
TEST_F(LookForm, NoMatchingSpeciesShowsTheEmptyMessageUntilShowAll)
{
    Open(mdLook);
    Select(NthOf(ltFamily));
    Click("SearchBn");
    // Each feature in turn takes the state that leaves the fewest species.
    for (TDiagFeature feature : {dfXct, dfMedulla, dfProfile, dfHairTip, dfScPattern}) {
        int best = 0;
        int fewest = FForm->FDefnServer->GetMatchCount();
        for (int state = 1; state <= 3 && fewest > 0; ++state) {
            FForm->FSearchDefnServer->SetMatchAsInt(feature, state);
            if (FForm->FDefnServer->GetMatchCount() < fewest) {
                best = state;
                fewest = FForm->FDefnServer->GetMatchCount();
            }
        }
        FForm->FSearchDefnServer->SetMatchAsInt(feature, best);
    }
    ASSERT_EQ(FForm->FDefnServer->GetMatchCount(), 0) << "no key leaves the sample empty";
    Click("LookBn");
    EXPECT_EQ(Message(), Shown(Look()->EmptyMsg()));
    EXPECT_FALSE(Look()->LookPageControl->isVisible());
    EXPECT_TRUE(Look()->EmptyMsg().endsWith("show all of the species in the database.\r\n"));

    Click("LookShowAllBn");
    const int32_t species = NthOf(ltSpecies, 2);
    Select(species);
    EXPECT_TRUE(PagesShown());
    EXPECT_EQ(VisibleTabs(), cAllTabs);
}

// A family shows only its notes and leaves the page chosen for species stored; the next
// species opens on that page again.
TEST_F(LookForm, AFamilyKeepsTheStoredPageForTheNextSpecies)
{
    Open(mdLook);
    Select(NthOf(ltSpecies));
    ShowLookPage(TLookForm::cMedTab);
    EXPECT_EQ(FForm->FIniFiler->FActivePage, apMed);

    Select(NthOf(ltFamily, 1));
    EXPECT_EQ(Look()->LookPageControl->currentIndex(), TLookForm::cNotesTab);
    EXPECT_EQ(VisibleTabs(), cNotesOnly);
    EXPECT_EQ(FForm->FIniFiler->FActivePage, apMed);
    Click("SearchBn"); // leaving the mode with a family selected stores no page either
    Click("LookBn");
    EXPECT_EQ(Look()->LookPageControl->currentIndex(), TLookForm::cNotesTab);

    Select(NthOf(ltSpecies, 3));
    EXPECT_EQ(Look()->LookPageControl->currentIndex(), TLookForm::cMedTab);
    EXPECT_EQ(VisibleTabs(), cAllTabs);
}

// The page stored in the profile is the page a species opens on after a start; no page, or
// the Notes page, opens the notes.
TEST_F(LookForm, StartingUpOpensTheStoredPage)
{
    Open(mdLook);
    const int32_t species = NthOf(ltSpecies, 1);
    Select(species);
    const struct
    {
        TActivePage stored;
        int page;
    } cases[] = {{apNone, TLookForm::cNotesTab}, {apNotes, TLookForm::cNotesTab},
                 {apXct, TLookForm::cXctTab},    {apCut, TLookForm::cCutTab},
                 {apLoc, TLookForm::cLocTab},    {TActivePage(9), TLookForm::cNotesTab}};
    for (const auto& c : cases) {
        Click("SearchBn"); // Look mode keeps the page it shows; Search mode writes none
        FForm->FIniFiler->FActivePage = c.stored;
        FForm->FIniFiler->FMode = mdLook;
        Restart();
        EXPECT_EQ(FForm->FIniFiler->FSelectLevelId, species);
        EXPECT_EQ(Look()->LookPageControl->currentIndex(), c.page) << c.stored;
        EXPECT_TRUE(PagesShown()) << c.stored;
    }
}

// Each page shows the buttons that act on it; the recorded-images toolbar shows only beside
// the cross-section, medulla and cuticle pages, and only with Compare down.
TEST_F(LookForm, EachPageShowsItsButtonsAndTheRecordedImagesToolbar)
{
    Open(mdLook);
    Select(NthOf(ltSpecies));
    for (bool compare : {false, true}) {
        if (compare) {
            ShowLookPage(TLookForm::cXctTab);
            Click("LookTwainBn");
            EXPECT_EQ(FForm->FIniFiler->FLookTwain, 1);
        }
        for (int page = TLookForm::cNotesTab; page <= TLookForm::cLocTab; ++page) {
            ShowLookPage(page);
            const bool imagePage = page >= TLookForm::cXctTab && page <= TLookForm::cCutTab;
            EXPECT_EQ(ButtonShown("UserNotesBn"), page == TLookForm::cNotesTab) << page;
            EXPECT_EQ(ButtonShown("SmallImageBn"), imagePage) << page;
            EXPECT_EQ(ButtonShown("LookTwainBn"), imagePage) << page;
            EXPECT_EQ(ButtonShown("LookLocMapBn"), page == TLookForm::cLocTab) << page;
            EXPECT_TRUE(ButtonShown("LookShowAllBn")) << page;
            EXPECT_EQ(FForm->TwainTBar->isVisible(), compare && imagePage) << page;
        }
    }
    ShowLookPage(TLookForm::cMedTab);
    Click("LookTwainBn");
    EXPECT_FALSE(FForm->TwainTBar->isVisible());
    EXPECT_EQ(FForm->action("LookTwainBn")->toolTip(), "Show the microscope images");

    Select(NthOf(ltFamily));
    EXPECT_TRUE(ButtonShown("UserNotesBn"));
    EXPECT_FALSE(ButtonShown("SmallImageBn"));
    Select(NthOf(ltOrder));
    EXPECT_FALSE(ButtonShown("UserNotesBn"));
}

// The photograph pages show the species' photographs, the Distribution page its map; a click
// on a photograph switches to small images as the Small button does, and back.
TEST_F(LookForm, PagesShowTheSpeciesPhotographsAndMap)
{
    Open(mdLook);
    Select(NthOf(ltSpecies, 2));
    const auto shownPhotographs = [this](int page) {
        TLookImageList* list = nullptr;
        if (auto* twain = dynamic_cast<TLookTwainTab*>(Look()->TabList()->Tab(page)))
            list = twain->TwainTab()->ImageList();
        else if (auto* image = dynamic_cast<TLookImageTab*>(Look()->TabList()->Tab(page)))
            list = image->ImageList();
        QList<TLookImage*> shown;
        for (int i = 0; list && i < list->Count(); ++i)
            if (list->Item(i)->isVisible())
                shown << list->Item(i);
        return shown;
    };
    for (int page = TLookForm::cXctTab; page <= TLookForm::cProfTab; ++page) {
        ShowLookPage(page);
        const QList<TLookImage*> shown = shownPhotographs(page);
        ASSERT_FALSE(shown.isEmpty()) << page;
        EXPECT_FALSE(shown.front()->Memo()->toPlainText().isEmpty()) << page;
    }
    ShowLookPage(TLookForm::cLocTab);
    auto* map = dynamic_cast<TMapImageTab*>(Look()->TabList()->Tab(TLookForm::cLocTab));
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->MapImage()->HasImage());
    EXPECT_TRUE(map->MapImage()->isVisible());
    EXPECT_GT(map->MapImage()->width(), Look()->LocMapPanel->width() / 2);

    ShowLookPage(TLookForm::cXctTab);
    TLookImage* photograph = shownPhotographs(TLookForm::cXctTab).front();
    const int fullWidth = photograph->width();
    for (bool small : {true, false}) {
        FForm->action("SmallImageBn")->trigger();
        Settle();
        EXPECT_EQ(FForm->FIniFiler->FSmallImage, small ? 1 : 0);
        photograph = shownPhotographs(TLookForm::cXctTab).front();
        EXPECT_EQ(photograph->width() < fullWidth, small);
    }

    // A click on a photograph opens the page's photographs in the viewer over the main window;
    // Escape closes it and the keyboard is back where it was.
    const int count = int(shownPhotographs(TLookForm::cXctTab).size());
    QTest::mouseClick(photograph->Image(), Qt::LeftButton, {}, {5, 5});
    QPointer<TPictureViewer> viewer = TPictureViewer::Find(FForm.get());
    ASSERT_FALSE(viewer.isNull());
    EXPECT_EQ(viewer->Count(), count);
    EXPECT_EQ(viewer->Current(), 0);
    EXPECT_EQ(viewer->CaptionLbl->text(), photograph->Memo()->toPlainText());
    EXPECT_TRUE(QTest::qWaitFor([&viewer] { return QApplication::activeWindow() == viewer; }));
    QTest::keyClick(viewer->View, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&viewer] { return viewer.isNull(); }, 1000));
    EXPECT_EQ(FForm->FIniFiler->FSmallImage, 0);

    Select(NthOf(ltFamily));
    EXPECT_EQ(VisibleTabs(), cNotesOnly);
}

// Each button's hint names what its next click does.
TEST_F(LookForm, ButtonHintsFollowThePressedState)
{
    Open(mdLook);
    Select(NthOf(ltSpecies));
    const struct
    {
        const char* button;
        int page;
        const char* raised;
        const char* pressed;
    } buttons[] = {
        {"LookShowAllBn", TLookForm::cNotesTab, "Show all species", "Show matching species only"},
        {"SmallImageBn", TLookForm::cXctTab, "Show small images", "Show images at full size"},
        {"LookLocMapBn", TLookForm::cLocTab, "Show location by state", "Show location by region"},
    };
    for (const auto& b : buttons) {
        ShowLookPage(b.page);
        ExpectHintFollowsClicks(b.button, b.raised, b.pressed);
    }
}

// However the editor is left, the notes typed in it are saved under the species they were
// opened for, and the other species gets none of them.
TEST_F(LookForm, NotesAreSavedUnderTheirSpeciesHoweverTheEditorIsLeft)
{
    Open(mdLook);
    const struct
    {
        const char* way;
        std::function<void(int32_t other)> leave;
    } ways[] = {
        {"another species", [this](int32_t other) { Select(other); }},
        {"another page", [this](int32_t) { ShowLookPage(TLookForm::cProfTab); }},
        {"Search mode", [this](int32_t) { Click("SearchBn"); }},
        {"the Notes button", [this](int32_t) { Click("UserNotesBn"); }},
        {"closing the program", [this](int32_t) { Restart(); }},
        {"a family", [this](int32_t) { Select(NthOf(ltFamily, 2)); }},
    };
    int n = 0;
    for (const auto& w : ways) {
        const int32_t species = NthOf(ltSpecies, 2 * n);
        const int32_t other = NthOf(ltSpecies, 2 * n + 1);
        ++n;
        if (FForm->FIniFiler->FMode != mdLook)
            Click("LookBn");
        Select(species);
        ShowLookPage(TLookForm::cNotesTab);
        const QString text = QString("Seen by %1 under the scope").arg(n);
        WriteNotes(text);
        w.leave(other);
        EXPECT_EQ(SavedNotes(species), text) << w.way;
        EXPECT_FALSE(SavedNotes(other).contains(text)) << w.way;
        if (w.way != std::string("closing the program")) {
            EXPECT_FALSE(Look()->NotesEditor()->isVisible()) << w.way;
            EXPECT_FALSE(FForm->action("UserNotesBn")->isChecked()) << w.way;
        }
    }
}

// Notes saved by leaving the mode with the editor open are what the Notes page shows on the
// way back, for the same species.
TEST_F(LookForm, BackFromAnotherModeTheNotesPageShowsTheSavedNotes)
{
    Open(mdLook);
    const char* modes[] = {"SearchBn", "LearnBn"};
    for (int n = 0; n < int(std::size(modes)); ++n) {
        SCOPED_TRACE(modes[n]);
        Select(NthOf(ltSpecies, n));
        ShowLookPage(TLookForm::cNotesTab);
        const QString reference = Look()->NotesEdit->toPlainText();
        const QString typed = QString("Left for %1 with the editor open").arg(modes[n]);
        WriteNotes(typed);
        Click(modes[n]);
        Click("LookBn");
        if (Look()->LookPageControl->currentIndex() != TLookForm::cNotesTab)
            ShowLookPage(TLookForm::cNotesTab);
        EXPECT_EQ(Look()->NotesEdit->toPlainText().toStdString(),
                  (reference + "\n \nNotes\n" + typed).toStdString());
        EXPECT_TRUE(Look()->NotesEdit->isVisible());
        // With VELLORA_SHOTS set to a folder, the window is saved there as a picture.
        const QString shots = qEnvironmentVariable("VELLORA_SHOTS");
        if (!shots.isEmpty())
            FForm->grab().save(QStringLiteral("%1/lookform-notes-after-%2-x%3.png")
                                   .arg(shots, QLatin1String(modes[n]))
                                   .arg(FForm->devicePixelRatio()));
    }
}

// Notes closed with the button are shown after the reference notes under a "Notes" heading;
// opening and closing the editor without typing leaves no heading.
TEST_F(LookForm, ClosedNotesFollowTheReferenceNotesUnderAHeading)
{
    Open(mdLook);
    const int32_t species = NthOf(ltSpecies, 4);
    Select(species);
    const QString reference = Look()->NotesEdit->toPlainText();
    ASSERT_FALSE(reference.isEmpty());
    Click("UserNotesBn");
    Click("UserNotesBn");
    EXPECT_EQ(Look()->NotesEdit->toPlainText(), reference);
    EXPECT_TRUE(Look()->NotesEdit->isVisible());

    const QString typed = "Tip tapers abruptly, as on www.example.org.";
    WriteNotes(typed);
    Click("UserNotesBn");
    EXPECT_EQ(Look()->NotesEdit->toPlainText(), reference + "\n \nNotes\n" + typed);
    const QTextCursor address = Look()->NotesEdit->document()->find("www.example.org");
    EXPECT_EQ(address.charFormat().anchorHref(), "http://www.example.org"); // a link in the view

    Click("UserNotesBn"); // the editor opens on the saved notes, as typed
    EXPECT_EQ(Editor()->toPlainText(), typed);
    EXPECT_FALSE(Editor()->document()->find("www.example.org").charFormat().isAnchor());
}

// Notes that cannot be saved stay in the editor, tied to their species; once saving works
// again they go under that species, not under the one selected meanwhile.
TEST_F(LookForm, NotesThatCannotBeSavedStayInTheEditor)
{
    Open(mdLook);
    const int32_t species = NthOf(ltSpecies, 5);
    const int32_t other = NthOf(ltSpecies, 6);
    Select(other); // its notes record exists: showing it again writes nothing
    Select(species);
    WriteNotes("Kept through a full disk");
    FModalGuard.stop();
    QString error;
    {
        const FileSizeLimit full(0);
        whenShown<QMessageBox>([&](QMessageBox* box) {
            error = box->text();
            box->accept();
        });
        TSppTreeView* view = FForm->FSearchTree->TreeView();
        const QModelIndex index = view->Model()->IndexOf(view->Model()->FindLevelId(other));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        ASSERT_TRUE(RunLoop(5000, [&] { return !error.isEmpty(); }));
        Settle();
    }
    EXPECT_EQ(FForm->FIniFiler->FSelectLevelId, other);
    EXPECT_TRUE(error.contains("still in the editor")) << error.toStdString();
    EXPECT_TRUE(Look()->NotesEditor()->isVisible());
    EXPECT_EQ(Editor()->toPlainText(), "Kept through a full disk");
    EXPECT_TRUE(FForm->action("UserNotesBn")->isChecked());
    EXPECT_EQ(Look()->CurrentId(), species);
    EXPECT_EQ(SavedNotes(species), "");

    Click("UserNotesBn");
    EXPECT_EQ(SavedNotes(species), "Kept through a full disk");
    EXPECT_EQ(SavedNotes(other), "");
    EXPECT_FALSE(Look()->NotesEditor()->isVisible());
}

// Closing the program while the notes cannot be saved asks first; keeping them keeps the
// program open.
TEST_F(LookForm, ClosingWithNotesThatCannotBeSavedAsks)
{
    Open(mdLook);
    const int32_t species = NthOf(ltSpecies, 7);
    Select(species);
    WriteNotes("Not to be lost");
    FModalGuard.stop();
    QStringList boxes;
    {
        const FileSizeLimit full(0);
        whenShown<QMessageBox>([&](QMessageBox* error) {
            boxes << error->text();
            whenShown<QMessageBox>([&](QMessageBox* question) {
                boxes << question->text();
                question->done(QMessageBox::No);
            });
            error->accept();
        });
        EXPECT_FALSE(FForm->close());
    }
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].contains("Go on without them?"));
    EXPECT_TRUE(FForm->isVisible());
    EXPECT_EQ(Editor()->toPlainText(), "Not to be lost");
    FModalGuard.start();
    Restart();
    EXPECT_EQ(SavedNotes(species), "Not to be lost");
}

// Opening the options while the notes cannot be saved says so once and asks; kept notes keep
// the options closed, with no further error.
TEST_F(LookForm, OptionsWithNotesThatCannotBeSavedReportOnce)
{
    Open(mdLook);
    Select(NthOf(ltSpecies, 7));
    WriteNotes("Not to be lost");
    FModalGuard.stop();
    QStringList boxes;
    {
        const FileSizeLimit full(0);
        ModalScript script([&](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            boxes << (box ? box->text() : dialog->windowTitle());
            if (box && box->text().contains("Go on without them?"))
                box->done(QMessageBox::No);
            else
                dialog->reject();
        });
        FForm->action("GlobalOptionsMu")->trigger();
        RunLoop(500);
    }
    ASSERT_EQ(boxes.size(), 2) << boxes.join("\n").toStdString();
    EXPECT_TRUE(boxes[0].contains("still in the editor")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[1].contains("Go on without them?"));
    EXPECT_EQ(Editor()->toPlainText(), "Not to be lost");
    FModalGuard.start();
}

// The user's notes keep their bold words and bullets through a change of species and a
// restart of the program, and come after the reference notes under the "Notes" heading.
TEST_F(LookForm, RoadOfNotesWithBoldAndABulletThroughARestart)
{
    Open(mdLook);
    const int32_t species = NthOf(ltSpecies, 8);
    const int32_t other = NthOf(ltSpecies, 9);
    Select(species);
    EXPECT_FALSE(Look()->NotesEdit->toPlainText().isEmpty());

    Click("UserNotesBn");
    ASSERT_TRUE(Editor()->hasFocus());
    QTest::keyClicks(Editor(), "Plain then ");
    QTest::keyClick(Editor(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(Editor(), "bold");
    QTest::keyClick(Editor(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(Editor(), Qt::Key_Return);
    QTest::keyClick(Editor(), Qt::Key_F12, Qt::ShiftModifier);
    QTest::keyClicks(Editor(), "A bulleted point");
    Click("UserNotesBn");

    Select(other);
    EXPECT_FALSE(Look()->NotesEdit->toPlainText().contains("A bulleted point"));
    Select(species);
    EXPECT_TRUE(Look()->NotesEdit->toPlainText().contains("A bulleted point"));
    Restart();
    if (FForm->FIniFiler->FSelectLevelId != species)
        Select(species);

    QTextDocument* notes = Look()->NotesEdit->document();
    const QTextBlock heading = notes->find("Notes", 0, QTextDocument::FindWholeWords).block();
    ASSERT_TRUE(heading.isValid());
    EXPECT_EQ(heading.text(), "Notes");
    EXPECT_EQ(heading.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(heading.charFormat().foreground().color(), QColor(0, 0, 128));
    const QTextBlock first = heading.next();
    EXPECT_EQ(first.text(), "Plain then bold");
    const QTextCursor bold = notes->find("bold", first.position());
    ASSERT_FALSE(bold.isNull());
    EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);
    const QTextCursor plain = notes->find("Plain", first.position());
    EXPECT_NE(plain.charFormat().fontWeight(), QFont::Bold);
    const QTextBlock bullet = first.next();
    EXPECT_EQ(bullet.text(), "A bulleted point");
    ASSERT_NE(bullet.textList(), nullptr);
    EXPECT_EQ(bullet.textList()->format().style(), QTextListFormat::ListDisc);
}

// The summary shows the species' characteristics, rebuilt once after several changes.
TEST_F(LookForm, TheSummaryDescribesTheSelectedSpecies)
{
    Open(mdLook);
    Select(NthOf(ltSpecies));
    ASSERT_TRUE(RunLoop(2000, [this] { return !Look()->RichDraw()->TextList().isEmpty(); }));
    const QStringList before = Look()->RichDraw()->TextList();
    ShowLookPage(TLookForm::cLocTab);
    ClearCalls();
    Click("LookLocMapBn");
    ASSERT_TRUE(RunLoop(2000, [this] { return SummaryRebuilds() > 0; }));
    EXPECT_EQ(SummaryRebuilds(), 1);
    EXPECT_NE(Look()->RichDraw()->TextList(), before); // by state rather than by region
}

// Under the summary a line tells the species from the rest of its group under the matching in
// effect. The feral pig (species 137) is the only sample species with triangular hairs in
// cross-section, so in exact matching that alone tells it apart; in fuzzy matching its
// variations (oval, lobed) are shared and the line says something else.
TEST_F(LookForm, TheToldApartLineFollowsTheSpeciesAndTheMatching)
{
    const QString exact =
        "Told apart from every other species by: Cross-section: Triangular. These are the "
        "fewest features that do.";
    const auto line = [this] {
        Settle();
        return Look()->DiagnosisLbl->isVisible() ? Look()->DiagnosisLbl->text() : QString();
    };
    Open(mdSearch);
    Click("ExactMatchBn");
    Click("LookBn");
    Select(TIniFiler::PackLevelId(ltSpecies, 137));
    EXPECT_EQ(line(), exact);
    EXPECT_GT(Look()->DiagnosisLbl->y(), Look()->RichDrawScroll->y()) << "under the summary";
    // With VELLORA_SHOTS set to a folder, the window is saved there as a picture.
    if (const QString shots = qEnvironmentVariable("VELLORA_SHOTS"); !shots.isEmpty())
        FForm->grab().save(QStringLiteral("%1/lookform-toldapart-x%2.png")
                               .arg(shots)
                               .arg(FForm->devicePixelRatio()));
    Select(NthOf(ltSpecies));
    EXPECT_TRUE(line().contains(" apart ")) << line().toStdString();
    EXPECT_NE(line(), exact);
    Select(NthOf(ltFamily));
    EXPECT_EQ(line(), QString()) << "a family is not told apart";

    Click("SearchBn");
    Click("ExactMatchBn");
    Click("LookBn");
    Select(TIniFiler::PackLevelId(ltSpecies, 137));
    // Any cross-section named now holds the variations too.
    EXPECT_TRUE(line().contains(" apart ")) << line().toStdString();
    EXPECT_FALSE(line().contains("Cross-section: Triangular.")) << line().toStdString();
}

// A right click names the part of the view clicked for "What's this?".
TEST_F(LookForm, RightClickOffersTheTextOfThePartClicked)
{
    Open(mdLook);
    Select(NthOf(ltSpecies));
    QTabBar* tabs = Look()->LookPageControl->tabBar();
    const struct
    {
        QWidget* control;
        QPoint at;
        const char* caption;
        const char* starts;
    } parts[] = {
        {Look()->RichDraw(), {20, 5}, "Look Summary", "This shows a summary of how the species"},
        {tabs, tabs->tabRect(1).center(), "Look View", "The Look view displays information"},
        {Look()->NotesEdit->viewport(), {20, 20}, "Look View", "The Look view displays"},
        {Button("LookShowAllBn"), {5, 5}, "Show all species button", "This toggles between"},
        {Button("UserNotesBn"), {5, 5}, "User notes button", "This allows you to enter"},
    };
    for (const auto& p : parts) {
        gHintCaption.clear();
        QContextMenuEvent press(QContextMenuEvent::Mouse, p.at, p.control->mapToGlobal(p.at));
        QApplication::sendEvent(p.control, &press);
        if (gHintMenu)
            gHintMenu->close();
        EXPECT_EQ(gHintCaption, p.caption);
        EXPECT_TRUE(gHintString.startsWith(p.starts)) << p.caption;
    }
}

// F1 in the Look view opens the help at the Look topic.
TEST_F(LookForm, F1OpensTheLookTopic)
{
    WriteProgramHelp({100, 110, 120});
    Open(mdLook);
    Select(NthOf(ltSpecies));
    for (QWidget* control : {static_cast<QWidget*>(Look()->NotesEdit),
                             static_cast<QWidget*>(Look()->LookPageControl->tabBar())}) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F1);
        THelpViewer* viewer = THelpViewer::Find(ProgramHelpFile());
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(TopicShown(viewer), "Topic 110");
        viewer->close();
    }
}

// The keyboard reaches the whole view: Ctrl+PgDn and Ctrl+PgUp step through the pages shown,
// Tab goes from the page tabs into the notes and on to the summary, and the notes editor is
// opened, written in and closed without the mouse.
TEST_F(LookForm, TheKeyboardReachesPagesNotesAndTheEditor)
{
    Open(mdLook);
    Select(NthOf(ltSpecies));
    QTabBar* tabs = Look()->LookPageControl->tabBar();
    tabs->setFocus();
    for (int page : {1, 2, 3, 4, 5, 0}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        Settle();
        EXPECT_EQ(Look()->LookPageControl->currentIndex(), page);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Look()->LookPageControl->currentIndex(), TLookForm::cLocTab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    Settle();

    // However narrow the view, so that the tabs scroll by arrows, Tab goes from the tabs into the
    // page: the arrow keys and Ctrl+PgDn reach every tab without the scroll arrows.
    const QList<int> wide = FForm->MainSplit->sizes();
    for (int narrow : {0, 1}) {
        SCOPED_TRACE(narrow ? "narrow" : "wide");
        if (narrow) {
            FForm->MainSplit->setSizes({wide[0] + wide[1] - 250, 250});
            Settle();
            ASSERT_TRUE(tabs->findChild<QWidget*>("ScrollRightButton")->isVisible());
        }
        tabs->setFocus();
        QTest::keyClick(tabs, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(Look()->NotesEdit));
        QTest::keyClick(Look()->NotesEdit, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(Look()->RichDrawScroll));
    }
    FForm->MainSplit->setSizes(wide);

    Select(NthOf(ltFamily));
    tabs->setFocus();
    QTest::keyClick(tabs, Qt::Key_PageDown, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(Look()->LookPageControl->currentIndex(), TLookForm::cNotesTab);

    QWidget* notesButton = Button("UserNotesBn");
    notesButton->setFocus();
    QTest::keyClick(notesButton, Qt::Key_Space);
    Settle();
    ASSERT_TRUE(Editor()->hasFocus());
    QTest::keyClicks(Editor(), "Typed only");
    // The editor's keys win over the window's: Ctrl+L aligns left rather than naming Look mode.
    for (auto [key, align] : {std::pair{Qt::Key_E, Qt::AlignHCenter}, {Qt::Key_L, Qt::AlignLeft}}) {
        QTest::keyClick(Editor(), key, Qt::ControlModifier);
        EXPECT_EQ(Editor()->textCursor().blockFormat().alignment(), align);
    }
    QTest::keyClick(Editor(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), Editor()); // Tab leaves the editor
    notesButton->setFocus();
    QTest::keyClick(notesButton, Qt::Key_Space);
    Settle();
    EXPECT_EQ(SavedNotes(NthOf(ltFamily)), "Typed only");
}

} // namespace
