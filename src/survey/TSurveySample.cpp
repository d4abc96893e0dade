/*
 * Judges a sample: its status follows from its hair count against the number planned, and Check
 * raises with words for the user when a field cannot be kept.
 */
#include "TSurveySample.h"

#include "TSurveyText.h"
#include "core/EVelloraError.h"

namespace {
void checkRange(const std::optional<double>& value, double most, const QString& what)
{
    if (!value)
        return;
    // The negated test also rejects NaN, since every comparison with NaN is false. A latitude of
    // 91 against a limit of 90 raises.
    if (!(*value >= -most && *value <= most))
        throw EVelloraError(
            QStringLiteral("The %1 must lie from -%2 to %2 decimal degrees, not %3.")
                .arg(what)
                .arg(most)
                .arg(*value));
}
} // namespace

TSurveySample::TStatus TSurveySample::Status() const
{
    if (FHairCount == 0)
        return ssNotStarted;
    // With 0 planned, the first hair makes the sample done, since 1 >= 0. With 5 planned and 3
    // hairs, it is in progress.
    return FHairCount >= FPlannedHairs ? ssDone : ssInProgress;
}

QString TSurveySample::StatusName(TStatus status)
{
    switch (status) {
    case ssInProgress:
        return QStringLiteral("in progress");
    case ssDone:
        return QStringLiteral("done");
    case ssNotStarted:
        break;
    }
    return QStringLiteral("not started");
}

void TSurveySample::Check() const
{
    if (FLabel.trimmed().isEmpty())
        throw EVelloraError(QStringLiteral("A sample needs a label: type one that no other sample "
                                           "of the survey has."));
    const std::pair<QString, const QString*> texts[] = {
        {QStringLiteral("label"), &FLabel},     {QStringLiteral("kind of sample"), &FKind},
        {QStringLiteral("place"), &FPlaceName}, {QStringLiteral("collector"), &FCollector},
        {QStringLiteral("notes"), &FNotes},
    };
    for (const auto& [field, text] : texts)
        TSurveyText::Check(field, *text);
    // Exactly one coordinate given raises.
    if (FLatitude.has_value() != FLongitude.has_value())
        throw EVelloraError(
            QStringLiteral("Give both the latitude and the longitude, or neither."));
    checkRange(FLatitude, 90, QStringLiteral("latitude"));
    checkRange(FLongitude, 180, QStringLiteral("longitude"));
    if (FPlannedHairs < 0)
        throw EVelloraError(QStringLiteral("The number of hairs to examine cannot be negative."));
}
