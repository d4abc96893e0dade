/*
 * Tests the measurement model and its wording. TMeasurement lists are turned into JSON text and
 * back, and text that cannot be read throws EVelloraError. TCalibration::FromLine derives µm per
 * pixel from a drawn line and a known length. TMeasureText words each kind of measurement, and
 * Rescaled makes the values again from the kept pixels. Every measurement is built in field order
 * kind, from, to, edges, pixels, value; spreads and profile counts are set afterwards.
 */
#include "core/EVelloraError.h"
#include "measure/TCalibration.h"
#include "measure/TMeasureText.h"
#include "measure/TMeasurement.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

// The measurements kept with an image read back exactly as they were made.
TEST(Measurement, ListRoundTripsThroughItsText)
{
    // The values need not agree with the points, because only field-for-field equality after the
    // round trip is checked. Fractional coordinates and 1 / 3.0, which has no short decimal form,
    // show that doubles come back exact.
    const QList<TMeasurement> list{
        {mkLength, {1.5, 2}, {30.25, 40}, {}, 48.1, 12.025},
        {mkHairWidth, {0, 0}, {100, 0}, {20.125, 80.5}, 60.375, 30.1875},
        {mkMedulla, {0, 0}, {100, 0}, {20, 80, 40, 60}, 20, 1 / 3.0},
        {mkScales, {5, 5}, {5, 205}, {10, 22.5, 35}, 25, 2 * 100 / 12.5},
    };
    EXPECT_EQ(TMeasurement::ListFromText(TMeasurement::ListToText(list)), list);
    // An empty list is written as an empty string, and empty text reads back as an empty list
    // rather than throwing.
    EXPECT_EQ(TMeasurement::ListToText({}), QString());
    EXPECT_TRUE(TMeasurement::ListFromText(QString()).isEmpty());
}

TEST(Measurement, UnreadableTextIsAnError)
{
    // The texts are unterminated JSON, a lone object where an array is read, the unknown kind
    // "area", and a point with one coordinate.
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
    // The line is 300 by 400 px, so 500 px long; 100 µm over 500 px gives 0.2. The name is trimmed
    // of its outer spaces.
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

// Every kind in words, with a calibration in micrometres and without one in pixels alone.
TEST(MeasureText, EveryKindIsWordedWithAndWithoutACalibration)
{
    // With 0.5 µm per pixel, 200 px words as 100.0 µm. A scale of 0 words pixels alone. Five scale
    // edges make 4 intervals over 100 px, which is 50 µm and so 8.0 per 100 µm. The medullary
    // index keeps two decimals either way.
    const struct
    {
        TMeasurement measurement;
        double umPerPixel;
        QString words;
    } cases[] = {
        {{mkLength, {}, {}, {}, 200, 100}, 0.5, "Length 100.0 \u00b5m (200.0 px)"},
        {{mkLength, {}, {}, {}, 200, 0}, 0, "Length 200.0 px"},
        {{mkHairWidth, {}, {}, {20, 80}, 60, 30}, 0.5, "Hair width 30.0 \u00b5m (60.0 px)"},
        {{mkMedulla, {}, {}, {20, 80, 38, 62}, 24, 0.4},
         0.5,
         "Medulla 12.0 \u00b5m (24.0 px) wide, medullary index 0.40"},
        {{mkMedulla, {}, {}, {20, 80, 38, 62}, 24, 0.4},
         0,
         "Medulla 24.0 px wide, medullary index 0.40"},
        {{mkScales, {}, {}, {0, 25, 50, 75, 100}, 100, 8},
         0.5,
         "Scales 4 over 50.0 \u00b5m (100.0 px): 8.0 per 100 \u00b5m"},
        {{mkScales, {}, {}, {0, 25, 50, 75, 100}, 100, 0}, 0, "Scales 4 over 100.0 px"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMeasureText::Line(c.measurement, c.umPerPixel), c.words)
            << c.words.toStdString();
    // The name and its colon are left out when the name is empty, and a default calibration reads
    // "No calibration".
    EXPECT_EQ(TMeasureText::Calibration({"40x", 0.25}), "Calibration 40x: 0.25 \u00b5m per pixel");
    EXPECT_EQ(TMeasureText::Calibration({"", 0.5}), "Calibration 0.5 \u00b5m per pixel");
    EXPECT_EQ(TMeasureText::Calibration({}), "No calibration");
}

// A calibration given later makes each value again from the pixels; the medullary index, a
// ratio, stays; no scale gives no value.
TEST(Measurement, RescaledValuesFollowTheNewScale)
{
    // Expected values: 200 px × 0.5 = 100; 60 px × 2 = 120; a scale of 0 gives 0; the index 0.4 is
    // unchanged; 4 intervals over 100 px × 0.5 = 50 µm gives 8 per 100 µm.
    const struct
    {
        TMeasurement measurement;
        double umPerPixel;
        double value;
    } cases[] = {
        {{mkLength, {}, {}, {}, 200, 0}, 0.5, 100},
        {{mkHairWidth, {}, {}, {20, 80}, 60, 30}, 2, 120},
        {{mkHairWidth, {}, {}, {20, 80}, 60, 30}, 0, 0},
        {{mkMedulla, {}, {}, {20, 80, 38, 62}, 24, 0.4}, 2, 0.4},
        {{mkScales, {}, {}, {0, 25, 50, 75, 100}, 100, 0}, 0.5, 8},
    };
    for (const auto& c : cases) {
        const TMeasurement rescaled = c.measurement.Rescaled(c.umPerPixel);
        EXPECT_DOUBLE_EQ(rescaled.Value, c.value) << c.measurement.Kind;
        // Rescaling touches only the derived value; the measured pixels stay as they were.
        EXPECT_EQ(rescaled.Pixels, c.measurement.Pixels);
    }
}

// The mean of several profiles is worded with its spread to the place of the spread's first
// digit, no finer than a single reading; its pixels are rounded on their own.
TEST(MeasureText, AMeanOfProfilesShowsItsSpreadAndNoMoreDigits)
{
    // The value and its spread are built at 0.2 µm per pixel, matching the 0.2 scale used in the
    // first case.
    auto width = [](double px, double spread, int profiles) {
        TMeasurement m{mkHairWidth, {}, {}, {20, 100}, px, px * 0.2};
        m.PixelSpread = spread;
        m.ValueSpread = spread * 0.2;
        m.Profiles = profiles;
        return m;
    };
    TMeasurement medulla{mkMedulla, {}, {}, {20, 100, 40, 80}, 40.3, 0.503};
    medulla.PixelSpread = 1.2;
    medulla.ValueSpread = 0.012;
    medulla.Profiles = 24;
    // For 81.2 ± 2.1 the spread's first digit is in the units, giving 81 ± 2; in µm, 16.24 ± 0.42
    // gives 16.2 ± 0.4. A spread of 0.96 rounds to 1, so whole pixels are shown. Spreads of 0.004
    // or 0 still show ± 0.1. With one profile the spread is ignored. For the medulla, 40.3 × 0.5 =
    // 20.15 µm, and its µm spread is 1.2 px × 0.5 = 0.6. The index 0.503 ± 0.012 gives 0.50 ±
    // 0.01.
    const struct
    {
        TMeasurement measurement;
        double umPerPixel;
        QString words;
    } cases[] = {
        {width(81.2, 2.1, 25), 0.2,
         "Hair width 16.2 \u00b1 0.4 \u00b5m (81 \u00b1 2 px), 25 profiles"},
        {width(81.2, 2.1, 25), 0, "Hair width 81 \u00b1 2 px, 25 profiles"},
        {width(80.46, 0.96, 25), 0, "Hair width 80 \u00b1 1 px, 25 profiles"},
        {width(80.04, 0.3, 25), 0, "Hair width 80.0 \u00b1 0.3 px, 25 profiles"},
        {width(80.04, 0.004, 25), 0, "Hair width 80.0 \u00b1 0.1 px, 25 profiles"},
        {width(80.04, 0, 25), 0, "Hair width 80.0 \u00b1 0.1 px, 25 profiles"},
        {width(80.04, 2.1, 1), 0, "Hair width 80.0 px"},
        {medulla, 0.5,
         "Medulla 20.1 \u00b1 0.6 \u00b5m (40 \u00b1 1 px) wide, medullary index 0.50 \u00b1 0.01, "
         "24 profiles"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMeasureText::Line(c.measurement, c.umPerPixel), c.words)
            << c.words.toStdString();
}

// The spread and the number of profiles are kept with the mean and read back; older readers
// find the mean where they always did, and a measurement kept without them is one reading.
TEST(Measurement, SpreadIsKeptWhereOlderReadersPassItOver)
{
    TMeasurement width{mkHairWidth, {0, 0}, {100, 0}, {20.125, 80.5}, 60.375, 30.1875};
    width.PixelSpread = 1.25;
    width.ValueSpread = 0.625;
    width.Profiles = 25;
    const QString text = TMeasurement::ListToText({width});
    EXPECT_EQ(TMeasurement::ListFromText(text), QList<TMeasurement>{width});
    const QJsonObject stored = QJsonDocument::fromJson(text.toUtf8()).array().first().toObject();
    // The mean stays under the same "pixels" and "value" keys that a single reading uses.
    EXPECT_EQ(stored.value("pixels").toDouble(), 60.375);
    EXPECT_EQ(stored.value("value").toDouble(), 30.1875);

    // The kind is written "width" in the text. With no profile fields, this reads back as one
    // profile with no spread.
    const QList<TMeasurement> older = TMeasurement::ListFromText(
        R"([{"kind":"width","from":[0,0],"to":[100,0],"edges":[20,80],"pixels":60,"value":30}])");
    ASSERT_EQ(older.size(), 1);
    EXPECT_EQ(older.first().Profiles, 1);
    EXPECT_EQ(older.first().PixelSpread, 0);
    EXPECT_EQ(TMeasureText::Line(older.first(), 0.5), "Hair width 30.0 \u00b5m (60.0 px)");

    // The refused texts have zero profiles, a fractional count, a count given as a string, a
    // negative spread, and a missing pixelSpread beside the other fields.
    for (const char* spread : {R"("profiles":0,"pixelSpread":1,"valueSpread":0.5)",
                               R"("profiles":2.5,"pixelSpread":1,"valueSpread":0.5)",
                               R"("profiles":"25","pixelSpread":1,"valueSpread":0.5)",
                               R"("profiles":25,"pixelSpread":-1,"valueSpread":0.5)",
                               R"("profiles":25,"valueSpread":0.5)"}) {
        const QString bad = QStringLiteral(R"([{"kind":"width","from":[0,0],"to":[100,0],)"
                                           R"("edges":[20,80],"pixels":60,"value":30,%1}])")
                                .arg(QLatin1String(spread));
        EXPECT_THROW(TMeasurement::ListFromText(bad), EVelloraError) << spread;
    }
}

// A new scale makes a width's spread in µm again from its pixels; an index's spread stays.
TEST(Measurement, RescalingCarriesTheSpread)
{
    TMeasurement width{mkHairWidth, {}, {}, {20, 80}, 60, 30};
    width.PixelSpread = 2;
    width.ValueSpread = 1;
    width.Profiles = 25;
    // The 2 px spread at 2 µm per pixel gives 4; the stored ValueSpread of 1 plays no part.
    EXPECT_DOUBLE_EQ(width.Rescaled(2).ValueSpread, 4);
    TMeasurement medulla{mkMedulla, {}, {}, {20, 80, 38, 62}, 24, 0.4};
    medulla.ValueSpread = 0.02;
    medulla.Profiles = 25;
    EXPECT_DOUBLE_EQ(medulla.Rescaled(2).ValueSpread, 0.02);
}
