#include "MapSpots.h"
#include "TestMain.h"

#include "core/FeatureCode.h"
#include "core/TDefn.h"
#include "core/TSpeciesLists.h"
#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "data/TServer.h"
#include "platform/TField.h"
#include "platform/TQuery.h"
#include "searchsrc/TDrawPanel.h"
#include "searchsrc/TImageMapForm.h"
#include "settings/TIniFiler.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

// The sample data set built into the distribution tree, searched by clicking the real maps.
namespace {
const QString cDataDir = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data");

class TQuietMainForm : public TMainFormLink
{
public:
    void UpdateDisplay(const TByteSet&) override {}
    void RestorePlacement(const TWindowPlacement&) override {}
    bool ReadPlacement(TWindowPlacement&) const override { return false; }
    bool EditDirectories(TIniFiler&, int, const QString&) override { return false; }
    void ShowError(const QString& text) override { ADD_FAILURE() << text.toStdString(); }
};

// The species whose recorded distribution holds the place, straight from the species table.
QList<int> DirectQuery(TServer& server, TLocation place)
{
    const QString field = TDefn::Words().FeatureToName(dfLocation);
    TQuery query(server.Session());
    query.SetDatabaseName(cHierarchyDb);
    query.SetSQL(
        QStringLiteral("SELECT id FROM species WHERE (%1 & :bit) = :bit ORDER BY id").arg(field));
    query.SetParam(QStringLiteral("bit"), EncodeFeatureInt(dfLocation, place));
    query.Open();
    QList<int> ids;
    for (query.First(); !query.Eof(); query.Next())
        ids << query.FieldByName(QStringLiteral("id")).AsInteger();
    return ids;
}

QList<int> AllSpecies(TServer& server)
{
    TQuery query(server.Session());
    query.SetDatabaseName(cHierarchyDb);
    query.SetSQL(QStringLiteral("SELECT id FROM species ORDER BY id"));
    query.Open();
    QList<int> ids;
    for (query.First(); !query.Eof(); query.Next())
        ids << query.FieldByName(QStringLiteral("id")).AsInteger();
    return ids;
}

} // namespace

// In exact matching a click on each state or region keeps exactly the species that a direct
// query of the species table finds in that place.
TEST(ImageMapSample, ClickOnAPlaceKeepsTheSpeciesRecordedThere)
{
    ASSERT_TRUE(QFileInfo::exists(cDataDir + QStringLiteral("/Hierarchy/species.dat")))
        << "build the sample data first";
    const QString userDir = testHome() + QStringLiteral("/SampleUser");
    for (const char* sub : {"UserData", "PrivateDir", "SpecList"})
        ASSERT_TRUE(QDir().mkpath(userDir + QLatin1Char('/') + QLatin1String(sub)));

    TQuietMainForm mainForm;
    TIniFiler iniFiler;
    iniFiler.initialise(&mainForm);
    iniFiler.FDataDir = cDataDir;
    iniFiler.FUserDir = userDir;
    iniFiler.FMode = mdSearch;
    iniFiler.FExactMatch = 1;
    TDefnServer defnServer;
    defnServer.initialise(&mainForm, &iniFiler);
    iniFiler.SetSpecListService(&defnServer);
    iniFiler.UpdateSpecListFile(false);
    defnServer.CheckUserDataTables();
    defnServer.ResetSelectSpecies();
    defnServer.ResetMatchSpecies();
    TSearchDefnServer search;
    search.initialise(&mainForm, &iniFiler, &defnServer);
    TServer& server = *defnServer.GetServer();
    const QList<int> all = AllSpecies(server);
    ASSERT_EQ(defnServer.GetMatchCount(), all.size());

    TImageMapForm form(nullptr);
    form.Initialise(nullptr, &iniFiler, &search);
    form.SelectChanged();
    form.resize(800, 600);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    const struct
    {
        bool stateMap;
        TLocation place;
        QRgb colour;
    } cases[] = {
        {true, lsWA, qRgb(255, 0, 0)},       {true, lsNSW, qRgb(0, 0, 255)},
        {true, lsQLD, qRgb(192, 192, 192)},  {true, lsTAS, qRgb(0, 128, 128)},
        {false, lsNECoast, qRgb(255, 0, 0)}, {false, lsCentral, qRgb(0, 128, 128)},
        {false, lsXTas, qRgb(0, 0, 0)},
    };
    int narrowed = 0;
    for (const auto& c : cases) {
        iniFiler.FLocStateMap = c.stateMap;
        form.SelectChanged();
        const std::optional<QPoint> spot =
            PointOf(MapPicture(c.stateMap), c.colour, form.DrawPanel1->size(), 3);
        ASSERT_TRUE(spot) << std::hex << c.colour;
        const QPoint at = form.DrawPanel1->mapTo(&form, *spot);
        QTest::mouseMove(form.windowHandle(), at);
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EQ(form.Loc(), c.place);

        QList<int> visible;
        for (int id : all)
            if (server.SpeciesLists()->IsVisible(id))
                visible << id;
        const QList<int> expected = DirectQuery(server, c.place);
        EXPECT_EQ(visible, expected) << search.Defn()->LocationToName(c.place).toStdString();
        narrowed += expected.size() < all.size() && !expected.isEmpty();
    }
    // The sample data records real distributions: most places hold some species, not all.
    EXPECT_GE(narrowed, 5);
    search.DefaultSearch();
    search.CloseDataSets();
}
