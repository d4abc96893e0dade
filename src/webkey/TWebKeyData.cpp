#include "TWebKeyData.h"

#include "TWebKeyMap.h"
#include "core/FeatureCode.h"
#include "core/TDefn.h"
#include "core/TSpeciesItem.h"
#include "core/TSpeciesList.h"
#include "core/TSpeciesLists.h"
#include "core/TStateFeature.h"
#include "data/TBaseDefnServer.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "keygen/TAcceptedStates.h"
#include "keygen/TGroupDiagnoser.h"
#include "keygen/TKeyBuilder.h"
#include "keygen/TKeyJsonWriter.h"
#include "keygen/TKeyWordsReader.h"
#include "looksrc/TDefnString.h"
#include "looksrc/TDefnStrings.h"
#include "printsrc/TPrintDefnServer.h"
#include "settings/TIniFiler.h"

#include <QFont>
#include <QJsonArray>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// The features a criterion is chosen for by picture, then the measurements, in the order the
// search's tabs show them; the option names are those of the command line.
struct TWebFeature
{
    TDiagFeature df;
    const char* option;
};
const TWebFeature cFeatures[] = {
    {dfXct, "cross-section"},       {dfMedulla, "medulla"},
    {dfScPattern, "scale-pattern"}, {dfScDistance, "scale-separation"},
    {dfScMargin, "scale-edges"},    {dfHairTip, "hair-tip"},
    {dfProfile, "profile"},         {dfDiameter, "diameter"},
    {dfLength, "length"},
};

bool isMeasurement(TDiagFeature df)
{
    return df == dfDiameter || df == dfLength;
}

// A criterion as the search words it: the feature's name and the value, split at the tab.
struct TSearchWords
{
    QString name;
    QString text;
};

TSearchWords searchWords(TBaseDefnServer& words, TDiagFeature df, int value)
{
    const QString line = words.DefnStrings()->Item(df - dfXct).ToSearchString(value).trimmed();
    return {line.section(QLatin1Char('\t'), 0, 0), line.section(QLatin1Char('\t'), 1)};
}

QJsonArray column(const TSpeciesList& list,
                  const std::function<QJsonValue(const TSpeciesItem&)>& value)
{
    QJsonArray array;
    for (const std::unique_ptr<TSpeciesItem>& item : list.Items())
        array.append(value(*item));
    return array;
}

QJsonArray intColumn(const TSpeciesList& list, int32_t TSpeciesItem::*field)
{
    return column(list, [field](const TSpeciesItem& item) { return item.*field; });
}

// The document's paragraphs as plain text: the page builds them as text nodes, so no markup
// from a record ever reaches the browser as markup.
QJsonArray paragraphs(const QTextDocument& document)
{
    QJsonArray lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text().trimmed();
        if (!text.isEmpty())
            lines.append(text);
    }
    return lines;
}

// The notes' paragraphs, each a list of runs of text with the emphasis the notes give them
// ({"text", "bold", "italic"}), which the page makes into text nodes inside its own elements.
QJsonArray styledParagraphs(const QTextDocument& document)
{
    QJsonArray paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text().trimmed().isEmpty())
            continue;
        QJsonArray runs;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QJsonObject run{{QStringLiteral("text"), fragment.text()}};
            if (fragment.charFormat().fontWeight() >= QFont::Bold)
                run[QStringLiteral("bold")] = true;
            if (fragment.charFormat().fontItalic())
                run[QStringLiteral("italic")] = true;
            runs.append(run);
        }
        paragraphs.append(runs);
    }
    return paragraphs;
}

} // namespace

TWebKeyData::TWebKeyData(TMainFormLink& mainForm, TIniFiler& iniFiler, TDefnServer& defnServer,
                         TBaseDefnServer& words)
    : FIniFiler(iniFiler), FDefnServer(defnServer), FWords(words),
      FPrint(std::make_unique<TPrintDefnServer>()),
      FDiagnoser(std::make_unique<TGroupDiagnoser>(defnServer.GetServer()->Session(),
                                                   *defnServer.GetDefn()))
{
    FPrint->initialise(&mainForm, &iniFiler, &defnServer);
}

TWebKeyData::~TWebKeyData()
{
    FPrint->CloseDataSets();
}

const TSpeciesList& TWebKeyData::Species() const
{
    return *FDefnServer.GetServer()->SpeciesLists()->FSelectList;
}

TDefnStrings& TWebKeyData::Strings() const
{
    return *FWords.DefnStrings();
}

QJsonObject TWebKeyData::Key(const QString& group,
                             const std::map<std::pair<int, int>, QString>& pictures) const
{
    return {{QStringLiteral("group"), group},
            {QStringLiteral("features"), features(pictures)},
            {QStringLiteral("location"), location()},
            {QStringLiteral("species"), speciesColumns()}};
}

QJsonObject TWebKeyData::features(const std::map<std::pair<int, int>, QString>& pictures) const
{
    QJsonArray all;
    for (const TWebFeature& f : cFeatures) {
        const TSearchWords named = searchWords(FWords, f.df, 1);
        QJsonObject json{{QStringLiteral("df"), int(f.df)},
                         {QStringLiteral("option"), QLatin1String(f.option)},
                         {QStringLiteral("name"), FDefnServer.GetDefn()->FeatureToLong(f.df)},
                         {QStringLiteral("why"), named.name},
                         {QStringLiteral("last"), LastFeatureState(f.df)}};
        if (isMeasurement(f.df)) {
            // The unit as the reasons word it after the number.
            json[QStringLiteral("unit")] = named.text.mid(1);
            all.append(json);
            continue;
        }
        QJsonArray states;
        const TStateLabels labels = FWords.DefnStrings()->Item(f.df - dfXct).StateLabels();
        for (const TStateLabels::TState& state : labels.States()) {
            if (state.FCode <= 0 || state.FCode > LastFeatureState(f.df))
                continue;
            QJsonObject s{{QStringLiteral("code"), state.FCode},
                          {QStringLiteral("name"), state.FLabel},
                          {QStringLiteral("why"), searchWords(FWords, f.df, state.FCode).text}};
            const auto picture = pictures.find({int(f.df), state.FCode});
            if (picture != pictures.end())
                s[QStringLiteral("picture")] = picture->second;
            states.append(s);
        }
        json[QStringLiteral("states")] = states;
        all.append(json);
    }
    return {{QStringLiteral("list"), all}};
}

// Both maps, each with its places named as the search names them and drawn from the outlines
// of the program's map. The dictionary names the places of the map the settings use.
QJsonObject TWebKeyData::location() const
{
    QJsonArray maps;
    QString name;
    const bool kept = FIniFiler.FLocStateMap;
    for (const bool stateMap : {true, false}) {
        FIniFiler.FLocStateMap = stateMap;
        name = searchWords(FWords, dfLocation, stateMap ? lsNSW : lsNECoast).name;
        const int first = stateMap ? lsNSW : lsNECoast;
        const int last = stateMap ? lsTAS : lsXTas;
        QJsonArray places;
        for (int place = first; place <= last; ++place)
            places.append(QJsonObject{
                {QStringLiteral("code"), place},
                {QStringLiteral("name"), FDefnServer.GetDefn()->LocationToName(TLocation(place))},
                {QStringLiteral("why"), searchWords(FWords, dfLocation, place).text}});
        maps.append(QJsonObject{
            {QStringLiteral("option"),
             stateMap ? QStringLiteral("state") : QStringLiteral("region")},
            {QStringLiteral("name"), stateMap ? QStringLiteral("State") : QStringLiteral("Region")},
            {QStringLiteral("places"), places},
            {QStringLiteral("outline"), TWebKeyMap::Outline(stateMap)}});
    }
    FIniFiler.FLocStateMap = kept;
    // The page opens on the map the settings use, as the program and the key tool do.
    return {{QStringLiteral("df"), int(dfLocation)},
            {QStringLiteral("stateMap"), kept},
            {QStringLiteral("why"), name},
            {QStringLiteral("last"), LastFeatureState(dfLocation)},
            {QStringLiteral("maps"), maps}};
}

// One array per field, in the order of the loaded list, which is the order the program ranks
// the species in.
QJsonObject TWebKeyData::speciesColumns() const
{
    const TSpeciesList& list = Species();
    QJsonObject states;
    QJsonObject variations;
    for (const TStateFeature& f : cStateFeatures) {
        states[QString::number(f.df)] = intColumn(list, f.primary);
        variations[QString::number(f.df)] = intColumn(list, f.variations);
    }
    return {
        {QStringLiteral("id"), intColumn(list, &TSpeciesItem::FId)},
        {QStringLiteral("latin"),
         column(list, [](const TSpeciesItem& item) { return item.FLatin; })},
        {QStringLiteral("common"),
         column(list, [](const TSpeciesItem& item) { return item.FCommon; })},
        {QStringLiteral("states"), states},
        {QStringLiteral("variations"), variations},
        {QStringLiteral("diameter"), intColumn(list, &TSpeciesItem::FDiameter)},
        {QStringLiteral("length"), intColumn(list, &TSpeciesItem::FLength)},
        {QStringLiteral("locState"), intColumn(list, &TSpeciesItem::FLocState)},
        {QStringLiteral("locRegion"), intColumn(list, &TSpeciesItem::FLocRegion)},
    };
}

QJsonObject TWebKeyData::SpeciesPage(int index)
{
    const TSpeciesList& list = Species();
    const TSpeciesItem& item = *list.Item(index);
    // A species without notes (the collection check warns of it) has a page all the same.
    QTextDocument notes;
    if (FPrint->HasNotes(item.FId))
        FPrint->GetData(item.FId, notes,
                        {.notes = true, .userNotes = false, .hair = false, .names = false});
    QTextDocument hair;
    FPrint->GetData(item.FId, hair,
                    {.notes = false, .userNotes = false, .hair = true, .names = false});
    const TDiagnosisWords::TLine apart = FDiagnoser->Text(list, item.FId);
    return {{QStringLiteral("id"), item.FId},
            {QStringLiteral("latin"), item.FLatin},
            {QStringLiteral("common"), item.FCommon},
            {QStringLiteral("hair"), paragraphs(hair)},
            {QStringLiteral("notes"), styledParagraphs(notes)},
            {QStringLiteral("apartCaption"), apart.Caption},
            {QStringLiteral("apart"), apart.Text},
            {QStringLiteral("locState"), item.FLocState},
            {QStringLiteral("locRegion"), item.FLocRegion}};
}

QJsonObject TWebKeyData::DichotomousKey(const TProgress& progress) const
{
    const TSpeciesList& list = Species();
    std::vector<const TSpeciesItem*> species;
    for (const std::unique_ptr<TSpeciesItem>& item : list.Items())
        species.push_back(item.get());
    if (species.size() < 2)
        return {};
    const TAcceptedStates states(species, false, true);
    TServer& server = *FDefnServer.GetServer();
    const TKeyWords words = TKeyWordsReader::Read(server.Session(), *FDefnServer.GetDefn(), true);
    const std::optional<TDichotomousKey> key =
        TKeyBuilder::Build(states, [&progress](int percent) { return progress(percent, 100); });
    if (!key)
        return {};
    return TKeyJsonWriter::Write(*key, states, words);
}
