/*
 * Reads the tab-separated sources under a data directory into feature states, taxa at three
 * levels, and species with their hair. Each line is checked, and any fault throws EVelloraError
 * naming the file and line. Load fixes the order of reading. Features come first because hair
 * cells are resolved through them. Then come subclasses, orders and families, since species look
 * up their family and its ancestors. Last come package families and species, whose ids continue
 * after the reference ones. Diameters and lengths are widened into sets of size classes.
 */
#include "TSampleSources.h"

#include "core/EVelloraError.h"
#include "core/FeatureCode.h"
#include "maps/TMapPlaces.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTextStream>

namespace {

// The hair features of the species sources, in the order of their columns.
const std::array<TDiagFeature, 7> cHairColumns = {dfXct,      dfMedulla, dfScPattern, dfScDistance,
                                                  dfScMargin, dfHairTip, dfProfile};

// The data lines of a tab-separated source: blank lines and lines starting with "#" skipped.
struct TSourceLine
{
    // The file name and the line number exist only to make Fail's messages point at the offending
    // line.
    QString file;
    // A 1-based count of physical lines, blank and comment lines included, so it matches an
    // editor's numbering.
    int number = 0;
    QStringList cells;

    // Fail always throws, and [[noreturn]] lets callers use it where a value would otherwise have
    // to be returned.
    [[noreturn]] void Fail(const QString& what) const
    {
        throw EVelloraError(
            QStringLiteral("TSampleSources: %1 line %2: %3").arg(file).arg(number).arg(what));
    }
    int Int(int column) const
    {
        bool ok = false;
        // Surrounding spaces are ignored; any other text fails, and the message gives the column
        // counted from 1.
        const int value = cells.at(column).trimmed().toInt(&ok);
        if (!ok)
            Fail(QStringLiteral("column %1 is not a whole number").arg(column + 1));
        return value;
    }
};

QList<TSourceLine> ReadSource(const QString& fileName, int columns)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EVelloraError(QStringLiteral("TSampleSources: cannot read ") + fileName);
    QTextStream in(&file);
    // The sources are read as UTF-8 whatever the locale, so names such as "µm" or accented Latin
    // survive.
    in.setEncoding(QStringConverter::Utf8);
    QList<TSourceLine> lines;
    int number = 0;
    while (!in.atEnd()) {
        // Counted before the skip test so that skipped lines still advance the number.
        ++number;
        const QString text = in.readLine();
        // A comment must have "#" in its very first character; a "#" after leading spaces is
        // treated as data.
        if (text.trimmed().isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        // split keeps empty cells, so a trailing tab still counts as a column and an empty cell
        // keeps its position.
        TSourceLine line{fileName, number, text.split(QLatin1Char('\t'))};
        if (line.cells.size() != columns)
            line.Fail(QStringLiteral("expected %1 columns, found %2")
                          .arg(columns)
                          .arg(line.cells.size()));
        // Cells are trimmed only after the column count is checked, so padding around tabs never
        // enters keys or names.
        for (QString& cell : line.cells)
            cell = cell.trimmed();
        lines.append(line);
    }
    return lines;
}

// Reads a space-separated list of place names from one column and ORs their location bits
// together, so duplicates are harmless. "all" sets every place on the chosen map. An empty cell
// fails, and an unknown name's error from TMapPlaces::Find is rethrown with the file and line.
int32_t LocationBits(const TSourceLine& line, int column, bool stateMap)
{
    int32_t bits = 0;
    const QStringList names = line.cells.at(column).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (names.isEmpty())
        line.Fail(QStringLiteral("no %1 given").arg(stateMap ? "state" : "region"));
    for (const QString& name : names) {
        if (name == QLatin1String("all")) {
            for (const TMapPlace& place : TMapPlaces::All())
                if (place.onStateMap == stateMap)
                    bits |= EncodeFeatureInt(dfLocation, place.location);
            continue;
        }
        try {
            bits |= EncodeFeatureInt(dfLocation, TMapPlaces::Find(name, stateMap).location);
        } catch (const EVelloraError& error) {
            line.Fail(error.message());
        }
    }
    return bits;
}

} // namespace

// A linear search by key returns the state number. An unknown key throws, naming the feature's
// table.
int TFeatureSource::StateOf(const QString& key) const
{
    for (const TStateSource& state : states)
        if (state.key == key)
            return state.state;
    throw EVelloraError(
        QStringLiteral("TSampleSources: feature %1 has no state \"%2\"").arg(table, key));
}

void TSampleSources::Load(const QString& dataDir)
{
    const QDir dir(dataDir);
    // Cleared first because LoadSpecies and Taxon also search PackageFamilies. Otherwise reference
    // species could resolve against families left from an earlier Load.
    PackageFamilies.clear();
    LoadFeatures(dir.filePath(QStringLiteral("definitions/states.tsv")));
    SubClasses = LoadTaxa(dir.filePath(QStringLiteral("species/subclasses.tsv")), false, false);
    Orders = LoadTaxa(dir.filePath(QStringLiteral("species/orders.tsv")), true, false);
    Families = LoadTaxa(dir.filePath(QStringLiteral("species/families.tsv")), true, true);
    // Reference species are numbered from 1 and must follow the taxonomic order of their families.
    Species = LoadSpecies(dir.filePath(QStringLiteral("species/species.tsv")),
                          dir.filePath(QStringLiteral("species/hair.tsv")), 1, true);
    PackageFamilies = LoadTaxa(dir.filePath(QStringLiteral("import/families.tsv")), true, true);
    // Every package family id must be greater than the last reference family id, so the two lists
    // never share an id.
    for (const TTaxonSource& family : PackageFamilies)
        if (family.id <= Families.last().id)
            throw EVelloraError(QStringLiteral("TSampleSources: package family %1 must have an id "
                                               "after the reference families")
                                    .arg(family.latin));
    // Package species ids continue after the reference ones: with 40 reference species, the first
    // package species gets id 41.
    PackageSpecies = LoadSpecies(dir.filePath(QStringLiteral("import/species.tsv")),
                                 dir.filePath(QStringLiteral("import/hair.tsv")),
                                 int(Species.size()) + 1, false);
}

const TFeatureSource& TSampleSources::Feature(TDiagFeature feature) const
{
    for (const TFeatureSource& source : FFeatures)
        if (source.feature == feature)
            return source;
    throw EVelloraError(
        QStringLiteral("TSampleSources.Feature: no states for feature %1").arg(feature));
}

const TTaxonSource& TSampleSources::Taxon(TLevelType level, int id) const
{
    // Any level other than subclass or order falls through to the reference families.
    const QList<TTaxonSource>& list = level == ltSubClass ? SubClasses
                                      : level == ltOrder  ? Orders
                                                          : Families;
    for (const TTaxonSource& taxon : list)
        if (taxon.id == id)
            return taxon;
    // Families are looked up in the reference list first and then among the package families.
    if (level == ltFamily)
        for (const TTaxonSource& taxon : PackageFamilies)
            if (taxon.id == id)
                return taxon;
    throw EVelloraError(
        QStringLiteral("TSampleSources.Taxon: no taxon %1 at level %2").arg(id).arg(level));
}

void TSampleSources::LoadFeatures(const QString& fileName)
{
    // Maps the table name in the first column of states.tsv to its feature; the nine entries set
    // how many features Load expects.
    static const QHash<QString, TDiagFeature> tables = {{"xct", dfXct},
                                                        {"Medulla", dfMedulla},
                                                        {"ScPattern", dfScPattern},
                                                        {"ScDistance", dfScDistance},
                                                        {"ScMargin", dfScMargin},
                                                        {"Diameter", dfDiameter},
                                                        {"Length", dfLength},
                                                        {"Hairtip", dfHairTip},
                                                        {"Profile", dfProfile}};
    FFeatures.clear();
    for (const TSourceLine& line : ReadSource(fileName, 4)) {
        const QString& table = line.cells.at(0);
        if (!tables.contains(table))
            line.Fail(QStringLiteral("unknown feature table ") + table);
        // A new feature starts whenever the table name differs from the previous line, so the rows
        // of one feature must be contiguous. A table that reappears later gets a second entry.
        if (FFeatures.isEmpty() || FFeatures.last().table != table)
            FFeatures.append(TFeatureSource{tables.value(table), table, {}});
        TFeatureSource& feature = FFeatures.last();
        const int state = line.Int(1);
        // The state number must equal the count read so far for this feature: 0 first, then 1, 2
        // and so on.
        if (state != feature.states.size())
            line.Fail(QStringLiteral("states must run 0, 1, 2 ... without gaps"));
        if (state == 0 && line.cells.at(2) != QLatin1String("unknown"))
            line.Fail(QStringLiteral("state 0 must have the key \"unknown\""));
        feature.states.append(TStateSource{state, line.cells.at(2), line.cells.at(3)});
    }
    // Each feature must list exactly LastFeatureState + 1 states, counting state 0.
    for (const TFeatureSource& feature : FFeatures)
        if (feature.states.size() != LastFeatureState(feature.feature) + 1)
            throw EVelloraError(QStringLiteral("TSampleSources: %1 lists %2 states, the program "
                                               "expects %3")
                                    .arg(feature.table)
                                    .arg(feature.states.size())
                                    .arg(LastFeatureState(feature.feature) + 1));
    if (FFeatures.size() != int(tables.size()))
        throw EVelloraError(
            QStringLiteral("TSampleSources: %1 must list all nine features once").arg(fileName));
}

QList<TTaxonSource> TSampleSources::LoadTaxa(const QString& fileName, bool hasParent,
                                             bool hasNote) const
{
    QList<TTaxonSource> taxa;
    // The columns are id, an optional parent, latin name, common name and an optional note: 3 for
    // subclasses, 4 for orders, 5 for families.
    const int columns = 3 + (hasParent ? 1 : 0) + (hasNote ? 1 : 0);
    for (const TSourceLine& line : ReadSource(fileName, columns)) {
        TTaxonSource taxon;
        int column = 0;
        taxon.id = line.Int(column++);
        // Ids need not start at 1, but each must be exactly one more than the previous.
        if (!taxa.isEmpty() && taxon.id != taxa.last().id + 1)
            line.Fail(QStringLiteral("ids must follow each other"));
        if (hasParent)
            taxon.parent = line.Int(column++);
        taxon.latin = line.cells.at(column++);
        taxon.common = line.cells.at(column++);
        if (hasNote)
            taxon.note = line.cells.at(column++);
        taxa.append(taxon);
    }
    return taxa;
}

QList<TSpeciesSource> TSampleSources::LoadSpecies(const QString& speciesFile,
                                                  const QString& hairFile, int firstId,
                                                  bool taxonomicOrder) const
{
    QList<TSpeciesSource> result;
    QHash<QString, int> byLatin;
    // The seven columns are family latin name, species latin name, common name, status, states,
    // habitat regions and remark.
    for (const TSourceLine& line : ReadSource(speciesFile, 7)) {
        TSpeciesSource species;
        // Ids come from the position in the file, starting at firstId.
        species.id = firstId + int(result.size());
        int familyId = 0;
        // The family is found by latin name among the reference families, then the package
        // families. Without a break, the last match wins.
        for (const QList<TTaxonSource>* families : {&Families, &PackageFamilies})
            for (const TTaxonSource& family : *families)
                if (family.latin == line.cells.at(0))
                    familyId = family.id;
        if (familyId == 0)
            line.Fail(QStringLiteral("unknown family ") + line.cells.at(0));
        // Only in taxonomic order must family ids never decrease from one species to the next;
        // equal ids may follow each other.
        if (taxonomicOrder && !result.isEmpty() && familyId < result.last().family)
            line.Fail(QStringLiteral("species must follow the taxonomic order of the families"));
        species.family = familyId;
        species.order = Taxon(ltFamily, familyId).parent;
        species.subClass = Taxon(ltOrder, species.order).parent;
        // The result is discarded; the call only makes a missing subclass throw.
        Taxon(ltSubClass, species.subClass);
        species.latin = line.cells.at(1);
        species.common = line.cells.at(2);
        species.status = line.cells.at(3);
        if (!QStringList{"native", "introduced", "extinct"}.contains(species.status))
            line.Fail(QStringLiteral("status must be native, introduced or extinct"));
        // State bits and region bits are combined into one coded location value.
        species.location = LocationBits(line, 4, true) | LocationBits(line, 5, false);
        species.remark = line.cells.at(6);
        if (byLatin.contains(species.latin))
            line.Fail(QStringLiteral("species listed twice: ") + species.latin);
        byLatin.insert(species.latin, int(result.size()));
        result.append(species);
    }

    // Marks which species have received a hair line; every species must have one by the end.
    QList<bool> described(result.size(), false);
    // The columns are the species latin name, the seven feature cells, diameter and length: 10 in
    // all.
    for (const TSourceLine& line : ReadSource(hairFile, 1 + int(cHairColumns.size()) + 2)) {
        // -1 marks a latin name not in the species file.
        const int index = byLatin.value(line.cells.at(0), -1);
        if (index < 0)
            line.Fail(QStringLiteral("hair given for an unlisted species: ") + line.cells.at(0));
        // A second hair line for the same species overwrites the states set by the first.
        TSpeciesSource& species = result[index];
        for (size_t i = 0; i < cHairColumns.size(); ++i) {
            const TFeatureSource& feature = Feature(cHairColumns[i]);
            const QString& cell = line.cells.at(int(i) + 1);
            // A cell has the form "primary/variations". For "round/oval,flat", the primary is
            // "round" and the variations are "oval,flat". A cell without "/" gives an empty
            // variation list, and "-" gives none explicitly.
            const QString primary = cell.section(QLatin1Char('/'), 0, 0);
            const QString variations = cell.section(QLatin1Char('/'), 1);
            try {
                species.primary[feature.feature] = feature.StateOf(primary);
                // State 0 is "unknown", which is not accepted as a primary state.
                if (species.primary[feature.feature] == 0)
                    line.Fail(QStringLiteral("a primary state must be known"));
                TByteSet set;
                if (variations != QLatin1String("-"))
                    for (const QString& key :
                         variations.split(QLatin1Char(','), Qt::SkipEmptyParts))
                        set.include(feature.StateOf(key));
                species.variations[feature.feature] = EncodeFeatureSet(feature.feature, set);
            } catch (const EVelloraError& error) {
                line.Fail(error.message());
            }
        }
        // Diameter in micrometres and length in millimetres follow the seven feature columns.
        species.primary[dfDiameter] = line.Int(int(cHairColumns.size()) + 1);
        species.primary[dfLength] = line.Int(int(cHairColumns.size()) + 2);
        if (species.primary[dfDiameter] <= 0 || species.primary[dfLength] <= 0)
            line.Fail(QStringLiteral("diameter and length must be positive"));
        // The size variations become ranges of classes rather than the single class of the
        // primary.
        species.variations[dfDiameter] = DiameterClasses(species.primary[dfDiameter]);
        species.variations[dfLength] = LengthClasses(species.primary[dfLength]);
        described[index] = true;
    }
    for (int i = 0; i < result.size(); ++i)
        if (!described[i])
            throw EVelloraError(QStringLiteral("TSampleSources: %1 gives no hair for %2")
                                    .arg(hairFile, result[i].latin));
    return result;
}

int TSampleSources::DiameterClass(int microns)
{
    // Under 20 µm is class 1, 20 to 40 is 2, 41 to 80 is 3, 81 to 150 is 4 and above 150 is 5.
    return microns < 20 ? 1 : microns <= 40 ? 2 : microns <= 80 ? 3 : microns <= 150 ? 4 : 5;
}

int TSampleSources::LengthClass(int millimetres)
{
    static const int bounds[] = {5, 10, 20, 30, 50, 100};
    for (int i = 0; i < 6; ++i)
        if (millimetres < bounds[i] || (i > 0 && millimetres <= bounds[i]))
            return i + 1;
    return 7;
}

int32_t TSampleSources::DiameterClasses(int microns)
{
    TByteSet set;
    // The set runs from the class of 60% of the diameter, rounded down, to the class of the
    // diameter itself. For 100 µm, 60 gives class 3 and 100 gives class 4, so the set is {3, 4}.
    for (int c = DiameterClass(microns * 6 / 10); c <= DiameterClass(microns); ++c)
        set.include(c);
    return EncodeFeatureSet(dfDiameter, set);
}

int32_t TSampleSources::LengthClasses(int millimetres)
{
    TByteSet set;
    // The same widening applies to length: for 40 mm, 24 gives class 4 and 40 gives class 5, so
    // the set is {4, 5}.
    for (int c = LengthClass(millimetres * 6 / 10); c <= LengthClass(millimetres); ++c)
        set.include(c);
    return EncodeFeatureSet(dfLength, set);
}
