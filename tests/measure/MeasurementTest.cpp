#include "core/EVelloraError.h"
#include "measure/TCalibration.h"
#include "measure/TMeasurement.h"

#include <gtest/gtest.h>

// The measurements kept with an image read back exactly as they were made.
TEST(Measurement, ListRoundTripsThroughItsText)
{
    const QList<TMeasurement> list{
        {mkLength, {1.5, 2}, {30.25, 40}, {}, 48.1, 12.025},
        {mkHairWidth, {0, 0}, {100, 0}, {20.125, 80.5}, 60.375, 30.1875},
        {mkMedulla, {0, 0}, {100, 0}, {20, 80, 40, 60}, 20, 1 / 3.0},
        {mkScales, {5, 5}, {5, 205}, {10, 22.5, 35}, 25, 2 * 100 / 12.5},
    };
    EXPECT_EQ(TMeasurement::ListFromText(TMeasurement::ListToText(list)), list);
    EXPECT_EQ(TMeasurement::ListToText({}), QString());
    EXPECT_TRUE(TMeasurement::ListFromText(QString()).isEmpty());
}

TEST(Measurement, UnreadableTextIsAnError)
{
    for (const char* text : {"{", "{\"kind\":\"length\"}",
                             "[{\"kind\":\"area\",\"from\":[0,0],"
                             "\"to\":[1,1]}]",
                             "[{\"kind\":\"length\",\"from\":[0],\"to\":[1,1]}]"}) {
        EXPECT_THROW(TMeasurement::ListFromText(QString::fromLatin1(text)), EVelloraError) << text;
    }
}

// A calibration line gives µm per pixel; a line or length that cannot give one is refused.
TEST(Measurement, CalibrationFromALineOfKnownLength)
{
    const TCalibration made = TCalibration::FromLine(" 40x, camera A ", {10, 10}, {310, 410}, 100);
    EXPECT_EQ(made.Name, "40x, camera A");
    EXPECT_DOUBLE_EQ(made.UmPerPixel, 0.2);
    struct Case
    {
        const char* name;
        QPointF to;
        double length;
    } refused[] = {{"", {100, 10}, 50},
                   {"a", {11, 10}, 50},
                   {"a", {100, 10}, 0},
                   {"a", {100, 10}, -5},
                   {"a", {100, 10}, NAN}};
    for (const Case& c : refused) {
        EXPECT_THROW(TCalibration::FromLine(c.name, {10, 10}, c.to, c.length), EVelloraError)
            << c.name << " " << c.length;
    }
}
