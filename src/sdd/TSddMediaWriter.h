#pragma once

#include "core/Vocabulary.h"

#include <QHash>
#include <QList>
#include <QString>

class QXmlStreamWriter;
class TSession;
class TSpeciesList;
class TTable;

// The reference pictures of the species (the photographs of each feature and the distribution
// map) as media objects. The pictures live inside the image tables of the Data folder, so each
// reference is the table file's path relative to that folder, with the record's level id and
// the picture's field as the fragment: "HairData/xctImage.dat#id=262145&field=Image0".
class TSddMediaWriter
{
public:
    // Finds every picture of the listed species; raises the store's error when an image table
    // cannot be read.
    void Collect(TSession& session, const TSpeciesList& species);

    // The media ids of one species' pictures, in feature and slot order.
    QList<QString> MediaOf(int speciesId) const { return FBySpecies.value(speciesId); }
    int Count() const { return int(FObjects.size()); }

    void Write(QXmlStreamWriter& xml) const;

private:
    struct TMediaObject
    {
        QString Id;
        QString Label;
        QString Href;
    };
    void collectTable(TTable& table, TDiagFeature df, const TSpeciesList& species);
    void add(int speciesId, TMediaObject object);

    QList<TMediaObject> FObjects;
    QHash<int, QList<QString>> FBySpecies;
};
