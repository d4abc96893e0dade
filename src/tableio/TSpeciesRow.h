#pragma once

#include "TTableColumns.h"
#include "refdata/TSpeciesRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

class TTableWords;

// One species as a row of a spreadsheet, and back: the names, the taxa by their Latin and
// common names, each feature's usual state followed by its variations ("Oval|Round"; diameter
// and length as the largest value followed by the size classes also reached), the places by
// name and the notes as plain text. A cell beginning with "=", "+", "-" or "@" is only ever
// text.
class TSpeciesRow
{
public:
    // A cell that does not say what a species can hold, and why, in plain words.
    struct TProblem
    {
        TTableField Field = tfNone;
        QString Reason;
    };
    // The taxa already in the data, by level.
    using TKnownTaxa = QHash<int, QList<TTaxon>>;

    explicit TSpeciesRow(const TTableWords& words);

    // The cells of a record, by field (TTableColumns' order).
    QStringList Cells(const TSpeciesRecord& record) const;
    // The record that cells (by field; a field no column holds is empty) describe: a new
    // species whose taxa are those known of the same Latin name, or new ones. What a cell
    // cannot give is left empty and added to problems.
    TSpeciesRecord Record(const QStringList& cells, const TKnownTaxa& known,
                          QList<TProblem>& problems) const;

private:
    QString FeatureCell(const TSpeciesRecord& record, TDiagFeature df) const;
    QString PlacesCell(int32_t coded, bool stateMap) const;
    void ReadFeature(const QString& cell, TDiagFeature df, TSpeciesRecord& record,
                     QList<TProblem>& problems) const;
    std::optional<int> ReadMeasure(const QString& text, TDiagFeature df,
                                   QList<TProblem>& problems) const;
    int32_t ReadPlaces(const QString& cell, TTableField field, QList<TProblem>& problems) const;
    static TTaxon ReadTaxon(const QString& latin, const QString& common,
                            const QList<TTaxon>& known);

    const TTableWords& FWords;
};
