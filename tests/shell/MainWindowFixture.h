#pragma once

#include "core/Vocabulary.h"
#include "shell/TOndrelMainForm.h"

#include <QModelIndexList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The main window built by its own start-up on the sample data of the distribution tree, with a
// fresh user directory whose profile names the mode to start in. Every call the window traces
// under "vellora.update" is collected, and each rebuild of the key summary counted; a modal box
// that opens unasked fails the test.
class TSppTreeView;

class MainWindowFixture : public ::testing::Test
{
protected:
    // The species nodes of the tree that are not hidden, in tree order.
    static QModelIndexList ShownSpecies(const TSppTreeView& view, const QModelIndex& parent = {});

    void SetUp() override;
    void TearDown() override;
    // Starts the program on a user directory at userDir, FUser when empty, and on the data
    // folder dataDir, the sample data of the distribution tree when empty.
    void Open(TMode mode, const QString& userDir = {}, const QString& dataDir = {});
    static QString SampleDataDir();

    // The calls traced since the last ClearCalls (e.g. "FSearch.UpdateDisplay 20,39").
    QStringList Calls() const;
    void ClearCalls();
    int CountCalls(const QString& prefix) const;
    // Sets the first cross-section criterion that leaves some but not all species shown; the
    // state, or 0 when none splits them.
    int SplitByCrossSection();
    // How often the key summary of the Search form was rebuilt since the last ClearCalls.
    int SummaryRebuilds() const;
    // Runs the event loop as the program does (idle passes included) for at most ms, until done.
    static bool RunLoop(int ms, const std::function<bool()>& done = {});

    QTemporaryDir FUser;
    std::unique_ptr<TOndrelMainForm> FForm;
    QTimer FModalGuard;
};
