/*
 * Answers "survey list|show|results|export FILE" from a survey file opened for reading. Run checks
 * the sub-command and the number of words, opens the file and hands it to one of four helpers.
 * list, show and results each start with surveyHeading. They then fill the text lines and the JSON
 * object side by side, from TSurveySamples, TSurveyHairs and TSurveyResults. export builds CSV or
 * Darwin Core bytes through TSurveyExport, passes them to the output as a writer, and refuses
 * --json.
 */
#include "TKeySurveyCommand.h"

#include "EKeyUsage.h"
#include "TKeyOptions.h"
#include "TKeyOutput.h"
#include "TUtf8Buffer.h"
#include "survey/TSurveyExport.h"
#include "survey/TSurveyFile.h"
#include "survey/TSurveyHairs.h"
#include "survey/TSurveyResults.h"
#include "survey/TSurveySamples.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
// share is a fraction: 0.4567 gives "45.7%", with one decimal and field width 0, so no padding.
QString percent(double share)
{
    return QStringLiteral("%1%").arg(share * 100, 0, 'f', 1);
}

// The position is added only when both coordinates are set, so a sample with only one of them has
// neither in its JSON.
QJsonObject sampleJson(const TSurveySample& s)
{
    QJsonObject json{{QStringLiteral("label"), s.FLabel},
                     {QStringLiteral("kind"), s.FKind},
                     {QStringLiteral("collected"), s.FCollected.toString(Qt::ISODate)},
                     {QStringLiteral("place"), s.FPlaceName},
                     {QStringLiteral("collector"), s.FCollector},
                     {QStringLiteral("notes"), s.FNotes},
                     {QStringLiteral("plannedHairs"), s.FPlannedHairs},
                     {QStringLiteral("hairs"), s.FHairCount},
                     {QStringLiteral("status"), TSurveySample::StatusName(s.Status())},
                     {QStringLiteral("speciesFound"), QJsonArray::fromStringList(s.FSpeciesFound)}};
    if (s.FLatitude && s.FLongitude) {
        json[QStringLiteral("latitude")] = *s.FLatitude;
        json[QStringLiteral("longitude")] = *s.FLongitude;
    }
    return json;
}

// changes is the length of the hair's history, counted by showSample, and is written as "edits".
QJsonObject hairJson(const THairRecord& hair, int changes)
{
    QJsonArray images;
    for (const THairImage& image : hair.FImages)
        images.append(QJsonObject{{QStringLiteral("path"), image.FPath},
                                  {QStringLiteral("measurements"), image.FMeasurements}});
    QJsonArray inPlay;
    for (int id : hair.FInPlay)
        inPlay.append(id);
    return {{QStringLiteral("number"), hair.FNumber},
            {QStringLiteral("conclusion"), hair.FConclusion.ToJson()},
            {QStringLiteral("criteria"), hair.FCriteria.ToJson()},
            {QStringLiteral("group"), hair.FGroup},
            {QStringLiteral("dataFolder"), hair.FDataFolder},
            {QStringLiteral("fingerprint"), hair.FFingerprint},
            {QStringLiteral("speciesInPlay"), inPlay},
            {QStringLiteral("images"), images},
            {QStringLiteral("edits"), changes}};
}

void surveyHeading(TSurveyFile& file, TKeyOutput& out)
{
    // Info is read once and serves both the JSON "survey" object and the heading line.
    const TSurveyInfo info = file.Info();
    out.Json()[QStringLiteral("survey")] =
        QJsonObject{{QStringLiteral("name"), info.FName},
                    {QStringLiteral("kind"), TSurveyInfo::KindName(info.FKind)},
                    {QStringLiteral("description"), info.FDescription},
                    {QStringLiteral("examiners"), QJsonArray::fromStringList(info.FExaminers)},
                    {QStringLiteral("id"), info.FId}};
    out.Line(QStringLiteral("Survey %1 (%2)").arg(info.FName, TSurveyInfo::KindName(info.FKind)));
}

void list(TSurveyFile& file, TKeyOutput& out)
{
    surveyHeading(file, out);
    QJsonArray samples;
    // Each sample gives one text line and one JSON entry, in the order All returns them.
    for (const TSurveySample& s : TSurveySamples(file).All()) {
        samples.append(sampleJson(s));
        // The fields are label, collection date, place, hair count, status, and the species found
        // joined by "; ".
        out.Line(QStringLiteral("%1  %2  %3  %4 hairs  %5  %6")
                     .arg(s.FLabel, s.FCollected.toString(Qt::ISODate), s.FPlaceName)
                     .arg(s.FHairCount)
                     .arg(TSurveySample::StatusName(s.Status()),
                          s.FSpeciesFound.join(QStringLiteral("; "))));
    }
    out.Json()[QStringLiteral("samples")] = samples;
}

void showSample(TSurveyFile& file, const TSurveySample& sample, TKeyOutput& out, QJsonArray& all)
{
    QJsonObject json = sampleJson(sample);
    out.Line(QStringLiteral("Sample %1: %2 hairs, %3")
                 .arg(sample.FLabel)
                 .arg(sample.FHairCount)
                 .arg(TSurveySample::StatusName(sample.Status())));
    // One TSurveyHairs serves every hair of the sample. History is asked for each hair only to
    // count its edits.
    TSurveyHairs hairs(file);
    QJsonArray hairList;
    for (const THairRecord& hair : hairs.Of(sample.FId)) {
        const int changes = int(hairs.History(hair.FId).size());
        hairList.append(hairJson(hair, changes));
        const THairConclusion& c = hair.FConclusion;
        // Example: hair 3 with reason "tip broken" and 2 history entries ends in ": tip broken,
        // edited 2 times". With no reason and no history, both tails are empty. The time is
        // converted to UTC before it is formatted.
        out.Line(QStringLiteral("  hair %1: %2 (%3), %4, %5%6%7")
                     .arg(hair.FNumber)
                     .arg(c.SpeciesWords(), THairConclusion::QualifierName(c.FQualifier),
                          c.FExaminer, c.FWhen.toUTC().toString(Qt::ISODate),
                          c.FReason.isEmpty() ? QString() : QStringLiteral(": ") + c.FReason,
                          changes ? QStringLiteral(", edited %1 times").arg(changes) : QString()));
    }
    // The hairs are nested inside the sample's own JSON object, which then joins the array shared
    // by every sample shown.
    json[QStringLiteral("hairList")] = hairList;
    all.append(json);
}

void show(TSurveyFile& file, const QStringList& args, TKeyOutput& out)
{
    surveyHeading(file, out);
    TSurveySamples samples(file);
    QList<TSurveySample> shown;
    // args[0] is "show" and args[1] the file, so a third word picks one sample by its label.
    if (args.size() > 2) {
        const qint64 id = samples.FindLabel(args.at(2));
        // An id of 0 is taken as no sample with that label.
        if (id == 0)
            throw EKeyUsage(QStringLiteral("the survey has no sample \"%1\"").arg(args.at(2)));
        shown << samples.Get(id);
    } else {
        // Without a label, every sample is shown, each with its hairs.
        shown = samples.All();
    }
    QJsonArray all;
    for (const TSurveySample& sample : shown)
        showSample(file, sample, out, all);
    out.Json()[QStringLiteral("samples")] = all;
}

void results(TSurveyFile& file, TKeyOutput& out)
{
    surveyHeading(file, out);
    // Totals and rows come from one TSurveyResults, so the JSON and the text agree.
    const TSurveyResults results = TSurveyResults::Of(file);
    out.Json()[QStringLiteral("results")] = results.ToJson();
    out.Line(QStringLiteral("%1 samples examined, %2 hairs")
                 .arg(results.SampleCount())
                 .arg(results.HairCount()));
    for (const TSurveyResults::TRow& row : results.Rows())
        out.Line(QStringLiteral("  %1: in %2 samples (%3), %4 hairs (%5)")
                     .arg(TSurveyResults::Label(row))
                     .arg(row.FSamples)
                     .arg(percent(results.SampleShare(row)))
                     .arg(row.FHairs)
                     .arg(percent(results.HairShare(row))));
    // The line for hairs not identified follows every species row.
    out.Line(QStringLiteral("  not identified: %1 hairs (%2)")
                 .arg(results.UnidentifiedHairs())
                 .arg(percent(results.UnidentifiedShare())));
}

TSurveyExport::TFormat exportFormat(const TKeyOptions& options)
{
    // Without --format, Value gives an empty string, which is neither "dwc" nor "csv" and is
    // refused below.
    const QString format = options.Value(QStringLiteral("format"));
    const bool hairs = options.Has(QStringLiteral("hairs"));
    const bool samples = options.Has(QStringLiteral("samples"));
    // Darwin Core fixes its own rows, so --hairs or --samples is refused rather than ignored.
    if (format == QLatin1String("dwc")) {
        if (hairs || samples)
            throw EKeyUsage(QStringLiteral("the Darwin Core export has one row per species per "
                                           "sample; leave out --hairs and --samples"));
        return TSurveyExport::efDarwinCore;
    }
    if (format != QLatin1String("csv"))
        throw EKeyUsage(QStringLiteral("survey export needs --format=csv or --format=dwc"));
    if (hairs && samples)
        throw EKeyUsage(QStringLiteral("give --hairs or --samples, not both"));
    // CSV gives a row per hair unless --samples is given.
    return samples ? TSurveyExport::efSamples : TSurveyExport::efHairs;
}

void exportFile(TSurveyFile& file, const TKeyOptions& options, TKeyOutput& out)
{
    // The export is CSV or Darwin Core bytes, which cannot sit inside a JSON answer.
    if (out.IsJson())
        throw EKeyUsage(QStringLiteral("survey export writes CSV; leave out --json"));
    // The whole export is built before anything is written. The lambda captures bytes by value, so
    // they live until Write calls it.
    const QByteArray bytes = TSurveyExport::Bytes(file, exportFormat(options));
    out.Lines([bytes](TUtf8Buffer& text) {
        text.Raw(std::string_view(bytes.constData(), size_t(bytes.size())));
    });
}
} // namespace

void TKeySurveyCommand::Run(const TKeyOptions& options, TKeyOutput& out)
{
    const QStringList args = options.Arguments();
    const QString what = args.at(0);
    // The sub-command is checked before the file is opened, so a mistyped one fails without
    // touching the file.
    const bool known = what == QLatin1String("list") || what == QLatin1String("show") ||
                       what == QLatin1String("results") || what == QLatin1String("export");
    if (!known)
        throw EKeyUsage(
            QStringLiteral("survey takes list, show, results or export, not \"%1\"").arg(what));
    // A third word is the sample label of show; any other sub-command given one is refused.
    if (args.size() > 2 && what != QLatin1String("show"))
        throw EKeyUsage(QStringLiteral("survey %1 takes one FILE").arg(what));
    // The file is opened for reading only and stays open, owned here, until Run returns.
    const std::unique_ptr<TSurveyFile> file = TSurveyFile::Open(args.at(1), TSurveyFile::saRead);
    if (what == QLatin1String("list"))
        list(*file, out);
    else if (what == QLatin1String("show"))
        show(*file, args, out);
    else if (what == QLatin1String("results"))
        results(*file, out);
    else
        exportFile(*file, options, out);
}
