#pragma once

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVector>

enum TMeasureKind
{
    mkLength = 0,
    mkHairWidth,
    mkMedulla,
    mkScales
};

// One measurement made on a recorded image, kept with it. Positions along the line are in
// pixels from From.
struct TMeasurement
{
    // No picture the program measures is this many pixels across.
    static constexpr double cMaxPixels = 1e6;
    // More profiles than this are never read across one line.
    static constexpr int cMaxProfiles = 10000;

    TMeasureKind Kind = mkLength;
    QPointF From;
    QPointF To;
    // Hair width: its two edges. Medulla: the hair's edges, then the medulla's.
    // Scales: the margins counted.
    QVector<double> Edges;
    // The length, the hair's width, the medulla's width (both square to the hair's axis), or the
    // span of the counted scales.
    double Pixels = 0;
    // µm (length and hair width), the medullary index, or scales per 100 µm; a length or scale
    // count on an image without a calibration has 0.
    double Value = 0;
    // A width read on several profiles across the hair is their mean; these say how far the
    // profiles' readings stray from it (their standard deviation, of Pixels and of Value) and
    // how many there were. A single reading, and one kept by an earlier version, has 1 profile
    // and no spread.
    double PixelSpread = 0;
    double ValueSpread = 0;
    int Profiles = 1;

    bool operator==(const TMeasurement&) const = default;

    // The same measurement on an image given another scale (a calibration given later): its
    // value in micrometres or per 100 µm is made again from its pixels; 0 for no scale.
    TMeasurement Rescaled(double umPerPixel) const;

    QJsonObject ToJson() const;
    // Raises EVelloraError, with the reason, for an object that is not a measurement: a value
    // that is not a finite number within its range (a size in pixels above 0, a value from 0)
    // is never read. The spread and the count of profiles are optional: without them the object
    // is a single reading.
    static TMeasurement FromJson(const QJsonObject& object);
    // The list as the text kept in the image's record, and back; an empty text is no list.
    static QString ListToText(const QList<TMeasurement>& list);
    static QList<TMeasurement> ListFromText(const QString& text);
};
