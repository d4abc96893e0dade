/*
 * Builds the diameter and length ranges of a record from its usual values and judges each: an
 * unrecorded maximum is a warning, a minimum above its maximum an error.
 */
#include "TRangeCheck.h"

#include "core/TDefn.h"
#include "refdata/TSpeciesRecord.h"

namespace {
QString unitOf(TDiagFeature feature)
{
    return feature == dfDiameter ? QStringLiteral("µm") : QStringLiteral("mm");
}

// "diameter" from "Maximum diameter".
QString measurementWord(TDiagFeature feature)
{
    return TDefn::Words().FeatureToLong(feature).section(QLatin1Char(' '), -1);
}
} // namespace

QList<TSpeciesRange> TRangeCheck::Of(const TSpeciesRecord& record)
{
    QList<TSpeciesRange> ranges;
    for (TDiagFeature feature : {dfDiameter, dfLength})
        ranges << TSpeciesRange{feature, std::nullopt, record.Usual[size_t(feature)].value_or(0)};
    return ranges;
}

std::optional<TRangeProblem> TRangeCheck::Problem(const TSpeciesRange& range)
{
    const QString word = measurementWord(range.Feature);
    // The missing maximum is checked first, so a range with both faults gives only the warning.
    if (range.Maximum <= 0)
        return TRangeProblem{csWarning,
                             QStringLiteral("The maximum %1 is not recorded, so every measured %1 "
                                            "rules this species out.")
                                 .arg(word)};
    if (range.Minimum && *range.Minimum > range.Maximum)
        return TRangeProblem{csError, QStringLiteral("The smallest %1 (%2 %4) is larger than the "
                                                     "largest (%3 %4).")
                                          .arg(word)
                                          .arg(*range.Minimum)
                                          .arg(range.Maximum)
                                          .arg(unitOf(range.Feature))};
    return std::nullopt;
}
