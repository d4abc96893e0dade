#pragma once

#include "core/TMainFormLink.h"
#include "data/TDefnServer.h"
#include "data/TTableLayout.h"
#include "settings/TIniFiler.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

// The main window as the data services see it: remembers what it was asked to do.
class TRecordingMainForm : public TMainFormLink
{
public:
    void UpdateDisplay(const TByteSet& codes) override { FUpdates << codes; }
    void RestorePlacement(const TWindowPlacement&) override {}
    bool ReadPlacement(TWindowPlacement&) const override { return false; }
    bool EditDirectories(TIniFiler&, int, const QString&) override { return false; }
    void ShowError(const QString& text) override { FErrors << text; }

    QList<TByteSet> FUpdates;
    QStringList FErrors;
};

// Field values of one record, by field name.
using TRecord = QList<QPair<QString, QVariant>>;

// A data directory and a user directory in a temporary folder, with settings pointing at them.
// The definition tables hold one record per state, labelled "U" for state 0 and "L<n>" for
// state n; the reference species table starts empty. Tests add records, then Start the service.
class ServerFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString DataDir() const { return FTemp.path() + QStringLiteral("/Data"); }
    QString UserDir() const { return FTemp.path() + QStringLiteral("/User"); }
    // The folder of a database of the fixture.
    QString Dir(const QString& database) const;

    // Creates a table of the layout (in the layout's database) and adds the records.
    void AddTable(const TTableLayout& layout, const QList<TRecord>& records = {});
    void AddRecords(const QString& database, const QString& table, const QList<TRecord>& records);
    // A reference species with the given id, Latin name "Species <id>", common name "Common
    // <id>" and further values.
    static TRecord Species(int id, const TRecord& values = {});
    void AddSpecies(const QList<TRecord>& records) { AddRecords(cHierarchyDb, "species", records); }
    // Puts the given species ids in the current species group.
    void SetGroup(const QList<int>& ids);
    // Gives a state of a feature a JPEG drawing, 100 by 80 pixels of one colour.
    void DrawState(TDiagFeature df, int state);

    // Initialises the service and runs the start-up steps of the main window.
    void Start();

    QTemporaryDir FTemp;
    TRecordingMainForm FMainForm;
    TIniFiler FIniFiler;
    std::unique_ptr<TDefnServer> FDefnServer;
};

// What a test expects an error's message to be.
#define EXPECT_ERROR(statement, text)                                                              \
    do {                                                                                           \
        try {                                                                                      \
            statement;                                                                             \
            ADD_FAILURE() << "no error raised";                                                    \
        } catch (const EVelloraError& error) {                                                     \
            EXPECT_EQ(error.message(), QString(text));                                             \
        }                                                                                          \
    } while (false)
