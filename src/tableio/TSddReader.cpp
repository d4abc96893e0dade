/*
 * Reads an SDD document into a TSddDataset in one streaming pass of QXmlStreamReader. Read scans
 * every start element at any depth and hands the ones it knows to a Read method. That method
 * consumes the element's children through Children and leaves the reader on the element's end, so
 * the scan resumes after it. Hierarchy nodes are gathered by node id and turned into
 * taxon-to-parent pairs only after the pass, because a node may name a parent that comes later.
 */
#include "TSddReader.h"

#include "core/EVelloraError.h"

#include <QXmlStreamReader>

namespace {
bool Is(const QXmlStreamReader& xml, const char* name)
{
    // name() is the local name, so a namespace prefix on the element makes no difference.
    return xml.name() == QLatin1String(name);
}

// The label of a taxon's scientific name, as Vellora marks it.
const QLatin1String cTaxonLanguage("zxx-x-taxon");
} // namespace

template <typename T> void TSddReader::Children(T each)
{
    // readNextStartElement stops at the current element's end, so each call of each must consume
    // its child whole, by reading its text or skipping it. Otherwise the loop would step into
    // grandchildren.
    while (FXml.readNextStartElement())
        each();
}

QString TSddReader::Attribute(const char* name) const
{
    // Empty when the attribute is absent.
    return FXml.attributes().value(QLatin1String(name)).toString();
}

TSddDataset TSddReader::Read(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    TSddReader reader(xml);
    if (!xml.readNextStartElement() || !Is(xml, "Datasets"))
        throw EVelloraError(QStringLiteral("This is not an SDD document: it does not begin with "
                                           "<Datasets>."));
    QHash<QString, QString> nodeTaxa;
    QHash<QString, QString> nodeParents;
    // Sections are found wherever they nest; only their own elements are read.
    while (!xml.atEnd()) {
        // readNext goes into every element, so sections are reached at any depth.
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // Only elements with an id define something; a TaxonName, MediaObject or GeographicArea
        // carrying just a ref points elsewhere and is passed over.
        if (Is(xml, "TaxonName") && !reader.Attribute("id").isEmpty())
            reader.ReadTaxonName();
        else if (Is(xml, "Node"))
            reader.ReadNode(nodeTaxa, nodeParents);
        else if (Is(xml, "CategoricalCharacter") || Is(xml, "QuantitativeCharacter"))
            reader.ReadCharacter(Is(xml, "QuantitativeCharacter"));
        else if (Is(xml, "CodedDescription"))
            reader.ReadDescription();
        else if (Is(xml, "MediaObject") && !reader.Attribute("id").isEmpty())
            reader.ReadMediaObject();
        else if (Is(xml, "GeographicArea") && !reader.Attribute("id").isEmpty())
            reader.ReadArea();
    }
    // This also catches a document cut off before its end.
    if (xml.hasError())
        throw EVelloraError(QStringLiteral("The SDD document cannot be read at line %1: %2.")
                                .arg(xml.lineNumber())
                                .arg(xml.errorString()));
    for (auto node = nodeTaxa.begin(); node != nodeTaxa.end(); ++node) {
        // For example, node n2 with Parent n1, where n1 names taxon t1 and n2 names t2, places t2
        // under t1. A node with no parent, or whose parent names no taxon, adds nothing.
        const QString parent = nodeTaxa.value(nodeParents.value(node.key()));
        if (!parent.isEmpty())
            reader.FData.Parents.insert(node.value(), parent);
    }
    return reader.FData;
}

void TSddReader::ReadRepresentation(QList<std::pair<QString, QString>>& labels, QString& detail,
                                    QStringList* media)
{
    Children([&] {
        if (Is(FXml, "Label")) {
            // Only labels without a role are kept, each with its xml:lang; readElementText leaves
            // the reader on the Label's end, as Children needs.
            const QString language = FXml.attributes().value(QStringLiteral("xml:lang")).toString();
            const QString role = Attribute("role");
            const QString text = FXml.readElementText().trimmed();
            if (role.isEmpty())
                labels << std::pair{language, text};
        } else if (Is(FXml, "Detail")) {
            // A later Detail replaces an earlier one.
            detail = FXml.readElementText().trimmed();
        } else if (Is(FXml, "MediaObject") && media) {
            *media << Attribute("ref");
            FXml.skipCurrentElement();
        } else {
            FXml.skipCurrentElement();
        }
    });
}

void TSddReader::ReadTaxonName()
{
    const QString id = Attribute("id");
    // operator[] makes the entry, so a repeated id fills the same taxon.
    TSddDataset::TTaxonName& taxon = FData.Taxa[id];
    QList<std::pair<QString, QString>> labels;
    Children([&] {
        if (Is(FXml, "Representation"))
            ReadRepresentation(labels, taxon.Rank);
        else if (Is(FXml, "Rank"))
            taxon.Rank = Attribute("literal").isEmpty() ? FXml.readElementText().trimmed()
                                                        : Attribute("literal");
        else
            FXml.skipCurrentElement();
    });
    // The scientific name is the label so marked, else the first; the common name the next.
    int latin = 0;
    // The last marked label wins. For example, ("en", "Water beetles") then (cTaxonLanguage,
    // "Dytiscidae") give Latin "Dytiscidae" and common "Water beetles"; with no marked label the
    // first is Latin and the second common.
    for (int i = 0; i < labels.size(); ++i)
        if (labels.at(i).first == cTaxonLanguage)
            latin = i;
    taxon.Latin = labels.value(latin).second;
    for (int i = 0; i < labels.size() && taxon.Common.isEmpty(); ++i)
        if (i != latin)
            taxon.Common = labels.at(i).second;
}

void TSddReader::ReadNode(QHash<QString, QString>& nodeTaxa, QHash<QString, QString>& nodeParents)
{
    const QString id = Attribute("id");
    // Each child is skipped once its ref is read, and a later Parent replaces an earlier one.
    Children([&] {
        if (Is(FXml, "Parent"))
            nodeParents.insert(id, Attribute("ref"));
        else if (Is(FXml, "TaxonName"))
            nodeTaxa.insert(id, Attribute("ref"));
        FXml.skipCurrentElement();
    });
}

void TSddReader::ReadCharacter(bool quantitative)
{
    TSddDataset::TCharacter character;
    character.Id = Attribute("id");
    character.Quantitative = quantitative;
    Children([&] {
        if (Is(FXml, "Representation")) {
            QList<std::pair<QString, QString>> labels;
            QString detail;
            ReadRepresentation(labels, detail);
            // The first role-less label names the character; its Detail is read and dropped.
            character.Label = labels.value(0).second;
        } else if (Is(FXml, "States")) {
            Children([&] {
                if (!Is(FXml, "StateDefinition")) {
                    FXml.skipCurrentElement();
                    return;
                }
                TSddDataset::TState state{Attribute("id"), QString()};
                Children([&] {
                    QList<std::pair<QString, QString>> labels;
                    QString detail;
                    if (Is(FXml, "Representation"))
                        ReadRepresentation(labels, detail);
                    else
                        FXml.skipCurrentElement();
                    // The state's label is the first label of the last Representation that has
                    // any; its id is kept even without one.
                    if (!labels.isEmpty())
                        state.Label = labels.first().second;
                });
                character.States << state;
            });
        } else {
            FXml.skipCurrentElement();
        }
    });
    // Characters keep document order, which decides in Propose which character gets a feature
    // first.
    FData.Characters << character;
}

void TSddReader::ReadDescription()
{
    TSddDataset::TDescription description;
    description.Id = Attribute("id");
    Children([&] {
        if (Is(FXml, "Representation")) {
            QList<std::pair<QString, QString>> labels;
            ReadRepresentation(labels, description.Detail, &description.Media);
            description.Label = labels.value(0).second;
        } else if (Is(FXml, "Scope")) {
            Children([&] {
                // The last TaxonName in the scope wins; every GeographicArea is kept.
                if (Is(FXml, "TaxonName"))
                    description.Taxon = Attribute("ref");
                else if (Is(FXml, "GeographicArea"))
                    description.Areas << Attribute("ref");
                FXml.skipCurrentElement();
            });
        } else if (Is(FXml, "SummaryData")) {
            ReadSummary(description);
        } else {
            FXml.skipCurrentElement();
        }
    });
    FData.Descriptions << description;
}

void TSddReader::ReadSummary(TSddDataset::TDescription& description)
{
    Children([&] {
        const QString character = Attribute("ref");
        if (Is(FXml, "Categorical")) {
            // operator[] makes the entry even when no state follows, and a second block for the
            // same character adds to the same list.
            QList<TSddDataset::TCoded>& states = description.Categorical[character];
            Children([&] {
                if (!Is(FXml, "State")) {
                    FXml.skipCurrentElement();
                    return;
                }
                TSddDataset::TCoded coded{Attribute("ref"), false};
                Children([&] {
                    // Any Modifier child marks the state, whatever it holds.
                    coded.Modified = coded.Modified || Is(FXml, "Modifier");
                    FXml.skipCurrentElement();
                });
                states << coded;
            });
        } else if (Is(FXml, "Quantitative")) {
            QHash<QString, double>& measures = description.Measures[character];
            Children([&] {
                if (Is(FXml, "Measure"))
                    measures.insert(Attribute("type"), Attribute("value").toDouble());
                FXml.skipCurrentElement();
            });
        } else {
            FXml.skipCurrentElement();
        }
    });
}

void TSddReader::ReadMediaObject()
{
    TSddDataset::TMedia& media = FData.Media[Attribute("id")];
    Children([&] {
        if (Is(FXml, "Representation")) {
            QList<std::pair<QString, QString>> labels;
            QString detail;
            ReadRepresentation(labels, detail);
            media.Label = labels.value(0).second;
        } else if (Is(FXml, "Source")) {
            // A later Source replaces an earlier href.
            media.Href = Attribute("href");
            FXml.skipCurrentElement();
        } else {
            FXml.skipCurrentElement();
        }
    });
}

void TSddReader::ReadArea()
{
    TSddDataset::TArea& area = FData.Areas[Attribute("id")];
    Children([&] {
        if (Is(FXml, "Representation")) {
            QList<std::pair<QString, QString>> labels;
            // This Detail is what TSddImport compares with "Region".
            ReadRepresentation(labels, area.Detail);
            area.Label = labels.value(0).second;
        } else {
            FXml.skipCurrentElement();
        }
    });
}
