/*
 * Tests the lists of feature-state pictures that TImagePanelLists builds inside a THwScrollBox.
 * ImagePanelsTest replaces two definition tables with small solid-colour JPEGs, then starts the
 * search server once, on the first Build. It then checks which states show, how cells are sized
 * and wrapped, and how clicks, right-clicks, keys, resets and hiding behave. It also checks bad
 * indexes, unreadable tables, the selection colours and doubled-resolution sharpness. Tables must
 * be replaced before that first Build, because later Builds reuse the running services.
 * SamplePicturesTest builds every picture page over the sample data instead.
 */
#include "SampleServices.h"
#include "ServerFixture.h"
#include "TestFiles.h"
#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "data/TSearchDefnServer.h"
#include "data/TTableLayouts.h"
#include "globalsrc/TLegibleColours.h"
#include "platform/TTable.h"
#include "platform/TTableFiles.h"
#include "searchsrc/THwScrollBox.h"
#include "searchsrc/TImagePanel.h"
#include "searchsrc/TImagePanelList.h"
#include "searchsrc/TImagePanelLists.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <map>

namespace {
// Photographs are red, drawings blue, so a test can tell which one a panel shows.
const QColor cPhoto(220, 0, 0);
const QColor cDrawing(0, 0, 220);

// One definition-table row: its label and the JPEG bytes of its photograph and drawing. An empty
// array leaves that field out of the record entirely (see ReplaceTable).
struct TStateRow
{
    const char* label;
    QByteArray photo;
    QByteArray drawing;
};

// The cross-section states: one has no photograph, one no drawing, one a photograph that is
// not a JPEG at all and one a JPEG cut short after its header.
const QList<TStateRow>& CrossSections()
{
    // Built on first call, so every test gets the same bytes, and the row position becomes the
    // "feature" value. "Round" has the widest photograph (90 wide) and "Flat and long name" the
    // tallest (70 high); the cell-size tests rely on this. With photographs, rows 2, 5 and 6 have
    // no usable picture.
    static const QList<TStateRow> rows{
        {"Unknown", jpegBytes({60, 40}, cPhoto), jpegBytes({60, 40}, cDrawing)},
        {"Round", jpegBytes({90, 50}, cPhoto), jpegBytes({50, 30}, cDrawing)},
        {"Oval", {}, jpegBytes({60, 40}, cDrawing)},
        {"Flat and long name", jpegBytes({60, 70}, cPhoto), {}},
        {"Kidney", jpegBytes({60, 40}, cPhoto), jpegBytes({60, 40}, cDrawing)},
        {"Crafted", QByteArray("not a picture at all"), jpegBytes({60, 40}, cDrawing)},
        {"Truncated", jpegBytes({60, 40}, cPhoto).left(40), {}},
    };
    return rows;
}

// Lets the scrolling area stack and size the lists it was given.
void Settle()
{
    // Several rounds, so that events posted while earlier ones are handled also run before the
    // test measures geometry.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// Samples the pixel at the centre of the label's pixmap and compares only red and blue, each
// within 40. For example, a seen colour of (210, 5, 3) matches cPhoto but not cDrawing, whose red
// is 0.
bool IsColour(const QLabel* image, const QColor& colour)
{
    const QImage picture = image->pixmap().toImage();
    const QColor seen = picture.pixelColor(picture.width() / 2, picture.height() / 2);
    return std::abs(seen.red() - colour.red()) < 40 && std::abs(seen.blue() - colour.blue()) < 40;
}

// Feature tables with pictures in a temporary data directory, the Search server over them,
// and the picture lists in a scrolling area of a shown form.
class ImagePanelsTest : public ServerFixture
{
protected:
    // The base fixture must run first. The tables are replaced here, before any Build starts the
    // services that read them.
    void SetUp() override
    {
        ServerFixture::SetUp();
        ReplaceTable(dfXct, CrossSections());
        ReplaceTable(dfMedulla,
                     {{"None", jpegBytes({50, 50}, cPhoto), jpegBytes({50, 50}, cDrawing)},
                      {"Ladder", jpegBytes({50, 50}, cPhoto), jpegBytes({50, 50}, cDrawing)},
                      {"Lattice", jpegBytes({50, 50}, cPhoto), jpegBytes({50, 50}, cDrawing)}});
        // Cleared so the right-click test sees only the hint its own events set.
        gHintCaption.clear();
        gHintString.clear();
        FIniFiler.FUsePhotos = 1;
        // The form is shown so that panels report isVisible() and real geometry.
        FForm.resize(1000, 900);
        FScroll->setGeometry(0, 0, 1000, 900);
        FForm.show();
    }
    void TearDown() override
    {
        // The lists go first, while FSearch, which they were initialised with, still has its data
        // sets open.
        FLists.reset();
        FSearch.CloseDataSets();
        ServerFixture::TearDown();
    }

    // Deletes the existing table file, asserting it was there, and writes a new table with the
    // same layout. Row i gets feature i and its label. A picture field is added only when its
    // bytes are non-empty, so a missing picture is an absent field, not an empty one.
    void ReplaceTable(TDiagFeature df, const QList<TStateRow>& rows)
    {
        const QString name = TDefn::Words().FeatureToName(df);
        // On failure, ASSERT_TRUE returns only from this helper; the calling SetUp or test carries
        // on.
        ASSERT_TRUE(QFile::remove(TTableFiles::FindTableFile(Dir(cHairDefnDb), name)));
        QList<TRecord> records;
        for (int i = 0; i < rows.size(); ++i) {
            TRecord record{{"feature", i}, {"label", QString::fromLatin1(rows[i].label)}};
            if (!rows[i].photo.isEmpty())
                record.append({"photo", rows[i].photo});
            if (!rows[i].drawing.isEmpty())
                record.append({"drawing", rows[i].drawing});
            records << record;
        }
        AddTable(TTableLayouts::Definition(df), records);
    }

    // Starts the services once and builds new lists of the features in place of any before.
    void Build(const QList<TDiagFeature>& features)
    {
        // FDefnServer stays null until the first Start, so the server and FSearch are set up
        // exactly once per test.
        if (!FDefnServer) {
            Start();
            FSearch.initialise(&FMainForm, &FIniFiler, FDefnServer.get());
        }
        // make_unique builds the new lists before the assignment destroys the previous ones.
        FLists = std::make_unique<TImagePanelLists>();
        FLists->initialise(&FForm, &FIniFiler, FScroll, &FSearch);
        FLists->AddImageLists(features);
        FLists->Hide(false);
        Settle();
        // Clears updates raised while building, so that tests count only the updates their own
        // actions cause.
        FMainForm.FUpdates.clear();
    }

    // The positions of the states shown, in list order.
    static QList<int> Shown(const TImagePanelList& list)
    {
        // Hidden panels keep their index, so the returned positions are table row positions, not
        // cell numbers.
        QList<int> shown;
        for (int i = 0; i < list.Count(); ++i)
            if (list.Panel(i)->isVisible())
                shown << i;
        return shown;
    }

    // How many shown states each row holds, top row first.
    static QList<int> Rows(const TImagePanelList& list)
    {
        // Counts panels per y. std::map orders the keys ascending, so the top row comes first:
        // panels at y 30, 30, 30 and 95 give {3, 1}.
        std::map<int, int> rows;
        for (int i : Shown(list))
            ++rows[list.Panel(i)->y()];
        QList<int> counts;
        for (const auto& row : rows)
            counts << row.second;
        return counts;
    }

    // Makes the width the pictures may use exactly `usable` pixels.
    void SetUsableWidth(int usable)
    {
        // Adds back whatever the box reserves beyond its usable width: with width 1000 and usable
        // 983, a usable width of 300 needs width 317. The assertion checks that the reserve did
        // not change with the width.
        FScroll->resize(usable + FScroll->width() - FScroll->UsableWidth(), FScroll->height());
        ASSERT_EQ(FScroll->UsableWidth(), usable);
    }

    TSearchDefnServer FSearch;
    QWidget FForm;
    // Owned by FForm through its parent, so it is not deleted here.
    THwScrollBox* FScroll = new THwScrollBox(&FForm);
    std::unique_ptr<TImagePanelLists> FLists;
};

// The update set that one selection is expected to report.
const TByteSet cSearchUpdate{cUpdateTree, cOptSearch};
} // namespace

// With photographs, rows 2, 5 and 6 have no usable picture; with drawings, rows 3 and 6 have none.
TEST_F(ImagePanelsTest, StatesWithoutAPictureTakeNoCellAndKeepTheirPositions)
{
    const struct
    {
        int usePhotos;
        QList<int> shown;
    } cases[] = {{1, {0, 1, 3, 4}}, {0, {0, 1, 2, 4, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.usePhotos);
        FIniFiler.FUsePhotos = c.usePhotos;
        Build({dfXct});
        const TImagePanelList& list = *FLists->List(0);
        ASSERT_EQ(list.Count(), CrossSections().size());
        ASSERT_EQ(Shown(list), c.shown);
        // The shown states fill consecutive cells of one row.
        int left = 1;
        for (int i : c.shown) {
            EXPECT_EQ(list.Panel(i)->x(), left) << "state " << i;
            left += list.MaxW() + 1;
        }
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list.Panel(i)->HasImage(), c.shown.contains(i)) << "state " << i;
        // Clicking a state after a gap stores its row position, not its cell.
        const int afterGap = c.shown.at(3);
        QTest::mouseClick(list.Panel(afterGap), Qt::LeftButton);
        EXPECT_EQ(FIniFiler.FXct, afterGap);
        // Reset so the next case starts from the first state again.
        FIniFiler.FXct = 0;
    }
}

TEST_F(ImagePanelsTest, ACellFitsTheLargestPictureAndItsThreeLineName)
{
    // "Round" (90 by 50) is the widest picture, so its panel sets MaxW; the tallest picture is
    // state 3's photograph (60 by 70).
    Build({dfXct});
    const TImagePanelList& list = *FLists->List(0);
    const TImagePanel& round = *list.Panel(1);
    EXPECT_EQ(round.Image()->size(), QSize(90, 50));
    // The picture is centred with integer division, so an odd amount of spare width leaves the
    // extra pixel on the right.
    EXPECT_EQ(round.Image()->x(), (round.width() - 90) / 2);
    EXPECT_GE(round.Label()->height(), 3 * round.Label()->fontMetrics().height());
    EXPECT_EQ(list.MaxW(), round.width());
    EXPECT_EQ(list.MaxH(), list.Panel(3)->height()); // the tallest picture
    // The long name wraps inside its label and is not cut off.
    const QLabel& name = *list.Panel(3)->Label();
    EXPECT_LE(name.heightForWidth(name.width()), name.height());
    EXPECT_GE(list.Container()->height(), list.Panel(3)->geometry().bottom());
    EXPECT_GT(list.Panel(0)->y(), list.Title()->geometry().bottom());
    EXPECT_EQ(list.Title()->text(), FSearch.FeatureToLong(dfXct));
}

TEST_F(ImagePanelsTest, RowsWrapAtTheUsableWidthAtEachLayout)
{
    // Two lists are built so that each case can also check the second list is stacked directly
    // under the first.
    Build({dfXct, dfMedulla});
    const TImagePanelList& list = *FLists->List(0);
    // One cell's step: panel width plus the one-pixel gap.
    const int cell = list.MaxW() + 1;
    // Room for k cells in a row; 0 for a width with room for all.
    const struct
    {
        int k;
        QList<int> rows;
    } cases[] = {{0, {4}}, {3, {3, 1}}, {2, {2, 2}}, {1, {1, 1, 1, 1}}, {0, {4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        SetUsableWidth(c.k == 0 ? 20 * cell : c.k * cell);
        // One pixel less than a cell still wraps: a row never runs under the scroll bar.
        FLists->Layout();
        Settle();
        EXPECT_EQ(Rows(list), c.rows);
        for (int i : Shown(list))
            EXPECT_TRUE(list.Panel(i)->x() == 1 ||
                        list.Panel(i)->x() + list.MaxW() <= FScroll->UsableWidth());
        const TImagePanelList& medulla = *FLists->List(1);
        // QRect::bottom() is the last pixel row, so bottom() + 1 is the first row below it, with
        // no gap or overlap.
        EXPECT_EQ(medulla.Container()->y(), list.Container()->geometry().bottom() + 1);
        EXPECT_GE(list.Container()->height(), list.Panel(Shown(list).last())->geometry().bottom());
    }
    // One pixel short of three cells holds only two, so the four states split into two rows of
    // two.
    SetUsableWidth(3 * cell - 1);
    FLists->Layout();
    EXPECT_EQ(Rows(list), QList<int>({2, 2}));
}

TEST_F(ImagePanelsTest, ClickingThePictureTheNameOrThePanelSelectsTheState)
{
    Build({dfXct});
    TImagePanelList& list = *FLists->List(0);
    const struct
    {
        const char* part;
        int state;
    } cases[] = {{"Image", 1}, {"Label", 4}, {"panel", 3}, {"Label", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        TImagePanel* panel = list.Panel(c.state);
        QWidget* target =
            QByteArray(c.part) == "panel" ? panel : panel->findChild<QWidget*>(c.part);
        ASSERT_NE(target, nullptr);
        FMainForm.FUpdates.clear();
        // The click lands at (3, 3), inside whichever widget is the target.
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(3, 3));
        EXPECT_EQ(FIniFiler.FXct, c.state);
        EXPECT_EQ(list.ActiveIndex(), c.state);
        // Clicking the selected state again stores it again and repeats the update.
        EXPECT_EQ(FMainForm.FUpdates, QList<TByteSet>({cSearchUpdate}));
        for (int i = 0; i < list.Count(); ++i)
            EXPECT_EQ(list.Panel(i)->Selected(), i == c.state) << "state " << i;
    }
}

TEST_F(ImagePanelsTest, ARightClickShowsTheHelpAndNeverChangesTheCriterion)
{
    // A stored criterion of 4 must survive every right-click unchanged.
    FIniFiler.FXct = 4;
    Build({dfXct});
    TImagePanelList& list = *FLists->List(0);
    TImagePanel* panel = list.Panel(1);
    // The targets run from the panel and its parts out to the title, the container and the scroll
    // viewport; every one must show the same help.
    QWidget* targets[] = {panel,        panel->Image(),   panel->Label(),
                          list.Title(), list.Container(), FScroll->viewport()};
    for (QWidget* target : targets) {
        SCOPED_TRACE(target->objectName().toStdString());
        gHintCaption.clear();
        gHintString.clear();
        const QPoint at(2, 2);
        QTest::mousePress(target, Qt::RightButton, {}, at);
        // The context-menu event is sent explicitly, so each widget gets it between the raw press
        // and release, whichever of the two it reacts to.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &menu);
        QTest::mouseRelease(target, Qt::RightButton, {}, at);
        EXPECT_EQ(gHintCaption, "Search key View");
        EXPECT_TRUE(gHintString.startsWith("The Search key view enables you to search"));
        EXPECT_TRUE(gHintString.endsWith("check your identification.\r\n"));
        EXPECT_EQ(FIniFiler.FXct, 4);
        EXPECT_EQ(list.ActiveIndex(), 4);
        EXPECT_TRUE(FMainForm.FUpdates.isEmpty());
    }
}

TEST_F(ImagePanelsTest, AResetSelectsTheStoredCriterionOfEveryListWithoutAMatchPerList)
{
    FIniFiler.FXct = 3;
    FIniFiler.FMedulla = 2;
    Build({dfXct, dfMedulla});
    EXPECT_EQ(FLists->List(0)->ActiveIndex(), 3);
    EXPECT_EQ(FLists->List(1)->ActiveIndex(), 2);
    const struct
    {
        int xct, medulla;
    } cases[] = {{0, 0}, {4, 1}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xct);
        FIniFiler.FXct = c.xct;
        FIniFiler.FMedulla = c.medulla;
        FMainForm.FUpdates.clear();
        FLists->ResetSearch();
        // A reset only re-selects: it raises no update.
        EXPECT_TRUE(FMainForm.FUpdates.isEmpty());
        EXPECT_EQ(FIniFiler.FXct, c.xct);
        const int expected[] = {c.xct, c.medulla};
        for (int l = 0; l < 2; ++l) {
            const TImagePanelList& list = *FLists->List(l);
            EXPECT_EQ(list.ActiveIndex(), expected[l]);
            for (int i = 0; i < list.Count(); ++i)
                EXPECT_EQ(list.Panel(i)->Selected(), i == expected[l]);
        }
    }
}

TEST_F(ImagePanelsTest, ACriterionThatNamesNoStateSelectsNothingAndTheListIsBuilt)
{
    // 99 is past the seven rows, so no panel can match it.
    FIniFiler.FXct = 99;
    Build({dfXct});
    const TImagePanelList& list = *FLists->List(0);
    EXPECT_EQ(list.ActiveIndex(), -1);
    // The unmatched criterion does not stop the list being built: the four states with photographs
    // still show.
    EXPECT_EQ(Shown(list).size(), 4);
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_FALSE(list.Panel(i)->Selected());
}

TEST_F(ImagePanelsTest, SwitchingToDrawingsKeepsAPhotographWhereThereIsNoDrawing)
{
    Build({dfXct});
    TImagePanelList& list = *FLists->List(0);
    FIniFiler.FUsePhotos = 0;
    // The switch happens on lists already built with photographs; ResetImages must reload and
    // place them again.
    FLists->ResetImages();
    // No busy cursor may be left behind after the reload.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The shown list is placed again at once, the new cells side by side.
    EXPECT_EQ(Shown(list), QList<int>({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Rows(list), QList<int>({6}));
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(list.Panel(i)->x(), list.Panel(i - 1)->x() + list.MaxW() + 1);
    const bool photo[] = {false, false, false, true, false, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(IsColour(list.Panel(i)->Image(), photo[i] ? cPhoto : cDrawing))
            << "state " << i;
    // The cell shrank with the drawings: "Round" is narrower as a drawing.
    EXPECT_EQ(list.Panel(1)->Image()->size(), QSize(50, 30));
    EXPECT_EQ(list.MaxW(), list.Panel(0)->width());
    // State 3's 60 by 70 photograph is still the tallest picture, so it still sets MaxH.
    EXPECT_EQ(list.MaxH(), list.Panel(3)->height());
}

TEST_F(ImagePanelsTest, SetActiveIndexOutsideTheStatesIsRefused)
{
    FIniFiler.FXct = 2;
    Build({dfXct});
    TImagePanelList& list = *FLists->List(0);
    // The indexes are one before the first state, one past the last and far beyond, each tried
    // with and without an update.
    for (int index : {-1, list.Count(), 1000}) {
        for (bool update : {false, true}) {
            EXPECT_ERROR(list.SetActiveIndex(index, update),
                         QStringLiteral("TImagePanelList.SetActiveIndex: index %1 out of bounds")
                             .arg(index));
            // A refused call leaves the selection, the selected panel and the stored criterion as
            // they were.
            EXPECT_EQ(list.ActiveIndex(), 2);
            EXPECT_TRUE(list.Panel(2)->Selected());
            EXPECT_EQ(FIniFiler.FXct, 2);
        }
    }
}

TEST_F(ImagePanelsTest, ADefinitionTableThatCannotBeReadAddsNoList)
{
    // Only the medulla list is built, so the cross-section table is opened for the first time by
    // AddImageList below.
    Build({dfMedulla});
    const QString name = TDefn::Words().FeatureToName(dfXct);
    const QString file = TTableFiles::FindTableFile(Dir(cHairDefnDb), name);
    const struct
    {
        const char* name;
        QByteArray content;
    } cases[] = {{"garbage", "this is no table file"}, {"truncated", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile table(file);
        // Opening ReadWrite without Truncate makes the write overwrite the start of the file and
        // keep the rest.
        ASSERT_TRUE(table.open(QIODevice::ReadWrite));
        // The empty-content case cuts the file to a third of its size instead.
        if (c.content.isEmpty())
            ASSERT_TRUE(table.resize(table.size() / 3));
        else
            ASSERT_TRUE(table.write(c.content) > 0);
        table.close();
        EXPECT_THROW(FLists->AddImageList(dfXct), EVelloraError);
        // The failed add leaves the list count at one, and the table it tried to read is not left
        // open.
        EXPECT_EQ(FLists->Count(), 1);
        EXPECT_FALSE(FSearch.Table()->Active());
    }
}

// The chosen state has a solid frame all round, clear of the picture, and a tinted ground; the
// frame stands out 3:1 from the page and from that ground, and the name stays readable on it.
TEST_F(ImagePanelsTest, TheSelectedStateIsFramedAndTintedInLegibleColours)
{
    FIniFiler.FXct = 1;
    Build({dfXct});
    const TImagePanelList& list = *FLists->List(0);
    // Samples each frame side at its middle, one pixel inside the edge, and the ground at (5, 10),
    // between the frame and the picture.
    const auto colours = [](TImagePanel* panel) {
        const QImage image = panel->grab().toImage();
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        // The frame's middle on each side, and the ground beside the picture.
        return QList<QColor>{image.pixelColor(right / 2, 1),
                             image.pixelColor(right / 2, bottom - 1),
                             image.pixelColor(1, bottom / 2),
                             image.pixelColor(right - 1, bottom / 2), image.pixelColor(5, 10)};
    };
    const QList<QColor> selected = colours(list.Panel(1));
    const QList<QColor> other = colours(list.Panel(0));
    const QColor page = list.Panel(0)->palette().color(QPalette::Base);
    const QColor frame = selected[0];
    const QColor ground = selected[4];
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(selected[side], frame) << "side " << side;
        // An unselected panel has no frame or tint: all five samples equal the page colour.
        EXPECT_EQ(other[side], page) << "side " << side;
    }
    EXPECT_EQ(other[4], page);
    EXPECT_NE(ground, page);
    EXPECT_GE(TLegibleColours::Contrast(frame, page), 3.0);
    EXPECT_GE(TLegibleColours::Contrast(frame, ground), 3.0);
    // Text needs the higher ratio, 4.5:1, against the tinted ground.
    EXPECT_GE(TLegibleColours::Contrast(gFontColor, ground), 4.5);
    // A picture starting at y 3 or lower cannot cover the frame row sampled at y 1.
    EXPECT_GE(list.Panel(1)->Image()->y(), 3) << "the picture leaves the frame whole";
}

TEST_F(ImagePanelsTest, TheKeyboardMovesBetweenStatesAndSelectsOne)
{
    Build({dfXct});
    TImagePanelList& list = *FLists->List(0);
    // Key clicks go to the focus widget, so the window must be active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&FForm));
    list.Panel(1)->setFocus();
    const struct
    {
        Qt::Key key;
        int focus;
        int criterion;
    } steps[] = {{Qt::Key_Right, 3, 0},  {Qt::Key_Space, 3, 3}, {Qt::Key_Left, 1, 3},
                 {Qt::Key_Left, 0, 3},   {Qt::Key_Left, 0, 3},  {Qt::Key_Return, 0, 0},
                 {Qt::Key_Tab, 1, 0},    {Qt::Key_Tab, 3, 0},   {Qt::Key_Enter, 3, 3},
                 {Qt::Key_Backtab, 1, 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(QApplication::focusWidget(), list.Panel(step.focus));
        EXPECT_EQ(FIniFiler.FXct, step.criterion);
    }
}

TEST_F(ImagePanelsTest, HidingHidesEveryPartAndShowingOnlyStatesWithPictures)
{
    Build({dfXct, dfMedulla});
    // Hiding must hide the titles as well as every panel of both lists.
    FLists->Hide(true);
    for (int l = 0; l < 2; ++l) {
        EXPECT_FALSE(FLists->List(l)->Title()->isVisible());
        EXPECT_TRUE(Shown(*FLists->List(l)).isEmpty());
    }
    FLists->Hide(false);
    EXPECT_TRUE(FLists->List(0)->Title()->isVisible());
    // Showing again brings back only the states with a usable picture; rows 2, 5 and 6 of the
    // cross-sections stay hidden.
    EXPECT_EQ(Shown(*FLists->List(0)), QList<int>({0, 1, 3, 4}));
    EXPECT_EQ(Shown(*FLists->List(1)), QList<int>({0, 1, 2}));
}

namespace {
// The services over the sample data built into the distribution tree.
class SamplePicturesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Starts the sample services in search mode; the test cannot go on if they fail.
        ASSERT_TRUE(FSample.Start(mdSearch));
        FSample.FIniFiler.FUsePhotos = 1;
        gFontColor = QColor(0, 64, 0); // as the main window sets it
    }

    TSampleServices FSample;
};
} // namespace

// Every page of pictures on the sample data: each state shows its picture at the picture's own
// size, no two cells overlap, nothing reaches past the width and the features stack in order.
// With VELLORA_SHOTS set to a folder, each page is also saved there as a picture to look at.
TEST_F(SamplePicturesTest, EveryPageShowsEveryStateWithoutOverlapOrCutting)
{
    const struct
    {
        const char* name;
        QList<TDiagFeature> features;
    } pages[] = {{"xct", {dfXct}},
                 {"medulla", {dfMedulla}},
                 {"cuticle", {dfScMargin, dfScDistance, dfScPattern}},
                 {"profile", {dfProfile, dfHairTip}}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        // Each page gets a fresh 640 by 480 form. The lists are declared after it, so they are
        // destroyed before it.
        QWidget form;
        form.resize(640, 480);
        auto* scroll = new THwScrollBox(&form);
        scroll->setGeometry(form.rect());
        form.show();
        TImagePanelLists lists;
        lists.initialise(&form, &FSample.FIniFiler, scroll, &FSample.FSearch);
        lists.AddImageLists(page.features);
        lists.Hide(false);
        Settle();
        int bottom = 0;
        for (int l = 0; l < lists.Count(); ++l) {
            const TImagePanelList& list = *lists.List(l);
            EXPECT_EQ(list.Title()->text(), FSample.FSearch.FeatureToLong(page.features[l]));
            // bottom holds the first pixel row below the previous list, starting at 0 for the
            // first list.
            EXPECT_EQ(list.Container()->y(), bottom);
            bottom = list.Container()->geometry().bottom() + 1;
            ASSERT_GE(list.Count(), 2);
            for (int i = 0; i < list.Count(); ++i) {
                const TImagePanel& panel = *list.Panel(i);
                ASSERT_TRUE(panel.isVisible()) << "state " << i;
                EXPECT_EQ(panel.Image()->size(), panel.Image()->pixmap().size());
                EXPECT_TRUE(list.Container()->rect().contains(panel.geometry()));
                EXPECT_LE(panel.geometry().right(), scroll->UsableWidth());
                // Every pair of panels is compared once, the later against each earlier one.
                for (int j = 0; j < i; ++j)
                    EXPECT_FALSE(panel.geometry().intersects(list.Panel(j)->geometry()))
                        << "states " << j << " and " << i;
            }
        }
        const QString shots = qEnvironmentVariable("VELLORA_SHOTS");
        // Pictures are saved only when the variable is set. The file name records the device pixel
        // ratio, so shots taken at different ratios do not overwrite each other.
        if (!shots.isEmpty())
            form.grab().save(QStringLiteral("%1/imagepanels-%2-x%3.png")
                                 .arg(shots, QLatin1String(page.name))
                                 .arg(form.devicePixelRatio()));
    }
}

// On a screen of two device pixels to the pixel each picture pixel becomes a sharp 2 x 2 block:
// the picture is doubled, not smoothed into a blur.
TEST_F(ImagePanelsTest, PicturesStaySharpAtTwiceTheDeviceResolution)
{
    // A 40 by 30 checkerboard of black and white pixels, the worst case for any smoothing.
    QImage checks(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < checks.height(); ++y)
        for (int x = 0; x < checks.width(); ++x)
            checks.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    // Replaced before Build, which starts the services here for the first time, so the new table
    // is the one read.
    ReplaceTable(dfMedulla, {{"Checked", jpegBytes(checks), {}}});
    Build({dfMedulla});
    QLabel& image = *FLists->List(0)->Panel(0)->Image();
    // Each block is compared with the loaded pixmap, not with the checkerboard, so JPEG loss does
    // not count as blur.
    const QImage source = image.pixmap().toImage();
    QImage doubled(image.size() * 2, QImage::Format_RGB32);
    // With a ratio of 2, rendering the label at its own size fills the doubled image, each logical
    // pixel covering a 2 by 2 block.
    doubled.setDevicePixelRatio(2);
    image.render(&doubled);
    int blurred = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            for (const QPoint& d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
                blurred += doubled.pixel(2 * x + d.x(), 2 * y + d.y()) != source.pixel(x, y);
    EXPECT_EQ(blurred, 0);
}
