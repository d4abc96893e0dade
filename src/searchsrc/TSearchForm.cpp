#include "TSearchForm.h"

TSearchForm::TSearchForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("SearchForm");
}

void TSearchForm::initialise(TMainFormLink* mainForm, TSearchDefnServer* searchDefnServer,
                             TTwainDefnServer* twainDefnServer, QToolBar*, TIniFiler* iniFiler,
                             QToolBar*)
{
    FMainForm = mainForm;
    FSearchDefnServer = searchDefnServer;
    FTwainDefnServer = twainDefnServer;
    FIniFiler = iniFiler;
}
