#pragma once

#include "core/Vocabulary.h"

#include <QHash>
#include <QList>
#include <QString>
#include <span>

class QXmlStreamWriter;
class TField;
class TSddDocumentFiles;
class TSession;
class TSpeciesList;
class TTable;

// The reference pictures (the photographs of each species' features, its distribution map, and
// the drawing and photograph of each state) as media objects. The pictures live inside the
// tables of the Data folder; each is written as a file of the document's picture folder, named
// by its media id, and referenced by its path relative to the document:
// "key.sdd.media/m-xct-3-0.jpg", "key.sdd.media/m-s-xct-3-drawing.jpg".
class TSddMediaWriter
{
public:
    // Without files the document has no pictures: no table of them is read and no media object
    // is written.
    explicit TSddMediaWriter(TSddDocumentFiles* files) : FFiles(files) {}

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
    // Writes the picture's file; the answer is the object that refers to it.
    TMediaObject picture(const QString& id, const QString& label, const TField& image);
    void add(QList<QString>& owner, TMediaObject object);

    TSddDocumentFiles* FFiles;

    QList<TMediaObject> FObjects;
    QHash<int, QList<QString>> FBySpecies;
    // By feature and state, as the feature's bit set of that state.
    QHash<QPair<int, int>, QList<QString>> FByState;
};
