/*
 * Turns measurements into JSON and back, and recomputes their values at another scale. Reading is
 * strict: each field is checked for type, finiteness and a range that depends on the kind, and the
 * first problem raises EVelloraError with the reason. ListToText and ListFromText store a whole
 * list as one compact JSON array of the objects ToJson gives. One bad element refuses the whole
 * list, so no part of a damaged record is used. The spread fields are written only for a mean of
 * several profiles and read only when their count is present.
 */
#include "TMeasurement.h"

#include "TCalibration.h"
#include "TScaleCounter.h"
#include "core/EVelloraError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <limits>

namespace {
// Indexed by the TMeasureKind value, both when written and when toKind scans mkLength to mkScales.
// These are the words held in stored records, so changing one makes those records unreadable.
const char* const cKindNames[] = {"length", "width", "medulla", "scales"};

QJsonArray point(QPointF p)
{
    return QJsonArray{p.x(), p.y()};
}

// Every reading problem but an unknown kind is reported through here with the same prefix.
[[noreturn]] void fail(const QString& problem)
{
    throw EVelloraError(QStringLiteral("TMeasurement.FromJson: ") + problem);
}

// A number from min to max; a text, an absent value or one out of the range is refused with
// the reason, never read as 0.
double toNumber(const QJsonValue& value, const QString& what, double min, double max)
{
    // An absent key gives an undefined value, which fails this test, so a required number cannot
    // silently default.
    if (!value.isDouble())
        fail(QStringLiteral("the %1 is not a number").arg(what));
    const double number = value.toDouble();
    if (!std::isfinite(number))
        fail(QStringLiteral("the %1 is not a finite number").arg(what));
    if (number < min || number > max)
        fail(QStringLiteral("the %1 %2 is outside %3 to %4")
                 .arg(what)
                 .arg(number)
                 .arg(min)
                 .arg(max));
    return number;
}

double toPosition(const QJsonValue& value, const QString& what)
{
    // Either sign is allowed: a line end or a scale margin may lie off the image.
    return toNumber(value, what, -TMeasurement::cMaxPixels, TMeasurement::cMaxPixels);
}

QPointF toPoint(const QJsonValue& value, const char* end)
{
    const QJsonArray xy = value.toArray();
    // A value that is not an array converts to an empty one and is refused by this size test.
    if (xy.size() != 2)
        fail(QStringLiteral("a point is not two numbers"));
    const QString what = QStringLiteral("line's %1").arg(QLatin1String(end));
    return QPointF(toPosition(xy[0], what), toPosition(xy[1], what));
}

// The largest value a measurement of the kind can have: its pixels at the coarsest scale, one
// scale margin a pixel at the finest, a medulla as wide as the hair.
double maxValue(TMeasureKind kind)
{
    switch (kind) {
    case mkLength:
    case mkHairWidth:
        return TMeasurement::cMaxPixels * TCalibration::cMaxUmPerPixel;
    case mkMedulla:
        return 1;
    case mkScales:
        break;
    }
    // For scales the value counts margins per 100 µm, and at most one margin per pixel gives 100 /
    // cMinUmPerPixel.
    return 100 / TCalibration::cMinUmPerPixel;
}

TMeasureKind toKind(const QString& name)
{
    // The scan relies on the kinds running without gaps from mkLength to mkScales.
    for (int kind = mkLength; kind <= mkScales; ++kind) {
        if (name == QLatin1String(cKindNames[kind]))
            return TMeasureKind(kind);
    }
    throw EVelloraError(
        QStringLiteral("TMeasurement.FromJson: \"%1\" is not a kind of measurement").arg(name));
}
} // namespace

TMeasurement TMeasurement::Rescaled(double umPerPixel) const
{
    TMeasurement rescaled = *this;
    // A scale of zero or less is taken as 0, so lengths and widths come out as 0.
    const double scale = umPerPixel > 0 ? umPerPixel : 0;
    switch (Kind) {
    case mkLength:
    case mkHairWidth:
        rescaled.Value = Pixels * scale;
        rescaled.ValueSpread = PixelSpread * scale;
        break;
    case mkMedulla: // a ratio of two widths on the one image
        break;
    case mkScales:
        // Fewer than two margins make no interval to count over, so the value is 0.
        rescaled.Value = Edges.size() < 2 ? 0 : TScaleCount::FromMargins(Edges, scale).PerHundredUm;
        break;
    }
    return rescaled;
}

QJsonObject TMeasurement::ToJson() const
{
    QJsonArray edges;
    for (double edge : Edges)
        edges << edge;
    QJsonObject object{{QStringLiteral("kind"), QLatin1String(cKindNames[Kind])},
                       {QStringLiteral("from"), point(From)},
                       {QStringLiteral("to"), point(To)},
                       {QStringLiteral("edges"), edges},
                       {QStringLiteral("pixels"), Pixels},
                       {QStringLiteral("value"), Value}};
    // Keys of their own, which earlier versions pass over: they read the mean alone.
    if (Profiles > 1) {
        object.insert(QStringLiteral("profiles"), Profiles);
        object.insert(QStringLiteral("pixelSpread"), PixelSpread);
        object.insert(QStringLiteral("valueSpread"), ValueSpread);
    }
    return object;
}

TMeasurement TMeasurement::FromJson(const QJsonObject& object)
{
    TMeasurement measurement;
    // An absent kind reads as empty text, which toKind refuses.
    measurement.Kind = toKind(object.value(QStringLiteral("kind")).toString());
    measurement.From = toPoint(object.value(QStringLiteral("from")), "start");
    measurement.To = toPoint(object.value(QStringLiteral("to")), "end");
    const QJsonValue edges = object.value(QStringLiteral("edges"));
    // Absent edges are an empty list; edges present but of another type are refused.
    if (!edges.isUndefined() && !edges.isArray())
        fail(QStringLiteral("the edges are not a list"));
    for (const QJsonValue& edge : edges.toArray())
        measurement.Edges << toPosition(edge, QStringLiteral("edge"));
    measurement.Pixels =
        toNumber(object.value(QStringLiteral("pixels")), QStringLiteral("size in pixels"),
                 std::numeric_limits<double>::min(), cMaxPixels);
    // The kind is read first because it sets the value's upper bound, e.g. 1 for a medullary
    // index.
    measurement.Value = toNumber(object.value(QStringLiteral("value")), QStringLiteral("value"), 0,
                                 maxValue(measurement.Kind));
    const QJsonValue profiles = object.value(QStringLiteral("profiles"));
    if (profiles.isUndefined())
        return measurement;
    const double count = toNumber(profiles, QStringLiteral("number of profiles"), 1, cMaxProfiles);
    // A count such as 2.5 passes the range test but is refused here.
    if (count != std::floor(count))
        fail(QStringLiteral("the number of profiles %1 is not a whole number").arg(count));
    measurement.Profiles = int(count);
    // Once a count is present, both spreads are required: an absent one fails as not a number.
    measurement.PixelSpread = toNumber(object.value(QStringLiteral("pixelSpread")),
                                       QStringLiteral("spread in pixels"), 0, cMaxPixels);
    measurement.ValueSpread =
        toNumber(object.value(QStringLiteral("valueSpread")), QStringLiteral("spread of the value"),
                 0, maxValue(measurement.Kind));
    return measurement;
}

QString TMeasurement::ListToText(const QList<TMeasurement>& list)
{
    // Empty text stands for no measurements, and ListFromText reads it back as an empty list.
    if (list.isEmpty())
        return QString();
    QJsonArray array;
    for (const TMeasurement& measurement : list)
        array << measurement.ToJson();
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QList<TMeasurement> TMeasurement::ListFromText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // Text that parses but is not an array, such as a lone object, is refused as well.
    if (!document.isArray())
        throw EVelloraError(QStringLiteral("TMeasurement.ListFromText: the measurements of the "
                                           "image cannot be read (%1)")
                                .arg(error.errorString()));
    QList<TMeasurement> list;
    // An element that is not an object converts to an empty one, which toKind then refuses for its
    // empty kind.
    for (const QJsonValue& value : document.array())
        list << FromJson(value.toObject());
    return list;
}
