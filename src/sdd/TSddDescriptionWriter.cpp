/*
 * Writes CodedDescriptions, one CodedDescription per species in list order: its names and
 * pictures, a Scope that refers to its taxon and areas, and SummaryData with its states and
 * measurements. The character and state ids are made once in the constructor, from the same
 * feature list TSddCharacterWriter writes, so each reference points at a written definition. Write
 * drives the loop and reports progress; the other methods run once per species.
 */
#include "TSddDescriptionWriter.h"

#include "TSddAreaWriter.h"
#include "TSddCharacterWriter.h"
#include "TSddIds.h"
#include "TSddMediaWriter.h"
#include "TSddXml.h"
#include "core/FeatureCode.h"
#include "core/TSpeciesList.h"

#include <QXmlStreamWriter>

namespace {
void writeState(QXmlStreamWriter& xml, const QString& stateId, bool variation)
{
    xml.writeStartElement(QStringLiteral("State"));
    xml.writeAttribute(QStringLiteral("ref"), stateId);
    // Only a variation carries the modifier reference; the usual state stands bare.
    if (variation)
        TSddXml::Ref(xml, QStringLiteral("Modifier"), TSddIds::VariationModifier());
    xml.writeEndElement();
}

void writeMeasure(QXmlStreamWriter& xml, const TSpeciesItem& item, TDiagFeature df)
{
    const int maximum = item.Measurement(df);
    // A maximum of zero or below counts as not recorded, so no Quantitative element is written.
    if (maximum <= 0)
        return;
    xml.writeStartElement(QStringLiteral("Quantitative"));
    xml.writeAttribute(QStringLiteral("ref"), TSddIds::Character(df));
    xml.writeEmptyElement(QStringLiteral("Measure"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("Max"));
    xml.writeAttribute(QStringLiteral("value"), QString::number(maximum));
    xml.writeEndElement();
}
} // namespace

TSddDescriptionWriter::TSddDescriptionWriter(const TSpeciesList& species,
                                             const TSddMediaWriter& media)
    : FSpecies(species), FMedia(media)
{
    // Every description names the same few characters and states: their ids are made once.
    for (TDiagFeature df : TSddCharacterWriter::CategoricalFeatures()) {
        TCharacter& character = FCharacters.emplace_back();
        character.FFeature = df;
        character.FId = TSddIds::Character(df);
        // The empty entry lets a state number index the vector directly: state 2 is at index 2.
        character.FStateIds.push_back(QString());
        for (int state = 1; state <= LastFeatureState(df); ++state)
            character.FStateIds.push_back(TSddIds::State(df, state));
    }
}

void TSddDescriptionWriter::writeCategorical(QXmlStreamWriter& xml, const TSpeciesItem& item,
                                             const TCharacter& character)
{
    const TDiagFeature df = character.FFeature;
    // The states accepted without variations are the usual ones; with variations they are all the
    // species shows.
    const TByteSet usual = DecodeFeatureSet(df, item.AcceptedStates(df, false));
    const TByteSet all = DecodeFeatureSet(df, item.AcceptedStates(df, true));
    // A feature with no accepted state gets no Categorical element.
    if (all.isEmpty())
        return;
    xml.writeStartElement(QStringLiteral("Categorical"));
    xml.writeAttribute(QStringLiteral("ref"), character.FId);
    // The usual state first, so that a reader that takes one state takes that one.
    const int last = int(character.FStateIds.size()) - 1;
    // The first pass writes the states that are usual; the second writes the rest of all, with the
    // modifier. With usual {2} and all {2, 4, 5}, state 2 comes plain, then 4 and 5 marked as
    // variations.
    for (bool variation : {false, true})
        for (int state = 1; state <= last; ++state)
            if (all.contains(state) && usual.contains(state) != variation)
                writeState(xml, character.FStateIds[size_t(state)], variation);
    xml.writeEndElement();
}

void TSddDescriptionWriter::Write(QXmlStreamWriter& xml,
                                  const std::function<void(int, int)>& progress)
{
    const int count = FSpecies.Count();
    // Reported as 0 of count before anything is written.
    if (progress)
        progress(0, count);
    xml.writeStartElement(QStringLiteral("CodedDescriptions"));
    for (int i = 0; i < count; ++i) {
        writeDescription(xml, *FSpecies.Item(i));
        if (progress)
            progress(i + 1, count);
    }
    xml.writeEndElement();
}

void TSddDescriptionWriter::writeDescription(QXmlStreamWriter& xml, const TSpeciesItem& item)
{
    xml.writeStartElement(QStringLiteral("CodedDescription"));
    xml.writeAttribute(QStringLiteral("id"), TSddIds::Description(item.FId));
    // The Latin name is the label and the common name the second text; the pictures are looked up
    // by the species' id.
    TSddXml::Representation(xml, item.FLatin, item.FCommon, {}, FMedia.MediaOf(item.FId));

    xml.writeStartElement(QStringLiteral("Scope"));
    TSddXml::Ref(xml, QStringLiteral("TaxonName"), TSddIds::Taxon(ltSpecies, item.FId));
    // The area ids are made as TSddAreaWriter makes them, so each reference matches a written
    // area.
    for (TLocation area : TSddAreaWriter::AreasOf(item))
        TSddXml::Ref(xml, QStringLiteral("GeographicArea"), TSddIds::Area(area));
    xml.writeEndElement();

    writeSummary(xml, item);
    xml.writeEndElement();
}

void TSddDescriptionWriter::writeSummary(QXmlStreamWriter& xml, const TSpeciesItem& item)
{
    xml.writeStartElement(QStringLiteral("SummaryData"));
    for (const TCharacter& character : FCharacters)
        writeCategorical(xml, item, character);
    for (TDiagFeature df : TSddCharacterWriter::MeasuredFeatures())
        writeMeasure(xml, item, df);
    xml.writeEndElement();
}
