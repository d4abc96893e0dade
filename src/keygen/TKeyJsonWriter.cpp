/*
 * Turns a dichotomous key into JSON. Write builds one object per couplet, numbered from 1, each
 * with two leads giving their state codes and labels and either a goTo couplet number or a species
 * array. It then adds the matching mode, the species count, the depths and the leaf counts.
 * Species and SpeciesArray write each species as its id with Latin and common names. AddLeaves
 * copies the TLeaves counts into any object it is given.
 */
#include "TKeyJsonWriter.h"

#include "TAcceptedStates.h"
#include "TKeyWords.h"
#include "core/TSpeciesItem.h"

QJsonObject TKeyJsonWriter::Species(const TSpeciesItem& item)
{
    return {{QStringLiteral("id"), item.FId},
            {QStringLiteral("latin"), item.FLatin},
            {QStringLiteral("common"), item.FCommon}};
}

QJsonArray TKeyJsonWriter::SpeciesArray(const TAcceptedStates& states,
                                        const std::vector<int>& species)
{
    QJsonArray array;
    for (int s : species)
        array.append(Species(states.Species(s)));
    return array;
}

QJsonObject TKeyJsonWriter::Write(const TDichotomousKey& key, const TAcceptedStates& states,
                                  const TKeyWords& words)
{
    QJsonArray couplets;
    // "number" is c + 1, so it matches the goTo values, which are couplet numbers from 1.
    for (size_t c = 0; c < key.FCouplets.size(); ++c) {
        const TKeyCouplet& couplet = key.FCouplets[c];
        const TDiagFeature df = states.Feature(couplet.FFeature);
        QJsonArray leads;
        for (const TKeyLead& lead : couplet.FLeads) {
            QJsonArray codes;
            // The codes are the state numbers from 1 held in the lead's bit set, lowest first:
            // bits 0b101 give [1, 3].
            for (int state : TKeyWords::States(lead.FStates))
                codes.append(state);
            QJsonObject json{{QStringLiteral("codes"), codes},
                             {QStringLiteral("states"),
                              QJsonArray::fromStringList(words.StateLabels(df, lead.FStates))}};
            // A lead has either goTo or species, never both. "shortened" is written only when
            // true, so its absence means the species were not left whole to keep the key short.
            if (lead.FCouplet != 0)
                json[QStringLiteral("goTo")] = lead.FCouplet;
            else
                json[QStringLiteral("species")] = SpeciesArray(states, lead.FSpecies);
            if (lead.FShortened)
                json[QStringLiteral("shortened")] = true;
            leads.append(json);
        }
        couplets.append(QJsonObject{{QStringLiteral("number"), int(c + 1)},
                                    {QStringLiteral("feature"), words.FeatureId(df)},
                                    {QStringLiteral("name"), words.Feature(df)},
                                    {QStringLiteral("leads"), leads}});
    }
    const TDichotomousKey::TDepths depths = key.Depths(states.SpeciesCount());
    QJsonObject json{
        {QStringLiteral("matching"),
         states.Fuzzy() ? QStringLiteral("fuzzy") : QStringLiteral("exact")},
        {QStringLiteral("species"), states.SpeciesCount()},
        {QStringLiteral("couplets"), couplets},
        {QStringLiteral("meanDepth"), depths.FMean},
        {QStringLiteral("maxDepth"), depths.FMax},
    };
    AddLeaves(json, key);
    // A key with no couplets keeps an empty couplets array, and its root's species go under
    // "leaf".
    if (key.FCouplets.empty())
        json[QStringLiteral("leaf")] = SpeciesArray(states, key.FRoot);
    return json;
}

// Assigning these fields replaces any values already stored under the same names.
void TKeyJsonWriter::AddLeaves(QJsonObject& json, const TDichotomousKey& key)
{
    const TDichotomousKey::TLeaves leaves = key.Leaves();
    json[QStringLiteral("leaves")] = leaves.FCount;
    json[QStringLiteral("leavesOfOne")] = leaves.FSingle;
    json[QStringLiteral("largestLeaf")] = leaves.FLargest;
    json[QStringLiteral("leavesShortened")] = leaves.FShortened;
    json[QStringLiteral("largestShortenedLeaf")] = leaves.FLargestShortened;
}
