/*
 * Answers describe for a recorded image. The argument is parsed into a feature, a sample and a
 * number, the record is looked up through a TTwainDefnServer bound to the key's data, and its
 * description, notes, calibration and measurements go out both as text lines and as JSON. A
 * malformed name and a name with no record both raise EKeyUsage, so both count as usage errors.
 * Everything is read from the store and the store closed before anything is written.
 */
#include "TKeyImageCommand.h"

#include "EKeyUsage.h"
#include "TKeyCommands.h"
#include "TKeyData.h"
#include "TKeyOptions.h"
#include "TKeyOutput.h"
#include "measure/TCalibration.h"
#include "measure/TMeasureText.h"
#include "twainsrc/TTwainDefnServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
// Names tests for this prefix and ignores case when it does.
const QString cPrefix = QStringLiteral("image:");

struct TImageFeature
{
    const char* Name;
    TDiagFeature Feature;
};
// The feature words accepted after the prefix, each paired with the feature the store is set to;
// the JSON reports the word as spelled here, whatever case the user typed.
const TImageFeature cFeatures[] = {
    {"cross-section", dfXct}, {"medulla", dfMedulla}, {"cuticle", dfCuticle}};

// Being noreturn lets parse end with a call to it and no return statement.
[[noreturn]] void badName(const QString& argument)
{
    throw EKeyUsage(QStringLiteral("\"%1\" does not name a recorded image: give "
                                   "image:FEATURE/SAMPLE/NUMBER, FEATURE one of cross-section, "
                                   "medulla, cuticle, for example image:medulla/2/3")
                        .arg(argument));
}

struct TImageName
{
    TDiagFeature Feature = dfNone;
    QString FeatureName;
    int Sample = 0;
    int Number = 0;
};

TImageName parse(const QString& argument)
{
    // The feature must be lower-case letters and hyphens (case is ignored), the sample 1 to 5
    // digits and the number 1 to 3 digits, so toInt cannot overflow. For example
    // "image:medulla/2/3" gives medulla, sample 2, number 3; a zero such as image:medulla/0/3
    // passes here and is refused in Describe.
    static const QRegularExpression form(QStringLiteral("^image:([a-z-]+)/(\\d{1,5})/(\\d{1,3})$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(argument.trimmed());
    if (!match.hasMatch())
        badName(argument);
    // A word that fits the pattern but is none of the three features falls through to badName.
    for (const TImageFeature& feature : cFeatures) {
        if (match.captured(1).compare(QLatin1String(feature.Name), Qt::CaseInsensitive) == 0)
            return {feature.Feature, QLatin1String(feature.Name), match.captured(2).toInt(),
                    match.captured(3).toInt()};
    }
    badName(argument);
}

// An invalid calibration becomes JSON null rather than an object, so a reader can tell an
// uncalibrated image from one with a scale.
QJsonValue calibrationJson(const TCalibration& calibration)
{
    if (!calibration.IsValid())
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("name"), calibration.Name},
                       {QStringLiteral("umPerPixel"), calibration.UmPerPixel}};
}
} // namespace

bool TKeyImageCommand::Names(const QString& argument)
{
    // Only the prefix is tested; a malformed rest still counts as an image name and is reported by
    // parse, so it is never looked up as a species.
    return argument.trimmed().startsWith(cPrefix, Qt::CaseInsensitive);
}

void TKeyImageCommand::Describe(const TKeyContext& c, TKeyOutput& out)
{
    const QString argument = c.FOptions.Arguments().first();
    // Parsing comes before the user-folder check, so a malformed name is reported as such even
    // where no user folder exists.
    const TImageName name = parse(argument);
    if (!c.FData.HasUserDir())
        throw EKeyUsage(
            QStringLiteral("no user folder yet: start vellora once or give --user DIR"));
    TTwainDefnServer store;
    store.initialise(&c.FData, &c.FData.IniFiler(), &c.FData.DefnServer());
    TJpegImage picture;
    bool identified = false;
    QStringList notes;
    QString description;
    store.SetDiagFeature(name.Feature);
    // The order matters: numbers below 1 are refused without touching the database, and a user
    // database without a Twain table reports "no recorded image" instead of failing a query; only
    // then does UpdateTwainId look for the record.
    if (name.Sample < 1 || name.Number < 1 ||
        !c.FData.DefnServer().HasTable(cUserDataDb, QStringLiteral("Twain")) ||
        !store.UpdateTwainId(name.Sample, name.Number, name.Feature))
        throw EKeyUsage(QStringLiteral("there is no recorded image %1 (%2 image %3 of sample %4)")
                            .arg(argument, name.FeatureName)
                            .arg(name.Number)
                            .arg(name.Sample));
    // Picture, notes, description, calibration and measurements are all taken from the current
    // record before CloseDataSets.
    store.CurrentRecord(picture, identified, notes, description);
    const TCalibration calibration = store.CurrentCalibration();
    const QList<TMeasurement> measurements = store.CurrentMeasurements();
    store.CloseDataSets();

    // The description's CRLF-separated parts become separate text lines, and the same list goes
    // into the JSON.
    const QStringList lines = description.split(QStringLiteral("\r\n"));
    for (const QString& line : lines)
        out.Line(line);
    // Notes are joined by newlines and trimmed; blank notes add no text block, but the JSON still
    // gets "notes" as an empty string.
    const QString noteText = notes.join(QLatin1Char('\n')).trimmed();
    if (!noteText.isEmpty()) {
        out.Line();
        out.Text(noteText);
    }
    QJsonArray measured;
    for (const TMeasurement& measurement : measurements) {
        QJsonObject json = measurement.ToJson();
        // Each measurement's JSON gains a readable form worked out with the calibration's
        // micrometres per pixel.
        json[QStringLiteral("text")] = TMeasureText::Line(measurement, calibration.UmPerPixel);
        measured.append(json);
    }
    out.Json()[QStringLiteral("image")] = QJsonObject{{QStringLiteral("feature"), name.FeatureName},
                                                      {QStringLiteral("sample"), name.Sample},
                                                      {QStringLiteral("number"), name.Number}};
    out.Json()[QStringLiteral("description")] = QJsonArray::fromStringList(lines);
    out.Json()[QStringLiteral("calibration")] = calibrationJson(calibration);
    out.Json()[QStringLiteral("measurements")] = measured;
    out.Json()[QStringLiteral("notes")] = noteText;
}
