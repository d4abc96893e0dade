/*
 * For every state feature, reads that feature's definition table for states with neither photo nor
 * drawing, then gathers the loaded species whose usual value for the feature equals such a state.
 * Each such state shown by at least one species gives a warning listing them; states no species
 * shows give none.
 */
#include "TStatePictureCheck.h"

#include "core/TDefn.h"
#include "core/TSpeciesItem.h"
#include "core/TStateFeature.h"
#include "data/TTableLayouts.h"
#include "platform/TField.h"
#include "platform/TTable.h"

#include <QMap>

namespace {
// The labels of the states of a feature that have no picture, by state.
QMap<int, QString> unpictured(TSession& session, TDiagFeature df)
{
    TTable table(session, cHairDefnDb, TTableLayouts::Definition(df).Name);
    table.Open();
    QMap<int, QString> states;
    // QMap orders by state number, so one feature's findings come in ascending state order; labels
    // are trimmed.
    for (table.First(); !table.Eof(); table.Next())
        if (table.FieldByName(QStringLiteral("photo")).AsBytes().isEmpty() &&
            table.FieldByName(QStringLiteral("drawing")).AsBytes().isEmpty())
            states.insert(table.FieldByName(QStringLiteral("feature")).AsInteger(),
                          table.FieldByName(QStringLiteral("label")).AsString().trimmed());
    return states;
}

QString lowerFirst(const QString& text)
{
    return text.isEmpty() ? text : text.front().toLower() + text.mid(1);
}
} // namespace

TCheckFindings TStatePictureCheck::Findings(TSession& session,
                                            const std::vector<const TSpeciesItem*>& species)
{
    TCheckFindings findings;
    for (const TStateFeature& feature : cStateFeatures) {
        const QMap<int, QString> blank = unpictured(session, feature.df);
        for (auto state = blank.begin(); state != blank.end(); ++state) {
            QList<TCheckSpecies> showing;
            for (const TSpeciesItem* item : species)
                if (state.key() != 0 && item->*feature.primary == state.key())
                    showing << TCheckSpecies{item->FId, item->FLatin.trimmed(),
                                             item->FCommon.trimmed()};
            if (showing.isEmpty())
                continue;
            findings << TCheckFinding{
                csWarning, ckStatePictures, showing,
                QStringLiteral("The %1 state \"%2\" has neither a photograph nor a drawing, so "
                               "the key shows a blank for it.")
                    .arg(lowerFirst(TDefn::Words().FeatureToLong(feature.df)), state.value())};
        }
    }
    return findings;
}
