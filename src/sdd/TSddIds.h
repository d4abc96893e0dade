#pragma once

#include "core/Vocabulary.h"

#include <QString>

// The identifiers that tie the parts of an SDD document together. They are built from the
// program's own codes, so the same key always gives the same identifiers and a reader can
// trace each one back: a taxon by its level and record id, a state by its feature's table name
// and state number, an area by its location code.
class TSddIds
{
public:
    static QString Taxon(TLevelType level, int id);
    static QString Character(TDiagFeature df);
    static QString State(TDiagFeature df, int state);
    static QString Area(TLocation location);
    static QString Description(int speciesId);
    static QString Media(TDiagFeature df, int speciesId, int slot);
    // kind is the picture's field: "drawing" or "photo".
    static QString StateMedia(TDiagFeature df, int state, const QString& kind);
    static QString VariationModifier();
};
