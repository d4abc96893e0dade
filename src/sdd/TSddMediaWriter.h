#pragma once

#include "core/Vocabulary.h"

#include <QHash>
#include <QList>
#include <QString>
#include <span>

class QXmlStreamWriter;
class TSession;
class TSpeciesList;
class TTable;

// The reference pictures (the photographs of each species' features, its distribution map, and
// the drawing and photograph of each state) as media objects. The pictures live inside the
// tables of the Data folder, so each reference is the table file's path relative to that
// folder, with the record's key and the picture's field as the fragment:
// "HairData/xctImage.dat#id=262145&field=Image0", "HairDefn/xct.dat#feature=3&field=drawing".
class TSddMediaWriter
{
public:
    // Finds every picture of the listed species; raises the store's error when an image table
    // cannot be read.
    void Collect(TSession& session, const TSpeciesList& species);
    // Finds the pictures of the states of the features in features.
    void CollectStates(TSession& session, std::span<const TDiagFeature> features);

    // The media ids of one species' pictures, in feature and slot order.
    QList<QString> MediaOf(int speciesId) const { return FBySpecies.value(speciesId); }
    QList<QString> MediaOfState(TDiagFeature df, int state) const;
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
    void collectStateTable(TTable& table, TDiagFeature df);
    void add(QList<QString>& owner, TMediaObject object);

    QList<TMediaObject> FObjects;
    QHash<int, QList<QString>> FBySpecies;
    // By feature and state, as the feature's bit set of that state.
    QHash<QPair<int, int>, QList<QString>> FByState;
};
