#include "MapSpots.h"
#include "SampleServices.h"

#include "core/FeatureCode.h"
#include "core/TDefn.h"
#include "data/TServer.h"
#include "platform/TField.h"
#include "platform/TQuery.h"
#include "searchsrc/TDrawPanel.h"
#include "searchsrc/TImageMapForm.h"

#include <QTest>
#include <gtest/gtest.h>

// The sample data set built into the distribution tree, searched by clicking the real maps.
namespace {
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
} // namespace

// In exact matching a click on a state or a region keeps exactly the species that a direct
// query of the species table finds in that place.
TEST(ImageMapSample, ClickOnAPlaceKeepsTheSpeciesRecordedThere)
{
    TSampleServices sample;
    ASSERT_TRUE(sample.Start(mdSearch));
    sample.FIniFiler.FExactMatch = 1;
    const QList<int> all = sample.AllSpecies();
    ASSERT_EQ(sample.Visible(), all);

    TImageMapForm form(nullptr);
    form.Initialise(nullptr, &sample.FIniFiler, &sample.FSearch);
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
        sample.FIniFiler.FLocStateMap = c.stateMap;
        form.SelectChanged();
        const std::optional<QPoint> spot =
            PointOf(MapPicture(c.stateMap), c.colour, form.DrawPanel1->size(), 3);
        ASSERT_TRUE(spot) << std::hex << c.colour;
        const QPoint at = form.DrawPanel1->mapTo(&form, *spot);
        QTest::mouseMove(form.windowHandle(), at);
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, at);
        EXPECT_EQ(form.Loc(), c.place);

        const QList<int> expected = DirectQuery(*sample.FDefnServer.GetServer(), c.place);
        EXPECT_EQ(sample.Visible(), expected)
            << sample.FSearch.Defn()->LocationToName(c.place).toStdString();
        narrowed += expected.size() < all.size() && !expected.isEmpty();
    }
    // The sample data records real distributions: most places hold some species, not all.
    EXPECT_GE(narrowed, 5);
}
