/*
 * Wraps a TLookTwainTabForm that CreateTwainTab builds inside the page. Every other method
 * forwards to that form, so CreateTwainTab must run before any of them. The same form serves both
 * as the compare page and as TwainTab.
 */
#include "TLookTwainTab.h"

#include "searchsrc/FillPage.h"
#include "twainsrc/TLookTwainTabForm.h"
#include "twainsrc/TTwainForm.h"

TLookTwainTab::~TLookTwainTab()
{
    delete FTwainTab;
}

void TLookTwainTab::CreateTwainTab(TLookFormLink* form, QWidget* page, TIniFiler* iniFiler,
                                   TTwainDefnServer* twainDefnServer, QToolBar* twainTBar,
                                   TDiagFeature feature)
{
    SetDiagFeatures({feature});
    auto content = std::make_unique<TLookTwainTabForm>(page);
    content->initialise(form, iniFiler, feature, FLookDefnServer, twainTBar, twainDefnServer);
    FillPage(page, content.get());
    // Ownership leaves the unique_ptr only after initialise and FillPage succeed; if either
    // throws, the half-built form is deleted.
    FTwainTab = content.release();
}

void TLookTwainTab::WriteIniFiler()
{
    FTwainTab->WriteIniFiler();
}

void TLookTwainTab::ReadIniFiler()
{
    FTwainTab->ReadIniFiler();
}

bool TLookTwainTab::SelectChanged()
{
    // The form is told on every selection event and receives the base result, so it can also react
    // when nothing changed.
    const bool changed = TLookTab::SelectChanged();
    FTwainTab->SelectChanged(changed);
    return changed;
}

void TLookTwainTab::Layout()
{
    TLookTab::Layout();
    FTwainTab->Layout();
}

void TLookTwainTab::Hide(bool hideit)
{
    FTwainTab->Hide(hideit);
}

void TLookTwainTab::EnterMode()
{
    FTwainTab->Twain()->EnterMode();
}

TTwainSplitForm* TLookTwainTab::ComparePage() const
{
    return FTwainTab;
}

TLookTwainTabForm* TLookTwainTab::TwainTab() const
{
    return FTwainTab;
}
