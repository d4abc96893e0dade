/*
 * Builds the rich-text notes. Species and Family each assemble headings and paragraphs with a
 * TRtfWriter and return its RTF bytes. A species note names its family and order from the sources.
 * It then adds the source remark and a distribution sentence decoded from the location bits. Last
 * comes a hair summary in which each feature's primary state label is followed by its other
 * variation states. The small helpers turn lists into prose, lower-case a first letter and choose
 * an indefinite article.
 */
#include "TSampleNotes.h"

#include "core/FeatureCode.h"
#include "maps/TMapPlaces.h"
#include "platform/TRtfWriter.h"

namespace {

// Prose names of the states and regions (the maps' own names are shorter).
QString PlaceName(TLocation location)
{
    // lsTAS and lsXTas both give "Tasmania". Any location not listed gives an empty string.
    switch (location) {
    case lsNSW:
        return QStringLiteral("New South Wales (with the ACT)");
    case lsVic:
        return QStringLiteral("Victoria");
    case lsSA:
        return QStringLiteral("South Australia");
    case lsWA:
        return QStringLiteral("Western Australia");
    case lsNT:
        return QStringLiteral("the Northern Territory");
    case lsQLD:
        return QStringLiteral("Queensland");
    case lsTAS:
        return QStringLiteral("Tasmania");
    case lsNECoast:
        return QStringLiteral("north-east coast");
    case lsSECoast:
        return QStringLiteral("south-east coast");
    case lsSCoast:
        return QStringLiteral("south coast");
    case lsNEXCoast:
        return QStringLiteral("north-east escarpment");
    case lsSEXCoast:
        return QStringLiteral("south-east escarpment");
    case lsECentral:
        return QStringLiteral("east central");
    case lsCentral:
        return QStringLiteral("central");
    case lsWCentral:
        return QStringLiteral("west central");
    case lsSWCoast:
        return QStringLiteral("south-west coast");
    case lsSWXCoast:
        return QStringLiteral("south-west inland");
    case lsNCentral:
        return QStringLiteral("north central");
    case lsNCoast:
        return QStringLiteral("north coast");
    case lsXTas:
        return QStringLiteral("Tasmania");
    default:
        return QString();
    }
}

// "a", "a and b", "a, b and c".
QString Join(const QStringList& items)
{
    // An empty list gives an empty string through value(0), and a single item is returned
    // unchanged. For {"a", "b", "c"}, mid gives "a, b", and " and c" is appended.
    if (items.size() <= 1)
        return items.value(0);
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           items.last();
}

QString Lower(QString text)
{
    // Only the first character is changed, so "Round section" becomes "round section" and later
    // capitals are kept.
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

QString Article(const QString& word)
{
    // Only lower-case vowels are matched. "introduced" and "extinct" get "An ", "native" gets "A
    // ", and a capitalised word always gets "A ".
    return QStringLiteral("aeiou").contains(word.left(1)) ? QStringLiteral("An ")
                                                          : QStringLiteral("A ");
}

} // namespace

QString TSampleNotes::Distribution(int32_t location) const
{
    QStringList states;
    // Each of the seven states is tested by ANDing its encoded location bit with the coded set.
    for (const TLocation state : {lsNSW, lsVic, lsQLD, lsSA, lsWA, lsNT, lsTAS})
        if ((location & EncodeFeatureInt(dfLocation, state)) != 0)
            states.append(PlaceName(state));
    QStringList regions;
    // Regions are the places not on the state map, named in the order of TMapPlaces::All.
    for (const TMapPlace& place : TMapPlaces::All())
        if (!place.onStateMap && (location & EncodeFeatureInt(dfLocation, place.location)) != 0)
            regions.append(PlaceName(place.location));
    // When all seven state bits are set, the states are summed up as "every state and territory"
    // rather than listed.
    return QStringLiteral("Distribution: %1. Habitat regions: %2.")
        .arg(states.size() == 7 ? QStringLiteral("every state and territory") : Join(states),
             Join(regions));
}

QString TSampleNotes::Form(const TSpeciesSource& species, TDiagFeature feature) const
{
    const TFeatureSource& source = FSources.Feature(feature);
    // The state number is used directly as an index into states. This holds because LoadFeatures
    // makes states run 0, 1, 2 without gaps.
    QString text = Lower(source.states.at(species.primary[feature]).label);
    QStringList also;
    const TByteSet variations = DecodeFeatureSet(feature, species.variations[feature]);
    // The loop starts at 1 and skips the primary state, so "unknown" and the primary never repeat.
    // For example, primary round with variations {round, oval} gives "round (also oval)".
    for (int state = 1; state < source.states.size(); ++state)
        if (variations.contains(state) && state != species.primary[feature])
            also.append(Lower(source.states.at(state).label));
    if (!also.isEmpty())
        text += QStringLiteral(" (also %1)").arg(Join(also));
    return text;
}

QString TSampleNotes::Hair(const TSpeciesSource& species) const
{
    // Diameter and length are printed as raw primary numbers, whereas the other seven features go
    // through Form. The seven Form results fill %3 to %9 in the order they are passed.
    return QStringLiteral("Hair: guard hairs up to %1 µm across and %2 mm long. Cross-section %3; "
                          "medulla %4; scale pattern %5, scales %6, margins %7; tip %8; "
                          "profile %9.")
        .arg(species.primary[dfDiameter])
        .arg(species.primary[dfLength])
        .arg(Form(species, dfXct), Form(species, dfMedulla), Form(species, dfScPattern),
             Form(species, dfScDistance), Form(species, dfScMargin), Form(species, dfHairTip),
             Form(species, dfProfile));
}

QByteArray TSampleNotes::Species(const TSpeciesSource& species) const
{
    // Taxon throws EVelloraError when a family or order id is missing, so a note is never built
    // with a missing rank.
    const TTaxonSource& family = FSources.Taxon(ltFamily, species.family);
    const TTaxonSource& order = FSources.Taxon(ltOrder, species.order);
    TRtfWriter rtf;
    rtf.AddHeading(QStringLiteral("%1 (%2)").arg(species.common, species.latin));
    // The article and the status make "A native species" or "An introduced species". The common
    // names of family and order are lower-cased inside the brackets.
    rtf.AddParagraph(QStringLiteral("%1%2 species of the family %3 (%4), order %5 (%6).")
                         .arg(Article(species.status), species.status, family.latin,
                              Lower(family.common), order.latin, Lower(order.common)));
    rtf.AddParagraph(species.remark);
    rtf.AddParagraph(Distribution(species.location));
    rtf.AddParagraph(Hair(species));
    rtf.AddParagraph(
        QStringLiteral("The hair characteristics and pictures of this demonstration "
                       "data set are illustrative; do not rely on them for casework."));
    return rtf.ToRtf();
}

QByteArray TSampleNotes::Family(const TTaxonSource& family,
                                const QList<TSpeciesSource>& members) const
{
    // A family's parent holds the id of its order.
    const TTaxonSource& order = FSources.Taxon(ltOrder, family.parent);
    TRtfWriter rtf;
    rtf.AddHeading(QStringLiteral("%1 (%2)").arg(family.latin, family.common));
    rtf.AddParagraph(family.note);
    QStringList names;
    // Species are named in the order of `members`, and Join puts "and" before the last.
    for (const TSpeciesSource& species : members)
        names.append(species.common);
    rtf.AddParagraph(QStringLiteral("Order %1 (%2). Species in this data set: %3.")
                         .arg(order.latin, Lower(order.common), Join(names)));
    return rtf.ToRtf();
}
