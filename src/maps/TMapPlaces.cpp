/*
 * Holds the fixed table of places on the state and habitat-region picker maps and looks places up
 * by name or by location member, throwing EVelloraError when nothing matches. Both lookups scan
 * All() in order and return a reference into its one static list, so a returned place stays valid
 * for the rest of the run.
 */
#include "TMapPlaces.h"

#include "core/EVelloraError.h"

const QList<TMapPlace>& TMapPlaces::All()
{
    // Built once, on the first call. Within each map every colour is distinct, but the two maps
    // reuse colours (WA and NECoast are both red, for example), so any lookup by colour must also
    // match onStateMap.
    static const QList<TMapPlace> places = {
        {QStringLiteral("WA"), lsWA, qRgb(255, 0, 0), true},
        {QStringLiteral("NT"), lsNT, qRgb(0, 255, 0), true},
        {QStringLiteral("SA"), lsSA, qRgb(255, 255, 0), true},
        {QStringLiteral("TAS"), lsTAS, qRgb(0, 128, 128), true},
        {QStringLiteral("QLD"), lsQLD, qRgb(192, 192, 192), true},
        {QStringLiteral("NSW"), lsNSW, qRgb(0, 0, 255), true},
        {QStringLiteral("Vic"), lsVic, qRgb(255, 0, 255), true},
        {QStringLiteral("XTas"), lsXTas, qRgb(0, 0, 0), false},
        {QStringLiteral("NEXCoast"), lsNEXCoast, qRgb(128, 0, 0), false},
        {QStringLiteral("NECoast"), lsNECoast, qRgb(255, 0, 0), false},
        {QStringLiteral("NCoast"), lsNCoast, qRgb(0, 128, 0), false},
        {QStringLiteral("SEXCoast"), lsSEXCoast, qRgb(128, 128, 0), false},
        {QStringLiteral("SCoast"), lsSCoast, qRgb(0, 255, 0), false},
        {QStringLiteral("SECoast"), lsSECoast, qRgb(255, 255, 0), false},
        {QStringLiteral("WCentral"), lsWCentral, qRgb(0, 0, 128), false},
        {QStringLiteral("SWXCoast"), lsSWXCoast, qRgb(128, 0, 128), false},
        {QStringLiteral("Central"), lsCentral, qRgb(0, 128, 128), false},
        {QStringLiteral("NCentral"), lsNCentral, qRgb(192, 192, 192), false},
        {QStringLiteral("ECentral"), lsECentral, qRgb(0, 0, 255), false},
        {QStringLiteral("SWCoast"), lsSWCoast, qRgb(255, 0, 255), false},
    };
    return places;
}

const TMapPlace& TMapPlaces::Find(const QString& name, bool stateMap)
{
    // The name compares case-insensitively, so "vic" finds Vic; a state name asked for on the
    // region map is not found and throws.
    for (const TMapPlace& place : All())
        if (place.onStateMap == stateMap && place.name.compare(name, Qt::CaseInsensitive) == 0)
            return place;
    throw EVelloraError(
        QStringLiteral("TMapPlaces.Find: no %1 named %2")
            .arg(stateMap ? QStringLiteral("state") : QStringLiteral("region"), name));
}

const TMapPlace& TMapPlaces::Find(TLocation location)
{
    // Each location member appears at most once in the table, so the map need not be given; lsNone
    // is not in the table and throws.
    for (const TMapPlace& place : All())
        if (place.location == location)
            return place;
    throw EVelloraError(QStringLiteral("TMapPlaces.Find: location %1 has no place").arg(location));
}
