#include "TKeyCriteria.h"

#include "EKeyUsage.h"
#include "TKeyData.h"
#include "TKeyOptions.h"
#include "TKeyVocabulary.h"
#include "core/TFeatureRanking.h"
#include "looksrc/TDefnStrings.h"

#include <QJsonObject>

namespace {

int wholeNumber(const QString& option, const QString& text, int most, const QString& what)
{
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    if (!number || value < 0 || value > most)
        throw EKeyUsage(QStringLiteral("--%1 needs %2, not \"%3\"").arg(option, what, text));
    return value;
}

int criterion(const TKeyVocabulary::TFeature& feature, const QString& text)
{
    if (!feature.FUnit.isEmpty())
        return wholeNumber(feature.FOption, text, 1000000,
                           QStringLiteral("a whole number of %1").arg(feature.FUnit));
    return feature.FLookup.Find(text);
}

} // namespace

void TKeyCriteria::Apply(const TKeyOptions& options, const TKeyVocabulary& vocabulary,
                         TKeyData& data)
{
    if (options.Has(QStringLiteral("state")) && options.Has(QStringLiteral("region")))
        throw EKeyUsage(QStringLiteral("--state and --region cannot be given together: the "
                                       "location is matched on one map at a time"));
    TIniFiler& settings = data.IniFiler();
    settings.FExactMatch = options.Has(QStringLiteral("fuzzy")) ? 0 : 1;
    if (options.Has(QStringLiteral("tolerance")))
        settings.FMismatches = wholeNumber(
            QStringLiteral("tolerance"), options.Value(QStringLiteral("tolerance")),
            TIniFiler::cMaxMismatches,
            QStringLiteral("a number of mismatches from 0 to %1").arg(TIniFiler::cMaxMismatches));
    settings.FLocStateMap = !options.Has(QStringLiteral("region"));
    if (settings.FExactMatch == 0 &&
        (options.Has(QStringLiteral("state")) || options.Has(QStringLiteral("region"))))
        data.ShowError(QStringLiteral("fuzzy matching ignores the location, as the program does; "
                                      "leave out --fuzzy to match on it"));
    for (const QString& option : options.Given())
        if (const TKeyVocabulary::TFeature* feature = vocabulary.ByOption(option))
            data.Search().StoreMatchAsInt(feature->FFeature,
                                          criterion(*feature, options.Value(option)));
}

uint32_t TKeyCriteria::SetCriteria(TKeyData& data)
{
    uint32_t mask = 0;
    for (int df = dfXct; df <= dfLocation; ++df)
        if (TFeatureRanking::CriterionSet(data.IniFiler(), TDiagFeature(df)))
            mask |= 1u << df;
    return mask;
}

QJsonArray TKeyCriteria::Describe(TKeyData& data, const TKeyVocabulary& vocabulary, uint32_t mask)
{
    QJsonArray criteria;
    TDefnStrings& strings = *data.Search().DefnStrings();
    for (int df = dfXct; df <= dfLocation; ++df) {
        const uint32_t bit = 1u << df;
        if (!(mask & bit))
            continue;
        const QString line = strings.ToFailedString(bit).trimmed();
        const auto& feature = vocabulary.ByFeature(TDiagFeature(df), data.IniFiler().FLocStateMap);
        QJsonObject criterion{
            {QStringLiteral("feature"), feature.FOption},
            {QStringLiteral("name"), line.section(QLatin1Char('\t'), 0, 0)},
            {QStringLiteral("value"), data.Search().GetMatchAsInt(TDiagFeature(df))},
            {QStringLiteral("text"), line.section(QLatin1Char('\t'), 1)},
        };
        if (df == dfLocation && data.IniFiler().FExactMatch == 0)
            criterion[QStringLiteral("ignored")] = true;
        criteria.append(criterion);
    }
    return criteria;
}

QStringList TKeyCriteria::Lines(const QJsonArray& criteria)
{
    QStringList lines;
    for (const QJsonValue& c : criteria)
        lines << c[QStringLiteral("name")].toString() + QStringLiteral(": ") +
                     c[QStringLiteral("text")].toString() +
                     (c[QStringLiteral("ignored")].toBool()
                          ? QStringLiteral(" (ignored by fuzzy matching)")
                          : QString());
    return lines;
}
