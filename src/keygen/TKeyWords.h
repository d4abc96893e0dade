#pragma once

#include "core/Vocabulary.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>

class TSpeciesItem;

// The words and pictures a written key uses: each feature's name, and each state's label and
// drawing (JPEG data), as the definition tables of the data give them.
class TKeyWords
{
public:
    void SetFeature(TDiagFeature df, const QString& name);
    // The name by which a program reading the JSON form knows the feature.
    void SetFeatureId(TDiagFeature df, const QString& id);
    void SetState(TDiagFeature df, int state, const QString& label, const QByteArray& drawing = {});

    // The name, or the feature's number when none was given.
    QString Feature(TDiagFeature df) const;
    // The id, or the name when none was given.
    QString FeatureId(TDiagFeature df) const;
    QString State(TDiagFeature df, int state) const;
    QByteArray Drawing(TDiagFeature df, int state) const;
    // The states of a coded set, lowest first.
    static QList<int> States(uint32_t bits);
    QStringList StateLabels(TDiagFeature df, uint32_t bits) const;

    // "Latin (Common)", or the Latin name alone.
    static QString SpeciesName(const TSpeciesItem& item);

private:
    static int key(TDiagFeature df, int state) { return int(df) * 256 + state; }

    QMap<int, QString> FFeatures;
    QMap<int, QString> FFeatureIds;
    QMap<int, QString> FLabels;
    QMap<int, QByteArray> FDrawings;
};
