/*
 * Reads a feature's states as code and label pairs into a list kept in table order, either from an
 * open table or from the feature's definition table in cHairDefnDb, and finds a label by its code.
 */
#include "TStateLabels.h"

#include "core/TDefn.h"
#include "platform/TField.h"
#include "platform/TTable.h"

TStateLabels::TStateLabels(TTable& table)
{
    read(table);
}

TStateLabels::TStateLabels(TSession& session, TDiagFeature df)
{
    TTable table(session, cHairDefnDb, TDefn::Words().FeatureToName(df));
    table.Open();
    read(table);
}

void TStateLabels::read(TTable& table)
{
    const TField& code = table.FieldByName(QStringLiteral("feature"));
    const TField& label = table.FieldByName(QStringLiteral("label"));
    for (table.First(); !table.Eof(); table.Next())
        FStates.push_back({code.AsInteger(), label.AsString()});
}

const QString* TStateLabels::Find(int code) const
{
    // A linear scan; with duplicate codes the first in table order wins.
    for (const TState& state : FStates)
        if (state.FCode == code)
            return &state.FLabel;
    return nullptr;
}
