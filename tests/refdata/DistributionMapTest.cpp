// The program draws a species' distribution map with the painter and outlines that drew the
// sample data's maps: a species given the same places gets the same picture, byte for byte,
// whether a screen is there (as here) or not (as for the sample-data tool).
#include "RefDataFixture.h"
#include "maps/TDistributionMap.h"
#include "refdata/TSpeciesReader.h"

#include <QImage>

TEST_F(RefDataFixture, TheProgramDrawsTheMapsAsTheSampleDataHasThem)
{
    const TSpeciesReader reader(FServices->FDefnServer);
    for (const char* latin :
         {"Ornithorhynchus anatinus", "Tachyglossus aculeatus", "Myrmecobius fasciatus"}) {
        SCOPED_TRACE(latin);
        const TSpeciesRecord record = reader.Load(SampleId(QLatin1String(latin)));
        ASSERT_FALSE(record.Map.isEmpty());
        EXPECT_EQ(TDistributionMap::Jpeg(record.Location), record.Map);
    }
    // Nothing recorded shades nothing: the map differs from that of the whole country.
    EXPECT_NE(TDistributionMap::Jpeg(0), TDistributionMap::Jpeg(1));
    EXPECT_EQ(TDistributionMap::Picture(1).width(), TDistributionMap::cWidth);
}
