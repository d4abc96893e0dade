/*
 * Writes the taxon names and one taxonomy, both derived from the species list rather than from any
 * parent links in the tables. WriteNames takes each higher level in turn, collects the ids its
 * species use, reads that level's table for their Latin and common names, and then names the
 * species themselves. WriteHierarchy groups species by their (sub-class, order, family) branch and
 * writes one node for each distinct branch prefix, followed by the species nodes under it. Node
 * ids encode the whole path, so a family id met under two different orders becomes two nodes. Both
 * methods read the same FSpecies and use TSddIds::Taxon, so node references match the names.
 */
#include "TSddTaxaWriter.h"

#include "TSddIds.h"
#include "TSddXml.h"
#include "core/TDefn.h"
#include "core/TSpeciesList.h"
#include "data/TServer.h"
#include "platform/TField.h"
#include "platform/TTable.h"

#include <QXmlStreamWriter>
#include <map>
#include <set>
#include <tuple>

namespace {
// Sub-class, order, family: parents come before children in both writers.
const TLevelType cHigherLevels[] = {ltSubClass, ltOrder, ltFamily};

// The record ids of the sub-class, order and family above a species: the path of its branch.
using TBranch = std::tuple<int, int, int>;

QString nodeId(TLevelType level, const TBranch& branch)
{
    const auto [sub, ord, fam] = branch;
    switch (level) {
    case ltSubClass:
        // For branch (2, 5, 9) the ids are "n2", "n2-5" and "n2-5-9"; the default case covers
        // families and any other level.
        return QStringLiteral("n%1").arg(sub);
    case ltOrder:
        return QStringLiteral("n%1-%2").arg(sub).arg(ord);
    default:
        return QStringLiteral("n%1-%2-%3").arg(sub).arg(ord).arg(fam);
    }
}

int branchId(TLevelType level, const TBranch& branch)
{
    const auto [sub, ord, fam] = branch;
    // Chooses the branch's record id at the given level.
    return level == ltSubClass ? sub : level == ltOrder ? ord : fam;
}

void writeNode(QXmlStreamWriter& xml, const QString& id, const QString& parent,
               const QString& taxon)
{
    xml.writeStartElement(QStringLiteral("Node"));
    xml.writeAttribute(QStringLiteral("id"), id);
    // An empty parent means a top node, so sub-class nodes carry no Parent element.
    if (!parent.isEmpty())
        TSddXml::Ref(xml, QStringLiteral("Parent"), parent);
    TSddXml::Ref(xml, QStringLiteral("TaxonName"), taxon);
    xml.writeEndElement();
}
} // namespace

TSddTaxaWriter::TSddTaxaWriter(TServer& server, const TSpeciesList& species)
    : FServer(server), FSpecies(species)
{
}

QHash<int, TSddTaxaWriter::TNames> TSddTaxaWriter::readLevel(TLevelType level)
{
    QHash<int, TNames> names;
    // Reads the whole table of the level, named by the level's name, into memory.
    TTable table(FServer.Session(), cHierarchyDb, TDefn::Words().LevelToName(level));
    table.Open();
    for (table.First(); !table.Eof(); table.Next())
        names.insert(table.FieldByName(QStringLiteral("id")).AsInteger(),
                     {table.FieldByName(QStringLiteral("Latin")).AsString(),
                      table.FieldByName(QStringLiteral("Common")).AsString()});
    return names;
}

void TSddTaxaWriter::writeName(QXmlStreamWriter& xml, TLevelType level, int id, const TNames& names)
{
    xml.writeStartElement(QStringLiteral("TaxonName"));
    xml.writeAttribute(QStringLiteral("id"), TSddIds::Taxon(level, id));
    xml.writeStartElement(QStringLiteral("Representation"));
    xml.writeStartElement(QStringLiteral("Label"));
    // The Latin label carries its own language tag, set apart from the dataset's "en-au", which
    // the common name inherits.
    xml.writeAttribute(QStringLiteral("xml:lang"), QStringLiteral("zxx-x-taxon"));
    xml.writeCharacters(names.Latin);
    xml.writeEndElement();
    // The common-name label is omitted when the name is empty.
    if (!names.Common.isEmpty())
        xml.writeTextElement(QStringLiteral("Label"), names.Common);
    xml.writeTextElement(QStringLiteral("Detail"), TDefn::Words().LevelToName(level));
    xml.writeEndElement();
    xml.writeEndElement();
}

void TSddTaxaWriter::WriteNames(QXmlStreamWriter& xml)
{
    xml.writeStartElement(QStringLiteral("TaxonNames"));
    for (TLevelType level : cHigherLevels) {
        // A std::set drops repeats and sorts, so each used id at this level is named once, in
        // ascending order.
        std::set<int> used;
        for (int i = 0; i < FSpecies.Count(); ++i) {
            const TSpeciesItem& item = *FSpecies.Item(i);
            used.insert(branchId(level, {item.FSubClass, item.FOrder, item.FFamily}));
        }
        // An id absent from the table is named "Unknown id" followed by the id, for example
        // "Unknown id7", with no common name.
        const QHash<int, TNames> names = readLevel(level);
        for (int id : used)
            // A taxon the table lacks is named as the program names it in the tree.
            writeName(
                xml, level, id,
                names.value(id, {QStringLiteral("Unknown id") + QString::number(id), QString()}));
    }
    for (int i = 0; i < FSpecies.Count(); ++i) {
        const TSpeciesItem& item = *FSpecies.Item(i);
        writeName(xml, ltSpecies, item.FId, {item.FLatin, item.FCommon});
    }
    xml.writeEndElement();
}

void TSddTaxaWriter::WriteHierarchy(QXmlStreamWriter& xml)
{
    // A std::map orders the branches by sub-class, then order, then family id; the species inside
    // each branch keep their list order.
    std::map<TBranch, QList<int>> branches;
    for (int i = 0; i < FSpecies.Count(); ++i) {
        const TSpeciesItem& item = *FSpecies.Item(i);
        branches[{item.FSubClass, item.FOrder, item.FFamily}] << item.FId;
    }

    xml.writeStartElement(QStringLiteral("TaxonHierarchies"));
    xml.writeStartElement(QStringLiteral("TaxonHierarchy"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("h1"));
    TSddXml::Representation(xml, QStringLiteral("Sub-class, order, family and species"));
    xml.writeTextElement(QStringLiteral("TaxonHierarchyType"),
                         QStringLiteral("UnspecifiedTaxonomy"));
    xml.writeStartElement(QStringLiteral("Nodes"));
    // Tracks prefix nodes already written. After (2, 5, 9), the branch (2, 5, 11) skips "n2" and
    // "n2-5" and writes only "n2-5-11", with parent "n2-5".
    QHash<QString, bool> written;
    for (const auto& [branch, species] : branches) {
        QString parent;
        for (TLevelType level : cHigherLevels) {
            const QString id = nodeId(level, branch);
            if (!written.contains(id))
                writeNode(xml, id, parent, TSddIds::Taxon(level, branchId(level, branch)));
            written.insert(id, true);
            parent = id;
        }
        for (int speciesId : species)
            writeNode(xml, QStringLiteral("n-sp%1").arg(speciesId), parent,
                      TSddIds::Taxon(ltSpecies, speciesId));
    }
    // Closes Nodes, TaxonHierarchy and TaxonHierarchies in that order.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
}
