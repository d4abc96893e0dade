/*
 * Builds a dichotomous key to a group's species and keeps it with the accepted states, key words
 * and title needed to write it out. Make picks the species, builds their states, and runs
 * TKeyBuilder with the caller's progress callback. It then reads the words for the states'
 * state-map setting and makes the title. The kept parts are handed to the document, stepwise and
 * HTML writers.
 */
#include "TGroupKey.h"

#include "TKeyBuilder.h"
#include "TKeyDocumentWriter.h"
#include "TKeyHtmlWriter.h"
#include "TKeyWordsReader.h"
#include "core/TDefn.h"
#include "core/TSpeciesList.h"
#include "settings/TIniFiler.h"

namespace {

QString title(const TIniFiler& settings, int count, bool inPlayOnly, bool fuzzy)
{
    // For example, 12 species with inPlayOnly false and fuzzy true gives "Key to the 12 species of
    // group F (fuzzy matching)", where F is the spec-file setting.
    return QStringLiteral("Key to the %1 species %2 group %3 (%4 matching)")
        .arg(count)
        .arg(inPlayOnly ? QStringLiteral("the search leaves in") : QStringLiteral("of"))
        .arg(settings.FSpecFile)
        .arg(fuzzy ? QStringLiteral("fuzzy") : QStringLiteral("exact"));
}

} // namespace

std::vector<const TSpeciesItem*> TGroupKey::Species(const TSpeciesList& group, bool inPlayOnly)
{
    std::vector<const TSpeciesItem*> species;
    // Hidden items are dropped only when inPlayOnly is set.
    for (const auto& item : group.Items())
        if (!inPlayOnly || !item->FHidden)
            species.push_back(item.get());
    return species;
}

std::unique_ptr<TGroupKey> TGroupKey::Make(TSession& session, TDefn& defn,
                                           const TSpeciesList& group, bool inPlayOnly, bool fuzzy,
                                           const TKeyBuilder::TProgress& progress)
{
    const TIniFiler& settings = *defn.FIniFiler;
    TAcceptedStates states(Species(group, inPlayOnly), fuzzy, settings.FLocStateMap);
    std::optional<TDichotomousKey> key = TKeyBuilder::Build(states, progress);
    // No key means the progress callback returned false.
    if (!key)
        return nullptr;
    TKeyWords words = TKeyWordsReader::Read(session, defn, states.StateMap());
    // The count is of the species kept, which may be fewer than the group holds.
    const QString keyTitle = title(settings, states.SpeciesCount(), inPlayOnly, fuzzy);
    return std::unique_ptr<TGroupKey>(
        new TGroupKey(std::move(states), std::move(*key), std::move(words), keyTitle));
}

TGroupKey::TGroupKey(TAcceptedStates states, TDichotomousKey key, TKeyWords words, QString title)
    : FStates(std::move(states)), FKey(std::move(key)), FWords(std::move(words)),
      FTitle(std::move(title))
{
}

void TGroupKey::Write(QTextDocument& document) const
{
    TKeyDocumentWriter::Write(document, FKey, FStates, FWords, FTitle);
}

std::unique_ptr<TKeyDocumentWriter> TGroupKey::Writer(QTextDocument& document) const
{
    return std::make_unique<TKeyDocumentWriter>(document, FKey, FStates, FWords, FTitle);
}

QByteArray TGroupKey::Html() const
{
    return TKeyHtmlWriter::Write(FKey, FStates, FWords, FTitle);
}
