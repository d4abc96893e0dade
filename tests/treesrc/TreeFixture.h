#pragma once

#include "ServerFixture.h"
#include "data/TTreeDefnServer.h"

#include <QStringList>

class TSearchTreeForm;
class TSppTreeView;

// Five species of two sub-classes, three orders and four families, in a group of their own:
//   Marsupialia / Diprotodontia / Vombatidae: Vombatus ursinus (1, cross-section 3)
//   Marsupialia / Diprotodontia / Macropodidae: Macropus rufus (2, 5), Macropus giganteus (3, 3)
//   Marsupialia / Dasyuromorphia / Dasyuridae: Dasyurus viverrinus (4, 5)
//   Monotremata / Monotremata / Ornithorhynchidae: Ornithorhynchus anatinus (5, 7)
// The pane is made by Open, shown, in the given mode.
class TreeFixture : public ServerFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    void Open(TMode mode, const QList<int>& group = {1, 2, 3, 4, 5});
    // Exact matching on one cross-section state (0: none), then the tree re-hides.
    void SetCrossSection(int state);

    // The nodes a user can reach by expanding, one line each, indented by depth.
    QStringList Shown() const;
    // The level id of the node with that text; fails the test when there is none.
    int LevelIdOf(const QString& text) const;
    // Clicks the node with that text with the left button.
    void Click(const QString& text);
    int CurrentLevelId() const;
    // The tooltip shown while the mouse rests on the node with that text; empty when none is.
    QString TipOf(const QString& text);

    TTreeDefnServer FTree;
    TSearchTreeForm* FPane = nullptr;
    TSppTreeView* FView = nullptr;
};

int SpeciesLevelId(int id);
