/*
 * Owns the tabs of a mode form in page order and routes the form's page-indexed calls to them.
 * initialise must come first, since each adding operation hands the form and definition server on
 * to the new tab, and PostEdits reads the settings. Indexed calls go through Tab, so an index that
 * names no tab does nothing. The list-wide calls walk every tab in order through ForEach.
 */
#include "TBaseTabList.h"

#include "TBaseLocationTab.h"
#include "TBaseNotesTab.h"
#include "TBaseTab.h"
#include "core/ClassName.h"
#include "core/ErrorDlg.h"
#include "data/TBaseDefnServer.h"
#include "settings/TIniFiler.h"
#include "twainsrc/TTwainForm.h"
#include "twainsrc/TTwainSplitForm.h"

#include <QCoreApplication>

TBaseTabList::TBaseTabList() = default;

TBaseTabList::~TBaseTabList() = default;

void TBaseTabList::initialise(QWidget* form, TBaseDefnServer* baseDefnServer)
{
    FForm = form;
    FBaseDefnServer = baseDefnServer;
    FIniFiler = baseDefnServer->IniFiler();
}

TBaseTab* TBaseTabList::Tab(int index) const
{
    // Example: with 3 tabs, indexes 0 to 2 answer a tab, while -1 and 3 answer nullptr.
    if (index < 0 || index >= Count())
        return nullptr;
    return FItems[size_t(index)].get();
}

int TBaseTabList::Append(std::unique_ptr<TBaseTab> tab)
{
    FItems.push_back(std::move(tab));
    // The new tab takes the last index, so the first tab added serves page 0.
    return Count() - 1;
}

QString TBaseTabList::ClassName() const
{
    return ClassNameOf(typeid(*this));
}

int TBaseTabList::AddTab()
{
    auto tab = std::make_unique<TBaseTab>();
    tab->initialise(FForm, FBaseDefnServer);
    return Append(std::move(tab));
}

int TBaseTabList::AddNotesTab(QTextEdit* notesEdit)
{
    auto tab = std::make_unique<TBaseNotesTab>();
    tab->initialise(FForm, FBaseDefnServer);
    tab->AddNotes(notesEdit);
    return Append(std::move(tab));
}

void TBaseTabList::AddLocationTab(QWidget* locationTab)
{
    auto tab = std::make_unique<TBaseLocationTab>();
    tab->initialise(FForm, FBaseDefnServer);
    tab->CreateBitMap(locationTab);
    Append(std::move(tab));
}

void TBaseTabList::SelectChanged(int index)
{
    if (TBaseTab* tab = Tab(index))
        tab->SelectChanged();
}

bool TBaseTabList::PostEdits(int index)
{
    TBaseTab* tab = Tab(index);
    // During start-up the tab is not asked at all.
    if (!tab || FIniFiler->FStartup)
        return false;
    // Only std::exception is caught. Its message is shown with this list's class name, and the
    // edit counts as not committed.
    try {
        return tab->PostEdits();
    } catch (const std::exception& e) {
        ErrorDlg(ClassName() + ".PostEdits \r\n" + QString::fromStdString(e.what()));
        return false;
    }
}

void TBaseTabList::Layout(int index, bool force)
{
    TBaseTab* tab = Tab(index);
    // Without force, a tab already laid out keeps its layout; force redoes it.
    if (!tab || (!force && tab->Laid()))
        return;
    // The tab is told to hide its content before it is laid out.
    tab->Hide(true);
    tab->Layout();
}

void TBaseTabList::Hide(int index, bool hideit)
{
    TBaseTab* tab = Tab(index);
    if (!tab)
        return;
    // Only showing lets pending events run first; hiding goes straight to the tab.
    if (!hideit)
        QCoreApplication::processEvents();
    tab->Hide(hideit);
}

void TBaseTabList::ForEach(void (TBaseTab::*op)())
{
    // Calls the member function on each tab in list order; virtual ones reach the derived tab's
    // version.
    for (const auto& tab : FItems)
        (tab.get()->*op)();
}

void TBaseTabList::WriteIniFiler()
{
    ForEach(&TBaseTab::WriteIniFiler);
}

void TBaseTabList::ReadIniFiler()
{
    ForEach(&TBaseTab::ReadIniFiler);
}

void TBaseTabList::EnterMode()
{
    ForEach(&TBaseTab::EnterMode);
}

void TBaseTabList::ExitMode()
{
    ForEach(&TBaseTab::ExitMode);
}

void TBaseTabList::ShowCriteria()
{
    ForEach(&TBaseTab::ShowCriteria);
}

void TBaseTabList::ResetSearch()
{
    ForEach(&TBaseTab::ResetSearch);
}

void TBaseTabList::ResetImages()
{
    ForEach(&TBaseTab::ResetImages);
}

void TBaseTabList::ResetFlags(int index)
{
    if (TBaseTab* tab = Tab(index))
        tab->ResetFlags();
}

void TBaseTabList::UnLayAll()
{
    ForEach(&TBaseTab::UnLay);
}

void TBaseTabList::TwainBnClick(int index)
{
    // ComparePage answers nullptr on a plain tab, so only a picture page with a compare side takes
    // the click.
    if (TBaseTab* tab = Tab(index); tab && tab->ComparePage())
        tab->ComparePage()->TwainBnClick();
}

void TBaseTabList::TwainCommand(int index, void (TTwainForm::*command)())
{
    // command is a TTwainForm member, called on what the compare page's Twain() returns.
    if (TBaseTab* tab = Tab(index); tab && tab->ComparePage())
        (tab->ComparePage()->Twain()->*command)();
}
