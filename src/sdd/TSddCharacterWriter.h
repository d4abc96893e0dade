#pragma once

#include "core/Vocabulary.h"

#include <QString>
#include <span>

class QXmlStreamWriter;
class TSddMediaWriter;
class TSession;

// The characters of the key: each picture feature as a categorical character whose states are
// named by the labels of its definition table and shown by its pictures, and the two measurements
// as quantitative characters with their units. The location is not a character here: it is written
// as geographic areas.
class TSddCharacterWriter
{
public:
    // media holds the pictures of the states.
    TSddCharacterWriter(TSession& session, const TSddMediaWriter& media);

    // The features described by states, in the order the key shows them.
    static std::span<const TDiagFeature> CategoricalFeatures();
    static std::span<const TDiagFeature> MeasuredFeatures();

    // Also defines the modifier that marks a state as one of a species' variations.
    void Write(QXmlStreamWriter& xml);

private:
    void writeCategorical(QXmlStreamWriter& xml, TDiagFeature df);
    static void writeQuantitative(QXmlStreamWriter& xml, TDiagFeature df);
    static void writeModifiers(QXmlStreamWriter& xml);

    TSession& FSession;
    const TSddMediaWriter& FMedia;
};
