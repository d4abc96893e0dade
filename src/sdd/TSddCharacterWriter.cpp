/*
 * Writes the descriptive concept that holds the variation modifier, then the Characters element: a
 * categorical character with a definition for each state of every feature in cCategorical, and a
 * quantitative character for each measured feature. Names come from TDefn::Words(), state labels
 * from TStateLabels for the session, and state pictures from the media writer, which must already
 * hold them when Write runs. CategoricalFeatures and MeasuredFeatures expose the same arrays, so
 * the description writer refers to the same features in the same order.
 */
#include "TSddCharacterWriter.h"

#include "TSddIds.h"
#include "TSddMediaWriter.h"
#include "TSddXml.h"
#include "core/FeatureCode.h"
#include "core/TDefn.h"
#include "data/TStateLabels.h"

#include <QXmlStreamWriter>

namespace {
const TDiagFeature cCategorical[] = {dfXct,      dfMedulla, dfScPattern, dfScDistance,
                                     dfScMargin, dfHairTip, dfProfile};
const TDiagFeature cMeasured[] = {dfDiameter, dfLength};

// The unit is metres with a prefix, the form SDD readers convert between.
QString unitPrefix(TDiagFeature df)
{
    // Diameter is in micrometres and length in millimetres; any other feature passed gets milli.
    return df == dfDiameter ? QStringLiteral("micro") : QStringLiteral("milli");
}
} // namespace

TSddCharacterWriter::TSddCharacterWriter(TSession& session, const TSddMediaWriter& media)
    : FSession(session), FMedia(media)
{
}

std::span<const TDiagFeature> TSddCharacterWriter::CategoricalFeatures()
{
    return cCategorical;
}

std::span<const TDiagFeature> TSddCharacterWriter::MeasuredFeatures()
{
    return cMeasured;
}

void TSddCharacterWriter::Write(QXmlStreamWriter& xml)
{
    // The modifier that descriptions attach to variation states is defined here, once per
    // document.
    writeModifiers(xml);
    xml.writeStartElement(QStringLiteral("Characters"));
    for (TDiagFeature df : cCategorical)
        writeCategorical(xml, df);
    for (TDiagFeature df : cMeasured)
        writeQuantitative(xml, df);
    xml.writeEndElement();
}

void TSddCharacterWriter::writeCategorical(QXmlStreamWriter& xml, TDiagFeature df)
{
    const TDefn& words = TDefn::Words();
    const TStateLabels labels(FSession, df);
    xml.writeStartElement(QStringLiteral("CategoricalCharacter"));
    xml.writeAttribute(QStringLiteral("id"), TSddIds::Character(df));
    TSddXml::Representation(xml, words.FeatureToLong(df), {}, words.FeatureToName(df));
    xml.writeStartElement(QStringLiteral("States"));
    // Every state a species may record is defined, so that no description points at a state
    // that is missing; a state the table does not name is called by its number.
    for (int state = 1; state <= LastFeatureState(df); ++state) {
        xml.writeStartElement(QStringLiteral("StateDefinition"));
        xml.writeAttribute(QStringLiteral("id"), TSddIds::State(df, state));
        // Find gives null for a state the table has no label for.
        const QString* label = labels.Find(state);
        TSddXml::Representation(xml, label ? *label : QStringLiteral("State %1").arg(state), {},
                                QString::number(state), FMedia.MediaOfState(df, state));
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
}

void TSddCharacterWriter::writeQuantitative(QXmlStreamWriter& xml, TDiagFeature df)
{
    const TDefn& words = TDefn::Words();
    xml.writeStartElement(QStringLiteral("QuantitativeCharacter"));
    xml.writeAttribute(QStringLiteral("id"), TSddIds::Character(df));
    TSddXml::Representation(xml, words.FeatureToLong(df), {}, words.FeatureToName(df));
    xml.writeStartElement(QStringLiteral("MeasurementUnit"));
    xml.writeStartElement(QStringLiteral("Label"));
    xml.writeAttribute(QStringLiteral("role"), QStringLiteral("Abbrev"));
    // The base unit is metres; the Default block below adds the prefix for each character.
    xml.writeCharacters(QStringLiteral("m"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(QStringLiteral("Default"));
    xml.writeTextElement(QStringLiteral("MeasurementUnitPrefix"), unitPrefix(df));
    xml.writeEndElement();
    xml.writeEndElement();
}

void TSddCharacterWriter::writeModifiers(QXmlStreamWriter& xml)
{
    // SDD keeps modifiers with a descriptive concept: the hair, which every character describes.
    xml.writeStartElement(QStringLiteral("DescriptiveConcepts"));
    xml.writeStartElement(QStringLiteral("DescriptiveConcept"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("hair"));
    TSddXml::Representation(xml, QStringLiteral("Hair"));
    xml.writeStartElement(QStringLiteral("Modifiers"));
    xml.writeStartElement(QStringLiteral("Modifier"));
    // The same id TSddDescriptionWriter puts on each state it writes as a variation.
    xml.writeAttribute(QStringLiteral("id"), TSddIds::VariationModifier());
    TSddXml::Representation(xml, QStringLiteral("as a variation"),
                            QStringLiteral("The state also occurs in the species, besides its "
                                           "usual state; the key accepts it in fuzzy matching."));
    // Marks the modifier as one of frequency.
    xml.writeTextElement(QStringLiteral("ModifierClass"), QStringLiteral("Frequency"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}
