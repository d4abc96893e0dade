#pragma once

#include "TTreeBoxForm.h"
#include "core/TByteSet.h"

class TIniFiler;
class TSearchTreeForm;
class TSpeciesItem;
class TTreeDefnServer;

// Look mode's species finder: the names shown in the tree, completed as the user types;
// choosing one selects the species in the tree. A species is also found by its other name, and
// one the search criteria hide is offered with all species shown.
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
    // The species whose Latin or common name is text, or else begins with it, letter case and
    // accents aside; one the criteria leave shown comes first. Null when there is none.
    const TSpeciesItem* FindByEitherName(const QString& text) const;
    // Asks whether to show all species so that the hidden one can be selected.
    bool OfferShowAll(const TSpeciesItem& species);

    TSearchTreeForm* FSearchTree = nullptr;
    TIniFiler* FIniFiler = nullptr;
    TTreeDefnServer* FTreeDefnServer = nullptr;
    // The species changed while the finder was hidden: it refills when it is shown.
    bool FStale = false;
};
