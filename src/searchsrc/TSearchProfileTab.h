/*
 * Declares the profile page, a Search tab that owns two helpers: the entries for measured features
 * and the picture lists. initialise creates both, and they live as long as the tab. The accessors
 * hand out pointers the tab keeps owning; these are null until initialise has run.
 */
#pragma once

#include "TSearchTab.h"

#include <memory>

class THwScrollBox;
class TImagePanelLists;
class TSearchSpins;

// The hair profile page: measurement entries on one panel, pictures in a scrolling area.
class TSearchProfileTab : public TSearchTab
{
public:
    // Constructor and destructor are defaulted in the .cpp, where TSearchSpins and
    // TImagePanelLists are complete types, as unique_ptr needs in order to delete them.
    TSearchProfileTab();
    ~TSearchProfileTab() override;

    void initialise(QWidget* form, QWidget* spinPanel, THwScrollBox* imageScroll,
                    TSearchDefnServer* searchDefnServer);
    void AddFeatures(const QList<TDiagFeature>& spinFeatures,
                     const QList<TDiagFeature>& pictureFeatures);

    void ResetSearch() override;
    void ShowCriteria() override;
    void ResetImages() override;
    void Layout() override;
    void Hide(bool hideit) override;
    bool ShowFeature(TDiagFeature feature) override;

    TSearchSpins* SearchSpins() const { return FSearchSpins.get(); }
    TImagePanelLists* ImagePanelLists() const { return FImagePanelLists.get(); }

private:
    std::unique_ptr<TSearchSpins> FSearchSpins;
    std::unique_ptr<TImagePanelLists> FImagePanelLists;
};
