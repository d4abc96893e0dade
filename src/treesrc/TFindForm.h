#pragma once

#include "TTreeBoxForm.h"
#include "core/TByteSet.h"

class TFinderModel;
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
    // Shows the selected species' name in the box.
    void SelectChanged();

protected:
    void GoBnClick() override;
    void showEvent(QShowEvent* event) override;
    QStringList PopupNames() const override;

private:
    // What the box's list must catch up with, least first.
    enum class TStale
    {
        None,
        // Which species the match hides.
        Match,
        // The species themselves or which of their names is shown.
        Species
    };

    void refill(TStale stale);
    // The species whose Latin or common name is text, or else begins with it, letter case and
    // accents aside; one the criteria leave shown comes first. Null when there is none.
    const TSpeciesItem* FindByEitherName(const QString& text) const;
    // Asks whether to show all species so that the hidden one can be selected.
    bool OfferShowAll(const TSpeciesItem& species);

    TSearchTreeForm* FSearchTree = nullptr;
    TIniFiler* FIniFiler = nullptr;
    TTreeDefnServer* FTreeDefnServer = nullptr;
    TFinderModel* FModel = nullptr;
    // What changed while the finder was hidden: it catches up when it is shown.
    TStale FStale = TStale::None;
};
