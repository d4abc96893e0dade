#pragma once

#include "TSddDataset.h"

#include <QByteArray>

class QXmlStreamReader;

// Reads the parts of an SDD 1.1 document an identification key is made of (TSddDataset), as
// Vellora and other programs write them. What it does not use it passes over.
class TSddReader
{
public:
    // Raises EVelloraError, naming the line, when the document is not well-formed XML or not
    // an SDD document.
    static TSddDataset Read(const QByteArray& xml);

private:
    explicit TSddReader(QXmlStreamReader& xml) : FXml(xml) {}

    void ReadTaxonName();
    void ReadNode(QHash<QString, QString>& nodeTaxa, QHash<QString, QString>& nodeParents);
    void ReadCharacter(bool quantitative);
    void ReadDescription();
    void ReadSummary(TSddDataset::TDescription& description);
    void ReadMediaObject();
    void ReadArea();
    // The labels and the detail of a Representation; media it refers to go to media.
    void ReadRepresentation(QList<std::pair<QString, QString>>& labels, QString& detail,
                            QStringList* media = nullptr);
    QString Attribute(const char* name) const;
    // Reads to the end of the current element, calling each for every child element.
    template <typename T> void Children(T each);

    QXmlStreamReader& FXml;
    TSddDataset FData;
};
