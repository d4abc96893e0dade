/*
 * Builds the fixed records the survey tests share and reads a survey from outside. Taxon, Hostile,
 * Sample and Hair return values set in code, so two calls give equal records. Create makes a new
 * survey at Path(), and Contents dumps every table as one text for before-and-after comparison.
 * Keep and Restore copy the survey file aside and put it back, clearing what a killed program left
 * beside it.
 */
#include "SurveyFixture.h"

#include "TestFiles.h"
#include "core/EVelloraError.h"
#include "platform/TSqliteConnection.h"

#include <QDir>
#include <QFile>

TSurveyTaxon SurveyFixture::Taxon(int id)
{
    static const TSurveyTaxon cTaxa[] = {
        {1, QStringLiteral("Vombatus ursinus"), QStringLiteral("Common wombat")},
        {2, QStringLiteral("Macropus giganteus"), QStringLiteral("Eastern grey kangaroo")},
        {3, QStringLiteral("Trichosurus vulpecula"), QStringLiteral("Common brushtail possum")},
        {4, QStringLiteral("Rattus rattus"), QStringLiteral("Black rat")},
    };
    // Only ids 1 to 4 are valid; Taxon(2) returns the second entry of the array.
    return cTaxa[id - 1];
}

QString SurveyFixture::Hostile()
{
    return QStringLiteral("\"Quoted\", comma,\r\nline\nbreak <b>&amp; {\\rtf1\\par\\'e9} "
                          "\u200F\u05E9\u05DC\u05D5\u05DD\u200E\ttab \u00E9");
}

std::unique_ptr<TSurveyFile> SurveyFixture::Create()
{
    TSurveyInfo info;
    info.FName = QStringLiteral("Dingo diet, Snowy Mountains");
    info.FKind = TSurveyInfo::skDietStudy;
    info.FExaminers = {QStringLiteral("A. Examiner")};
    return TSurveyFile::Create(Path(), info);
}

TSurveySample SurveyFixture::Sample(const QString& label)
{
    TSurveySample sample;
    sample.FLabel = label;
    sample.FKind = QStringLiteral("scat");
    sample.FCollected = QDate(2026, 3, 14);
    sample.FPlace = lsNSW;
    sample.FPlaceName = QStringLiteral("New South Wales");
    sample.FLatitude = -36.4321;
    sample.FLongitude = 148.2625;
    sample.FCollector = QStringLiteral("C. Collector");
    sample.FPlannedHairs = 5;
    return sample;
}

THairRecord SurveyFixture::Hair(qint64 sample, const QList<int>& species)
{
    THairRecord hair;
    hair.FSample = sample;
    hair.FCriteria.FValues = {{dfXct, 2}, {dfMedulla, 3}, {dfDiameter, 60}};
    hair.FCriteria.FLocState = lsNSW;
    hair.FGroup = QStringLiteral("All species");
    hair.FDataFolder = QStringLiteral("/opt/vellora/Data");
    hair.FFingerprint = QStringLiteral("sha256:00");
    hair.FInPlay = {1, 2, 3, 4};
    THairConclusion& c = hair.FConclusion;
    // The kind follows the number of ids: {} gives ckNotIdentified, {3} gives ckOne, {3, 1} gives
    // ckOneOf. Species are appended in the order given, not sorted.
    c.FKind = species.isEmpty()     ? THairConclusion::ckNotIdentified
              : species.size() == 1 ? THairConclusion::ckOne
                                    : THairConclusion::ckOneOf;
    for (int id : species)
        c.FSpecies << Taxon(id);
    // Only a not-identified conclusion gets a reason, which Check requires of that kind.
    c.FReason = species.isEmpty() ? QStringLiteral("broken shaft") : QString();
    c.FExaminer = QStringLiteral("A. Examiner");
    // A fixed UTC time keeps hairs built by separate calls equal.
    c.FWhen = QDateTime(QDate(2026, 4, 1), QTime(10, 30), Qt::UTC);
    return hair;
}

QString SurveyFixture::Contents() const
{
    // Each call opens the survey afresh, so the text shows what a new opener of the file reads.
    try {
        const std::unique_ptr<TSurveyFile> file = TSurveyFile::Open(Path());
        QString text;
        // The time of an edit is left out: two runs of one edit make it at different times.
        for (const char* table : {"survey", "sample", "hair", "hair_species", "hair_image",
                                  "(SELECT id, hair, by, was, now FROM conclusion_change)"}) {
            TSqliteStatement rows = file->Connection().Prepare(
                QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)));
            text += QLatin1String(table) + QLatin1Char('\n');
            while (rows.Step()) {
                for (int column = 0; column < rows.ColumnCount(); ++column)
                    text += rows.Value(column).toString() + QLatin1Char('\x1f');
                text += QLatin1Char('\n');
            }
        }
        return text;
    } catch (const EVelloraError& error) {
        // A refused open still yields text, so a damaged survey compares equal only to one refused
        // with the same message.
        return QStringLiteral("refused: ") + error.message();
    }
}

void SurveyFixture::Keep(const QString& copy) const
{
    // QFile::copy does not overwrite an existing file, so the old copy goes first; ASSERT_TRUE
    // returns from this function when the copy fails.
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(Path(), copy));
}

void SurveyFixture::Restore(const QString& copy) const
{
    // A journal left by a killed run would be rolled back by SQLite into the restored file on the
    // next open, and a stale lock would affect how the next opener gets the survey, so both go
    // before the bytes return.
    for (const QString& beside : {QStringLiteral("-journal"), QStringLiteral(".lock")})
        QFile::remove(Path() + beside);
    writeFile(Path(), readFile(copy));
}
