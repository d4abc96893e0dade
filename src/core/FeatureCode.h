#pragma once

#include "Vocabulary.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <cstdint>

// Conversions between feature states and their packed forms: state i of a feature is bit i - 1
// of a 32-bit set. Also the profile's text and integer forms of font styles and level sets.

// The highest state number of a feature, or 0 for a feature that has no states.
int LastFeatureState(TDiagFeature df);

// The states of df held in value; bits above the feature's last state are ignored.
TByteSet DecodeFeatureSet(TDiagFeature df, int32_t value);
// The bit set of the states of df in set; members outside the feature's states are ignored.
int32_t EncodeFeatureSet(TDiagFeature df, const TByteSet& set);
// The single bit of one state, or 0 when the state is out of range.
int32_t EncodeFeatureInt(TDiagFeature df, int value);

// The two halves of a coded location: states in the low 16 bits, regions in the high 16 bits.
// The whole country (1 alone) stands on both maps, so both halves are then 1.
int32_t LocationStatePart(int32_t coded);
int32_t LocationRegionPart(int32_t coded);
// A species found throughout the country: the whole-country bit with every state and every
// region, so that a search by any single place keeps it.
int32_t LocationEverywhere();
// The location as it is stored: one holding the whole-country bit becomes LocationEverywhere,
// any other stays as it is.
int32_t StoredLocation(int32_t coded);

int EncodeTypeSet(const TLevelTypeSet& set);
TLevelTypeSet DecodeTypeSet(int value);

QString EncodeStyle(const QFont& font);
void DecodeStyle(const QString& text, QFont& font);

// Fonts carry no colour in Qt, so each font is compared together with its colour.
bool FontEqual(const QFont& font1, const QColor& color1, const QFont& font2, const QColor& color2);
