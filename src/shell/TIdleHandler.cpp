#include "TIdleHandler.h"

#include <QAbstractEventDispatcher>
#include <QTimer>

#include "Globals.h"
#include "TOndrelMainForm.h"
#include "settings/TIniFiler.h"
#include "treesrc/TSearchTreeForm.h"

TIdleHandler::~TIdleHandler()
{
    Enable(false);
    delete FTimer;
}

void TIdleHandler::initialise(TIniFiler* iniFiler, TOndrelMainForm* mainForm,
                              TSearchTreeForm* searchTreeForm)
{
    FIniFiler = iniFiler;
    FMainForm = mainForm;
    FSearchTreeForm = searchTreeForm;
    FTimer = new QTimer(mainForm);
    FTimer->setObjectName("SelectTimer");
    FTimer->setInterval(cSelectDelayMs);
    FTimer->setTimerType(Qt::PreciseTimer);
    connect(FTimer, &QTimer::timeout, this, &TIdleHandler::OnTimer);
}

void TIdleHandler::Enable(bool flag)
{
    if (flag == FEnable)
        return;
    FEnable = flag;
    // The event loop is about to wait for events: the program is idle. (A repeating 0 ms
    // timer would keep a core busy.)
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (flag) {
        FIdleConnection = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                                  &TIdleHandler::FIdleHandler);
        return;
    }
    disconnect(FIdleConnection);
    if (FTimer)
        FTimer->stop();
}

void TIdleHandler::FIdleHandler()
{
    if (gChangingMode)
        return;
    const int id = FSearchTreeForm->FSelectLevelId;
    if (id == FIniFiler->FSelectLevelId) {
        FCurrentId = -1;
        return;
    }
    if (id == FCurrentId)
        return;
    FTimer->start(); // restarts the wait for a new candidate
    FCurrentId = id;
}

void TIdleHandler::OnTimer()
{
    FTimer->stop();
    // A mode change lets pending events run, this timer among them: the candidate then waits
    // afresh once the change is over.
    if (gChangingMode) {
        FCurrentId = -1;
        return;
    }
    if (FSearchTreeForm->FSelectLevelId == FCurrentId)
        FMainForm->SelectChanged(FCurrentId);
}
