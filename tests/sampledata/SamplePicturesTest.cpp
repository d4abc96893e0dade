// The pictures the sample data tool paints: distribution maps shaded only where a recorded
// state and a recorded region meet, state photographs that are more than a copy of their
// drawings, and drawings of one feature that a learner can tell apart.

#include "TSampleSources.h"
#include "TStateArtist.h"
#include "TestFolders.h"
#include "core/FeatureCode.h"
#include "maps/TGeoOutline.h"
#include "maps/TMapPainter.h"
#include "maps/TMapPlaces.h"

#include <QImage>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QString cSourceDir = QStringLiteral(VELLORA_SOURCE_DIR);

struct TTown
{
    const char* name;
    double longitude, latitude;
};

const TTown cSydney{"Sydney", 151.1, -33.87};
const TTown cBrisbane{"Brisbane", 152.9, -27.47};
const TTown cCairns{"Cairns", 145.7, -16.95};
const TTown cAdelaide{"Adelaide", 138.6, -34.93};
const TTown cMelbourne{"Melbourne", 144.96, -37.75};
const TTown cHobart{"Hobart", 147.2, -42.88};
const TTown cPerth{"Perth", 115.86, -31.95};
const TTown cDarwin{"Darwin", 130.9, -12.6};
const TTown cAlice{"Alice Springs", 133.88, -23.7};
const TTown cCooberPedy{"Coober Pedy", 134.75, -29.01};
const TTown cBrokenHill{"Broken Hill", 141.47, -31.95};
const TTown cKalgoorlie{"Kalgoorlie", 121.47, -30.75};
const TTown cLongreach{"Longreach", 144.25, -23.44};

uint32_t Places(std::initializer_list<TLocation> locations)
{
    uint32_t coded = 0;
    for (const TLocation location : locations)
        coded |= uint32_t(EncodeFeatureInt(dfLocation, location));
    return coded;
}

QImage Grey(const QImage& image)
{
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// The grey picture averaged over (2 radius + 1) squared pixels; at radius 1 a line moved by
// a pixel is no longer a difference a learner would see.
std::vector<double> Smoothed(const QImage& image, int radius)
{
    const QImage grey = Grey(image);
    const int w = grey.width();
    const int h = grey.height();
    const double n = (2 * radius + 1) * (2 * radius + 1);
    std::vector<double> out(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                const uchar* line = grey.constScanLine(std::clamp(y + dy, 0, h - 1));
                for (int dx = -radius; dx <= radius; ++dx)
                    sum += line[std::clamp(x + dx, 0, w - 1)];
            }
            out[size_t(y) * w + x] = sum / n;
        }
    return out;
}

// Whether grey level `value` is more than 40 from every pixel of `other` within one pixel of
// (x, y): a line moved by a pixel is no difference a learner would see.
bool Unmatched(int value, const QImage& other, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int xx = std::clamp(x + dx, 0, other.width() - 1);
            const int yy = std::clamp(y + dy, 0, other.height() - 1);
            if (std::abs(value - other.constScanLine(yy)[xx]) <= 40)
                return false;
        }
    return true;
}

// The share of the drawn part of two pictures (where either is not blank paper) in which
// they differ clearly.
double ChangedShare(const QImage& a, const QImage& b)
{
    const QImage p = Grey(a);
    const QImage q = Grey(b);
    int drawn = 0;
    int changed = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const int u = p.constScanLine(y)[x];
            const int v = q.constScanLine(y)[x];
            drawn += std::min(u, v) < 250 ? 1 : 0;
            changed += Unmatched(u, q, x, y) || Unmatched(v, p, x, y) ? 1 : 0;
        }
    return drawn == 0 ? 0.0 : double(changed) / double(drawn);
}

// The fine structure of a picture: its grey levels smoothed over 3 x 3 pixels less their
// average over 15 x 15, so that tint, lighting and slight blur drop out.
std::vector<double> Detail(const QImage& image)
{
    const std::vector<double> fine = Smoothed(image, 1);
    const std::vector<double> coarse = Smoothed(image, 7);
    std::vector<double> detail(fine.size());
    for (size_t i = 0; i < fine.size(); ++i)
        detail[i] = fine[i] - coarse[i];
    return detail;
}

// How closely the fine structure of one picture follows the other's (Pearson correlation):
// high when one is the other tinted, blurred, lit unevenly or grained.
double Likeness(const QImage& a, const QImage& b)
{
    const std::vector<double> p = Detail(a);
    const std::vector<double> q = Detail(b);
    double mp = 0, mq = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        mp += p[i];
        mq += q[i];
    }
    mp /= double(p.size());
    mq /= double(q.size());
    double spq = 0, spp = 0, sqq = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        spq += (p[i] - mp) * (q[i] - mq);
        spp += (p[i] - mp) * (p[i] - mp);
        sqq += (q[i] - mq) * (q[i] - mq);
    }
    return spq / std::sqrt(spp * sqq);
}

} // namespace

// A distribution map against the program's own picker maps: every shaded pixel lies in a
// recorded state and a recorded region there (on a boundary line, or a sliver of a place
// that the picker map draws all as boundary, a recorded place within two pixels counts), and
// chosen towns are shaded or left as they should be.
struct TMapCase
{
    const char* name;
    uint32_t location;
    std::vector<TTown> inside;
    std::vector<TTown> outside;
};

class DistributionMaps : public ::testing::TestWithParam<TMapCase>
{
protected:
    static void SetUpTestSuite()
    {
        FOutline.Load(cSourceDir + QStringLiteral("/data/maps/australia.txt"));
        for (const bool stateMap : {true, false})
            FPicker[stateMap] =
                QImage(cSourceDir + (stateMap ? QStringLiteral("/resources/maps/STATES.png")
                                              : QStringLiteral("/resources/maps/REGIONS.png")))
                    .convertToFormat(QImage::Format_RGB32);
    }

    // The colours of the recorded places of one map; empty when the location names none.
    static QSet<QRgb> Recorded(uint32_t location, bool stateMap)
    {
        QSet<QRgb> colours;
        for (const TMapPlace& place : TMapPlaces::All())
            if (place.onStateMap == stateMap && (location & Places({place.location})) != 0)
                colours.insert(place.colour);
        return colours;
    }

    static bool Near(const QImage& map, int x, int y, const QSet<QRgb>& colours)
    {
        if (colours.isEmpty())
            return true;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (map.valid(x + dx, y + dy) && colours.contains(map.pixel(x + dx, y + dy)))
                    return true;
        return false;
    }

    static TGeoOutline FOutline;
    static QImage FPicker[2];
};

TGeoOutline DistributionMaps::FOutline;
QImage DistributionMaps::FPicker[2];

TEST_P(DistributionMaps, ShadeOnlyWhereARecordedStateAndRegionMeet)
{
    const TMapCase& c = GetParam();
    const TMapPainter painter(FOutline);
    const int width = FPicker[true].width();
    const QImage map = painter.DistributionMap(c.location, width);
    ASSERT_EQ(map.size(), FPicker[true].size());
    const QSet<QRgb> states = Recorded(c.location, true);
    const QSet<QRgb> regions = Recorded(c.location, false);
    int shaded = 0;
    int stray = 0;
    for (int y = 0; y < map.height(); ++y)
        for (int x = 0; x < map.width(); ++x) {
            if ((map.pixel(x, y) | 0xFF000000u) != TMapPainter::RangeColour())
                continue;
            ++shaded;
            if (!Near(FPicker[true], x, y, states) || !Near(FPicker[false], x, y, regions))
                ++stray;
        }
    EXPECT_EQ(stray, 0) << "shaded pixels outside the recorded cells";
    if (c.location == 0)
        EXPECT_EQ(shaded, 0);
    else
        EXPECT_GT(shaded, 300);
    auto shadedAt = [&](const TTown& town) {
        const QPoint p = painter.Pixel(town.longitude, town.latitude, width);
        return (map.pixel(p) | 0xFF000000u) == TMapPainter::RangeColour();
    };
    for (const TTown& town : c.inside)
        EXPECT_TRUE(shadedAt(town)) << town.name;
    for (const TTown& town : c.outside)
        EXPECT_FALSE(shadedAt(town)) << town.name;
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, DistributionMaps,
    ::testing::Values(
        // A koala lives in the south-eastern states but not in the dry inland of them.
        TMapCase{"Koala",
                 Places({lsQLD, lsNSW, lsVic, lsSA, lsNECoast, lsNEXCoast, lsSECoast, lsSEXCoast,
                         lsECentral, lsSCoast}),
                 {cSydney, cBrisbane, cAdelaide, cMelbourne},
                 {cCooberPedy, cPerth, cDarwin, cHobart}},
        // A red kangaroo lives inland, not on the wet coasts of its states.
        TMapCase{"RedKangaroo",
                 Places({lsNSW, lsSA, lsWA, lsNT, lsQLD, lsCentral, lsWCentral, lsECentral,
                         lsNCentral, lsSWXCoast}),
                 {cBrokenHill, cAlice, cKalgoorlie, cLongreach},
                 {cSydney, cCairns, cAdelaide, cPerth, cDarwin}},
        TMapCase{"WholeCountry", 1, {cPerth, cHobart, cDarwin, cSydney, cAlice}, {}},
        TMapCase{"StatesOnly", Places({lsNSW}), {cSydney, cBrokenHill}, {cMelbourne, cBrisbane}},
        TMapCase{"RegionsOnly", Places({lsXTas, lsSWCoast}), {cHobart, cPerth}, {cSydney}},
        TMapCase{"NothingRecorded", 0, {}, {cSydney, cAlice}}),
    [](const ::testing::TestParamInfo<TMapCase>& info) { return info.param.name; });

class StatePictures : public ::testing::Test
{
protected:
    void SetUp() override { FSources.Load(cSourceDir + QStringLiteral("/data")); }
    TSampleSources FSources;
};

// State 0 is the question mark shown while nothing is chosen, the same sign in both kinds.
TEST_F(StatePictures, PhotographIsNotACopyOfTheDrawing)
{
    for (const TFeatureSource& feature : FSources.Features())
        for (const TStateSource& state : feature.states.mid(1)) {
            const QImage drawing = TStateArtist::Picture(feature.table, state.key, false);
            const QImage photo = TStateArtist::Picture(feature.table, state.key, true);
            EXPECT_LT(Likeness(drawing, photo), 0.5)
                << feature.table.toStdString() << " " << state.key.toStdString();
        }
}

TEST_F(StatePictures, DrawingsOfOneFeatureDifferClearly)
{
    for (const TFeatureSource& feature : FSources.Features()) {
        QList<QImage> drawings;
        for (const TStateSource& state : feature.states)
            drawings.append(TStateArtist::Picture(feature.table, state.key, false));
        for (int i = 0; i < drawings.size(); ++i)
            for (int j = i + 1; j < drawings.size(); ++j)
                EXPECT_GE(ChangedShare(drawings[i], drawings[j]), 0.08)
                    << feature.table.toStdString() << ": " << feature.states[i].key.toStdString()
                    << " and " << feature.states[j].key.toStdString();
    }
}

TEST_F(StatePictures, SameStateGivesTheSameBytes)
{
    for (const bool photo : {false, true})
        EXPECT_TRUE(
            TStateArtist::Picture(QStringLiteral("Medulla"), QStringLiteral("lattice"), photo) ==
            TStateArtist::Picture(QStringLiteral("Medulla"), QStringLiteral("lattice"), photo));
}
