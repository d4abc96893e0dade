/*
 * Builds each export in memory as CSV bytes, reading samples and hairs through TSurveySamples and
 * TSurveyHairs, and Save writes the finished bytes with WriteFileAtomic. The hairs export gives
 * one row per hair with its conclusion, its criteria as JSON and the data it was made against. The
 * samples export gives one row per sample. The Darwin Core export first groups conclusions into
 * occurrences per sample and species set, then writes them sample by sample in the order
 * TSurveySamples gives.
 */
#include "TSurveyExport.h"

#include "TSurveyCsv.h"
#include "TSurveyFile.h"
#include "TSurveyHairs.h"
#include "TSurveySamples.h"
#include "core/AtomicWrite.h"

#include <QHash>
#include <QJsonDocument>
#include <QLocale>
#include <QMap>
#include <QSet>

namespace {
// An absent coordinate gives an empty field; a present one gives the shortest text that reads back
// as the same double.
QString number(const std::optional<double>& value)
{
    return value ? QString::number(*value, 'g', QLocale::FloatingPointShortest) : QString();
}

// Written in UTC so rows read alike whatever the exporting machine's time zone.
QString whenText(const QDateTime& when)
{
    return when.toUTC().toString(Qt::ISODate);
}

// Picks one name field through a member pointer, so one helper serves both the scientific and the
// common names columns.
QString names(const QList<TSurveyTaxon>& species, QString TSurveyTaxon::*name)
{
    QStringList all;
    for (const TSurveyTaxon& taxon : species)
        all << taxon.*name;
    return all.join(QStringLiteral(" | "));
}

// This text also keys occurrences in darwinCoreCsv, so order matters: taxa 12 then 7 give "12 7",
// a different key from "7 12"; SortSpecies puts a set in one order.
QString ids(const QList<TSurveyTaxon>& species)
{
    QStringList all;
    for (const TSurveyTaxon& taxon : species)
        all << QString::number(taxon.FId);
    return all.join(QLatin1Char(' '));
}

QString inPlay(const QList<int>& species)
{
    QStringList all;
    for (int id : species)
        all << QString::number(id);
    return all.join(QLatin1Char(' '));
}

QString images(const QList<THairImage>& list)
{
    QStringList all;
    for (const THairImage& image : list)
        all << (image.FMeasurements.isEmpty()
                    ? image.FPath
                    : image.FPath + QStringLiteral(" (") + image.FMeasurements + QLatin1Char(')'));
    return all.join(QStringLiteral(" | "));
}

// A hair whose sample is not in the map gets an empty label from value().
QHash<qint64, QString> labels(const QList<TSurveySample>& samples)
{
    QHash<qint64, QString> byId;
    for (const TSurveySample& sample : samples)
        byId.insert(sample.FId, sample.FLabel);
    return byId;
}

QByteArray hairsCsv(TSurveyFile& file)
{
    const QHash<qint64, QString> labelOf = labels(TSurveySamples(file).All());
    TSurveyCsv csv;
    csv.Row({QStringLiteral("sample"), QStringLiteral("hair"), QStringLiteral("conclusion"),
             QStringLiteral("scientificName"), QStringLiteral("vernacularName"),
             QStringLiteral("speciesIds"), QStringLiteral("reason"), QStringLiteral("qualifier"),
             QStringLiteral("examiner"), QStringLiteral("identified"), QStringLiteral("remark"),
             QStringLiteral("criteria"), QStringLiteral("group"), QStringLiteral("dataFolder"),
             QStringLiteral("fingerprint"), QStringLiteral("speciesInPlay"),
             QStringLiteral("images")});
    for (const THairRecord& hair : TSurveyHairs(file).Of(0)) {
        const THairConclusion& c = hair.FConclusion;
        // The criteria fill one column as compact JSON, the object THairCriteria::FromJson reads
        // back.
        csv.Row({labelOf.value(hair.FSample), QString::number(hair.FNumber),
                 THairConclusion::KindName(c.FKind), names(c.FSpecies, &TSurveyTaxon::FScientific),
                 names(c.FSpecies, &TSurveyTaxon::FVernacular), ids(c.FSpecies), c.FReason,
                 THairConclusion::QualifierName(c.FQualifier), c.FExaminer, whenText(c.FWhen),
                 c.FRemark,
                 QString::fromUtf8(
                     QJsonDocument(hair.FCriteria.ToJson()).toJson(QJsonDocument::Compact)),
                 hair.FGroup, hair.FDataFolder, hair.FFingerprint, inPlay(hair.FInPlay),
                 images(hair.FImages)});
    }
    return csv.Bytes();
}

QByteArray samplesCsv(TSurveyFile& file)
{
    TSurveyCsv csv;
    csv.Row({QStringLiteral("label"), QStringLiteral("kind"), QStringLiteral("collected"),
             QStringLiteral("map"), QStringLiteral("place"), QStringLiteral("latitude"),
             QStringLiteral("longitude"), QStringLiteral("collector"), QStringLiteral("notes"),
             QStringLiteral("plannedHairs"), QStringLiteral("hairs"), QStringLiteral("status"),
             QStringLiteral("speciesFound")});
    for (const TSurveySample& s : TSurveySamples(file).All())
        csv.Row({s.FLabel, s.FKind, s.FCollected.toString(Qt::ISODate),
                 s.FStateMap ? QStringLiteral("state") : QStringLiteral("region"), s.FPlaceName,
                 number(s.FLatitude), number(s.FLongitude), s.FCollector, s.FNotes,
                 QString::number(s.FPlannedHairs), QString::number(s.FHairCount),
                 TSurveySample::StatusName(s.Status()),
                 s.FSpeciesFound.join(QStringLiteral("; "))});
    return csv.Bytes();
}

// The hairs of one sample concluded to be one species, or one "one of" set.
struct TOccurrence
{
    THairConclusion::TKind kind = THairConclusion::ckOne;
    QList<TSurveyTaxon> species;
    int hairs = 0;
    QStringList examiners;
    QDateTime latest;
    // Starts at the least sure qualifier and is lowered with std::min, so it ends as the surest
    // qualifier among its hairs, cqCertain being 0.
    THairConclusion::TQualifier surest = THairConclusion::cqPossible;
};

// For example, 3 hairs of an occurrence in a sample of 5 give "3 of 5 hairs examined"; the total
// includes hairs not identified.
QString remarks(const TOccurrence& occurrence, int hairsOfSample)
{
    QString text =
        QStringLiteral("%1 of %2 hairs examined").arg(occurrence.hairs).arg(hairsOfSample);
    if (occurrence.kind == THairConclusion::ckOneOf)
        text += QStringLiteral("; one of these species, which the key cannot tell apart by hair");
    return text;
}

QByteArray darwinCoreCsv(TSurveyFile& file)
{
    const QString surveyId = file.Info().FId;
    QMap<qint64, QMap<QString, TOccurrence>> bySample;
    QHash<qint64, int> hairsOf;
    for (const THairRecord& hair : TSurveyHairs(file).Of(0)) {
        ++hairsOf[hair.FSample];
        const THairConclusion& c = hair.FConclusion;
        // Hairs not identified count toward their sample's total in hairsOf but make no
        // occurrence.
        if (c.FKind == THairConclusion::ckNotIdentified)
            continue;
        // Hairs with the same joined ids add to one occurrence; kind and species are overwritten
        // each time with equal values.
        TOccurrence& o = bySample[hair.FSample][ids(c.FSpecies)];
        o.kind = c.FKind;
        o.species = c.FSpecies;
        ++o.hairs;
        // Examiners are kept distinct, in the order they were first seen.
        if (!o.examiners.contains(c.FExaminer))
            o.examiners << c.FExaminer;
        // The row's date is the latest of its hairs' conclusions.
        o.latest = std::max(o.latest, c.FWhen);
        o.surest = std::min(o.surest, c.FQualifier);
    }
    TSurveyCsv csv;
    csv.Row(TSurveyExport::DarwinCoreTerms());
    for (const TSurveySample& s : TSurveySamples(file).All()) {
        // bySample[s.FId] inserts an empty map for a sample without occurrences, which gives no
        // rows. Within a sample, rows follow QMap key order, that is the ids text sorted as
        // strings.
        for (auto at = bySample[s.FId].cbegin(); at != bySample[s.FId].cend(); ++at) {
            const TOccurrence& o = at.value();
            // Copied because replace changes it in place. Spaces become '+', so survey u, sample 4
            // and ids "7 12" give "u/4/7+12".
            QString key = at.key();
            // The place name fills stateProvince only for a sample placed on the state map.
            csv.Row({QStringLiteral("%1/%2/%3")
                         .arg(surveyId)
                         .arg(s.FId)
                         .arg(key.replace(QLatin1Char(' '), QLatin1Char('+'))),
                     QStringLiteral("MaterialSample"), s.FCollected.toString(Qt::ISODate),
                     number(s.FLatitude), number(s.FLongitude),
                     s.FStateMap ? s.FPlaceName : QString(), s.FCollector,
                     names(o.species, &TSurveyTaxon::FScientific),
                     names(o.species, &TSurveyTaxon::FVernacular),
                     o.examiners.join(QStringLiteral(" | ")), whenText(o.latest),
                     THairConclusion::QualifierName(o.surest), remarks(o, hairsOf.value(s.FId)),
                     QStringLiteral("unverified")});
        }
    }
    return csv.Bytes();
}
} // namespace

// The order must match the fields darwinCoreCsv writes in each row.
QStringList TSurveyExport::DarwinCoreTerms()
{
    return {QStringLiteral("occurrenceID"),
            QStringLiteral("basisOfRecord"),
            QStringLiteral("eventDate"),
            QStringLiteral("decimalLatitude"),
            QStringLiteral("decimalLongitude"),
            QStringLiteral("stateProvince"),
            QStringLiteral("recordedBy"),
            QStringLiteral("scientificName"),
            QStringLiteral("vernacularName"),
            QStringLiteral("identifiedBy"),
            QStringLiteral("dateIdentified"),
            QStringLiteral("identificationQualifier"),
            QStringLiteral("identificationRemarks"),
            QStringLiteral("identificationVerificationStatus")};
}

// Every path that does not return inside the switch, a value outside the enum included, falls
// through to the hairs export.
QByteArray TSurveyExport::Bytes(TSurveyFile& file, TFormat format)
{
    switch (format) {
    case efSamples:
        return samplesCsv(file);
    case efDarwinCore:
        return darwinCoreCsv(file);
    case efHairs:
        break;
    }
    return hairsCsv(file);
}

void TSurveyExport::Save(TSurveyFile& file, TFormat format, const QString& path)
{
    // Bytes builds the whole export before anything is written, so a failure while reading the
    // survey leaves the file at path untouched.
    WriteFileAtomic(path, Bytes(file, format), QStringLiteral("TSurveyExport.Save"));
}
