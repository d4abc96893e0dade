#pragma once

#include "core/TMainFormLink.h"
#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "settings/TIniFiler.h"

#include <QString>
#include <QStringList>

class TSpeciesItem;
class TSpeciesList;

// The program's data as the command line reads it: the directories found as the program finds
// them, the profile read but never written, the databases opened and the species of one group
// loaded. Stands in for the main window towards the services: it redraws nothing, asks nothing
// and keeps their error boxes as warnings.
class TKeyData : public TMainFormLink
{
public:
    TKeyData();
    ~TKeyData() override;

    // userDir and dataDir, when not empty, take the place of the ones found. Raises EKeyUsage
    // when a directory cannot be found or lacks what the program needs.
    void Open(const QString& userDir, const QString& dataDir);
    // Loads the species of the group; an empty name is the group of every reference species.
    // Matching starts exact with no criterion set.
    void UseGroup(const QString& name);
    QString Group() const { return FGroup; }

    // Finds a species of the group by its Latin or common name or its id.
    TSpeciesItem& FindSpecies(const QString& name) const;
    TSpeciesList& Species() const;

    TIniFiler& IniFiler() { return FIniFiler; }
    TDefnServer& DefnServer() { return FDefnServer; }
    TSearchDefnServer& Search() { return FSearch; }
    QStringList Warnings() const { return FWarnings; }

    void UpdateDisplay(const TByteSet&) override {}
    void RestorePlacement(const TWindowPlacement&) override {}
    bool ReadPlacement(TWindowPlacement&) const override { return false; }
    bool EditDirectories(TIniFiler&, int, const QString&) override { return false; }
    void ShowError(const QString& text) override { FWarnings << text; }

private:
    QStringList groupNames();

    TIniFiler FIniFiler;
    TDefnServer FDefnServer;
    TSearchDefnServer FSearch;
    QString FGroup;
    QStringList FWarnings;
    bool FOpened = false;
};
