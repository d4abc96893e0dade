/*
 * Turns one full species record into findings: five checks run in turn and append to one list, so
 * a record's findings come as names, ranges, unknown features, pictures, then map and notes. Each
 * finding names only this record's species.
 */
#include "TRecordCheck.h"

#include "TRangeCheck.h"
#include "core/TDefn.h"
#include "platform/TRtfReader.h"
#include "refdata/TSpeciesRecord.h"
#include "refdata/TSpeciesValidator.h"

#include <QStringList>
#include <QTextDocument>

namespace {
QString lowerFirst(const QString& text)
{
    // Lowers just the first letter, so a long feature name reads mid-sentence.
    return text.isEmpty() ? text : text.front().toLower() + text.mid(1);
}

// The features that have a usual state to choose; the measurements are ranges.
bool hasStates(TDiagFeature feature)
{
    return feature != dfDiameter && feature != dfLength;
}

bool hasText(const QByteArray& notes)
{
    // Blank bytes skip parsing; otherwise the notes are read as RTF and only their plain text
    // counts, so notes of formatting alone still give the warning.
    if (notes.trimmed().isEmpty())
        return false;
    QTextDocument document;
    TRtfReader::Read(notes, document);
    return !document.toPlainText().trimmed().isEmpty();
}
} // namespace

TCheckSpecies TRecordCheck::SpeciesOf(const TSpeciesRecord& record)
{
    // Names are taken as stored, untrimmed.
    return {record.Id, record.Latin, record.Common};
}

QString TRecordCheck::Listed(const QStringList& words)
{
    // No words give an empty string and one word gives that word alone.
    if (words.size() < 2)
        return words.join(QString());
    return words.mid(0, words.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           words.last();
}

TCheckFindings TRecordCheck::Findings(const TSpeciesRecord& record)
{
    TCheckFindings findings;
    Names(record, findings);
    Ranges(record, findings);
    Unknown(record, findings);
    Pictures(record, findings);
    MapAndNotes(record, findings);
    return findings;
}

void TRecordCheck::Names(const TSpeciesRecord& record, TCheckFindings& findings)
{
    // One error per problem the validator reports, with its message as it stands.
    for (const TRecordProblem& problem : TSpeciesValidator::NameProblems(record))
        findings << TCheckFinding{csError, ckNames, {SpeciesOf(record)}, problem.Message};
}

void TRecordCheck::Ranges(const TSpeciesRecord& record, TCheckFindings& findings)
{
    for (const TSpeciesRange& range : TRangeCheck::Of(record))
        if (const auto problem = TRangeCheck::Problem(range))
            findings << TCheckFinding{
                problem->Severity, ckRanges, {SpeciesOf(record)}, problem->Message};
}

void TRecordCheck::Unknown(const TSpeciesRecord& record, TCheckFindings& findings)
{
    QStringList unknown;
    // Measurements are skipped as they are judged as ranges; a feature with no usual value or a
    // value of 0 counts as unknown.
    for (int df = TSpeciesRecord::cFirstFeature; df <= TSpeciesRecord::cLastFeature; ++df)
        if (hasStates(TDiagFeature(df)) && record.Usual[size_t(df)].value_or(0) == 0)
            unknown << lowerFirst(TDefn::Words().FeatureToLong(TDiagFeature(df)));
    // Location 0 is taken as an unknown distribution.
    if (record.Location == 0)
        unknown << QStringLiteral("distribution");
    if (unknown.isEmpty())
        return;
    // One warning lists every unknown feature of the record through Listed, rather than one
    // warning per feature.
    findings << TCheckFinding{csWarning,
                              ckUnknown,
                              {SpeciesOf(record)},
                              QStringLiteral("Recorded as unknown: %1. The key cannot tell "
                                             "the species from others by them, and a search "
                                             "that sets them leaves it out.")
                                  .arg(Listed(unknown))};
}

void TRecordCheck::Pictures(const TSpeciesRecord& record, TCheckFindings& findings)
{
    QStringList empty;
    for (TDiagFeature page : TSpeciesRecord::PicturePages())
        if (record.PicturesOf(page).isEmpty())
            empty << lowerFirst(TDefn::Words().FeatureToLong(page));
    if (empty.isEmpty())
        return;
    // The noun follows the count, so two empty pages read "the a and b pages".
    findings << TCheckFinding{csWarning,
                              ckPictures,
                              {SpeciesOf(record)},
                              QStringLiteral("No reference picture on the %1 %2.")
                                  .arg(Listed(empty), empty.size() == 1 ? QStringLiteral("page")
                                                                        : QStringLiteral("pages"))};
}

void TRecordCheck::MapAndNotes(const TSpeciesRecord& record, TCheckFindings& findings)
{
    // The map and the notes are judged apart, so a record may get both warnings.
    if (record.Map.isEmpty())
        findings << TCheckFinding{csWarning,
                                  ckMap,
                                  {SpeciesOf(record)},
                                  QStringLiteral("No distribution map; Look shows none.")};
    if (!hasText(record.Notes))
        findings << TCheckFinding{
            csWarning, ckNotes, {SpeciesOf(record)}, QStringLiteral("No notes; Look shows none.")};
}
