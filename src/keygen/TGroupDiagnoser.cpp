/*
 * Produces, for one species of a group, the words that tell it from the rest of that group,
 * keeping the accepted states and the key words between calls. Text finds the species and gets the
 * states from States, which rebuilds them only when the fingerprint from SourceOf changes. It then
 * diagnoses the species' index and renders the result with words read for the states' state-map
 * setting. Line and Write shape that result as one string or as a paragraph with a bold caption.
 * Reset drops both caches, so the next call rebuilds them.
 */
#include "TGroupDiagnoser.h"

#include "TDiagnoser.h"
#include "TDiagnosisWords.h"
#include "TKeyWordsReader.h"
#include "core/TDefn.h"
#include "core/TSpeciesList.h"
#include "settings/TIniFiler.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>

TGroupDiagnoser::TGroupDiagnoser(TSession& session, TDefn& defn) : FSession(session), FDefn(defn) {}

void TGroupDiagnoser::Reset()
{
    FStates.reset();
    FWordsStateMap.reset();
}

TGroupDiagnoser::TSource TGroupDiagnoser::SourceOf(const TSpeciesList& group) const
{
    const TIniFiler& settings = *FDefn.FIniFiler;
    // FFuzzy is true when the exact-match setting is 0, and FItems starts at 0 before the fold
    // below.
    TSource source{&group, group.Count(), 0, settings.FExactMatch == 0, settings.FLocStateMap};
    // Folds each item's address and id in list order, multiplying by 31 at every step. A
    // reordered, replaced or renumbered item therefore changes the value, unless the hashes happen
    // to collide.
    for (const auto& item : group.Items())
        source.FItems =
            source.FItems * 31 + std::hash<const void*>()(item.get()) + size_t(uint32_t(item->FId));
    return source;
}

const TAcceptedStates& TGroupDiagnoser::States(const TSpeciesList& group)
{
    const TSource source = SourceOf(group);
    // The cache is reused only when states already exist and the list, count, items, fuzzy setting
    // and state-map setting all match.
    if (FStates && source == FSource)
        return *FStates;
    std::vector<const TSpeciesItem*> species;
    species.reserve(group.Items().size());
    for (const auto& item : group.Items())
        species.push_back(item.get());
    // The states hold every item of the group, in group order.
    FStates = std::make_unique<TAcceptedStates>(species, source.FFuzzy, source.FStateMap);
    FSource = source;
    return *FStates;
}

const TKeyWords& TGroupDiagnoser::Words(bool stateMap)
{
    // An empty optional compares unequal to both bools, so the first call after construction or
    // Reset always reads the words.
    if (FWordsStateMap != stateMap) {
        FWords = TKeyWordsReader::Read(FSession, FDefn, stateMap);
        FWordsStateMap = stateMap;
    }
    return FWords;
}

TDiagnosisWords::TLine TGroupDiagnoser::Text(const TSpeciesList& group, int32_t id)
{
    const TSpeciesItem* item = group.Find(id);
    if (!item)
        return {};
    const TAcceptedStates& states = States(group);
    int index = 0;
    // Item was found in the group, and the states hold every item of that group by address, so
    // this search stops inside the group.
    while (&states.Species(index) != item)
        ++index;
    return TDiagnosisWords::Line(TDiagnoser::Diagnose(states, index), states,
                                 Words(states.StateMap()));
}

QString TGroupDiagnoser::Line(const TSpeciesList& group, int32_t id)
{
    const TDiagnosisWords::TLine line = Text(group, id);
    return line.Text.isEmpty() ? QString() : line.Caption + line.Text;
}

void TGroupDiagnoser::Write(QTextDocument& document, const TSpeciesList& group, int32_t id,
                            const QTextCharFormat& format)
{
    const TDiagnosisWords::TLine line = Text(group, id);
    if (line.Text.isEmpty())
        return;
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    // A new paragraph is opened only when the last one has text, so an empty document gets no
    // blank first paragraph.
    if (!cursor.block().text().isEmpty())
        cursor.insertBlock();
    QTextCharFormat caption = format;
    caption.setFontWeight(QFont::Bold);
    cursor.insertText(line.Caption, caption);
    cursor.insertText(line.Text, format);
    // Leaves an empty closing paragraph, so the check above lets the next Write reuse it instead
    // of adding a blank one.
    cursor.insertBlock(QTextBlockFormat(), format);
}
