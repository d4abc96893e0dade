/*
 * Reads an SDD export in one pass of a streaming XML reader, filling the public tables of
 * SddDocument as elements open, and runs xmllint on a file against the SDD schema. Parse keeps a
 * stack of element names and a stack of the enclosing elements that carry an id, so each element
 * is credited to the innermost object with an id. Elements inside a CodedDescription are also
 * gathered into that description, and its states are filed under the character named by the latest
 * Categorical or Quantitative ref. Parse adds to what the object already holds, so each document
 * needs a fresh object.
 */
#include "SddDocument.h"

#include "TestFolders.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

namespace {
QString attribute(const QXmlStreamReader& xml, const char* name)
{
    return xml.attributes().value(QLatin1String(name)).toString();
}
} // namespace

bool SddDocument::Parse(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    // Kept in step with the reader so path.value(path.size() - 2) names the parent of the element
    // just opened.
    QStringList path;    // element names from the root
    QStringList idStack; // the innermost objects with an id
    QString character;   // the categorical character being read
    Description* description = nullptr;
    QString descriptionChar;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            // The closing element is still the last of path here; ending a CodedDescription stops
            // gathering into it.
            if (path.last() == QLatin1String("CodedDescription"))
                description = nullptr;
            // An entry is dropped only when the closing element's name matches it, e.g. "Node n5"
            // at </Node>, so closing elements without an id leave the stack alone.
            if (!idStack.isEmpty() && idStack.last().startsWith(path.last() + QLatin1Char(' ')))
                idStack.removeLast();
            path.removeLast();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        path << name;
        ++Count[name];
        // Both come back empty when the attribute is absent, and an empty id or ref is not
        // recorded.
        const QString id = attribute(xml, "id");
        const QString ref = attribute(xml, "ref");
        if (!id.isEmpty()) {
            Ids.insert(id, name);
            idStack << name + QLatin1Char(' ') + id;
        }
        if (!ref.isEmpty())
            Refs << qMakePair(name, ref);
        // The id part of the innermost entry: "StateDefinition s-3" gives "s-3"; empty outside
        // every object with an id.
        const QString owner = idStack.isEmpty() ? QString() : idStack.last().section(' ', 1);
        // Only the Label branch ends the step early; every other element still reaches the
        // description checks below.
        if (name == QLatin1String("CategoricalCharacter"))
            character = id;
        else if (name == QLatin1String("StateDefinition"))
            CharacterStates[character] << id;
        else if (name == QLatin1String("Parent"))
            Nodes[owner].first = ref;
        else if (name == QLatin1String("TaxonName") &&
                 path.value(path.size() - 2) == QLatin1String("Node"))
            Nodes[owner].second = ref;
        else if (name == QLatin1String("MediaObject") && !ref.isEmpty()) {
            // Every media reference counts, repeated ones included.
            ++MediaReferences;
            if (!MediaOwner.contains(ref))
                MediaOwner.insert(ref, owner);
        } else if (name == QLatin1String("Source"))
            Sources.insert(owner, attribute(xml, "href"));
        else if (name == QLatin1String("CodedDescription"))
            description = &Descriptions[id];
        else if (name == QLatin1String("Label") && !Labels.contains(owner) &&
                 path.value(path.size() - 2) == QLatin1String("Representation")) {
            // readElementText consumes the element's end, so the loop never sees it and the path
            // entry pushed above has to be popped here by hand.
            const QString text = xml.readElementText();
            Labels.insert(owner, text);
            if (description && description->Label.isEmpty())
                description->Label = text;
            path.removeLast();
            continue;
        }
        // Elements outside any CodedDescription stop here.
        if (!description)
            continue;
        if (name == QLatin1String("TaxonName"))
            description->Taxon = ref;
        else if (name == QLatin1String("GeographicArea"))
            description->Areas << ref;
        else if (name == QLatin1String("MediaObject"))
            description->Media << ref;
        else if (name == QLatin1String("Categorical") || name == QLatin1String("Quantitative"))
            descriptionChar = ref;
        else if (name == QLatin1String("State"))
            description->States[descriptionChar] << State{ref, false};
        else if (name == QLatin1String("Modifier"))
            description->States[descriptionChar].last().Variation = true;
        else if (name == QLatin1String("Measure") && attribute(xml, "type") == QLatin1String("Max"))
            description->Maxima.insert(descriptionChar, attribute(xml, "value"));
    }
    // Error is cleared when the document reads through.
    Error = xml.hasError() ? xml.errorString() : QString();
    return !xml.hasError();
}

QString SddDocument::SchemaErrors(const QString& file)
{
    const QString schema = QStringLiteral(VELLORA_SDD_SCHEMA_DIR "/SDD.xsd");
    // "skip" is returned before any process starts when the schema file or an xmllint on the
    // search path is missing.
    if (!QFileInfo::exists(schema) ||
        QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty())
        return QStringLiteral("skip");
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"),
                                           QStringLiteral("--schema"), schema, file});
    // A run longer than two minutes gets its own message.
    if (!lint.waitForFinished(120000))
        return QStringLiteral("xmllint did not finish");
    if (lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0)
        return {};
    // Any other outcome, a crash included, gives at most the first 4000 bytes of xmllint's error
    // output.
    return QString::fromUtf8(lint.readAllStandardError().left(4000));
}
