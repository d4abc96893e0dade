#include "TMatchCondition.h"

#include "core/FeatureCode.h"
#include "core/TDefn.h"
#include "core/TStateFeature.h"
#include "platform/TTableSchema.h"
#include "settings/TIniFiler.h"

namespace {

// The condition's failed tests, each an SQL expression that is 1 where a species fails a
// criterion and 0 where it passes, never NULL, with the values they compare bound as
// parameters.
class TFailedTests
{
public:
    TFailedTests(const TDefn& defn, const QStringList& tableFields)
        : FDefn(defn), FTableFields(tableFields)
    {
    }

    // A set criterion fails where it is neither the primary state nor, under fuzzy matching,
    // one of the variations.
    void AddState(TDiagFeature df, int criterion, bool fuzzy)
    {
        QString test = valueOf(FDefn.FeatureToName(df)) + QStringLiteral(" <> ") + bind(criterion);
        const QString variations = FDefn.FeatureToFuzzy(df);
        const uint32_t bit = StateBit(criterion);
        if (fuzzy && bit != 0 && FTableFields.contains(variations, Qt::CaseInsensitive))
            test += QStringLiteral(" AND ") + valueOf(variations) + QStringLiteral(" & ") +
                    bind(qint64(bit)) + QStringLiteral(" = 0");
        FTests << test;
    }

    // A measured value fails where it exceeds the species' recorded maximum.
    void AddMeasurement(TDiagFeature df, int criterion)
    {
        FTests << valueOf(FDefn.FeatureToName(df)) + QStringLiteral(" < ") + bind(criterion);
    }

    // A chosen location fails where the species' distribution on the map in use lacks one of
    // its bits. The distribution 1 is the whole country on either map; the bits are compared as
    // the 32 bits the program reads.
    void AddLocation(bool stateMap, int coded)
    {
        const QString value = valueOf(FDefn.FeatureToName(dfLocation));
        const qint64 part = stateMap ? 0x0000FFFF : qint64(0xFFFF0000u);
        const QString bits = bind(qint64(uint32_t(coded)));
        // The whole-country bit stands for every state and region, as the species reader has it.
        FTests << QStringLiteral("(CASE WHEN %1 & 1 <> 0 THEN %2 ELSE %1 END) & %3 & %4 <> %4")
                      .arg(value, bind(qint64(uint32_t(LocationEverywhere()))), bind(part), bits);
    }

    // Species in play fail at most tolerance tests; a negative tolerance keeps none.
    QString Condition(int tolerance)
    {
        if (tolerance < 0) {
            FParams.clear();
            return QStringLiteral("0");
        }
        if (tolerance >= FTests.size())
            return QString();
        // With no mismatch allowed every test must pass, and the store stops at the first one
        // that fails.
        if (tolerance == 0)
            return QStringLiteral("NOT (") + FTests.join(QStringLiteral(") AND NOT (")) +
                   QLatin1Char(')');
        return QLatin1Char('(') + FTests.join(QStringLiteral(") + (")) + QStringLiteral(") <= ") +
               bind(tolerance);
    }

    const QList<QPair<QString, QVariant>>& Params() const { return FParams; }

private:
    static QString valueOf(const QString& field)
    {
        return QStringLiteral("coalesce(%1, 0)").arg(TTableSchema::Quote(field));
    }

    QString bind(const QVariant& value)
    {
        const QString name = QStringLiteral("m%1").arg(FParams.size());
        FParams.append({name, value});
        return QLatin1Char(':') + name;
    }

    const TDefn& FDefn;
    const QStringList& FTableFields;
    QStringList FTests;
    QList<QPair<QString, QVariant>> FParams;
};

// Fuzzy matching ignores the location.
void addTests(TFailedTests& tests, const TIniFiler& settings, bool fuzzy)
{
    for (const TStateFeature& f : cStateFeatures)
        if (settings.*f.criterion != 0)
            tests.AddState(f.df, settings.*f.criterion, fuzzy);
    if (settings.FDiameter != 0)
        tests.AddMeasurement(dfDiameter, settings.FDiameter);
    if (settings.FLength != 0)
        tests.AddMeasurement(dfLength, settings.FLength);
    const bool stateMap = settings.FLocStateMap;
    if (!fuzzy && (stateMap ? settings.FLocState : settings.FLocRegion) != lsNone)
        tests.AddLocation(stateMap, stateMap ? settings.FLocStateCoded : settings.FLocRegionCoded);
}

} // namespace

// Only fuzzy (0) and exact (1) matching test criteria.
TSqlStatement TMatchCondition::Of(const TIniFiler& settings, const TDefn& defn,
                                  const QStringList& tableFields)
{
    TFailedTests tests(defn, tableFields);
    const int exactMatch = settings.FExactMatch;
    if (exactMatch == 0 || exactMatch == 1)
        addTests(tests, settings, exactMatch == 0);
    const QString condition = tests.Condition(settings.FMismatches);
    if (condition.isEmpty())
        return {};
    return TSqlStatement{condition, tests.Params()};
}
