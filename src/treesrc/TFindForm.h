#pragma once

#include "TTreeBoxForm.h"
#include "core/TByteSet.h"

class TIniFiler;
class TSearchTreeForm;
class TTreeDefnServer;

// Look mode's species finder: the names shown in the tree, completed as the user types;
// choosing one selects the species in the tree.
class TFindForm : public TTreeBoxForm
{
    Q_OBJECT
public:
    explicit TFindForm(QWidget* parent);

    void initialise(TSearchTreeForm* searchTree, TIniFiler* iniFiler,
                    TTreeDefnServer* treeDefnServer);
    void UpdateDisplay(const TByteSet& bs);
    void FillFindComboBox();
    // Shows the selected species' name in the box.
    void SelectChanged();

protected:
    void GoBnClick() override;
    void showEvent(QShowEvent* event) override;

private:
    void refill();

    TSearchTreeForm* FSearchTree = nullptr;
    TIniFiler* FIniFiler = nullptr;
    TTreeDefnServer* FTreeDefnServer = nullptr;
    // The species changed while the finder was hidden: it refills when it is shown.
    bool FStale = false;
};
