/*
 * Turns one diagnostic feature's value into text, reading state labels and drawings from that
 * feature's definition table. initialise must run first: it fixes the feature and its long name
 * and, for every feature but the location, opens the table. Each formatting call starts with
 * prepare, which reopens a table closed by CloseDataSets and refreshes the location's name. The
 * value is then handled by feature: diameter and length become measurements, the location is
 * worded by TDefn, and other features are looked up as states in the table.
 */
#include "TDefnString.h"

#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "platform/TField.h"
#include "platform/TTable.h"
#include "settings/TIniFiler.h"

TDefnString::TDefnString() = default;

TDefnString::~TDefnString() = default;

void TDefnString::initialise(TIniFiler* iniFiler, TDefn* defn, TSession& session, TDiagFeature df)
{
    FIniFiler = iniFiler;
    FDefn = defn;
    FDiagFeature = df;
    FName = defn->FeatureToLong(df);
    if (df == dfLocation)
        return;
    // Location lines keep FTable null. The formatting methods handle dfLocation or check FTable
    // before they touch the table.
    FTable = std::make_unique<TTable>(session, cHairDefnDb, defn->FeatureToName(df));
    FTable->Open();
}

void TDefnString::CloseDataSets()
{
    if (FTable)
        FTable->Close();
}

// The location's name depends on the mode and on the map in use.
void TDefnString::prepare()
{
    // Reopening here lets CloseDataSets run between uses without another initialise.
    if (FTable && !FTable->Active())
        FTable->Open();
    if (FDiagFeature == dfLocation)
        FName = FDefn->FeatureToLong(dfLocation);
}

bool TDefnString::speciesSelected() const
{
    return FIniFiler->GetSelectLevel() == ltSpecies;
}

QString TDefnString::stateLabel(int state)
{
    // Locate moves the current record to the state, and the label is then read from that record. A
    // state that is not found throws instead of yielding the previous record's label.
    if (!FTable->Locate(QStringLiteral("feature"), state))
        missingState(state);
    return FTable->FieldByName(QStringLiteral("label")).AsString();
}

void TDefnString::missingState(int state) const
{
    throw EVelloraError(QStringLiteral("TDefnString.ToString: failed to find feature %1 in %2")
                            .arg(state)
                            .arg(FTable->TableName()));
}

QString TDefnString::measurement(TDiagFeature df, int value)
{
    // Example: diameter 45 gives "45 microns", and length 3 gives "3 millimeters".
    return QString::number(value) +
           (df == dfDiameter ? QStringLiteral(" microns") : QStringLiteral(" millimeters"));
}

QString TDefnString::measuredOn(int f) const
{
    const TMeasuredOn& measured =
        FDiagFeature == dfDiameter ? FIniFiler->FDiameterMeasured : FIniFiler->FLengthMeasured;
    // The suffix appears only when f is non-zero, equals the recorded measured value, and an image
    // is named.
    if (f == 0 || measured.Value != f || measured.Image.isEmpty())
        return QString();
    return QStringLiteral(", measured on ") + measured.Image;
}

QString TDefnString::GetExact(int f)
{
    switch (FDiagFeature) {
    case dfDiameter:
    case dfLength:
        return measurement(FDiagFeature, f);
    case dfLocation:
        return FDefn->LocationSetToString(int32_t(f));
    default:
        // Other features give the state's label only while the selection level is species;
        // otherwise they give Unknown.
        return speciesSelected() ? stateLabel(f) : QStringLiteral("Unknown");
    }
}

QString TDefnString::GetFuzzy(const TByteSet& bs)
{
    QString text;
    // The empty text comes back for an empty set, a set holding only 0, a line without a table, a
    // level other than species, or a measured feature.
    if (bs.isEmpty() || bs == TByteSet{0} || !FTable || !speciesSelected() ||
        FDiagFeature == dfDiameter || FDiagFeature == dfLength || FDiagFeature == dfLocation)
        return text;
    const TStateLabels labels(*FTable);
    const int last = int(labels.States().size()) - 1;
    // State 0 is skipped, and the loop stops at the last index of States(). Example: with five
    // states and bs {1,3}, the result is " + label1 + label3".
    for (int state = 1; state <= last; ++state) {
        if (!bs.contains(state))
            continue;
        const QString* label = labels.Find(state);
        if (!label)
            missingState(state);
        text += QStringLiteral(" + ") + *label;
    }
    return text;
}

QString TDefnString::ToString(int f, const TByteSet& bs)
{
    prepare();
    // Example: name Colour, exact value Brown and variations " + Black" give "Colour\tBrown    [ +
    // Black]\n".
    QString result = FName + QLatin1Char('\t') + GetExact(f);
    const QString variations = GetFuzzy(bs);
    if (!variations.isEmpty())
        result += QStringLiteral("    [") + variations + QLatin1Char(']');
    return result + QLatin1Char('\n');
}

QString TDefnString::ToSearchString(int f)
{
    prepare();
    QString result = FName + QLatin1Char('\t');
    switch (FDiagFeature) {
    case dfDiameter:
    case dfLength:
        result += measurement(FDiagFeature, f) + measuredOn(f);
        break;
    case dfLocation:
        result += FDefn->LocationToName(TLocation(f));
        break;
    default:
        // Unlike GetExact, this reads the state's label whatever the selection level is.
        result += stateLabel(f);
        break;
    }
    return result + QLatin1Char('\n');
}

bool TDefnString::measured() const
{
    return FDiagFeature == dfDiameter || FDiagFeature == dfLength || FDiagFeature == dfLocation;
}

QString TDefnString::ValueText(int f)
{
    prepare();
    return measured() ? GetExact(f) : stateLabel(f);
}

TStateLabels TDefnString::StateLabels()
{
    prepare();
    if (!FTable)
        throw EVelloraError(
            QStringLiteral("TDefnString.StateLabels: %1 has no definition table").arg(FName));
    return TStateLabels(*FTable);
}

QByteArray TDefnString::StateDrawing(int state)
{
    prepare();
    // Measured features have no states, so no lookup is tried; they return an empty array, as a
    // state missing from the table does.
    if (measured() || !FTable->Locate(QStringLiteral("feature"), state))
        return {};
    return FTable->FieldByName(QStringLiteral("drawing")).AsBytes();
}
