#pragma once

#include "core/Vocabulary.h"

#include <QList>
#include <QRgb>
#include <QString>

// A place of the two location maps: the name used in the map and data sources, its location
// member and the flat colour that the program's colour lookup turns back into that member.
struct TMapPlace
{
    QString name;
    TLocation location = lsNone;
    QRgb colour = 0;
    bool onStateMap = true;
};

class TMapPlaces
{
public:
    static const QList<TMapPlace>& All();
    // The place of this name on the given map; throws EVelloraError when there is none.
    static const TMapPlace& Find(const QString& name, bool stateMap);
    // The place of this location member; throws when it has no place on either map.
    static const TMapPlace& Find(TLocation location);

    // The colour of the sea and background: aqua, drawn transparently by the map picker.
    static QRgb SeaColour() { return qRgb(0, 255, 255); }
    // Boundary lines: a grey that names no place on either map.
    static QRgb BorderColour() { return qRgb(96, 96, 96); }
};
