/*
 * Creates the Search form's pages and appends them to the base tab list. Each page is built with
 * the form and the server stored by initialise, so initialise must come before either Add method.
 * Both Add methods return what Append gives for the new tab.
 */
#include "TSearchTabList.h"

#include "TSearchProfileTab.h"
#include "TSearchTwainTab.h"
#include "data/TSearchDefnServer.h"

void TSearchTabList::initialise(QWidget* form, TSearchDefnServer* searchDefnServer)
{
    TBaseTabList::initialise(form, searchDefnServer);
    FSearchDefnServer = searchDefnServer;
}

int TSearchTabList::AddTwainTab(QWidget* page, TIniFiler* iniFiler,
                                TTwainDefnServer* twainDefnServer, QToolBar* twainTBar,
                                const QList<TDiagFeature>& features)
{
    auto tab = std::make_unique<TSearchTwainTab>();
    // The tab is initialised before CreateTwainTab, because building the page uses the server that
    // initialise stores in the tab.
    tab->initialise(FForm, FSearchDefnServer);
    tab->CreateTwainTab(page, iniFiler, twainDefnServer, twainTBar, features);
    return Append(std::move(tab));
}

int TSearchTabList::AddProfileTab(QWidget* spinPanel, const QList<TDiagFeature>& spinFeatures,
                                  THwScrollBox* imageScroll,
                                  const QList<TDiagFeature>& pictureFeatures)
{
    auto tab = std::make_unique<TSearchProfileTab>();
    // The helpers are made in initialise, so AddFeatures must follow it.
    tab->initialise(FForm, spinPanel, imageScroll, FSearchDefnServer);
    tab->AddFeatures(spinFeatures, pictureFeatures);
    return Append(std::move(tab));
}

bool TSearchTabList::ShowFeature(int index, TDiagFeature feature)
{
    // dynamic_cast gives null for a page that is not a Search tab; the result is then false, and
    // no call is made through null.
    auto* tab = dynamic_cast<TSearchTab*>(Tab(index));
    return tab && tab->ShowFeature(feature);
}
