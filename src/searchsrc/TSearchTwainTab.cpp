/*
 * Wraps a TSearchTwainTabForm that fills a Search page, and passes the page's calls on to that
 * form or to its compare panel. CreateTwainTab must run before any other method, since they all
 * use FTwainTab. The destructor deletes the form unless the page has already destroyed it; in that
 * case the QPointer reads null, and deleting null does nothing.
 */
#include "TSearchTwainTab.h"

#include "FillPage.h"
#include "TImagePanelLists.h"
#include "twainsrc/TSearchTwainTabForm.h"
#include "twainsrc/TTwainForm.h"

TSearchTwainTab::~TSearchTwainTab()
{
    delete FTwainTab;
}

void TSearchTwainTab::CreateTwainTab(QWidget* page, TIniFiler* iniFiler,
                                     TTwainDefnServer* twainDefnServer, QToolBar* twainTBar,
                                     const QList<TDiagFeature>& features)
{
    SetDiagFeatures(features);
    // The form stays in a unique_ptr while it is initialised and placed, so a throw from either
    // deletes it. Only after FillPage returns does the pointer pass to FTwainTab.
    auto form = std::make_unique<TSearchTwainTabForm>(page);
    form->initialise(FParentForm, iniFiler, features, FSearchDefnServer, twainTBar,
                     twainDefnServer);
    FillPage(page, form.get());
    FTwainTab = form.release();
}

void TSearchTwainTab::WriteIniFiler()
{
    FTwainTab->WriteIniFiler();
}

void TSearchTwainTab::ReadIniFiler()
{
    FTwainTab->ReadIniFiler();
}

void TSearchTwainTab::Hide(bool hideit)
{
    FTwainTab->Hide(hideit);
}

void TSearchTwainTab::Layout()
{
    TBaseTab::Layout();
    FTwainTab->Layout();
    // This runs after both layouts, so the compare panel sees the page as it now stands.
    FTwainTab->Twain()->SelectChanged();
}

void TSearchTwainTab::ResetSearch()
{
    FTwainTab->ResetSearch();
}

void TSearchTwainTab::ResetImages()
{
    FTwainTab->ResetImages();
}

void TSearchTwainTab::EnterMode()
{
    FTwainTab->Twain()->EnterMode();
}

bool TSearchTwainTab::ShowFeature(TDiagFeature feature)
{
    // Lookups go to the form's picture lists; this page has no number entries.
    return FTwainTab->ImagePanelLists()->ShowFeature(feature);
}

TTwainSplitForm* TSearchTwainTab::ComparePage() const
{
    // The form is returned through its TTwainSplitForm base.
    return FTwainTab;
}

TSearchTwainTabForm* TSearchTwainTab::TwainTab() const
{
    return FTwainTab;
}

TTwainForm* TSearchTwainTab::Twain() const
{
    return FTwainTab->Twain();
}
