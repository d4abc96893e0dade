#pragma once

#include "TImportSource.h"
#include "tableio/TTableMapping.h"

class TDefnServer;
class TIniFiler;

// A spreadsheet (CSV) as the import window's source: its columns mapped to the fields of a
// species, proposed from their headings.
class TCsvImportSource : public TImportSource
{
public:
    // Raises EVelloraError when the file cannot be read or holds no species.
    TCsvImportSource(const QString& fileName, TDefnServer& defnServer, TIniFiler& iniFiler);

    QString ItemWord() const override;
    int Count() const override;
    QString Name(int item) const override;
    QString Example(int item) const override;
    QStringList Choices() const override;
    int Choice(int item) const override;
    void SetChoice(int item, int choice) override;
    QStringList MappingProblems() const override;

    TCsvTable Table() override { return FTable; }
    TTablePreview Preview(const TProgress& progress) override;
    QList<int> Write(const TTablePreview& preview, const TProgress& progress) override;

private:
    TDefnServer& FDefnServer;
    TIniFiler& FIniFiler;
    TCsvTable FTable;
    TTableMapping FMapping;
};
