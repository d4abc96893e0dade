/*
 * Adds up a survey's hairs by what they were concluded to be. countedHairs reads every hair with
 * its species in one joined query and keeps only the chosen samples. Of then groups the identified
 * hairs by their exact set of species, counts each group's hairs and distinct samples, and sorts
 * the rows. Unidentified hairs, and hairs with no species, are counted apart. ToJson writes the
 * totals and each row with its shares.
 */
#include "TSurveyResults.h"

#include "TSurveyFile.h"
#include "platform/TSqliteConnection.h"

#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <algorithm>

namespace {
// One hair as counted: its sample and what it was concluded to be.
struct TCounted
{
    qint64 sample = 0;
    THairConclusion::TKind kind = THairConclusion::ckNotIdentified;
    QList<TSurveyTaxon> species;
};

// The LEFT JOIN gives one row for each pair of hair and species, and one row with null species for
// a hair that has none. Ordering by h.id keeps a hair's rows together, so a change of id starts a
// new entry: hair 4 with species 12 and 30 becomes one entry with two species.
QList<TCounted> countedHairs(TSurveyFile& file, const QSet<qint64>& chosen)
{
    TSqliteStatement rows = file.Connection().Prepare(QStringLiteral(
        "SELECT h.id, h.sample, h.conclusion, s.species, s.scientific, s.vernacular FROM hair h "
        "LEFT JOIN hair_species s ON s.hair = h.id ORDER BY h.id, s.species"));
    QList<TCounted> hairs;
    qint64 last = 0;
    while (rows.Step()) {
        const qint64 sample = rows.Int64(1);
        // An empty choice keeps every sample.
        if (!chosen.isEmpty() && !chosen.contains(sample))
            continue;
        if (rows.Int64(0) != last) {
            last = rows.Int64(0);
            hairs.append({sample, THairConclusion::KindFrom(rows.Int64(2)), {}});
        }
        // An invalid value is the null species a hair without any species gets from the LEFT JOIN.
        if (rows.Value(3).isValid())
            hairs.last().species.append(
                {int(rows.Int64(3)), rows.Value(4).toString(), rows.Value(5).toString()});
    }
    return hairs;
}

// The ids of species 12 and 30 give the key "12 30". A hair concluded to be 12 alone gets "12", a
// row of its own.
QString keyOf(const QList<TSurveyTaxon>& species)
{
    QStringList ids;
    for (const TSurveyTaxon& taxon : species)
        ids << QString::number(taxon.FId);
    return ids.join(QLatin1Char(' '));
}
} // namespace

TSurveyResults TSurveyResults::Of(TSurveyFile& file, const QList<qint64>& samples)
{
    const QSet<qint64> chosen(samples.cbegin(), samples.cend());
    TSurveyResults results;
    QHash<QString, qsizetype> rowOf;
    QHash<QString, QSet<qint64>> samplesOf;
    QSet<qint64> examined;
    for (const TCounted& hair : countedHairs(file, chosen)) {
        ++results.FHairs;
        examined.insert(hair.sample);
        // Unidentified hairs still count in the hair total and mark their sample as examined, so
        // shares are taken over all hairs and over all samples with any hair.
        if (hair.kind == THairConclusion::ckNotIdentified || hair.species.isEmpty()) {
            ++results.FUnidentified;
            continue;
        }
        const QString key = keyOf(hair.species);
        if (!rowOf.contains(key)) {
            rowOf.insert(key, results.FRows.size());
            // The row is "one of" when the set holds more than one species.
            results.FRows.append({hair.species.size() > 1, hair.species, 0, 0});
        }
        ++results.FRows[rowOf.value(key)].FHairs;
        // A set of samples counts a sample once however many of its hairs share the key: sample 7
        // with three hairs of species 12 adds 3 hairs but 1 sample.
        samplesOf[key].insert(hair.sample);
    }
    results.FSamples = int(examined.size());
    for (auto at = rowOf.cbegin(); at != rowOf.cend(); ++at)
        results.FRows[at.value()].FSamples = int(samplesOf.value(at.key()).size());
    std::sort(results.FRows.begin(), results.FRows.end(), [](const TRow& a, const TRow& b) {
        if (a.FSamples != b.FSamples)
            return a.FSamples > b.FSamples;
        if (a.FHairs != b.FHairs)
            return a.FHairs > b.FHairs;
        return Label(a) < Label(b);
    });
    return results;
}

QString TSurveyResults::Label(const TRow& row)
{
    return THairConclusion::Words(row.FOneOf ? THairConclusion::ckOneOf : THairConclusion::ckOne,
                                  row.FSpecies);
}

QJsonObject TSurveyResults::ToJson() const
{
    QJsonArray rows;
    for (const TRow& row : FRows) {
        QJsonArray species;
        for (const TSurveyTaxon& taxon : row.FSpecies)
            species.append(QJsonObject{{QStringLiteral("id"), taxon.FId},
                                       {QStringLiteral("scientificName"), taxon.FScientific},
                                       {QStringLiteral("vernacularName"), taxon.FVernacular}});
        rows.append(QJsonObject{
            {QStringLiteral("conclusion"),
             THairConclusion::KindName(row.FOneOf ? THairConclusion::ckOneOf
                                                  : THairConclusion::ckOne)},
            {QStringLiteral("species"), species},
            {QStringLiteral("samples"), row.FSamples},
            {QStringLiteral("frequencyOfOccurrence"), SampleShare(row)},
            {QStringLiteral("hairs"), row.FHairs},
            {QStringLiteral("hairShare"), HairShare(row)},
        });
    }
    return {{QStringLiteral("samples"), FSamples},
            {QStringLiteral("hairs"), FHairs},
            {QStringLiteral("unidentifiedHairs"), FUnidentified},
            {QStringLiteral("unidentifiedShare"), UnidentifiedShare()},
            {QStringLiteral("results"), rows}};
}
