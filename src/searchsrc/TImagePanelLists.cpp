/*
 * Keeps one picture list per feature, in the order the features were added, all sharing one form,
 * settings object and scrolling area. Each page-wide call is passed on to every list in turn.
 */
#include "TImagePanelLists.h"

#include "TImagePanelList.h"

TImagePanelLists::TImagePanelLists() = default;
TImagePanelLists::~TImagePanelLists() = default;

void TImagePanelLists::initialise(QWidget* form, TIniFiler* iniFiler, THwScrollBox* scroll,
                                  TSearchDefnServer* searchDefnServer)
{
    FForm = form;
    FIniFiler = iniFiler;
    FScroll = scroll;
    FSearchDefnServer = searchDefnServer;
}

void TImagePanelLists::AddImageList(TDiagFeature feature)
{
    // A list whose AddImagePanels throws is destroyed, not kept. The exception leaves
    // AddImageLists, and the features after it are not added.
    auto list = std::make_unique<TImagePanelList>();
    list->initialise(FForm, FIniFiler, FScroll, FSearchDefnServer);
    list->AddImagePanels(feature);
    FLists.push_back(std::move(list));
}

void TImagePanelLists::AddImageLists(const QList<TDiagFeature>& features)
{
    for (const TDiagFeature feature : features)
        AddImageList(feature);
}

void TImagePanelLists::ResetImages()
{
    for (const auto& list : FLists)
        list->ResetImages();
}

void TImagePanelLists::ResetSearch()
{
    for (const auto& list : FLists)
        list->ResetSearch();
}

void TImagePanelLists::Layout()
{
    for (const auto& list : FLists)
        list->Layout();
}

bool TImagePanelLists::ShowFeature(TDiagFeature feature)
{
    // The first list showing the feature is used.
    for (const auto& list : FLists) {
        if (list->DiagFeature() == feature) {
            list->BringIntoView();
            return true;
        }
    }
    return false;
}

void TImagePanelLists::Hide(bool hideit)
{
    if (!hideit) {
        for (const auto& list : FLists)
            list->Hide(false);
        return;
    }
    // Hiding runs from the last list to the first, the reverse of the order used for showing.
    for (auto list = FLists.rbegin(); list != FLists.rend(); ++list)
        (*list)->Hide(true);
}
