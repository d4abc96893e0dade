/*
 * Builds a case report into a QTextDocument and saves or prints it. Build clears the document and
 * writes a title and the survey's fields. It then writes each chosen sample with writeSample, and
 * each of that sample's hairs with writeHair, closing with the limitations text. Species ids and
 * criteria are put into words by the caller's TCaseWords when it has them, and by plain fallbacks
 * otherwise. The finished document goes to SaveRtf, SavePdf or Print, all on A4 pages through the
 * shared page layout.
 */
#include "TCaseReport.h"

#include "core/AtomicWrite.h"
#include "platform/TRtfDocumentWriter.h"
#include "printsrc/TDocumentPrinter.h"
#include "printsrc/TPdfOutput.h"
#include "printsrc/TReportPage.h"
#include "survey/TSurveyFile.h"
#include "survey/TSurveyHairs.h"
#include "survey/TSurveySamples.h"

#include <QLocale>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>

namespace {
// Starts a new block whose top margin grows with the size, so a 14-point heading gets 10.5 points
// of space above it.
void heading(QTextCursor& cursor, const QString& text, qreal points)
{
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setFontPointSize(points);
    QTextBlockFormat block;
    block.setTopMargin(points * 0.75);
    cursor.insertBlock(block, format);
    cursor.insertText(text, format);
}

// A line that names what it gives: "Examiner: A. Examiner".
void field(QTextCursor& cursor, const QString& name, const QString& value)
{
    // The block takes the plain format first, so the bold name does not carry into the value that
    // follows it.
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertBlock(QTextBlockFormat(), plain);
    cursor.insertText(name + QStringLiteral(": "), bold);
    cursor.insertText(value, plain);
}

void paragraph(QTextCursor& cursor, const QString& text)
{
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(text, QTextCharFormat());
}

// Kept times are turned to local time and written in the current locale's long form.
QString when(const QDateTime& time)
{
    return QLocale().toString(time.toLocalTime(), QLocale::LongFormat);
}

QString matching(const THairCriteria& criteria)
{
    if (criteria.FExact)
        return QStringLiteral("exact");
    return QStringLiteral("fuzzy, mismatches allowed: %1").arg(criteria.FMismatches);
}

// A reason is added only to a not-identified conclusion that has one, giving "<species words>:
// <reason> (<qualifier>)".
QString conclusion(const THairConclusion& c)
{
    QString words = c.SpeciesWords();
    if (c.FKind == THairConclusion::ckNotIdentified && !c.FReason.isEmpty())
        words += QStringLiteral(": ") + c.FReason;
    return words + QStringLiteral(" (") + THairConclusion::QualifierName(c.FQualifier) +
           QLatin1Char(')');
}
} // namespace

TCaseReport::TCaseReport(TSurveyFile& file, TCaseWords words)
    : FFile(file), FWords(std::move(words))
{
}

QString TCaseReport::Limitations()
{
    return QStringLiteral(
        "Limitations. These identifications were made with a key whose reference data may be "
        "the demonstration data shipped with the program, which describes a limited set of "
        "species and has not been checked against a reference collection for this case; the "
        "fingerprint above names the data each hair was examined against. The characters of a "
        "hair alone rarely prove a species: several species share the same scale, medulla and "
        "cross-section, and one hair may not show the characters of its species. Where the key "
        "could not tell species apart, the conclusion names the set it left (\"one of\"); that "
        "set is the honest answer, and no one species in it is more likely than another on "
        "this evidence.");
}

void TCaseReport::Build(QTextDocument& document, qint64 sample) const
{
    // The document is cleared so a rebuilt report replaces the old one rather than adding to it.
    // The title then goes into the cleared document's single empty block, so the report opens
    // without a blank line.
    document.clear();
    QTextCursor cursor(&document);
    const TSurveyInfo info = FFile.Info();
    // A nonzero sample id reports that one sample, and Get raises when it is missing; 0 reports
    // all samples in label order.
    const QList<TSurveySample> samples =
        sample ? QList<TSurveySample>{TSurveySamples(FFile).Get(sample)}
               : TSurveySamples(FFile).All();
    QTextCharFormat title;
    title.setFontWeight(QFont::Bold);
    title.setFontPointSize(16);
    cursor.setCharFormat(title);
    cursor.insertText(sample ? QStringLiteral("Case report: sample %1").arg(samples.first().FLabel)
                             : QStringLiteral("Case report: %1").arg(info.FName),
                      title);
    field(cursor, QStringLiteral("Survey"), info.FName);
    field(cursor, QStringLiteral("Kind"), TSurveyInfo::KindName(info.FKind));
    if (!info.FDescription.isEmpty())
        field(cursor, QStringLiteral("Description"), info.FDescription);
    field(cursor, QStringLiteral("Examiners"), info.FExaminers.join(QStringLiteral("; ")));
    field(cursor, QStringLiteral("Report made"), when(QDateTime::currentDateTime()));
    // Samples are written before the limitations so that the closing text follows every hair it
    // speaks of.
    for (const TSurveySample& s : samples)
        writeSample(cursor, s);
    heading(cursor, QStringLiteral("Limitations"), 12);
    paragraph(cursor, Limitations());
}

void TCaseReport::writeSample(QTextCursor& cursor, const TSurveySample& sample) const
{
    heading(cursor, QStringLiteral("Sample %1").arg(sample.FLabel), 14);
    if (!sample.FKind.isEmpty())
        field(cursor, QStringLiteral("Kind"), sample.FKind);
    if (sample.FCollected.isValid())
        field(cursor, QStringLiteral("Collected"),
              QLocale().toString(sample.FCollected, QLocale::LongFormat));
    if (!sample.FPlaceName.isEmpty())
        field(cursor, QStringLiteral("Place"), sample.FPlaceName);
    // Coordinates are written only when both are known; a latitude alone is left out.
    if (sample.FLatitude && sample.FLongitude)
        field(cursor, QStringLiteral("Latitude, longitude"),
              QStringLiteral("%1, %2").arg(*sample.FLatitude).arg(*sample.FLongitude));
    if (!sample.FCollector.isEmpty())
        field(cursor, QStringLiteral("Collector"), sample.FCollector);
    if (!sample.FNotes.isEmpty())
        field(cursor, QStringLiteral("Notes"), sample.FNotes);
    // A sample with no hairs still gets its heading and fields, and a line saying none has been
    // identified.
    const QList<THairRecord> hairs = TSurveyHairs(FFile).Of(sample.FId);
    if (hairs.isEmpty())
        paragraph(cursor, QStringLiteral("No hair of this sample has been identified yet."));
    for (const THairRecord& hair : hairs)
        writeHair(cursor, hair);
}

void TCaseReport::writeHair(QTextCursor& cursor, const THairRecord& hair) const
{
    const THairConclusion& c = hair.FConclusion;
    heading(cursor, QStringLiteral("Hair %1").arg(hair.FNumber), 12);
    field(cursor, QStringLiteral("Conclusion"), conclusion(c));
    field(cursor, QStringLiteral("Identified by"),
          QStringLiteral("%1, %2").arg(c.FExaminer, when(c.FWhen)));
    if (!c.FRemark.isEmpty())
        field(cursor, QStringLiteral("Remark"), c.FRemark);
    const QStringList criteria = criteriaLines(hair);
    // When criteria lines exist, the "Criteria" line is left without a value and the lines follow
    // as paragraphs of their own. With none, it reads "none set".
    field(cursor, QStringLiteral("Criteria"),
          criteria.isEmpty() ? QStringLiteral("none set") : QString());
    for (const QString& line : criteria)
        paragraph(cursor, line);
    field(cursor, QStringLiteral("Matching"), matching(hair.FCriteria));
    if (!hair.FGroup.isEmpty())
        field(cursor, QStringLiteral("Species group"), hair.FGroup);
    QStringList inPlay;
    for (const int id : hair.FInPlay)
        inPlay << speciesName(id);
    field(cursor, QStringLiteral("Species left in play (%1)").arg(inPlay.size()),
          inPlay.join(QStringLiteral("; ")));
    field(cursor, QStringLiteral("Reference data"),
          QStringLiteral("%1, fingerprint %2").arg(hair.FDataFolder, hair.FFingerprint));
    // Each image is named by its path, with its measurements after a colon when it has any.
    for (const THairImage& image : hair.FImages)
        field(cursor, QStringLiteral("Recorded image"),
              image.FMeasurements.isEmpty()
                  ? image.FPath
                  : image.FPath + QStringLiteral(": ") + image.FMeasurements);
    // Each earlier conclusion is listed with when and by whom it was replaced, from the hair's
    // history as TSurveyHairs gives it.
    for (const TConclusionChange& change : TSurveyHairs(FFile).History(hair.FId))
        field(cursor, QStringLiteral("Changed"),
              QStringLiteral("%1 by %2: was %3")
                  .arg(when(change.FWhen), change.FBy, conclusion(change.FWas)));
}

QStringList TCaseReport::criteriaLines(const THairRecord& hair) const
{
    // Reference data, when given, words the criteria; otherwise each kept value is shown by its
    // feature number, e.g. "feature 3: 2".
    if (FWords.FCriteria)
        return FWords.FCriteria(hair.FCriteria);
    QStringList lines;
    for (auto it = hair.FCriteria.FValues.cbegin(); it != hair.FCriteria.FValues.cend(); ++it)
        lines << QStringLiteral("feature %1: %2").arg(int(it.key())).arg(it.value());
    return lines;
}

QString TCaseReport::speciesName(int id) const
{
    // Without the caller's namer, species 12 is written as "species 12".
    return FWords.FSpecies ? FWords.FSpecies(id) : QStringLiteral("species %1").arg(id);
}

void TCaseReport::SaveRtf(const QTextDocument& document, const QString& path)
{
    // The RTF is laid out for A4 paper and written through WriteFileAtomic with a label naming
    // this method.
    WriteFileAtomic(
        path, TRtfDocumentWriter::Write(document, TReportPage::OnPaper(QPageSize(QPageSize::A4))),
        QStringLiteral("TCaseReport.SaveRtf"));
}

void TCaseReport::SavePdf(const QTextDocument& document, const QString& path, const QFont& footer)
{
    // The printer is set to PDF output at path and then handed to Print, so the PDF gets the same
    // pages and footer as paper.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(TReportPage::OnPaper(QPageSize(QPageSize::A4)));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    Print(document, printer, footer);
}

void TCaseReport::Print(const QTextDocument& document, QPrinter& printer, const QFont& footer)
{
    const TDocumentPrinter pages(footer);
    // Page printing runs inside TPdfOutput::Print, which receives the printer, the drawing step
    // and a label naming this method.
    TPdfOutput::Print(
        printer, [&](QPrinter& to) { pages.Print(document, to); },
        QStringLiteral("TCaseReport.Print"));
}
