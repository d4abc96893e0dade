/*
 * Answers the two key-building commands from the species the match left in play: Diagnose tells
 * which features set one species apart from the rest, and Key builds a dichotomous key to all of
 * them. Both start from TAcceptedStates, built from the species not marked hidden in the loaded
 * list with the matching and map in the settings. Features are named through TKeyWords, whose
 * feature ids are replaced by the command-line options. The key goes out as text streamed a
 * couplet at a time, as HTML or JSON in the answer, or as a document written to a file, with a
 * JSON summary of it.
 */
#include "TKeyGenCommands.h"

#include "EKeyUsage.h"
#include "TKeyCommands.h"
#include "TKeyCriteria.h"
#include "TKeyData.h"
#include "TKeyOptions.h"
#include "TKeyOutput.h"
#include "TKeyTarget.h"
#include "TKeyVocabulary.h"
#include "TNameLookup.h"
#include "TUtf8Buffer.h"
#include "core/AtomicWrite.h"
#include "core/TSpeciesList.h"
#include "data/TServer.h"
#include "keygen/TAcceptedStates.h"
#include "keygen/TDiagnoser.h"
#include "keygen/TDiagnosisWords.h"
#include "keygen/TKeyBuilder.h"
#include "keygen/TKeyFeatures.h"
#include "keygen/TKeyHtmlWriter.h"
#include "keygen/TKeyJsonWriter.h"
#include "keygen/TKeyTextWriter.h"
#include "keygen/TKeyWordsReader.h"

#include <QFileInfo>
#include <QJsonDocument>

#include <memory>

namespace {

enum class Format
{
    Text,
    Html,
    Json
};

// The species in play after the criteria given: the whole group when none is.
std::vector<const TSpeciesItem*> inPlay(TKeyData& data)
{
    // Only species not marked hidden are kept, as pointers into the loaded list and in its order.
    std::vector<const TSpeciesItem*> species;
    const TSpeciesList& list = data.Species();
    for (int i = 0; i < list.Count(); ++i)
        if (!list.Item(i)->FHidden)
            species.push_back(list.Item(i));
    // An empty set is refused here, so neither a diagnosis nor a key is built over no species.
    if (species.empty())
        throw EKeyUsage(QStringLiteral("no species of group %1 is in play for the criteria given")
                            .arg(data.Group()));
    return species;
}

TAcceptedStates acceptedStates(const TKeyContext& c)
{
    const TIniFiler& settings = c.FData.IniFiler();
    return TAcceptedStates(inPlay(c.FData), settings.FExactMatch == 0, settings.FLocStateMap);
}

// The features are known in JSON by their options, as in every other answer.
TKeyWords keyWords(const TKeyContext& c)
{
    // The map in use goes to both the reader and the vocabulary, so the location feature takes the
    // words and the option of that map.
    const bool stateMap = c.FData.IniFiler().FLocStateMap;
    TKeyWords words = TKeyWordsReader::Read(c.FData.DefnServer().GetServer()->Session(),
                                            *c.FData.DefnServer().GetDefn(), stateMap);
    for (const TKeyFeatures::TFeature& feature : TKeyFeatures::All())
        words.SetFeatureId(feature.FFeature,
                           c.FVocabulary.ByFeature(feature.FFeature, stateMap).FOption);
    return words;
}

// "146 species of group Default (exact matching, location map: regions)", with the criteria
// that put them in play.
QString speciesInPlay(const TKeyContext& c, int count)
{
    const QStringList criteria = TKeyCriteria::Lines(
        TKeyCriteria::Describe(c.FData, c.FVocabulary, TKeyCriteria::SetCriteria(c.FData)));
    QString words = QStringLiteral("%1 species of group %2").arg(count).arg(c.FData.Group());
    // The criteria are joined with semicolons only when any is set, e.g. "12 species of group
    // Default in play for Colour: red; Habitat: wet (exact matching, location map: regions)".
    if (!criteria.isEmpty())
        words += QStringLiteral(" in play for ") + criteria.join(QStringLiteral("; "));
    return words + QStringLiteral(" (%1 matching, location map: %2)")
                       .arg(c.FData.IniFiler().FExactMatch == 0 ? QStringLiteral("fuzzy")
                                                                : QStringLiteral("exact"),
                            TKeyCriteria::MapWords(c.FData));
}

int indexOf(const TAcceptedStates& states, const TSpeciesItem& item)
{
    // Compared by address, not by name: the item must be the very one in the loaded list, as
    // FindSpecies returns it; a species of the group that is hidden is not among the states and
    // raises EKeyUsage.
    for (int s = 0; s < states.SpeciesCount(); ++s)
        if (&states.Species(s) == &item)
            return s;
    throw EKeyUsage(QStringLiteral("%1 is not in play for the criteria given")
                        .arg(TKeyWords::SpeciesName(item)));
}

// --json asks for the answer in JSON: the key itself when it is the answer, or what was written
// to a file.
Format format(const TKeyOptions& options, const TKeyOutput& out, bool toFile)
{
    // With no --format, JSON only when the answer itself is JSON and no file is named; a key
    // written to a file is text by default.
    if (!options.Has(QStringLiteral("format")))
        return out.IsJson() && !toFile ? Format::Json : Format::Text;
    TNameLookup lookup(QStringLiteral("format"), false);
    lookup.Add(int(Format::Text), QStringLiteral("text"));
    lookup.Add(int(Format::Html), QStringLiteral("html"));
    lookup.Add(int(Format::Json), QStringLiteral("json"));
    const auto chosen = Format(lookup.Find(options.Value(QStringLiteral("format"))));
    // Only a clash on the answer itself is refused: with a file named, --json with --format=html
    // writes HTML and reports the file in JSON.
    if (out.IsJson() && !toFile && chosen != Format::Json)
        throw EKeyUsage(QStringLiteral("--json and --format=%1 ask for two forms of the key; give "
                                       "one")
                            .arg(options.Value(QStringLiteral("format"))));
    return chosen;
}

QJsonObject keyJson(const TDichotomousKey& key, const TAcceptedStates& states,
                    const TKeyWords& words, const QString& title, const TKeyData& data)
{
    QJsonObject json = TKeyJsonWriter::Write(key, states, words);
    json[QStringLiteral("title")] = title;
    TKeyCriteria::AddMap(data, json);
    return json;
}

QByteArray document(Format form, const TDichotomousKey& key, const TAcceptedStates& states,
                    const TKeyWords& words, const QString& title, const TKeyData& data)
{
    switch (form) {
    case Format::Html:
        return TKeyHtmlWriter::Write(key, states, words, title);
    case Format::Json:
        return QJsonDocument(keyJson(key, states, words, title, data)).toJson();
    case Format::Text:
        break;
    }
    // Text falls out of the switch to here and is encoded as UTF-8 like the other forms.
    return TKeyTextWriter::Write(key, states, words, title).toUtf8();
}

// The key as text, sent on a couplet at a time while the rest is written: a key to tens of
// thousands of species starts at once, and stopping the tool stops it there.
void streamText(TKeyOutput& out, TAcceptedStates states, TDichotomousKey key, TKeyWords words,
                const QString& title)
{
    // Holds the moved states, key and words with the title in one block, shared with the callback
    // so it outlives this function.
    struct TKeyText
    {
        TAcceptedStates FStates;
        TDichotomousKey FKey;
        TKeyWords FWords;
        QString FTitle;
    };
    // The lines are written after the command returns, so the writer keeps what they read.
    const auto kept = std::make_shared<const TKeyText>(
        TKeyText{std::move(states), std::move(key), std::move(words), title});
    // Each part WriteParts hands over is written line by line, each line ended by a newline, then
    // closed as one entry of the buffer.
    out.Lines([kept](TUtf8Buffer& text) {
        TKeyTextWriter::WriteParts(kept->FKey, kept->FStates, kept->FWords, kept->FTitle,
                                   [&text](const QStringList& lines) {
                                       for (const QString& line : lines) {
                                           text.Text(line);
                                           text.Raw("\n");
                                       }
                                       text.EntryDone();
                                   });
    });
}

} // namespace

void TKeyGenCommands::Diagnose(const TKeyContext& c, TKeyOutput& out)
{
    // The first argument names the species, found in the group by Latin or common name or id;
    // indexOf then refuses it if the criteria left it out of play.
    const TSpeciesItem& item = c.FData.FindSpecies(c.FOptions.Arguments().first());
    const TAcceptedStates states = acceptedStates(c);
    const TDiagnosis diagnosis = TDiagnoser::Diagnose(states, indexOf(states, item));
    // The features are named as Look names them beside the species ("Distribution by region").
    c.FData.IniFiler().FMode = mdLook;
    const TKeyWords words = keyWords(c);

    out.Line(QStringLiteral("%1, among %2:")
                 .arg(TKeyWords::SpeciesName(item), speciesInPlay(c, states.SpeciesCount())));
    QJsonArray features;
    // Each feature of the diagnosis is shown with the states accepted for the species, joined by
    // "or", e.g. "  Colour: red or blue".
    for (int f : diagnosis.FFeatures) {
        const TDiagFeature df = states.Feature(f);
        const uint32_t shown = states.Accepted(diagnosis.FSpecies, f);
        const QStringList labels = words.StateLabels(df, shown);
        features.append(
            QJsonObject{{QStringLiteral("feature"), words.FeatureId(df)},
                        {QStringLiteral("name"), words.Feature(df)},
                        {QStringLiteral("states"), QJsonArray::fromStringList(labels)}});
        out.Line(
            QStringLiteral("  %1: %2").arg(words.Feature(df), labels.join(QStringLiteral(" or "))));
    }
    if (diagnosis.FFeatures.empty())
        out.Line(QStringLiteral("  no feature tells it from any other species in play"));
    else
        out.Line(TDiagnosisWords::Kind(diagnosis));
    const QString inseparable = TDiagnosisWords::Inseparable(diagnosis, states);
    if (!inseparable.isEmpty())
        out.Line(inseparable);
    out.Line(TKeyCriteria::MapLine(c.FData));

    // The JSON mirrors the lines: the species, its group, the matching, the count in play, the
    // features with their states and the species it cannot be told from.
    QJsonObject& json = out.Json();
    json[QStringLiteral("species")] = TKeyJsonWriter::Species(item);
    json[QStringLiteral("group")] = c.FData.Group();
    json[QStringLiteral("matching")] =
        states.Fuzzy() ? QStringLiteral("fuzzy") : QStringLiteral("exact");
    json[QStringLiteral("inPlay")] = states.SpeciesCount();
    json[QStringLiteral("features")] = features;
    json[QStringLiteral("fewest")] = diagnosis.FExact;
    json[QStringLiteral("inseparable")] =
        TKeyJsonWriter::SpeciesArray(states, diagnosis.FInseparable);
    TKeyCriteria::AddMap(c.FData, json);
}

void TKeyGenCommands::Key(const TKeyContext& c, TKeyOutput& out)
{
    const QStringList arguments = c.FOptions.Arguments();
    const QString fileName = arguments.isEmpty() ? QString() : arguments.first();
    // A file name is checked against the data directory before any states are gathered or the key
    // is built, so a refusal costs no build.
    if (!arguments.isEmpty())
        TKeyTarget::Check(QStringLiteral("key"), fileName, c.FData.IniFiler().FDataDir);
    const Format form = format(c.FOptions, out, !fileName.isEmpty());
    TAcceptedStates states = acceptedStates(c);
    TDichotomousKey key = TKeyBuilder::Build(states);
    TKeyWords words = keyWords(c);
    const QString title =
        QStringLiteral("Key to the %1").arg(speciesInPlay(c, states.SpeciesCount()));

    // JSON goes into the answer's object only when the answer is JSON; text is streamed, which
    // moves states, key and words, so nothing after may use them; HTML, and JSON asked for by
    // --format into a text answer, are written whole as text.
    if (fileName.isEmpty()) {
        if (form == Format::Json && out.IsJson())
            out.Json() = keyJson(key, states, words, title, c.FData);
        else if (form == Format::Text)
            streamText(out, std::move(states), std::move(key), std::move(words), title);
        else
            out.Text(QString::fromUtf8(document(form, key, states, words, title, c.FData)));
        return;
    }
    // The document goes to the file through WriteFileAtomic, and the answer then reports its
    // absolute path, the species, couplets, mean and greatest depth, leaves and the map.
    WriteFileAtomic(fileName, document(form, key, states, words, title, c.FData),
                    QStringLiteral("vellora-key key"));
    const TDichotomousKey::TDepths depths = key.Depths(states.SpeciesCount());
    QJsonObject& json = out.Json();
    json[QStringLiteral("file")] = QFileInfo(fileName).absoluteFilePath();
    json[QStringLiteral("species")] = states.SpeciesCount();
    json[QStringLiteral("couplets")] = int(key.FCouplets.size());
    json[QStringLiteral("meanDepth")] = depths.FMean;
    json[QStringLiteral("maxDepth")] = depths.FMax;
    TKeyJsonWriter::AddLeaves(json, key);
    TKeyCriteria::AddMap(c.FData, json);
    out.Line(QStringLiteral("Wrote a key to %1 species in %2 couplets to %3")
                 .arg(states.SpeciesCount())
                 .arg(key.FCouplets.size())
                 .arg(fileName));
    out.Line(TKeyCriteria::MapLine(c.FData));
}
