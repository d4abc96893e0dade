#pragma once

#include "TImportSource.h"
#include "tableio/TSddImport.h"

// An SDD document as the import window's source: its characters mapped to the features of the
// key.
class TSddImportSource : public TImportSource
{
public:
    // Raises EVelloraError when the file cannot be read or is not an SDD document.
    TSddImportSource(const QString& fileName, TDefnServer& defnServer, TIniFiler& iniFiler);

    QString ItemWord() const override;
    int Count() const override;
    QString Name(int item) const override;
    QString Example(int item) const override;
    QStringList Choices() const override;
    // A measured character is diameter or length, any other one of the features of states.
    QList<int> Allowed(int item) const override;
    int Choice(int item) const override;
    void SetChoice(int item, int choice) override;
    QStringList LeftOut() const override;

    TCsvTable Table() override { return FImport.Table(); }
    TTablePreview Preview(const TProgress& progress) override;
    QList<int> Write(const TTablePreview& preview, const TProgress& progress) override;

private:
    TSddImport FImport;
};
