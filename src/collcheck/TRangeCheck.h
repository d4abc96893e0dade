#pragma once

#include "TCheckFinding.h"
#include "core/Vocabulary.h"

#include <QList>
#include <QString>
#include <optional>

class TSpeciesRecord;

// A measurement a species is recorded with: its smallest and largest values. The tables hold
// the maxima of diameter and length alone; a minimum is checked against its maximum wherever a
// record gives one.
struct TSpeciesRange
{
    TDiagFeature Feature = dfNone;
    std::optional<int> Minimum;
    int Maximum = 0;
};

struct TRangeProblem
{
    TCheckSeverity Severity = csWarning;
    QString Message;
};

class TRangeCheck
{
public:
    // The ranges of the record, in the order of the features.
    static QList<TSpeciesRange> Of(const TSpeciesRecord& record);
    // Empty when the range is recorded and in order.
    static std::optional<TRangeProblem> Problem(const TSpeciesRange& range);
};
