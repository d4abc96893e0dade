/*
 * Holds one TDefnString per feature from dfXct through dfLocation, in that order, so that the line
 * for feature df sits at index df - dfXct. initialise must run before the other calls; it builds
 * the lines on the session of the server that bds supplies. The text methods walk the lines in
 * order, take each feature's values from bds, and concatenate the results. ToFailedWords reformats
 * the output of ToFailedString rather than building its own text.
 */
#include "TDefnStrings.h"

#include "TDefnString.h"
#include "data/TBaseDefnServer.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "settings/TIniFiler.h"

#include <QStringList>

TDefnStrings::TDefnStrings() = default;

TDefnStrings::~TDefnStrings() = default;

void TDefnStrings::initialise(TIniFiler* iniFiler, TDefn* defn, TBaseDefnServer* bds)
{
    FIniFiler = iniFiler;
    FDefn = defn;
    FBaseDefnServer = bds;
    FillList();
}

void TDefnStrings::FillList()
{
    // Clearing first makes a repeat call rebuild the list rather than append to it.
    FItems.clear();
    for (int df = dfXct; df <= dfLocation; ++df) {
        auto item = std::make_unique<TDefnString>();
        item->initialise(FIniFiler, FDefn, FBaseDefnServer->GetServer()->Session(),
                         TDiagFeature(df));
        FItems.push_back(std::move(item));
    }
}

void TDefnStrings::CloseDataSets()
{
    for (const auto& item : FItems)
        item->CloseDataSets();
}

QString TDefnStrings::ToString()
{
    QString text;
    for (const auto& item : FItems) {
        const TDiagFeature df = item->DiagFeature();
        text += item->ToString(FBaseDefnServer->GetFeature(df), FBaseDefnServer->GetFuzzySet(df));
    }
    return text;
}

// Said only while mismatches are allowed, so the plain match keeps its heading.
QString TDefnStrings::tolerance() const
{
    // Example: 1 gives " with up to 1 mismatch", 3 gives " with up to 3 mismatches", and 0 or less
    // gives nothing.
    const int n = FIniFiler->FMismatches;
    if (n <= 0)
        return {};
    return QStringLiteral(" with up to %1 %2")
        .arg(n)
        .arg(n == 1 ? QStringLiteral("mismatch") : QStringLiteral("mismatches"));
}

QString TDefnStrings::ToSearchString()
{
    QString matching;
    if (FIniFiler->FExactMatch == 0)
        matching = QStringLiteral("fuzzy");
    else if (FIniFiler->FExactMatch == 1)
        matching = QStringLiteral("exact");
    QString text =
        QStringLiteral("<w>Number of species ") + matching +
        QStringLiteral(" matching selected search criteria") + tolerance() + QStringLiteral(":  ") +
        QString::number(FBaseDefnServer->DefnServer()->GetMatchCount()) + QLatin1Char('\n');
    for (const auto& item : FItems)
        text += item->ToSearchString(FBaseDefnServer->GetMatchAsInt(item->DiagFeature()));
    return text;
}

QString TDefnStrings::ToFailedString(uint32_t failed)
{
    QString text;
    for (const auto& item : FItems) {
        const TDiagFeature df = item->DiagFeature();
        // Bit df of failed selects feature df. Example: failed = 1u << dfLength yields only the
        // length line.
        if (failed & (1u << df))
            text += item->ToSearchString(FBaseDefnServer->GetMatchAsInt(df));
    }
    return text;
}

QString TDefnStrings::ToFailedWords(uint32_t failed)
{
    QStringList parts;
    const QString lines = ToFailedString(failed);
    // Each "Name\tvalue" line becomes "Name: value". Field 1 onward is kept whole, so tabs inside
    // the value survive.
    for (const QString& line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        parts << line.section(QLatin1Char('\t'), 0, 0) + QStringLiteral(": ") +
                     line.section(QLatin1Char('\t'), 1);
    return parts.join(QStringLiteral("; "));
}
