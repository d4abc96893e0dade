#pragma once

#include "ToolOutput.h"
#include "TreeFixture.h"

#include <QStringList>
#include <memory>

class TExpOptForm;

// The five species of the tree fixture with reference notes (a heading of the common name and
// one line of text each), and the save-and-print dialog opened over their tree.
class PrintFixture : public TreeFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the tree in Look mode, once, and a new dialog over it with the given selection.
    void OpenDialog(int selectLevelId = 0);
    // Moves the species with these Latin names into the chosen list, and only those.
    void Choose(const QStringList& latinNames);
    QStringList Items(const class QListWidget* list) const;

    std::unique_ptr<TExpOptForm> FForm;
};
