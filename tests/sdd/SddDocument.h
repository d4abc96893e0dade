#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// An exported SDD document read back with a plain XML reader: what the tests look at.
class SddDocument
{
public:
    // What xmllint says of the file against the SDD schema: empty when it validates, "skip"
    // when the schema or xmllint cannot be found here.
    static QString SchemaErrors(const QString& file);
    // A state named in a coded description.
    struct State
    {
        QString Ref;
        bool Variation = false;
    };
    struct Description
    {
        QString Label;
        QString Taxon;
        QStringList Areas;
        QStringList Media;
        // By character id.
        QMap<QString, QList<State>> States;
        QMap<QString, QString> Maxima;
    };

    // False, with the reader's message in Error, when the bytes are not well-formed XML.
    bool Parse(const QByteArray& bytes);

    QString Error;
    // Elements of each name, counted through the whole document.
    QHash<QString, int> Count;
    // Every id and the element that carries it.
    QHash<QString, QString> Ids;
    // The first label of every object with an id.
    QHash<QString, QString> Labels;
    // Every ref attribute, with the element that holds it.
    QList<QPair<QString, QString>> Refs;
    // The states of each categorical character, in order.
    QMap<QString, QStringList> CharacterStates;
    // The parent node and the taxon of each node of the taxon hierarchy, by node id.
    QHash<QString, QPair<QString, QString>> Nodes;
    // The object whose representation references each media object, by media id; a media
    // object referenced twice is listed under the first.
    QHash<QString, QString> MediaOwner;
    int MediaReferences = 0;
    // The href of each media object.
    QHash<QString, QString> Sources;
    QMap<QString, Description> Descriptions;
};
