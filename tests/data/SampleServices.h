#pragma once

#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "settings/TIniFiler.h"

#include <QList>

// The main window as the data services see it, with every error a test failure.
class TQuietMainForm : public TMainFormLink
{
public:
    void UpdateDisplay(const TByteSet&) override {}
    void RestorePlacement(const TWindowPlacement&) override {}
    bool ReadPlacement(TWindowPlacement&) const override { return false; }
    bool EditDirectories(TIniFiler&, int, const QString&) override { return false; }
    void ShowError(const QString& text) override;
};

// The data services on the sample data set built into the distribution tree, started as the
// main window starts them, with a private user directory: every species is in the group.
class TSampleServices
{
public:
    ~TSampleServices();

    // Fails the test (and answers false) when the sample data has not been built. dataDir
    // replaces the built sample data with a copy a test has changed.
    bool Start(TMode mode, const QString& dataDir = {});
    // The ids of the species table in id order, read straight from the table.
    QList<int> AllSpecies();
    // The species the last match left visible, in id order.
    QList<int> Visible();

    TQuietMainForm FMainForm;
    TIniFiler FIniFiler;
    TDefnServer FDefnServer;
    TSearchDefnServer FSearch;
};
