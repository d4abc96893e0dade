#pragma once

#include "Vocabulary.h"

#include <QColor>
#include <QString>
#include <cstdint>

class TIniFiler;

// The words for the program's codes: feature, level and location names, the table and field
// names derived from them, and the locations that the colours of the location maps stand for.
// Reads the mode and the location map kind from the settings object.
class TDefn
{
public:
    TDefn() = default;

    void initialise(TIniFiler* iniFiler);
    // A dictionary without settings, for the words and names that do not depend on them
    // (table and field names, feature and level names).
    static const TDefn& Words();

    QString FeatureToLong(TDiagFeature df) const;
    QString FeatureToName(TDiagFeature df) const;
    QString FeatureToFuzzy(TDiagFeature df) const;
    QString LevelToName(TLevelType level) const;
    QString LocationToName(TLocation location) const;
    QString LocationSetToString(int32_t value) const;
    QString LocationSetToString(const TLocationSet& set) const;
    TLocation ColorToLocation(const QColor& colour) const;

    TIniFiler* FIniFiler = nullptr; // not owned
    TByteSet FDiagImageSet;

private:
    bool stateMap() const;
    QString joinLocations(const TByteSet& set, int first, int last) const;
};
