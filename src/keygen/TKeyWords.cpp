/*
 * Holds the display words for features and states in hash maps, with a fallback for anything never
 * set: "Feature <n>", the display name in place of an id, "state <n>", or an empty drawing. States
 * decodes a bit set of states into state numbers, and StateLabels turns those numbers into labels,
 * which the key writers use.
 */
#include "TKeyWords.h"

#include "core/TSpeciesItem.h"

#include <bit>

void TKeyWords::SetFeature(TDiagFeature df, const QString& name)
{
    FFeatures.insert(int(df), name);
}

void TKeyWords::SetFeatureId(TDiagFeature df, const QString& id)
{
    FFeatureIds.insert(int(df), id);
}

void TKeyWords::SetState(TDiagFeature df, int state, const QString& label,
                         const QByteArray& drawing)
{
    FLabels.insert(key(df, state), label);
    // An empty drawing is not stored, so a later SetState without a drawing leaves an earlier
    // drawing in place.
    if (!drawing.isEmpty())
        FDrawings.insert(key(df, state), drawing);
}

QString TKeyWords::Feature(TDiagFeature df) const
{
    return FFeatures.value(int(df), QStringLiteral("Feature %1").arg(int(df)));
}

QString TKeyWords::FeatureId(TDiagFeature df) const
{
    // A feature without an id falls back to its display name, which itself falls back to "Feature
    // <n>".
    return FFeatureIds.value(int(df), Feature(df));
}

QString TKeyWords::State(TDiagFeature df, int state) const
{
    return FLabels.value(key(df, state), QStringLiteral("state %1").arg(state));
}

QByteArray TKeyWords::Drawing(TDiagFeature df, int state) const
{
    return FDrawings.value(key(df, state));
}

QList<int> TKeyWords::States(uint32_t bits)
{
    QList<int> states;
    // bits &= bits - 1 clears the lowest set bit on each turn, and countr_zero gives that bit's
    // position, which + 1 makes a state number from 1. For example, 0b1010 gives [2, 4].
    for (; bits != 0; bits &= bits - 1)
        states << std::countr_zero(bits) + 1;
    return states;
}

QStringList TKeyWords::StateLabels(TDiagFeature df, uint32_t bits) const
{
    QStringList labels;
    for (int state : States(bits))
        labels << State(df, state);
    return labels;
}

QString TKeyWords::SpeciesName(const TSpeciesItem& item)
{
    if (item.FCommon.isEmpty())
        return item.FLatin;
    // The name is written as "Latin (Common)", or the Latin name alone when there is no common
    // name.
    return QStringLiteral("%1 (%2)").arg(item.FLatin, item.FCommon);
}
