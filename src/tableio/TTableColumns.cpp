/*
 * Holds the fixed table of spreadsheet columns, one entry per TTableField in enum order, and
 * answers lookups over it. It gives the heading the export writes, the key, and the field a given
 * heading or key names. Every match goes through Plain, so letter case, blanks and punctuation
 * never decide whether a heading fits.
 */
#include "TTableColumns.h"

#include <QRegularExpression>
#include <iterator>

namespace {
struct TColumn
{
    const char* heading;
    const char* key;
    // Other words for it, as other programs' spreadsheets head it; "|" between them.
    const char* others;
};

// Indexed directly by TTableField, so the entries must follow the enum order exactly. An entry out
// of place would give its field another field's heading and key.
const TColumn cColumns[tfCount] = {
    {"Latin name", "latin", "scientific name|species|taxon|binomial|name"},
    {"Common name", "common", "vernacular name|english name|vernacular"},
    {"Sub-class", "subclass", "subclass latin"},
    {"Sub-class common name", "subclass-common", ""},
    {"Order", "order", "order latin"},
    {"Order common name", "order-common", ""},
    {"Family", "family", "family latin"},
    {"Family common name", "family-common", ""},
    {"Cross-section", "cross-section", "cross section shape|xct|section"},
    {"Medulla", "medulla", "medulla type|medullary pattern"},
    {"Scale pattern", "scale-pattern", "cuticle pattern|cuticular scale pattern|scales"},
    {"Scale separation", "scale-separation", "scale distance|scale spacing"},
    {"Scale edges", "scale-edges", "scale margin|scale margins"},
    {"Diameter (microns)", "diameter", "diameter|maximum diameter|width|diameter um|diameter µm"},
    {"Length (millimetres)", "length", "length|maximum length|length mm|hair length"},
    {"Hair tip", "hair-tip", "tip"},
    {"Profile", "profile", "shape|hair profile"},
    {"States", "states", "location|distribution|state"},
    {"Regions", "regions", "region"},
    {"States now and then", "states-now-and-then", "states sometimes|vagrant states"},
    {"Regions now and then", "regions-now-and-then", "regions sometimes|vagrant regions"},
    {"Notes", "notes", "note|remarks|comments|description"},
};

// Letters and digits only, in lower case: "Sub-class" and "subclass" are one heading.
QString Plain(const QString& text)
{
    // Keeps only letters and digits, lowered. For example, "Diameter (microns)" becomes
    // "diametermicrons".
    QString plain;
    for (QChar c : text.toLower())
        if (c.isLetterOrNumber())
            plain += c;
    return plain;
}
} // namespace

QString TTableColumns::Heading(TTableField field)
{
    return QString::fromUtf8(cColumns[field].heading);
}

QString TTableColumns::Key(TTableField field)
{
    return QString::fromLatin1(cColumns[field].key);
}

QStringList TTableColumns::Headings()
{
    QStringList headings;
    for (int field = 0; field < tfCount; ++field)
        headings << Heading(TTableField(field));
    return headings;
}

QStringList TTableColumns::Keys()
{
    QStringList keys;
    for (int field = 0; field < tfCount; ++field)
        keys << Key(TTableField(field));
    return keys;
}

TTableField TTableColumns::ByKey(const QString& key)
{
    const QString plain = Plain(key);
    for (int field = 0; field < tfCount; ++field)
        if (plain == Plain(Key(TTableField(field))) || plain == Plain(Heading(TTableField(field))))
            return TTableField(field);
    return tfNone;
}

TTableField TTableColumns::Guess(const QString& heading)
{
    const TTableField exact = ByKey(heading);
    // A heading with no letters or digits returns at once: ByKey has already failed for it, and
    // the other words are not tried.
    if (exact != tfNone || Plain(heading).isEmpty())
        return exact;
    const QString plain = Plain(heading);
    // Other words are tried in field order, and the first field with a match wins. For example,
    // "Width" becomes the diameter column, and a bare "Name" becomes the Latin name column.
    for (int field = 0; field < tfCount; ++field)
        for (const QString& other :
             QString::fromUtf8(cColumns[field].others).split(QLatin1Char('|'), Qt::SkipEmptyParts))
            if (plain == Plain(other))
                return TTableField(field);
    return tfNone;
}

bool TTableColumns::IsMeasured(TTableField field)
{
    // Diameter and length are the two measured columns; their cells hold a number rather than a
    // state word.
    return field == OfFeature(dfDiameter) || field == OfFeature(dfLength);
}

bool TTableColumns::IsRequired(TTableField field)
{
    return field == tfLatin || field == tfCommon || field == tfSubClass || field == tfOrder ||
           field == tfFamily;
}
