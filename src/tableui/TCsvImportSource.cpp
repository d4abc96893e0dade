/*
 * Serves a CSV file to the import window: the whole file is read and parsed once, the first row
 * gives the headings from which the mapping is proposed, and each item is one column. Mapping
 * calls go to the TTableMapping, while Preview and Write each make a new TTableImport on the same
 * data, with no row finisher set.
 */
#include "TCsvImportSource.h"

#include "core/EVelloraError.h"
#include "tableio/TCsvReader.h"
#include "tableio/TTableImport.h"

#include <QFile>

TCsvImportSource::TCsvImportSource(const QString& fileName, TDefnServer& defnServer,
                                   TIniFiler& iniFiler)
    : FDefnServer(defnServer), FIniFiler(iniFiler)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EVelloraError(
            QStringLiteral("%1 cannot be read: %2.").arg(fileName, file.errorString()));
    FTable = TCsvReader::Read(file.readAll());
    // Fewer than two rows means headings alone, or nothing, so there is no species to import.
    if (FTable.Rows.size() < 2)
        throw EVelloraError(QStringLiteral("%1 holds no species: the first row heads the columns "
                                           "and each row after it is one species.")
                                .arg(fileName));
    FMapping = TTableMapping::Propose(FTable.Rows.first());
}

// The base class's answer: every index of Choices, from 0 up.
QList<int> TImportSource::Allowed(int) const
{
    QList<int> all;
    for (int choice = 0; choice < Choices().size(); ++choice)
        all << choice;
    return all;
}

QString TCsvImportSource::ItemWord() const
{
    return QStringLiteral("Column");
}

int TCsvImportSource::Count() const
{
    return FMapping.ColumnCount();
}

QString TCsvImportSource::Name(int item) const
{
    return FTable.Rows.first().value(item);
}

QString TCsvImportSource::Example(int item) const
{
    // The example is the first data row's cell, its runs of blanks made one; a row shorter than
    // the column gives an empty example.
    return FTable.Rows.value(1).value(item).simplified();
}

QStringList TCsvImportSource::Choices() const
{
    return QStringList{QStringLiteral("(left out)")} + TTableColumns::Headings();
}

int TCsvImportSource::Choice(int item) const
{
    // Choices starts with "(left out)", so field f is choice f + 1 and choice 0 is field -1;
    // SetChoice undoes the same offset.
    return int(FMapping.Field(item)) + 1;
}

void TCsvImportSource::SetChoice(int item, int choice)
{
    FMapping.SetField(item, TTableField(choice - 1));
}

QStringList TCsvImportSource::MappingProblems() const
{
    return FMapping.Problems();
}

TTablePreview TCsvImportSource::Preview(const TProgress& progress)
{
    return TTableImport(FDefnServer, FIniFiler).Preview(FTable, FMapping, progress);
}

QList<int> TCsvImportSource::Write(const TTablePreview& preview, const TProgress& progress)
{
    // createTaxa is true because the window asks the user about new orders and families before it
    // calls Write.
    return TTableImport(FDefnServer, FIniFiler).Write(preview, true, progress);
}
