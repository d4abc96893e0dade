#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;
class QTextCursor;
class QTextDocument;
class TSurveyFile;
struct THairCriteria;
struct THairRecord;
struct TSurveySample;

// The words a case report gives what only the reference data can name: a hair's criteria, one
// line each, and a species in play by its id. Without them the criteria and ids are given as
// they are kept.
struct TCaseWords
{
    std::function<QStringList(const THairCriteria&)> FCriteria;
    std::function<QString(int species)> FSpecies;
};

// The case report of one sample or of the whole survey: for each hair its criteria in words,
// the species left in play, the conclusion with its qualifier and history, the recorded images
// with their measurements, who identified it and when, and the reference data's fingerprint;
// closed by what the identifications cannot show. Written as a document that prints, and
// saved as rich text or PDF.
class TCaseReport
{
public:
    // Where a report goes: to the printer, or to a file of either kind.
    enum TOutput : int
    {
        roPrint = 0,
        roPdf,
        roRtf
    };

    TCaseReport(TSurveyFile& file, TCaseWords words);

    // The report of the sample, or of every sample when sample is 0, replacing the document's
    // content. Raises EVelloraError when the survey cannot be read.
    void Build(QTextDocument& document, qint64 sample) const;
    static QString Limitations();

    // Replace the file at path in one step; raise EVelloraError, leaving it as it was, when it
    // cannot be written whole.
    static void SaveRtf(const QTextDocument& document, const QString& path);
    static void SavePdf(const QTextDocument& document, const QString& path, const QFont& footer);
    // Prints the document in pages closed by a footer in that font; a PDF file that cannot be
    // written whole is left as it was and EVelloraError says why.
    static void Print(const QTextDocument& document, QPrinter& printer, const QFont& footer);

private:
    void writeSample(QTextCursor& cursor, const TSurveySample& sample) const;
    void writeHair(QTextCursor& cursor, const THairRecord& hair) const;
    QStringList criteriaLines(const THairRecord& hair) const;
    QString speciesName(int id) const;

    TSurveyFile& FFile;
    TCaseWords FWords;
};
