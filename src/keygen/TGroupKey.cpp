#include "TGroupKey.h"

#include "TKeyBuilder.h"
#include "TKeyDocumentWriter.h"
#include "TKeyHtmlWriter.h"
#include "TKeyWordsReader.h"
#include "core/TDefn.h"
#include "core/TSpeciesList.h"
#include "settings/TIniFiler.h"

namespace {

QString title(const TIniFiler& settings, int count, bool inPlayOnly)
{
    return QStringLiteral("Key to the %1 species %2 group %3 (%4 matching)")
        .arg(count)
        .arg(inPlayOnly ? QStringLiteral("the search leaves in") : QStringLiteral("of"))
        .arg(settings.FSpecFile)
        .arg(settings.FExactMatch == 0 ? QStringLiteral("fuzzy") : QStringLiteral("exact"));
}

} // namespace

std::vector<const TSpeciesItem*> TGroupKey::Species(const TSpeciesList& group, bool inPlayOnly)
{
    std::vector<const TSpeciesItem*> species;
    for (const auto& item : group.Items())
        if (!inPlayOnly || !item->FHidden)
            species.push_back(item.get());
    return species;
}

TGroupKey::TGroupKey(TSession& session, TDefn& defn, const TSpeciesList& group, bool inPlayOnly)
    : FStates(Species(group, inPlayOnly), defn.FIniFiler->FExactMatch == 0,
              defn.FIniFiler->FLocStateMap),
      FKey(TKeyBuilder::Build(FStates)),
      FWords(TKeyWordsReader::Read(session, defn, FStates.StateMap())),
      FTitle(title(*defn.FIniFiler, FStates.SpeciesCount(), inPlayOnly))
{
}

void TGroupKey::Write(QTextDocument& document) const
{
    TKeyDocumentWriter::Write(document, FKey, FStates, FWords, FTitle);
}

QByteArray TGroupKey::Html() const
{
    return TKeyHtmlWriter::Write(FKey, FStates, FWords, FTitle);
}
