#include "TMeasurement.h"

#include "TScaleCounter.h"
#include "core/EVelloraError.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
const char* const cKindNames[] = {"length", "width", "medulla", "scales"};

QJsonArray point(QPointF p)
{
    return QJsonArray{p.x(), p.y()};
}

QPointF toPoint(const QJsonValue& value)
{
    const QJsonArray xy = value.toArray();
    if (xy.size() != 2 || !xy[0].isDouble() || !xy[1].isDouble())
        throw EVelloraError(QStringLiteral("TMeasurement.FromJson: a point is not two numbers"));
    return QPointF(xy[0].toDouble(), xy[1].toDouble());
}

TMeasureKind toKind(const QString& name)
{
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
    const double scale = umPerPixel > 0 ? umPerPixel : 0;
    switch (Kind) {
    case mkLength:
    case mkHairWidth:
        rescaled.Value = Pixels * scale;
        break;
    case mkMedulla: // a ratio of two widths on the one image
        break;
    case mkScales:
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
    return QJsonObject{{QStringLiteral("kind"), QLatin1String(cKindNames[Kind])},
                       {QStringLiteral("from"), point(From)},
                       {QStringLiteral("to"), point(To)},
                       {QStringLiteral("edges"), edges},
                       {QStringLiteral("pixels"), Pixels},
                       {QStringLiteral("value"), Value}};
}

TMeasurement TMeasurement::FromJson(const QJsonObject& object)
{
    TMeasurement measurement;
    measurement.Kind = toKind(object.value(QStringLiteral("kind")).toString());
    measurement.From = toPoint(object.value(QStringLiteral("from")));
    measurement.To = toPoint(object.value(QStringLiteral("to")));
    for (const QJsonValue& edge : object.value(QStringLiteral("edges")).toArray())
        measurement.Edges << edge.toDouble();
    measurement.Pixels = object.value(QStringLiteral("pixels")).toDouble();
    measurement.Value = object.value(QStringLiteral("value")).toDouble();
    return measurement;
}

QString TMeasurement::ListToText(const QList<TMeasurement>& list)
{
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
    if (!document.isArray())
        throw EVelloraError(QStringLiteral("TMeasurement.ListFromText: the measurements of the "
                                           "image cannot be read (%1)")
                                .arg(error.errorString()));
    QList<TMeasurement> list;
    for (const QJsonValue& value : document.array())
        list << FromJson(value.toObject());
    return list;
}
