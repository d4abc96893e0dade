#include "TDiagnosisWords.h"

#include "TAcceptedStates.h"
#include "TKeyWords.h"

QStringList TDiagnosisWords::Features(const TDiagnosis& diagnosis, const TAcceptedStates& states,
                                      const TKeyWords& words)
{
    QStringList features;
    for (int f : diagnosis.FFeatures) {
        const TDiagFeature df = states.Feature(f);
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
    const int count = int(diagnosis.FInseparable.size());
    if (count == 0)
        return {};
    QStringList names;
    for (int i = 0; i < std::min(count, most); ++i)
        names << TKeyWords::SpeciesName(states.Species(diagnosis.FInseparable[size_t(i)]));
    if (count > most)
        names << QStringLiteral("%1 other species").arg(count - most);
    const QString last = names.size() > 1 ? names.takeLast() : QString();
    QString list = names.join(QStringLiteral(", "));
    if (!last.isEmpty())
        list += QStringLiteral(" and ") + last;
    return QStringLiteral("It cannot be told from %1.").arg(list);
}

QString TDiagnosisWords::Caption()
{
    return QStringLiteral("Told apart by: ");
}

QString TDiagnosisWords::Text(const TDiagnosis& diagnosis, const TAcceptedStates& states,
                              const TKeyWords& words)
{
    if (states.SpeciesCount() < 2)
        return QStringLiteral("nothing; no other species is compared.");
    const QString inseparable = Inseparable(diagnosis, states, cMostNamed);
    if (diagnosis.FFeatures.empty())
        return QStringLiteral("no feature. ") + inseparable;
    QString line = Features(diagnosis, states, words).join(QStringLiteral("; ")) +
                   QStringLiteral(". ") + Kind(diagnosis);
    if (!inseparable.isEmpty())
        line += QLatin1Char(' ') + inseparable;
    return line;
}
