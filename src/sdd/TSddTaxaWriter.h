#pragma once

#include "core/Vocabulary.h"

#include <QHash>
#include <QString>

class QXmlStreamWriter;
class TServer;
class TSpeciesList;

// The taxon names of the key (sub-classes, orders, families and species, with Latin and common
// names) and the one taxonomy that links them. The higher levels have no parent of their own in
// the data: each species names its sub-class, order and family, so the tree is built from the
// species, and only the taxa that hold a species appear.
class TSddTaxaWriter
{
public:
    TSddTaxaWriter(TServer& server, const TSpeciesList& species);

    void WriteNames(QXmlStreamWriter& xml);
    void WriteHierarchy(QXmlStreamWriter& xml);

private:
    struct TNames
    {
        QString Latin;
        QString Common;
    };
    // Latin and common names of every record of a level's table, by record id.
    QHash<int, TNames> readLevel(TLevelType level);
    void writeName(QXmlStreamWriter& xml, TLevelType level, int id, const TNames& names);

    TServer& FServer;
    const TSpeciesList& FSpecies;
};
