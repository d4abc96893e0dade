#pragma once

#include "RefDataFixture.h"
#include "tableio/TTableColumns.h"
#include "tableio/TTablePreview.h"
#include "tableio/TTableWords.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QStringList>
#include <memory>

// A copy of the sample data and spreadsheets of new species to bring into it.
class TableFixture : public RefDataFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A species the sample data does not have, placed in a family it has; every feature given
    // as "usual|variation" by the state labels, the places by name. n makes its names unique.
    QStringList ValidRow(int n) const;
    // The spreadsheet of the rows, headed as the export heads it, as the export writes it.
    static QByteArray Csv(const QList<QStringList>& rows);
    // The same with the cells given by field changed.
    static QStringList Changed(QStringList row, const QMap<TTableField, QString>& cells);

    TTablePreview Preview(const QByteArray& csv) const;
    // Previews and imports; raises as the import does.
    QList<int> Import(const QByteArray& csv, bool createTaxa) const;
    // Takes every species and taxon out of the data, the definitions staying.
    void RemoveAllSpecies() const;
    // The label of a state of the sample data.
    QString StateLabel(TDiagFeature df, int state) const;

private:
    std::unique_ptr<TTableWords> FWords;
};
