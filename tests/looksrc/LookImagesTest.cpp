/*
 * Checks the Look mode photograph lists, the map and the cross-section page against a small
 * hand-built database. SetUp creates five species and a family. It fills the image tables of each
 * feature with records chosen for the tests: photographs in two slots, a record with only nulls,
 * no record, every slot with two unreadable ones, and a map that is no picture. List builds a
 * scroll box in the host window with an image list in it, and registers the list with the test
 * form so that a small-image click lays it out. Each test then calls Select to choose a record,
 * then Show, or SelectChanged, Layout and Hide itself.
 */
#include "ServerFixture.h"
#include "TestFiles.h"
#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "data/TTableLayouts.h"
#include "looksrc/TLookDefnServer.h"
#include "looksrc/TLookFormLink.h"
#include "looksrc/TLookImage.h"
#include "looksrc/TLookImageList.h"
#include "looksrc/TLookMapImage.h"
#include "platform/TProgramPictures.h"
#include "searchsrc/THwScrollBox.h"
#include "shell/Globals.h"
#include "twainsrc/TLookTwainTabForm.h"
#include "twainsrc/TTwainDefnServer.h"
#include "twainsrc/TTwainForm.h"
#include "viewer/TPictureView.h"
#include "viewer/TPictureViewer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QSplitter>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>

#include <memory>

namespace {
const int cPair = TIniFiler::PackLevelId(ltSpecies, 1);   // slots 0 and 2 only
const int cBare = TIniFiler::PackLevelId(ltSpecies, 2);   // a record with every field null
const int cNone = TIniFiler::PackLevelId(ltSpecies, 3);   // no record at all
const int cMany = TIniFiler::PackLevelId(ltSpecies, 4);   // every slot, two of them unreadable
const int cBadMap = TIniFiler::PackLevelId(ltSpecies, 5); // a map that is no JPEG
// Matches the id 7 row of the family table added in SetUp.
const int cFamily = TIniFiler::PackLevelId(ltFamily, 7);

// A plain JPEG of the given size in one flat colour, for slots where only size and presence
// matter.
QByteArray Jpeg(QSize size)
{
    return jpegBytes(size, QColor(180, 120, 60));
}

// A grey map of 8 x 8 cells of black and white, aligned to the JPEG blocks so that it decodes
// to exactly those flat colours; scaling with any smoothing would add greys between them.
QByteArray CheckerMap(QSize size)
{
    // With 8-pixel cells, x 8 and y 0 give (1 + 0) % 2 = 1, so white, while the cell from 0 to 7
    // in both directions is black.
    QImage image(size, QImage::Format_Grayscale8);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, ((x / 8 + y / 8) % 2) ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    return jpegBytes(image);
}

// Bytes that decode as no picture format, used for an unreadable photograph and a bad map.
const QByteArray cNotAPicture("not a picture at all");

// The Look form as the pictures meet it: the click on a photograph comes back here, and the
// form lays its picture pages out again, as the real form does.
class TTestLookForm : public TLookFormLink
{
public:
    // Counts the clicks and lays out every registered list, so tests can tell whether a click
    // reached the form.
    void SmallImageBnClick() override
    {
        ++FClicks;
        // std::as_const keeps the range loop from detaching the QList.
        for (TLookImageList* list : std::as_const(FLists))
            list->Layout();
    }
    int FClicks = 0;
    // Raw pointers only. The lists are owned by the fixture's vector of the same name.
    QList<TLookImageList*> FLists;
};

class LookImagesTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        AddSpecies({Species(1), Species(2), Species(3), Species(4), Species(5)});
        AddTable(TTableLayouts::Level(ltFamily), {{{"id", 7}, {"Latin", "Vombatidae"}}});
        QList<TRecord> many;
        TRecord crossSections{{"id", cMany}};
        TRecord medullas{{"id", cMany}};
        // The cMany record fills every slot. Slot 5 gets bytes that are no picture, and slot 7
        // gets only the first 40 bytes of a JPEG, so both stay unreadable.
        for (int slot = 0; slot < cMaxImages; ++slot) {
            const QString image = QStringLiteral("Image%1").arg(slot);
            const QString label = QStringLiteral("Label%1").arg(slot);
            const QByteArray picture = slot == 5   ? cNotAPicture
                                       : slot == 7 ? Jpeg({101, 61}).left(40)
                                                   : Jpeg({101, 61});
            crossSections << TRecord{{image, picture},
                                     {label, QStringLiteral("Slot %1").arg(slot)}};
            // Each medulla label holds its own field name, for example Label3.
            medullas << TRecord{{image, Jpeg({81, 41})}, {label, label}};
        }
        // For cPair, slot 1 has a caption but no image. Slot 2 has a caption of five lines, used
        // to check that a long caption shows in full.
        AddTable(TTableLayouts::ReferenceImage(dfXct),
                 {{{"id", cPair},
                   {"Image0", Jpeg({120, 90})},
                   {"Label0", "First"},
                   {"Label1", "A caption without a picture"},
                   {"Image2", Jpeg({100, 80})},
                   {"Label2", "Third\nof five\nlines\nin all\nthe last"}},
                  {{"id", cBare}},
                  crossSections});
        // Cuticles only ever have the bare record, so they always show the empty message.
        AddTable(TTableLayouts::ReferenceImage(dfMedulla), {{{"id", cBare}}, medullas});
        AddTable(TTableLayouts::ReferenceImage(dfCuticle), {{{"id", cBare}}});
        AddTable(
            TTableLayouts::ReferenceImage(dfProfile),
            {{{"id", cPair}, {"Image0", Jpeg({150, 50})}, {"Label0", "Profile"}}, {{"id", cBare}}});
        // cPair's map is wide (400 x 100) and cMany's is tall (100 x 400). cBare has a null map,
        // cBadMap has bytes that are no picture, and cNone has no row here either.
        AddTable(TTableLayouts::LocationImage(),
                 {{{"id", cPair}, {"Image", CheckerMap({400, 100})}},
                  {{"id", cBare}},
                  {{"id", cMany}, {"Image", CheckerMap({100, 400})}},
                  {{"id", cBadMap}, {"Image", cNotAPicture}}});
        SetGroup({1, 2, 3, 4, 5});
        // Started only after all the tables are added, so the server sees them.
        Start();
        FLook.initialise(&FMainForm, &FIniFiler, FDefnServer.get());
        FTwainStore.initialise(&FMainForm, &FIniFiler, FDefnServer.get());
        // The twain toolbar carries these named actions before any page is initialised with it.
        for (const char* name :
             {"CapBn", "EdTwainBn", "IdTwainBn", "PrevBn", "NextBn", "DelTwainBn"})
            FTwainBar.addAction(name);
        FHost.resize(800, 600);
        FHost.show();
        // Cleared so that the help test sees only the hint set by its own clicks.
        gHintCaption.clear();
    }
    void TearDown() override
    {
        // The lists are destroyed before the data sets they read are closed.
        FLists.clear();
        FLook.CloseDataSets();
        FTwainStore.CloseDataSets();
        ServerFixture::TearDown();
    }
    void Select(int levelId)
    {
        // The selection is stored before the server is told of the change.
        FIniFiler.SetSelectLevelId(levelId);
        FLook.SelectChanged();
    }
    // A cross-section page with its compare panel on the user's (empty) image table.
    void Initialise(TLookTwainTabForm& page)
    {
        page.initialise(&FForm, &FIniFiler, dfXct, &FLook, &FTwainBar, &FTwainStore);
    }
    // An image list of the feature in a scrolling area of the given size.
    TLookImageList& List(TDiagFeature df, QSize size)
    {
        // The scroll box is a child of the host and lives until the host goes. Each call adds a
        // new one at the top left of the host.
        auto* scroll = new THwScrollBox(&FHost);
        scroll->setGeometry(QRect(QPoint(0, 0), size));
        scroll->show();
        FLists.push_back(std::make_unique<TLookImageList>());
        FLists.back()->initialise(&FForm, &FLook, scroll, &FIniFiler, df);
        // Registered with the form so that a small-image click lays this list out again.
        FForm.FLists << FLists.back().get();
        return *FLists.back();
    }
    // The photographs of the selected species, placed and shown.
    static void Show(TLookImageList& list)
    {
        // A fatal failure here only leaves Show, and the calling test carries on.
        ASSERT_TRUE(list.SelectChanged());
        list.Layout();
        list.Hide(false);
    }
    static THwScrollBox* ScrollOf(const TLookImageList& list)
    {
        // The empty label sits three parents below its scroll box. qobject_cast gives null if that
        // widget is not a THwScrollBox.
        return qobject_cast<THwScrollBox*>(
            list.EmptyLabel()->parentWidget()->parentWidget()->parentWidget());
    }
    static QList<int> Shown(const TLookImageList& list)
    {
        QList<int> shown;
        // Collects the indexes of the visible items, in slot order.
        for (int i = 0; i < list.Count(); ++i)
            if (list.Item(i)->isVisible())
                shown << i;
        return shown;
    }
    static QString ImageTableName(TDiagFeature df)
    {
        // Builds the table name that the server's not-found error names.
        return TDefn::Words().FeatureToName(df) + QStringLiteral("Image");
    }

    TLookDefnServer FLook;
    TTestLookForm FForm;
    QWidget FHost;
    QToolBar FTwainBar;
    TTwainDefnServer FTwainStore;
    std::vector<std::unique_ptr<TLookImageList>> FLists;
};

TEST_F(LookImagesTest, PicturesInSlotsZeroAndTwoShowSideBySideOrWrapped)
{
    const struct
    {
        int width;
        bool wrapped;
    } cases[] = {{600, false}, {200, true}};
    // At width 600 the two photographs share a row. At width 200 the third slot drops below the
    // first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        Select(cPair);
        TLookImageList& list = List(dfXct, {c.width, 400});
        Show(list);
        EXPECT_EQ(Shown(list), QList<int>({0, 2}));
        EXPECT_FALSE(list.Item(1)->HasImage()) << "a caption alone is no photograph";
        EXPECT_EQ(list.Item(0)->Memo()->toPlainText(), QStringLiteral("First"));
        const QRect first = list.Item(0)->geometry();
        const QRect third = list.Item(2)->geometry();
        EXPECT_EQ(first.topLeft(), QPoint(0, 0));
        // The picture keeps its 120 x 90 size with a 2-pixel border, so the memo starts at 2 + 90
        // + 2 = 94 and the item is 2 + 120 + 2 = 124 wide.
        EXPECT_EQ(list.Item(0)->Image()->geometry(), QRect(2, 2, 120, 90));
        EXPECT_EQ(list.Item(0)->Memo()->geometry().top(), 2 + 90 + 2);
        EXPECT_EQ(first.width(), 124);
        if (c.wrapped)
            EXPECT_EQ(third.topLeft(), QPoint(0, first.height()));
        else
            EXPECT_EQ(third.topLeft(), QPoint(first.width(), 0));
        EXPECT_FALSE(first.intersects(third));
        // A caption of five lines shows them all.
        QPlainTextEdit* caption = list.Item(2)->Memo();
        // The cursor at the end of the document lies in the last of the five lines. Its rectangle
        // ending inside the viewport means no line is cut off.
        QTextCursor end(caption->document());
        end.movePosition(QTextCursor::End);
        EXPECT_EQ(end.block().text(), QStringLiteral("the last"));
        EXPECT_LE(caption->cursorRect(end).bottom(), caption->viewport()->height());
        EXPECT_FALSE(list.EmptyLabel()->isVisible());
    }
}

TEST_F(LookImagesTest, RowsWrapAtTheWidthAndNeverOverlap)
{
    Select(cMany);
    // One list per width, from too narrow for two photographs up to room for all of them.
    for (const int width : {150, 260, 370, 480, 900}) {
        SCOPED_TRACE(width);
        TLookImageList& list = List(dfXct, {width, 300});
        Show(list);
        const QList<int> shown = Shown(list);
        EXPECT_EQ(shown, QList<int>({0, 1, 2, 3, 4, 6})) << "unreadable pictures stay empty";
        const int usable = ScrollOf(list)->UsableWidth();
        for (int i = 0; i < shown.size(); ++i) {
            const QRect here = list.Item(shown[i])->geometry();
            // An item may pass the usable width only when it starts a row, as a lone photograph
            // wider than the row.
            EXPECT_TRUE(here.left() == 0 || here.right() < usable) << shown[i];
            for (int j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(here.intersects(list.Item(shown[j])->geometry()))
                    << shown[i] << " and " << shown[j];
        }
    }
}

TEST_F(LookImagesTest, NoRecordIsTheServersErrorAndNoSpeciesShowsNothing)
{
    Select(cNone);
    TLookImageList& list = List(dfXct, {400, 300});
    // With no record, SelectChanged reports the server's error, naming the id and the
    // cross-section image table.
    EXPECT_ERROR(list.SelectChanged(),
                 QStringLiteral("TLookDefnServer.OpenImageTable: Id %1 not found in table %2")
                     .arg(cNone)
                     .arg(ImageTableName(dfXct)));
    EXPECT_EQ(list.Count(), 0);

    Select(cPair);
    // Loading cPair first shows that a later family selection empties a list that had items.
    ASSERT_TRUE(list.SelectChanged());
    Select(cFamily);
    EXPECT_FALSE(list.SelectChanged()) << "a family has no photographs";
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(LookImagesTest, ARecordWithoutPicturesShowsTheEmptyMessage)
{
    Select(cBare);
    // Every feature has the bare record, so each list has nothing to show and falls back to the
    // message.
    for (const TDiagFeature df : {dfXct, dfMedulla, dfCuticle, dfProfile}) {
        SCOPED_TRACE(df);
        TLookImageList& list = List(df, {400, 300});
        Show(list);
        EXPECT_TRUE(Shown(list).isEmpty());
        EXPECT_TRUE(list.EmptyLabel()->isVisible());
        EXPECT_EQ(list.EmptyLabel()->text(), QStringLiteral("There are no ") +
                                                 TDefn::Words().FeatureToLong(df) +
                                                 QStringLiteral(" images for this species."));
        // The message covers the whole inner box of the scroll area.
        EXPECT_EQ(list.EmptyLabel()->geometry(), ScrollOf(list)->Box()->rect());
        list.Hide(true);
        EXPECT_FALSE(list.EmptyLabel()->isVisible());
    }
}

// A click on a photograph opens the page's readable photographs in the viewer at the one
// clicked, each with its caption; a click on another shows it in the same viewer. The sizes on
// the page stay as they are.
TEST_F(LookImagesTest, AClickOpensThePagesPhotographsInTheViewer)
{
    Select(cMany);
    // A small area of 200 x 160, so that the click must land on a photograph laid out beyond the
    // first row.
    TLookImageList& crossSections = List(dfXct, {200, 160});
    Show(crossSections);
    // The viewer's title is built from the host window's title, with the feature name in front.
    FHost.setWindowTitle("Vellora: Phascolarctos cinereus");
    QTest::mouseClick(crossSections.Item(3)->Image(), Qt::LeftButton);
    TPictureViewer* viewer = TPictureViewer::Find(&FHost);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->windowTitle().startsWith("Cross-section - Phascolarctos cinereus - "))
        << viewer->windowTitle().toStdString();
    // Slots 5 and 7 hold no readable picture, leaving 6 of the 8.
    EXPECT_EQ(viewer->Count(), 6) << "slots 5 and 7 hold no readable picture";
    EXPECT_EQ(viewer->CaptionLbl->text(), "Slot 3");
    EXPECT_EQ(viewer->View->Picture().size(), QSize(101, 61));
    EXPECT_EQ(crossSections.Selected(), 3);
    // From slot 3, two steps give slot 4 and then slot 6, since unreadable slot 5 is not in the
    // viewer.
    viewer->Next();
    viewer->Next();
    EXPECT_EQ(viewer->CaptionLbl->text(), "Slot 6");

    // A second click reuses the open viewer and moves it to the photograph clicked.
    QTest::mouseClick(crossSections.Item(1)->Image(), Qt::LeftButton);
    EXPECT_EQ(TPictureViewer::Find(&FHost), viewer);
    EXPECT_EQ(viewer->CaptionLbl->text(), "Slot 1");
    // The click does not touch the small-image setting or the form, and the photograph keeps its
    // full size of 101 x 61.
    EXPECT_EQ(FIniFiler.FSmallImage, 0);
    EXPECT_EQ(FForm.FClicks, 0);
    EXPECT_EQ(crossSections.Item(1)->Image()->size(), QSize(101, 61));
    delete viewer;
}

TEST_F(LookImagesTest, TheCaptionOpensTheViewerOnAClickEnterOrSpace)
{
    Select(cPair);
    TLookImageList& list = List(dfXct, {600, 400});
    Show(list);
    QPlainTextEdit* caption = list.Item(2)->Memo();
    // Deletes any viewer it finds, so every check starts with none open. Returns an empty string
    // when nothing opened.
    const auto opened = [this]() -> QString {
        TPictureViewer* viewer = TPictureViewer::Find(&FHost);
        const QString shown = viewer ? viewer->CaptionLbl->text() : QString();
        delete viewer;
        return shown;
    };
    QTest::mouseClick(caption->viewport(), Qt::LeftButton);
    EXPECT_EQ(opened(), caption->toPlainText());
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        QTest::keyClick(caption, key);
        EXPECT_EQ(opened(), caption->toPlainText()) << key;
    }
    // Any other key leaves the caption without opening the viewer.
    QTest::keyClick(caption, Qt::Key_A);
    EXPECT_EQ(opened(), QString()) << "other keys open nothing";
    EXPECT_EQ(FIniFiler.FSmallImage, 0);
}

// Tab walks the captions of the photographs shown, the view following, and Space on one does
// what a click does.
TEST_F(LookImagesTest, TheKeyboardReachesEveryPhotographShown)
{
    TLookTwainTabForm page(&FHost);
    // The page is only 200 x 200, so reaching later photographs needs scrolling.
    page.setGeometry(0, 0, 200, 200);
    page.show();
    Initialise(page);
    // Registered so that a small-image click would lay out the page's own list.
    FForm.FLists << page.ImageList();
    Select(cMany);
    ASSERT_TRUE(page.SelectChanged(true));
    page.Layout();
    page.Hide(false);
    // The host must be the active window for key presses to move the focus.
    FHost.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&FHost));
    const TLookImageList& list = *page.ImageList();
    // Tab from the scroll area reaches each caption in slot order and skips slot 5, which is
    // hidden.
    page.Scroll->setFocus();
    for (const int slot : {0, 1, 2, 3, 4, 6}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), list.Item(slot)->Memo()) << slot;
        // Shifting the item by the scroll bar values gives viewport coordinates, so this checks
        // that the focused photograph was scrolled into view.
        EXPECT_TRUE(page.Scroll->viewport()->rect().intersects(
            list.Item(slot)->geometry().translated(-page.Scroll->horizontalScrollBar()->value(),
                                                   -page.Scroll->verticalScrollBar()->value())))
            << "the view follows the focus";
    }
    // Space on the slot 6 caption opens the viewer there and selects that slot.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    TPictureViewer* viewer = TPictureViewer::Find(&FHost);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->CaptionLbl->text(), "Slot 6");
    EXPECT_EQ(list.Selected(), 6);
    delete viewer;
}

TEST_F(LookImagesTest, ProfilesAlwaysShowAtFullSizeAndOpenInTheViewerToo)
{
    Select(cPair);
    // Small images are on, yet the profile still shows at its full size of 150 x 50.
    FIniFiler.FSmallImage = 1;
    TLookImageList& profiles = List(dfProfile, {600, 400});
    TLookImageList& crossSections = List(dfXct, {600, 400});
    for (TLookImageList* list : {&profiles, &crossSections}) {
        Show(*list);
    }
    TLookImage* profile = profiles.Item(0);
    EXPECT_EQ(profile->Image()->size(), QSize(150, 50));
    QTest::mouseClick(profile->Image(), Qt::LeftButton);
    TPictureViewer* viewer = TPictureViewer::Find(&FHost);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->CaptionLbl->text(), "Profile");
    EXPECT_EQ(viewer->View->Picture().size(), QSize(150, 50));
    delete viewer;
    EXPECT_EQ(FIniFiler.FSmallImage, 1);
    EXPECT_EQ(profile->Image()->size(), QSize(150, 50));
    // Profiles carry twice the caption lines of the other features.
    const int profileText = profile->Memo()->height() - 2 * profile->Memo()->frameWidth();
    const QPlainTextEdit* other = crossSections.Item(0)->Memo();
    const int otherText = other->height() - 2 * other->frameWidth();
    EXPECT_NEAR(profileText, 2 * otherText, 2);
}

// Every picture, small or full size, offers to be enlarged; the caption keeps its own pointer.
TEST_F(LookImagesTest, TheZoomCursorShowsThatAClickEnlarges)
{
    // The zoom cursor as an image, compared pixel by pixel with each photograph's cursor.
    const QImage zoomIn = TProgramPictures::Cursor(QStringLiteral("ZOOMIN")).pixmap().toImage();
    Select(cPair);
    // Every mix of small or full size with a cross-section or profile list.
    for (const int small : {0, 1}) {
        FIniFiler.FSmallImage = small;
        for (const TDiagFeature df : {dfXct, dfProfile}) {
            TLookImageList& list = List(df, {600, 400});
            ASSERT_TRUE(list.SelectChanged());
            list.Layout();
            EXPECT_EQ(list.Item(0)->Image()->cursor().pixmap().toImage(), zoomIn) << df << small;
            EXPECT_FALSE(list.Item(0)->Memo()->viewport()->cursor().pixmap().toImage() == zoomIn);
        }
    }
}

TEST_F(LookImagesTest, ARightClickAnywhereOffersTheLookViewHelp)
{
    Select(cBare);
    TLookImageList& empty = List(dfXct, {400, 300});
    Show(empty);
    Select(cPair);
    TLookImageList& list = List(dfXct, {400, 300});
    Show(list);
    QWidget* const controls[] = {list.Item(0)->Image(), list.Item(0)->Memo()->viewport(),
                                 ScrollOf(list)->viewport(), empty.EmptyLabel()};
    for (QWidget* control : controls) {
        SCOPED_TRACE(control->objectName().toStdString());
        gHintCaption.clear();
        // A right click is sent straight to each widget at (3, 3), covering a picture, a caption,
        // the scroll area and the empty message.
        QContextMenuEvent press(QContextMenuEvent::Mouse, QPoint(3, 3),
                                control->mapToGlobal(QPoint(3, 3)));
        QCoreApplication::sendEvent(control, &press);
        EXPECT_EQ(gHintCaption, QStringLiteral("Look View"));
        EXPECT_TRUE(gHintString.startsWith(QStringLiteral("The Look view displays")));
    }
    // A real right click on a photograph gives help and opens no viewer.
    QTest::mouseClick(list.Item(0)->Image(), Qt::RightButton);
    EXPECT_EQ(TPictureViewer::Find(&FHost), nullptr) << "the right button does not enlarge";
}

// The map panel and the map, with the panel's size set by each case.
class LookMapTest : public LookImagesTest
{
protected:
    TLookMapImage& Map(QSize panelSize)
    {
        // Each call makes a new panel at (10, 10) in the host. The map is created without a parent
        // and ends up a child of the panel given to initialise.
        FPanel = new QWidget(&FHost);
        FPanel->setGeometry(QRect(QPoint(10, 10), panelSize));
        FPanel->show();
        auto* map = new TLookMapImage(nullptr);
        map->initialise(&FLook, &FIniFiler, FPanel);
        return *map;
    }
    QWidget* FPanel = nullptr;
};

// Each case scales the map to the panel's size. The wide 400 x 100 map in a 200 x 200 panel
// becomes 200 x 50 at y (200 - 50) / 2 = 75. In a 1000 x 200 panel it becomes 800 x 200 at x 100.
// The tall 100 x 400 map in a 200 x 200 panel is 50 x 200 at x 75, and in a 100 x 600 panel it is
// 100 x 400 at y 100.
TEST_F(LookMapTest, TheMapFillsItsPanelInProportionCentredAndClearOfTheEdge)
{
    const struct
    {
        int levelId;
        QSize panel;
        QRect expected;
    } cases[] = {
        {cPair, {200, 200}, {1, 75, 200, 50}},    // wider than the panel: full width
        {cPair, {1000, 200}, {100, 1, 800, 200}}, // room to spare: full height
        {cMany, {200, 200}, {75, 1, 50, 200}},    // taller: full height, centred across
        {cMany, {100, 600}, {1, 100, 100, 400}},  // narrow panel: full width again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel.width());
        Select(c.levelId);
        TLookMapImage& map = Map(c.panel);
        ASSERT_TRUE(map.SelectChanged());
        map.Layout();
        EXPECT_TRUE(map.isVisible());
        EXPECT_EQ(map.parentWidget(), FPanel);
        EXPECT_EQ(map.geometry(), c.expected);
        EXPECT_GE(map.x(), 1);
        EXPECT_GE(map.y(), 1);
    }
}

TEST_F(LookMapTest, ScalingKeepsTheMapsFlatColours)
{
    Select(cPair);
    TLookMapImage& map = Map({333, 250});
    ASSERT_TRUE(map.SelectChanged());
    map.Layout();
    QSet<QRgb> source;
    const QImage& picture = map.Picture();
    // The alpha bits are set on every pixel, so only the colour decides whether two pixels match.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            source.insert(picture.pixel(x, y) | 0xFF000000u);
    // The checker map must decode to a handful of flat colours, or the check below means nothing.
    ASSERT_LE(source.size(), 4) << "the fixture decodes to flat colours";

    const QImage shown = map.grab().toImage();
    // The grab is in device pixels, so at a ratio of 2 a map of 200 x 150 gives a 400 x 300 image.
    EXPECT_EQ(shown.size(), (QSizeF(map.size()) * map.devicePixelRatioF()).toSize());
    int foreign = 0;
    QSet<QRgb> seen;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y) | 0xFF000000u;
            seen.insert(pixel);
            // Any pixel in a colour the decoded map lacks comes from smoothing in the scaling.
            foreign += source.contains(pixel) ? 0 : 1;
        }
    }
    EXPECT_EQ(foreign, 0) << "pixels in colours the map does not have";
    EXPECT_GE(seen.size(), 2) << "the map's cells show";
}

TEST_F(LookMapTest, NoMapOrAnUnreadableOneLeavesThePanelEmpty)
{
    TLookMapImage& map = Map({300, 300});
    for (const int levelId : {cPair, cBare, cMany, cBadMap, cFamily}) {
        SCOPED_TRACE(levelId);
        Select(levelId);
        // Only cPair and cMany have a readable map. A null map, bytes that are no picture and a
        // family all report no change and hide the map.
        const bool expected = levelId == cPair || levelId == cMany;
        EXPECT_EQ(map.SelectChanged(), expected);
        map.Layout();
        EXPECT_EQ(map.isVisible(), expected);
    }
    Select(cNone);
    // With no location record, the server's error names the location image table.
    EXPECT_ERROR(map.SelectChanged(),
                 QStringLiteral("TLookDefnServer.OpenImageTable: Id %1 not found in table %2")
                     .arg(cNone)
                     .arg(ImageTableName(dfLocation)));
    map.Layout();
    EXPECT_FALSE(map.isVisible()) << "the last species' map is not left standing";
}

// The photographs take the whole page until Look mode's Compare option opens the compare side
// beside them at the width the user left it; closing it gives the photographs the page again.
TEST_F(LookImagesTest, APicturePageOpensItsCompareSideWithTheOption)
{
    TLookTwainTabForm form(&FHost);
    form.setGeometry(0, 0, 500, 400);
    form.show();
    Initialise(form);
    FForm.FLists << form.ImageList();
    Select(cPair);
    // Without forcing, an unchanged selection returns false and loads nothing.
    EXPECT_FALSE(form.SelectChanged(false));
    EXPECT_EQ(form.ImageList()->Count(), 0) << "an unchanged selection is left alone";
    EXPECT_TRUE(form.SelectChanged(true));
    form.Layout();
    form.Hide(false);
    EXPECT_EQ(Shown(*form.ImageList()), QList<int>({0, 2}));
    form.Hide(true);
    EXPECT_TRUE(Shown(*form.ImageList()).isEmpty());
    form.Hide(false);
    EXPECT_FALSE(form.TwainPanel->isVisible());
    EXPECT_EQ(form.Scroll->width(), form.width()) << "the photographs take the whole page";
    // The page's background is the program's own.
    const QImage page = form.grab().toImage();
    // A pixel near the bottom right corner, clear of the photographs, shows the page's own
    // background.
    EXPECT_EQ(page.pixelColor(page.width() - 5, page.height() - 5), gBgColor);

    // The compare option, the active page and the split width are set before the button is
    // pressed, since the page reads them from there.
    FIniFiler.FLookTwain = 1;
    FIniFiler.FActivePage = apXct;
    FIniFiler.FLookTwainSplit = 123;
    form.TwainBnClick();
    // Processing events lets the splitter apply its new sizes before they are measured.
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.TwainPanel->isVisible());
    EXPECT_EQ(form.TwainPanel->width(), 123);
    // The right edge of the photographs in page coordinates lies no further right than the compare
    // panel's left edge.
    EXPECT_LE(form.Scroll->mapTo(&form, QPoint(form.Scroll->width(), 0)).x(), form.TwainPanel->x());
    EXPECT_TRUE(form.Twain()->EmptyLabel->isVisible()) << "no recorded images yet";
    EXPECT_EQ(Shown(*form.ImageList()), QList<int>({0, 2}));
    // Clearing the stored width first shows that WriteIniFiler writes back the width the panel
    // actually has.
    FIniFiler.FLookTwainSplit = 0;
    form.WriteIniFiler();
    EXPECT_EQ(FIniFiler.FLookTwainSplit, 123);

    FIniFiler.FLookTwain = 0;
    // With the option off, the compare side closes and the photographs take the whole width again.
    form.TwainBnClick();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.TwainPanel->isVisible());
    EXPECT_EQ(form.Scroll->width(), form.width());
}
} // namespace

// A click on the map, or Enter once it has the keyboard, opens it whole in the viewer, named
// by what it shows.
TEST_F(LookMapTest, AClickOrEnterOpensTheMapInTheViewer)
{
    Select(cPair);
    TLookMapImage& map = Map({200, 200});
    ASSERT_TRUE(map.SelectChanged());
    map.Layout();
    // Checks the caption and the single picture of any open viewer, then deletes it. Returns an
    // empty size when no viewer is open.
    const auto opened = [this]() -> QSize {
        TPictureViewer* viewer = TPictureViewer::Find(&FHost);
        if (!viewer)
            return {};
        EXPECT_EQ(viewer->CaptionLbl->text(), FLook.FeatureToLong(dfLocation));
        EXPECT_EQ(viewer->Count(), 1);
        const QSize size = viewer->View->Picture().size();
        delete viewer;
        return size;
    };
    QTest::mouseClick(&map, Qt::LeftButton);
    // The viewer gets the map at its stored size of 400 x 100, not the 200 x 50 shown in the
    // panel.
    EXPECT_EQ(opened(), QSize(400, 100));
    EXPECT_EQ(map.focusPolicy(), Qt::StrongFocus);
    // The map takes the keyboard focus, so Enter reaches it like a click.
    map.setFocus();
    QTest::keyClick(&map, Qt::Key_Return);
    EXPECT_EQ(opened(), QSize(400, 100));
    QTest::mouseClick(&map, Qt::RightButton);
    EXPECT_EQ(opened(), QSize()) << "the right button offers help instead";
}
