/*
 * Shows a Search picture page as a splitter, with the state pictures of the page's features in a
 * vertically scrolling area and the compare panel beside them. The base class's CreateTwain builds
 * the compare panel for the page's first feature, and the callback passed to it sets up the
 * picture lists over the scroll area. Reset, layout and hide calls are forwarded to those lists,
 * and a refresh reloads the compare panel's image.
 */
#include "TSearchTwainTabForm.h"

#include "TTwainForm.h"
#include "searchsrc/THwScrollBox.h"
#include "searchsrc/TImagePanelLists.h"
#include "settings/TIniFiler.h"

TSearchTwainTabForm::TSearchTwainTabForm(QWidget* parent)
    : TTwainSplitForm(parent, "SearchTwainTabForm", {50, 100},
                      {&TStoredSettings::FSearchTwain, &TStoredSettings::FSearchTwainSplit})
{
    // The pictures scroll vertically only.
    Scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from the page tabs straight to the pictures.
    Scroll->setFocusPolicy(Qt::NoFocus);
    // The scroll area is painted with the palette's base colour.
    Scroll->setBackgroundRole(QPalette::Base);
}

TSearchTwainTabForm::~TSearchTwainTabForm() = default;

void TSearchTwainTabForm::initialise(QWidget* form, TIniFiler* iniFiler,
                                     const QList<TDiagFeature>& features,
                                     TSearchDefnServer* searchDefnServer, QToolBar* twainTBar,
                                     TTwainDefnServer* twainDefnServer)
{
    FForm = form;
    // The lists are built before CreateTwain and moved into the member inside the callback; if the
    // callback does not run, the lists are destroyed when initialise returns.
    auto lists = std::make_unique<TImagePanelLists>();
    // A page with no features gives the compare panel dfNone.
    CreateTwain(iniFiler, twainTBar, twainDefnServer, features.value(0, dfNone), [&] {
        lists->initialise(form, iniFiler, Scroll, searchDefnServer);
        lists->AddImageLists(features);
        FImagePanelLists = std::move(lists);
    });
}

void TSearchTwainTabForm::ResetSearch()
{
    FImagePanelLists->ResetSearch();
}

void TSearchTwainTabForm::ResetImages()
{
    FImagePanelLists->ResetImages();
}

void TSearchTwainTabForm::LayoutPictures()
{
    FImagePanelLists->Layout();
}

void TSearchTwainTabForm::HidePictures(bool hideit)
{
    FImagePanelLists->Hide(hideit);
}

void TSearchTwainTabForm::RefreshTwain()
{
    // Here a refresh reloads the compare panel's image, where the Look page follows the selection
    // instead.
    Twain()->UpdateImage();
}
