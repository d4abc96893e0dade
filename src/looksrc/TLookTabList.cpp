/*
 * Builds the Look form's pages. Each Add method follows the same steps: it creates a tab,
 * initialises it with the form and the Look definition server stored by initialise, builds the
 * tab's content, and gives ownership to the base list through Append, returning Append's result.
 * initialise must therefore run before any Add call. SmallImageBnClick lays out again, and shows,
 * only the photograph pages.
 */
#include "TLookTabList.h"

#include "TLookDefnServer.h"
#include "TLookForm.h"
#include "TLookImageTab.h"
#include "TLookNotesTab.h"
#include "TLookTwainTab.h"
#include "TMapImageTab.h"

#include <QTextEdit>

void TLookTabList::initialise(TLookForm* form, TLookDefnServer* lookDefnServer)
{
    TBaseTabList::initialise(form, lookDefnServer);
    FLookDefnserver = lookDefnServer;
    FLookForm = form;
}

int TLookTabList::AddNotesTab(QTextEdit* notesEdit)
{
    auto tab = std::make_unique<TLookNotesTab>();
    tab->initialise(FForm, FLookDefnserver);
    // The server is given the editor's QTextDocument rather than the widget, so notesEdit must not
    // be null.
    FLookDefnserver->SetNotesEdit(notesEdit->document());
    return Append(std::move(tab));
}

int TLookTabList::AddTwainTab(QWidget* page, TIniFiler* iniFiler, TTwainDefnServer* twainDefnServer,
                              QToolBar* twainTBar, TDiagFeature feature)
{
    auto tab = std::make_unique<TLookTwainTab>();
    tab->initialise(FForm, FLookDefnserver);
    tab->CreateTwainTab(FLookForm, page, iniFiler, twainDefnServer, twainTBar, feature);
    return Append(std::move(tab));
}

int TLookTabList::AddImageTab(THwScrollBox* scroll, TDiagFeature feature)
{
    auto tab = std::make_unique<TLookImageTab>();
    tab->initialise(FForm, FLookDefnserver);
    tab->CreateImageList(FLookForm, scroll, feature);
    return Append(std::move(tab));
}

int TLookTabList::AddMapImageTab(QWidget* panel)
{
    auto tab = std::make_unique<TMapImageTab>();
    tab->initialise(FForm, FLookDefnserver);
    tab->CreateMapImage(panel);
    return Append(std::move(tab));
}

void TLookTabList::SmallImageBnClick(int index)
{
    TBaseTab* tab = Tab(index);
    // Only the two photograph tab types react. A null tab also returns here, because dynamic_cast
    // of a null pointer yields null.
    if (!dynamic_cast<TLookImageTab*>(tab) && !dynamic_cast<TLookTwainTab*>(tab))
        return;
    // The page is placed before it is shown.
    Layout(index, true);
    Hide(index, false);
}
