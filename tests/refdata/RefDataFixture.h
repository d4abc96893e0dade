#pragma once

#include "core/TMainFormLink.h"
#include "data/TDefnServer.h"
#include "refdata/TSpeciesRecord.h"
#include "settings/TIniFiler.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class TSession;

// The main window as the data services see it: every error it is shown fails the test.
class TStrictMainForm : public TMainFormLink
{
public:
    void UpdateDisplay(const TByteSet&) override {}
    void RestorePlacement(const TWindowPlacement&) override {}
    bool ReadPlacement(TWindowPlacement&) const override { return false; }
    bool EditDirectories(TIniFiler&, int, const QString&) override { return false; }
    void ShowError(const QString& text) override { ADD_FAILURE() << text.toStdString(); }
};

// The data services started, as the main window starts them, on one data folder and one user
// folder; every species of the data is in the group.
class TDataServices
{
public:
    TDataServices(const QString& dataDir, const QString& userDir);
    ~TDataServices();

    TSession& Session() const;
    // What the program does before a change of the reference data and after it.
    void CloseDataSets();
    void Refresh();
    // In the group and matching the criteria.
    bool Visible(int id) const;
    // Every row of the tables a species lives in, read through the store (which rolls back what a
    // killed program left half written); those of the species `except` left out.
    QByteArray Contents(int except = 0) const;
    // The rows of one table, every field as the store reads it, by id.
    QMap<int, QVariantList> Rows(const QString& database, const QString& table) const;

    TStrictMainForm FMainForm;
    TIniFiler FIniFiler;
    TDefnServer FDefnServer;
};

// A copy of the sample reference data with a fresh user folder, and its services.
class RefDataFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString DataDir() const { return FTemp.filePath(QStringLiteral("Data")); }
    QString UserDir() const { return FTemp.filePath(QStringLiteral("User")); }
    // Copies the built sample data into dataDir and makes a user folder; false (and a failure)
    // when the sample data has not been built.
    static bool MakeFolders(const QString& dataDir, const QString& userDir);

    // A species that the sample data does not have, every page filled in, in a new family.
    static TSpeciesRecord NewRecord();
    // The id of a sample species by its Latin name.
    int SampleId(const QString& latin) const;
    QString GroupFile(const QString& name) const;

    QTemporaryDir FTemp;
    std::unique_ptr<TDataServices> FServices;
};
