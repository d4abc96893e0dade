/*
 * Builds the hair profile page of the Search form: a column of number entries for measured
 * features on one panel, and picture lists in a scrolling area. initialise must run first, because
 * it creates both helpers and every other method calls through them. AddFeatures then gives each
 * helper its own share of the features. Reset, layout, hide and focus calls go only to the helper
 * that owns that part of the page.
 */
#include "TSearchProfileTab.h"

#include "TImagePanelLists.h"
#include "TSearchSpin.h"
#include "TSearchSpins.h"
#include "TSpinEdit.h"

TSearchProfileTab::TSearchProfileTab() = default;

TSearchProfileTab::~TSearchProfileTab() = default;

void TSearchProfileTab::initialise(QWidget* form, QWidget* spinPanel, THwScrollBox* imageScroll,
                                   TSearchDefnServer* searchDefnServer)
{
    TSearchTab::initialise(form, searchDefnServer);
    FSearchSpins = std::make_unique<TSearchSpins>();
    FSearchSpins->initialise(searchDefnServer, spinPanel);
    FImagePanelLists = std::make_unique<TImagePanelLists>();
    FImagePanelLists->initialise(form, FIniFiler, imageScroll, searchDefnServer);
}

void TSearchProfileTab::AddFeatures(const QList<TDiagFeature>& spinFeatures,
                                    const QList<TDiagFeature>& pictureFeatures)
{
    // The page's own feature list is the entry features followed by the picture features, in that
    // order.
    SetDiagFeatures(spinFeatures + pictureFeatures);
    FSearchSpins->AddSpins(spinFeatures);
    FImagePanelLists->AddImageLists(pictureFeatures);
}

void TSearchProfileTab::ShowCriteria()
{
    // Only the entries are refreshed here; the picture lists are not asked to show criteria.
    FSearchSpins->ShowCriteria();
}

void TSearchProfileTab::ResetSearch()
{
    FSearchSpins->ResetSearch();
    FImagePanelLists->ResetSearch();
}

void TSearchProfileTab::ResetImages()
{
    FImagePanelLists->ResetImages();
}

void TSearchProfileTab::Layout()
{
    // The base layout runs before the picture lists lay themselves out again.
    TBaseTab::Layout();
    FImagePanelLists->Layout();
}

bool TSearchProfileTab::ShowFeature(TDiagFeature feature)
{
    // Entries are searched first. A feature found among them gets the keyboard, and the picture
    // lists are not asked.
    for (int i = 0; i < FSearchSpins->Count(); ++i) {
        if (FSearchSpins->Items(i)->Feature() == feature) {
            FSearchSpins->Items(i)->Spin()->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    // No entry has the feature, so the picture lists' answer is the result.
    return FImagePanelLists->ShowFeature(feature);
}

void TSearchProfileTab::Hide(bool hideit)
{
    // Only the picture lists hide; the entry panel is left as it is.
    FImagePanelLists->Hide(hideit);
}
