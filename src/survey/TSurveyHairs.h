#pragma once

#include "THairRecord.h"

#include <QList>

class TSurveyFile;

// The hairs of a survey's samples: each recorded whole with its evidence, read back exactly,
// and its conclusion changed only with the earlier one kept in the hair's history.
class TSurveyHairs
{
public:
    explicit TSurveyHairs(TSurveyFile& file) : FFile(file) {}

    // The hairs of one sample in their order, or of the whole survey when sample is 0.
    QList<THairRecord> Of(qint64 sample) const;
    // Raises EVelloraError when there is none with the id.
    THairRecord Get(qint64 id) const;

    // Keeps the hair as the next of its sample; its id. Raises EVelloraError, keeping nothing,
    // when it cannot be kept.
    qint64 Record(THairRecord hair);
    // Replaces the hair's conclusion and keeps the one before, who changed it and when.
    void EditConclusion(qint64 hair, THairConclusion now, const QString& by);
    // The edits of the hair's conclusion, oldest first.
    QList<TConclusionChange> History(qint64 hair) const;

private:
    QList<THairRecord> read(const QString& where, qint64 id) const;
    void writeSpecies(qint64 hair, const THairConclusion& conclusion);

    TSurveyFile& FFile;
};
