/*
 * Turns a TDiagnosis into text by using the state bits of its TAcceptedStates and the labels of
 * TKeyWords. Line builds the whole line from Features, Kind and NotToldApart, and picks the
 * caption from the species count, the features found and the species still left.
 */
#include "TDiagnosisWords.h"

#include "TAcceptedStates.h"
#include "TKeyWords.h"

QStringList TDiagnosisWords::Features(const TDiagnosis& diagnosis, const TAcceptedStates& states,
                                      const TKeyWords& words)
{
    QStringList features;
    for (int f : diagnosis.FFeatures) {
        const TDiagFeature df = states.Feature(f);
        // The labels are those of every state this species accepts for the feature, joined by
        // "or".
        features << words.Feature(df) + QStringLiteral(": ") +
                        words.StateLabels(df, states.Accepted(diagnosis.FSpecies, f))
                            .join(QStringLiteral(" or "));
    }
    return features;
}

QString TDiagnosisWords::Kind(const TDiagnosis& diagnosis)
{
    return diagnosis.FExact ? QStringLiteral("These are the fewest features that do.")
                            : QStringLiteral("Chosen one feature at a time; fewer may do.");
}

QString TDiagnosisWords::Inseparable(const TDiagnosis& diagnosis, const TAcceptedStates& states,
                                     int most)
{
    if (diagnosis.FInseparable.empty())
        return {};
    return QStringLiteral("Not told apart from: ") + NotToldApart(diagnosis, states, most);
}

QString TDiagnosisWords::NotToldApart(const TDiagnosis& diagnosis, const TAcceptedStates& states,
                                      int most)
{
    const int count = int(diagnosis.FInseparable.size());
    QStringList names;
    // Names only the first `most` species and counts the rest.
    for (int i = 0; i < std::min(count, most); ++i)
        names << TKeyWords::SpeciesName(states.Species(diagnosis.FInseparable[size_t(i)]));
    if (count > most)
        names << QStringLiteral("%1 other species").arg(count - most);
    // The last item is joined with "and". With 12 species and `most` 10, this gives "A, …, J and 2
    // other species by any feature recorded." A single name gets no "and".
    const QString last = names.size() > 1 ? names.takeLast() : QString();
    QString list = names.join(QStringLiteral(", "));
    if (!last.isEmpty())
        list += QStringLiteral(" and ") + last;
    return list + QStringLiteral(" by any feature recorded.");
}

// The caption says from which species the features tell it, so that a list of species they do
// not tell it from never contradicts it.
TDiagnosisWords::TLine TDiagnosisWords::Line(const TDiagnosis& diagnosis,
                                             const TAcceptedStates& states, const TKeyWords& words)
{
    // With fewer than two species there is nothing to compare, and no diagnosis is read.
    if (states.SpeciesCount() < 2)
        return {QStringLiteral("Told apart by: "),
                QStringLiteral("nothing; no other species is compared.")};
    // With no feature chosen, no other species can be ruled out, so the line lists the species it
    // is not told from.
    if (diagnosis.FFeatures.empty())
        return {QStringLiteral("Not told apart from: "),
                NotToldApart(diagnosis, states, cMostNamed)};
    const QString text = Features(diagnosis, states, words).join(QStringLiteral("; ")) +
                         QStringLiteral(". ") + Kind(diagnosis);
    const size_t left = diagnosis.FInseparable.size();
    if (left == 0)
        return {QStringLiteral("Told apart from every other species by: "), text};
    // For example, with 3 species left, the caption is "Told apart from all but 3 other species
    // by: ".
    return {QStringLiteral("Told apart from all but %1 other species by: ").arg(left),
            text + QLatin1Char(' ') + Inseparable(diagnosis, states, cMostNamed)};
}
