#include "TIdleHandler.h"

#include <QAbstractEventDispatcher>

#include "TOndrelMainForm.h"
#include "settings/TIniFiler.h"
#include "treesrc/TSearchTreeForm.h"

void TIdleHandler::initialise(TIniFiler* iniFiler, TOndrelMainForm* mainForm,
                              TSearchTreeForm* searchTreeForm)
{
    FIniFiler = iniFiler;
    FMainForm = mainForm;
    FSearchTreeForm = searchTreeForm;
    FTimer.setInterval(cSelectDelayMs);
    FTimer.setSingleShot(false);
    connect(&FTimer, &QTimer::timeout, this, &TIdleHandler::OnTimer);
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
        FIdleConnection =
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TIdleHandler::Idle);
        return;
    }
    disconnect(FIdleConnection);
    FTimer.stop();
}

void TIdleHandler::Idle()
{
    const int id = FSearchTreeForm->FSelectLevelId;
    if (id == FIniFiler->FSelectLevelId) {
        FCurrentId = -1;
        return;
    }
    if (id == FCurrentId)
        return;
    FTimer.start(); // restarts the wait for a new candidate
    FCurrentId = id;
}

void TIdleHandler::OnTimer()
{
    FTimer.stop();
    if (FSearchTreeForm->FSelectLevelId == FCurrentId)
        FMainForm->SelectChanged(FCurrentId);
}
