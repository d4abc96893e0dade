/*
 * Fills a TKeyWords from the definitions: for each feature TKeyFeatures::All lists, its long name,
 * then each row of that feature's definition table as a state with its label and, where the table
 * has a drawing column and the row holds one, its drawing. The states of location come instead
 * from the dictionary's place names, read with the map setting switched for the moment to the one
 * asked for.
 */
#include "TKeyWordsReader.h"

#include "TKeyFeatures.h"
#include "core/TDefn.h"
#include "platform/TField.h"
#include "platform/TTable.h"
#include "settings/TIniFiler.h"

TKeyWords TKeyWordsReader::Read(TSession& session, TDefn& defn, bool stateMap)
{
    TKeyWords words;
    for (const TKeyFeatures::TFeature& feature : TKeyFeatures::All()) {
        const TDiagFeature df = feature.FFeature;
        words.SetFeature(df, defn.FeatureToLong(df));
        // Location has no definition table read here; its states are filled after the loop.
        if (df == dfLocation)
            continue;
        TTable table(session, cHairDefnDb, defn.FeatureToName(df));
        table.Open();
        const TField& code = table.FieldByName(QStringLiteral("feature"));
        const TField& label = table.FieldByName(QStringLiteral("label"));
        const TField* drawing = table.FindField(QStringLiteral("drawing"));
        for (table.First(); !table.Eof(); table.Next())
            words.SetState(df, code.AsInteger(), label.AsString(),
                           drawing && !drawing->IsNull() ? drawing->AsBytes() : QByteArray());
    }
    // The dictionary names the places of the map in use.
    TIniFiler* settings = defn.FIniFiler;
    // The caller's setting is put back at the end, so Read leaves it as it found it.
    const bool kept = settings->FLocStateMap;
    settings->FLocStateMap = stateMap;
    // The two maps number their places in separate runs of TLocation, each walked from its first
    // value to its last inclusive.
    const int first = stateMap ? lsNSW : lsNECoast;
    const int last = stateMap ? lsTAS : lsXTas;
    for (int location = first; location <= last; ++location)
        words.SetState(dfLocation, location, defn.LocationToName(TLocation(location)));
    settings->FLocStateMap = kept;
    return words;
}
