#pragma once

#include "core/Vocabulary.h"

#include <QList>

class QXmlStreamWriter;
class TSpeciesItem;

// The places of the two location maps as geographic areas: the whole country, the states of
// the state map and the regions of the region map, named as the program names them.
class TSddAreaWriter
{
public:
    static void Write(QXmlStreamWriter& xml);
    // The areas a species' recorded distribution covers, on both maps: the whole country
    // alone when it was recorded as such.
    static QList<TLocation> AreasOf(const TSpeciesItem& item);
};
