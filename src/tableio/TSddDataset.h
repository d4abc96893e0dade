#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// What an SDD 1.1 document says about its taxa, as TSddReader finds it: the names and their
// hierarchy, the characters with their states, one description per taxon, the geographic
// areas and the media objects. Everything is kept by the document's own ids.
struct TSddDataset
{
    struct TTaxonName
    {
        QString Latin;
        QString Common;
        // The rank as the document words it ("Family", "order"), or empty.
        QString Rank;
    };
    struct TState
    {
        QString Id;
        QString Label;
    };
    struct TCharacter
    {
        QString Id;
        QString Label;
        bool Quantitative = false;
        QList<TState> States;
    };
    struct TCoded
    {
        QString State;
        // A state with a modifier ("variation", "rarely") is one the taxon also shows.
        bool Modified = false;
    };
    struct TDescription
    {
        QString Id;
        QString Label;
        QString Detail;
        QString Taxon;
        QStringList Areas;
        QStringList Media;
        // By character id.
        QHash<QString, QList<TCoded>> Categorical;
        // By character id and measure type ("Max", "Min", "Mean").
        QHash<QString, QHash<QString, double>> Measures;
    };
    struct TMedia
    {
        QString Label;
        QString Href;
    };
    struct TArea
    {
        QString Label;
        QString Detail;
    };

    QHash<QString, TTaxonName> Taxa;
    // By taxon id, the taxon the hierarchy places it under.
    QHash<QString, QString> Parents;
    QList<TCharacter> Characters;
    QList<TDescription> Descriptions;
    QHash<QString, TMedia> Media;
    QHash<QString, TArea> Areas;
};
