#pragma once

#include "core/Vocabulary.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

// One state of a feature as the definition source lists it.
struct TStateSource
{
    int state = 0;
    QString key;   // the word the species sources and the picture renderer use
    QString label; // the text shown to the user
};

// The states of one feature, state 0 first.
struct TFeatureSource
{
    TDiagFeature feature = dfNone;
    QString table;
    QList<TStateSource> states;

    // The state number of a key; throws EVelloraError when the feature has no such state.
    int StateOf(const QString& key) const;
    const QString& KeyOf(int state) const { return states.at(state).key; }
};

// A sub-class, order or family.
struct TTaxonSource
{
    int id = 0;
    int parent = 0; // the sub-class of an order, the order of a family
    QString latin;
    QString common;
    QString note;
};

struct TSpeciesSource
{
    int id = 0;
    int subClass = 0;
    int order = 0;
    int family = 0;
    QString latin;
    QString common;
    QString status; // native, introduced or extinct
    QString remark;
    int32_t location = 0;
    // By feature: the primary state (diameter in microns, length in millimetres) and the coded
    // set of common variations.
    std::array<int, dfCuticle + 1> primary{};
    std::array<int32_t, dfCuticle + 1> variations{};
};

// The readable sources of the sample data in data/: the feature states, the hierarchy, the
// species with their distributions and hair characteristics, and the species of the sample
// import package. Every fault throws EVelloraError naming the file and line.
class TSampleSources
{
public:
    void Load(const QString& dataDir);

    const QList<TFeatureSource>& Features() const { return FFeatures; }
    const TFeatureSource& Feature(TDiagFeature feature) const;

    QList<TTaxonSource> SubClasses;
    QList<TTaxonSource> Orders;
    QList<TTaxonSource> Families;
    QList<TSpeciesSource> Species;
    // The import package: families it adds and its species (ids after the reference set).
    QList<TTaxonSource> PackageFamilies;
    QList<TSpeciesSource> PackageSpecies;

    const TTaxonSource& Taxon(TLevelType level, int id) const;

    // The classes of diameter and length that a maximum measurement spans (its own class and
    // those down to 60 per cent of it), as a coded set.
    static int32_t DiameterClasses(int microns);
    static int32_t LengthClasses(int millimetres);
    static int DiameterClass(int microns);
    static int LengthClass(int millimetres);

private:
    void LoadFeatures(const QString& fileName);
    QList<TTaxonSource> LoadTaxa(const QString& fileName, bool hasParent, bool hasNote) const;
    QList<TSpeciesSource> LoadSpecies(const QString& speciesFile, const QString& hairFile,
                                      int firstId, bool taxonomicOrder) const;

    QList<TFeatureSource> FFeatures;
};
