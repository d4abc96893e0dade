#include "MapSpots.h"
#include "ServerFixture.h"

#include "core/FeatureCode.h"
#include "core/TDefn.h"
#include "core/TSpeciesLists.h"
#include "data/TSearchDefnServer.h"
#include "data/TServer.h"
#include "globalsrc/THintMenu.h"
#include "searchsrc/TDrawPanel.h"
#include "searchsrc/TImageMapForm.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

namespace {
const QString cFuzzyMessage = QStringLiteral(
    "You are currently searching using Fuzzy match which means that species location is "
    "ignored. To search by species location switch to Exact match by clicking the 'Exact' "
    "button.");

// The colour in which each map paints its places, the sea and the boundary lines.
struct TPlaceColour
{
    TLocation place;
    QRgb colour;
};
const TPlaceColour cStateColours[] = {
    {lsWA, qRgb(255, 0, 0)},    {lsNT, qRgb(0, 255, 0)},      {lsSA, qRgb(255, 255, 0)},
    {lsTAS, qRgb(0, 128, 128)}, {lsQLD, qRgb(192, 192, 192)}, {lsNSW, qRgb(0, 0, 255)},
    {lsVic, qRgb(255, 0, 255)}, {lsAust, qRgb(0, 255, 255)},  {lsAust, qRgb(96, 96, 96)},
};
const TPlaceColour cRegionColours[] = {
    {lsXTas, qRgb(0, 0, 0)},           {lsNEXCoast, qRgb(128, 0, 0)},
    {lsNECoast, qRgb(255, 0, 0)},      {lsNCoast, qRgb(0, 128, 0)},
    {lsSEXCoast, qRgb(128, 128, 0)},   {lsSCoast, qRgb(0, 255, 0)},
    {lsSECoast, qRgb(255, 255, 0)},    {lsWCentral, qRgb(0, 0, 128)},
    {lsSWXCoast, qRgb(128, 0, 128)},   {lsCentral, qRgb(0, 128, 128)},
    {lsNCentral, qRgb(192, 192, 192)}, {lsECentral, qRgb(0, 0, 255)},
    {lsSWCoast, qRgb(255, 0, 255)},    {lsAust, qRgb(0, 255, 255)},
    {lsAust, qRgb(96, 96, 96)},
};

// Answers every message box that comes up with Enter and remembers its text.
class TBoxWatch
{
public:
    TBoxWatch()
    {
        FPoll.setInterval(10);
        QObject::connect(&FPoll, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                FTexts << box->text();
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        FPoll.start();
    }
    const QStringList& Texts() const { return FTexts; }

private:
    QTimer FPoll;
    QStringList FTexts;
};

// Three species: one in Western Australia and the Northern Territory, one in New South Wales and
// Victoria and on the north east coast, one recorded as the whole country. The map form is a
// window of its own, in Search mode with the state map and exact matching.
class ImageMapTest : public ServerFixture
{
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        const QString location = TDefn::Words().FeatureToName(dfLocation);
        FRecords = {
            {1, Encode({lsWA, lsNT})},
            {2, Encode({lsNSW, lsVic, lsNECoast})},
            {3, EncodeFeatureInt(dfLocation, lsAust)},
        };
        QList<TRecord> species;
        for (auto [id, coded] : FRecords.asKeyValueRange())
            species << Species(id, {{location, coded}, {"fuz" + location, coded}});
        AddSpecies(species);
        SetGroup(FRecords.keys());
        FIniFiler.FMode = mdSearch;
        FIniFiler.FLocStateMap = true;
        FIniFiler.FExactMatch = 1;
        Start();
        FSearch.initialise(&FMainForm, &FIniFiler, FDefnServer.get());
        FForm = std::make_unique<TImageMapForm>(nullptr);
        FForm->Initialise(nullptr, &FIniFiler, &FSearch);
        FForm->SelectChanged();
        ShowSized(QSize(700, 560));
        FMainForm.FUpdates.clear();
    }
    void TearDown() override
    {
        FForm.reset();
        FSearch.CloseDataSets();
        ServerFixture::TearDown();
    }
    static int32_t Encode(const QList<TLocation>& places)
    {
        TLocationSet set;
        for (TLocation place : places)
            set.include(place);
        return EncodeFeatureSet(dfLocation, set);
    }
    // The species whose recorded distribution holds the place; the whole country holds every
    // place.
    QList<int> Within(TLocation place) const
    {
        const int32_t bit = EncodeFeatureInt(dfLocation, place);
        const int32_t everywhere = EncodeFeatureInt(dfLocation, lsAust);
        QList<int> ids;
        for (auto [id, coded] : FRecords.asKeyValueRange())
            if ((coded & bit) == bit || (coded & everywhere) != 0)
                ids << id;
        return ids;
    }
    QList<int> Visible() const
    {
        QList<int> ids;
        for (int id : FRecords.keys())
            if (FDefnServer->GetServer()->SpeciesLists()->IsVisible(id))
                ids << id;
        return ids;
    }
    void ShowSized(QSize mapArea)
    {
        const QSize size = mapArea + QSize(0, FForm->StatusPanel->height());
        FForm->resize(size);
        FForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return FForm->size() == size; }));
    }
    QWindow* Window() const { return FForm->windowHandle(); }
    QPoint InWindow(const QWidget* widget, QPoint at) const
    {
        return widget->mapTo(FForm.get(), at);
    }
    // Points at the spot of the map panel painted in the colour, as a user would.
    QPoint PointAt(const TPlaceColour& c, int margin = 3)
    {
        const std::optional<QPoint> at = PointOf(MapPicture(FIniFiler.FLocStateMap), c.colour,
                                                 FForm->DrawPanel1->size(), margin);
        if (!at) {
            ADD_FAILURE() << "no spot of colour " << std::hex << c.colour;
            return {};
        }
        const QPoint inWindow = InWindow(FForm->DrawPanel1, *at);
        QTest::mouseMove(Window(), inWindow);
        return inWindow;
    }
    void ClickAt(QPoint inWindow, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(Window(), button, {}, inWindow);
    }

    QMap<int, int32_t> FRecords; // species id -> coded location
    TSearchDefnServer FSearch;
    std::unique_ptr<TImageMapForm> FForm;
};
} // namespace

// Too wide a page leaves equal bands left and right, too tall a page equal bands above and
// below; the map keeps the picture's proportions and stays above the status bar.
TEST_F(ImageMapTest, MapKeepsItsProportionsAndIsCentred)
{
    const QImage picture = MapPicture(true);
    const double prop = double(picture.width()) / picture.height();
    const struct
    {
        QSize area; // above the status bar
        bool wide;
    } cases[] = {
        {{1000, 400}, true}, {{300, 900}, false}, {{picture.width(), picture.height()}, true}};
    for (const auto& c : cases) {
        ShowSized(c.area);
        const QRect map = FForm->DrawPanel1->geometry();
        const QString at = QStringLiteral("%1 x %2").arg(c.area.width()).arg(c.area.height());
        EXPECT_NEAR(double(map.width()) / map.height(), prop, 2.0 / map.height())
            << at.toStdString();
        if (c.wide) {
            EXPECT_EQ(map.top(), 0);
            EXPECT_EQ(map.height(), c.area.height());
            EXPECT_LE(std::abs(map.left() - (c.area.width() - map.right() - 1)), 1);
        } else {
            EXPECT_EQ(map.left(), 0);
            EXPECT_EQ(map.width(), c.area.width());
            EXPECT_LE(std::abs(map.top() - (c.area.height() - map.bottom() - 1)), 1);
        }
        EXPECT_EQ(FForm->StatusPanel->geometry(),
                  QRect(0, c.area.height(), c.area.width(), FForm->StatusPanel->height()));
    }
}

// Every place, the sea and a boundary line name what their colour stands for, on each map and
// at sizes above, at and below the picture's own; the band beside the map is the whole
// country and the status bar "Unknown".
TEST_F(ImageMapTest, PointingNamesThePlaceOfTheColourUnderThePointer)
{
    const QImage picture = MapPicture(true);
    const QSize sizes[] = {picture.size(), picture.size() * 0.7, picture.size() * 1.4};
    for (bool stateMap : {true, false}) {
        FIniFiler.FLocStateMap = stateMap;
        const TDefn& defn = *FSearch.Defn();
        for (QSize size : sizes) {
            ShowSized(size + QSize(120, 0));
            const bool unscaled = size == picture.size();
            if (unscaled) {
                ASSERT_EQ(FForm->DrawPanel1->size(), picture.size());
            }
            for (const TPlaceColour& c :
                 stateMap
                     ? QList<TPlaceColour>(std::begin(cStateColours), std::end(cStateColours))
                     : QList<TPlaceColour>(std::begin(cRegionColours), std::end(cRegionColours))) {
                // Boundary lines are one pixel wide: only the picture's own size keeps them.
                const bool line = c.colour == qRgb(96, 96, 96);
                if (line && !unscaled)
                    continue;
                PointAt(c, line ? 0 : 3);
                EXPECT_EQ(FForm->Loc(), c.place)
                    << std::hex << c.colour << std::dec << " at " << size.width()
                    << (stateMap ? " states" : " regions");
                EXPECT_EQ(FForm->Statuslabel->text(), defn.LocationToName(c.place));
            }
            QTest::mouseMove(Window(), QPoint(5, 5));
            EXPECT_EQ(FForm->Loc(), lsAust);
            EXPECT_EQ(FForm->Statuslabel->text(), defn.LocationToName(lsAust));
            for (QLabel* part : {FForm->Statuslabel, FForm->UnknownLabel, FForm->Image1}) {
                QTest::mouseMove(Window(), InWindow(part, part->rect().center()));
                EXPECT_EQ(FForm->Loc(), lsNone) << part->objectName().toStdString();
                EXPECT_EQ(FForm->Statuslabel->text(), defn.LocationToName(lsNone));
            }
        }
    }
}

// The map is scaled without smoothing: every painted pixel is a colour of the picture or the
// panel's own colour where the sea is transparent.
TEST_F(ImageMapTest, ScaledMapShowsOnlyThePicturesColours)
{
    for (bool stateMap : {true, false}) {
        FIniFiler.FLocStateMap = stateMap;
        const QImage picture = MapPicture(stateMap);
        QSet<QRgb> colours = {gMapColor.rgb()};
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                colours.insert(picture.pixel(x, y) | 0xFF000000u);
        ShowSized(picture.size() * 0.83);
        FForm->DrawPanel1->clearFocus(); // no focus frame over the map
        FForm->Layout();
        const QImage shown =
            FForm->DrawPanel1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QSet<QRgb> strange;
        QSet<QRgb> seen;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb pixel = shown.pixel(x, y) | 0xFF000000u;
                seen.insert(pixel);
                if (!colours.contains(pixel))
                    strange.insert(pixel);
            }
        EXPECT_TRUE(strange.isEmpty()) << strange.size() << " colours not in the picture";
        EXPECT_GE(seen.size(), stateMap ? 8 : 14) << "the map was painted";
    }
}

// A click chooses the place pointed at: in exact matching the tree keeps the species recorded
// there; in fuzzy matching the place is stored, the user is told it is ignored, and nothing is
// hidden. The status bar clears the location without a message.
TEST_F(ImageMapTest, ClickChoosesThePlaceAndFuzzyMatchingSaysItIsIgnored)
{
    const struct
    {
        int exact;
        TPlaceColour at;
    } cases[] = {
        {1, cStateColours[0]}, {1, cStateColours[5]}, {0, cStateColours[0]}, {1, cStateColours[7]}};
    for (const auto& c : cases) {
        FIniFiler.FExactMatch = c.exact;
        FMainForm.FUpdates.clear();
        TBoxWatch watch;
        ClickAt(PointAt(c.at));
        EXPECT_EQ(FIniFiler.FLocState, c.at.place);
        EXPECT_EQ(FIniFiler.FLocStateCoded, EncodeFeatureInt(dfLocation, c.at.place));
        EXPECT_EQ(FMainForm.FUpdates, QList<TByteSet>{TByteSet({cUpdateTree, cOptSearch})});
        EXPECT_EQ(Visible(), c.exact ? Within(c.at.place) : FRecords.keys()) << c.at.place;
        EXPECT_EQ(watch.Texts(), c.exact ? QStringList() : QStringList{cFuzzyMessage});
    }

    FIniFiler.FExactMatch = 0;
    TBoxWatch watch;
    ClickAt(InWindow(FForm->UnknownLabel, FForm->UnknownLabel->rect().center()));
    QTest::qWait(50);
    EXPECT_EQ(FIniFiler.FLocState, lsNone);
    EXPECT_EQ(FForm->Statuslabel->text(), FSearch.Defn()->LocationToName(lsNone));
    EXPECT_TRUE(watch.Texts().isEmpty());
    EXPECT_EQ(Visible(), FRecords.keys());
}

// A press without a move first still chooses the place under the pointer.
TEST_F(ImageMapTest, PressWithoutMoveChoosesThePlaceUnderIt)
{
    // Straight to the widgets: a press through the window would be preceded by a move.
    const QPoint nsw = FForm->DrawPanel1->mapFrom(FForm.get(), PointAt(cStateColours[5]));
    PointAt(cStateColours[0]);
    QTest::mouseClick(FForm->DrawPanel1, Qt::LeftButton, {}, nsw);
    EXPECT_EQ(FIniFiler.FLocState, lsNSW);
    // Beside the map: the whole country, which no single-state record contains.
    QTest::mouseClick(FForm.get(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(FIniFiler.FLocState, lsAust);
    EXPECT_EQ(Visible(), Within(lsAust));
}

// With the region map a click sets the region and leaves the state criterion as it was.
TEST_F(ImageMapTest, RegionClickKeepsTheStateCriterion)
{
    FSearch.SetMatchAsInt(dfLocation, lsVic);
    FIniFiler.FLocStateMap = false;
    FForm->SelectChanged();
    FForm->Layout();
    const TPlaceColour regions[] = {cRegionColours[2], cRegionColours[0]};
    for (const TPlaceColour& c : regions) {
        ClickAt(PointAt(c));
        EXPECT_EQ(FIniFiler.FLocRegion, c.place);
        EXPECT_EQ(FIniFiler.FLocState, lsVic);
        EXPECT_EQ(Visible(), Within(c.place));
    }
}

// A right press offers "What's this?" with the page's hint and changes no criterion.
TEST_F(ImageMapTest, RightPressOffersTheHintAndChangesNothing)
{
    THintMenu menu(nullptr);
    gHintMenu = &menu;
    FSearch.SetMatchAsInt(dfLocation, lsWA);
    const QList<int> visible = Visible();
    FMainForm.FUpdates.clear();
    const QPoint places[] = {PointAt(cStateColours[5]), QPoint(2, 2),
                             InWindow(FForm->UnknownLabel, FForm->UnknownLabel->rect().center())};
    for (QPoint at : places) {
        gHintCaption.clear();
        gHintString.clear();
        ClickAt(at, Qt::RightButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }, 2000));
        menu.hide();
        EXPECT_EQ(gHintCaption, "Species location");
        EXPECT_TRUE(gHintString.startsWith("This view page enables the location field"));
        EXPECT_TRUE(gHintString.endsWith("Key summary will update. \r\n"));
        EXPECT_EQ(FIniFiler.FLocState, lsWA);
        EXPECT_TRUE(FMainForm.FUpdates.isEmpty());
        EXPECT_EQ(Visible(), visible);
    }
    gHintMenu = nullptr;
}

// The selected species' distribution becomes the page's description; without a selected
// species the description says "Unknown".
TEST_F(ImageMapTest, SelectedSpeciesGivesTheLocationDescription)
{
    const struct
    {
        int species;
        bool stateMap;
        QString names;
    } cases[] = {
        {2, true, "New South Wales + Victoria"},
        {2, false, "North east coast"},
        {1, true, "Western Australia + Northern Territory"},
        {3, true, "Australia wide"},
        {0, true, "Unknown"},
    };
    for (const auto& c : cases) {
        FIniFiler.FLocStateMap = c.stateMap;
        FIniFiler.SetSelectLevelId(c.species ? TIniFiler::PackLevelId(ltSpecies, c.species) : 0);
        FSearch.SelectChanged();
        FForm->SelectChanged();
        EXPECT_EQ(FForm->GetDefnStrings(), "Origin of the hair sample\t" + c.names + "\n")
            << c.species;
    }
    EXPECT_FALSE(FForm->PostEdits());
}

// Look mode hides the status bar, draws no map, and pointing or clicking changes nothing.
TEST_F(ImageMapTest, LookModeShowsNoMapAndChoosesNothing)
{
    FIniFiler.FMode = mdLook;
    FForm->SelectChanged();
    FForm->Layout();
    EXPECT_TRUE(FForm->StatusPanel->isHidden());
    const QImage shown = FForm->DrawPanel1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); y += 7)
        for (int x = 0; x < shown.width(); x += 7)
            ASSERT_EQ(shown.pixel(x, y) | 0xFF000000u, gMapColor.rgb()) << x << "," << y;
    TBoxWatch watch;
    ClickAt(InWindow(FForm->DrawPanel1, FForm->DrawPanel1->rect().center()));
    EXPECT_EQ(FIniFiler.FLocState, lsNone);
    EXPECT_TRUE(FMainForm.FUpdates.isEmpty());
    EXPECT_TRUE(watch.Texts().isEmpty());
}

// Keys typed into the shown, active window reach the map by Tab. It starts from the place
// chosen; the arrows, Home, End and first letters step through the places of the map in use,
// which the map marks with stripes; Space or Enter chooses the one named.
TEST_F(ImageMapTest, KeyboardStepsThroughThePlacesAndChoosesOne)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* before = new QLineEdit(&page);
    layout->addWidget(before);
    TImageMapForm* form = FForm.release(); // the page owns it from now on
    form->setParent(&page);
    layout->addWidget(form);
    page.resize(700, 600);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    QWindow* window = page.windowHandle();
    FIniFiler.FLocState = lsVic;
    before->setFocus();
    QTest::keyClick(window, Qt::Key_Tab);
    ASSERT_TRUE(form->DrawPanel1->hasFocus());
    const TDefn& defn = *FSearch.Defn();
    EXPECT_EQ(form->Statuslabel->text(), defn.LocationToName(lsVic));

    const struct
    {
        bool stateMap;
        QList<Qt::Key> keys;
        TLocation named;
        Qt::Key choose;
    } cases[] = {
        {true, {Qt::Key_Right}, lsSA, Qt::Key_Space},
        {true, {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Up}, lsNone, Qt::Key_Return},
        {true, {Qt::Key_Left}, lsTAS, Qt::Key_Space},
        {true, {Qt::Key_W}, lsWA, Qt::Key_Space},
        {true, {Qt::Key_N, Qt::Key_N}, lsNSW, Qt::Key_Return},
        {true, {Qt::Key_Home, Qt::Key_Right}, lsAust, Qt::Key_Return},
        {true, {Qt::Key_End}, lsTAS, Qt::Key_Return},
        {false, {Qt::Key_Home, Qt::Key_Down, Qt::Key_Down}, lsNECoast, Qt::Key_Return},
    };
    for (const auto& c : cases) {
        FIniFiler.FLocStateMap = c.stateMap;
        SCOPED_TRACE(defn.LocationToName(c.named).toStdString());
        form->SelectChanged();
        for (Qt::Key key : c.keys)
            QTest::keyClick(window, key);
        EXPECT_EQ(form->Statuslabel->text(), defn.LocationToName(c.named));
        QTest::keyClick(window, c.choose);
        EXPECT_EQ(c.stateMap ? FIniFiler.FLocState : FIniFiler.FLocRegion, c.named);
        EXPECT_TRUE(form->DrawPanel1->hasFocus());
        EXPECT_EQ(form->UnknownLabel->frameShape() != QFrame::NoFrame, c.named == lsNone);
    }
}

// The place the keys name is striped in black and white on the map, and no other place.
TEST_F(ImageMapTest, ThePlaceTheKeysNameIsStripedOnTheMap)
{
    FForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    FForm->DrawPanel1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(Window(), Qt::Key_W);
    ASSERT_EQ(FForm->Loc(), lsWA);
    const qreal ratio = FForm->DrawPanel1->devicePixelRatioF();
    // Black or white pixels in the square around the spot of a place, as the map shows now.
    const auto striped = [&](QRgb colour) {
        const QImage shown =
            FForm->DrawPanel1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const std::optional<QPoint> at =
            PointOf(MapPicture(true), colour, FForm->DrawPanel1->size(), 6);
        EXPECT_TRUE(at.has_value());
        int count = 0;
        for (int dy = -5; dy <= 5; ++dy)
            for (int dx = -5; dx <= 5; ++dx) {
                const QRgb rgb =
                    shown.pixel(int((at->x() + dx) * ratio), int((at->y() + dy) * ratio));
                count += rgb == qRgb(0, 0, 0) || rgb == qRgb(255, 255, 255);
            }
        return count;
    };
    EXPECT_GT(striped(qRgb(255, 0, 0)), 20) << "Western Australia";
    EXPECT_EQ(striped(qRgb(0, 255, 0)), 0) << "Northern Territory";
    FForm->DrawPanel1->clearFocus();
    EXPECT_EQ(striped(qRgb(255, 0, 0)), 0) << "the stripes go with the focus";
}

// Without its pictures the form shows no map and raises nothing; the whole panel reads as
// its own colour, which names the whole country.
TEST_F(ImageMapTest, MissingMapPicturesLeaveAnEmptyMapThatPointsAtTheWholeCountry)
{
    FForm.reset();
    Q_CLEANUP_RESOURCE(maps);
    ASSERT_FALSE(QFile::exists(":/bitmaps/STATES.png"));
    FForm = std::make_unique<TImageMapForm>(nullptr);
    FForm->Initialise(nullptr, &FIniFiler, &FSearch);
    Q_INIT_RESOURCE(maps);
    FForm->SelectChanged();
    ShowSized(QSize(600, 500));
    FForm->DrawPanel1->clearFocus();
    EXPECT_EQ(FForm->DrawPanel1->geometry(), QRect(0, 0, 600, 500));
    const QImage shown = FForm->DrawPanel1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < shown.height(); y += 7)
        for (int x = 0; x < shown.width(); x += 7)
            ASSERT_EQ(shown.pixel(x, y) | 0xFF000000u, gMapColor.rgb()) << x << "," << y;
    const QPoint inside = InWindow(FForm->DrawPanel1, FForm->DrawPanel1->rect().center());
    QTest::mouseMove(Window(), inside);
    EXPECT_EQ(FForm->Statuslabel->text(), FSearch.Defn()->LocationToName(lsAust));
    ClickAt(inside);
    EXPECT_EQ(FIniFiler.FLocState, lsAust);
}
