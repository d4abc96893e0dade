/*
 * Builds the identifiers as strings from feature, level and location codes, with a prefix for each
 * kind of identifier. Example: State for state 3 of a feature gives "s-<feature name>-3", and
 * StateMedia on it gives "m-s-<feature name>-3-drawing".
 */
#include "TSddIds.h"

#include "core/TDefn.h"

QString TSddIds::Taxon(TLevelType level, int id)
{
    // The lower-cased level name is followed by the record id with no separator.
    return TDefn::Words().LevelToName(level).toLower() + QString::number(id);
}

QString TSddIds::Character(TDiagFeature df)
{
    return QStringLiteral("c-") + TDefn::Words().FeatureToName(df);
}

QString TSddIds::State(TDiagFeature df, int state)
{
    return QStringLiteral("s-%1-%2").arg(TDefn::Words().FeatureToName(df)).arg(state);
}

QString TSddIds::Area(TLocation location)
{
    return QStringLiteral("area%1").arg(int(location));
}

QString TSddIds::Description(int speciesId)
{
    return QStringLiteral("d%1").arg(speciesId);
}

QString TSddIds::Media(TDiagFeature df, int speciesId, int slot)
{
    return QStringLiteral("m-%1-%2-%3")
        .arg(TDefn::Words().FeatureToName(df))
        .arg(speciesId)
        .arg(slot);
}

QString TSddIds::StateMedia(TDiagFeature df, int state, const QString& kind)
{
    // The state's own id is nested inside, so every state picture id starts "m-s-".
    return QStringLiteral("m-%1-%2").arg(State(df, state), kind);
}

QString TSddIds::VariationModifier()
{
    return QStringLiteral("variation");
}
