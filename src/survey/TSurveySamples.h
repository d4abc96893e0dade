#pragma once

#include "TSurveySample.h"

#include <QList>

class TSurveyFile;

// The samples of a survey: read with what their hairs make of them, added, changed and deleted
// (a deleted sample's hairs go with it; the recorded images they name stay where they are).
class TSurveySamples
{
public:
    explicit TSurveySamples(TSurveyFile& file) : FFile(file) {}

    // Every sample in label order, with its hair count and the species its hairs were found to
    // be.
    QList<TSurveySample> All() const;
    // Raises EVelloraError when there is none with the id.
    TSurveySample Get(qint64 id) const;
    bool Has(qint64 id) const;
    // The id of the sample with the label, 0 when there is none.
    qint64 FindLabel(const QString& label) const;

    // The new sample's id; raises EVelloraError when it cannot be kept (its label is taken).
    qint64 Add(const TSurveySample& sample);
    void Update(const TSurveySample& sample);
    void Remove(qint64 id);

private:
    void checkLabelFree(const TSurveySample& sample) const;
    QList<TSurveySample> read(qint64 onlyId) const;

    TSurveyFile& FFile;
};
