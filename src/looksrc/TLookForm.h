#pragma once

#include "core/TByteSet.h"

#include <QWidget>

class QToolBar;
class TIniFiler;
class TMainFormLink;
class TLookDefnServer;
class TTwainDefnServer;

// Look mode: the pages about the selected species.
class TLookForm : public QWidget
{
    Q_OBJECT
public:
    explicit TLookForm(QWidget* parent);

    void initialise(TMainFormLink* mainForm, TLookDefnServer* lookDefnServer,
                    TTwainDefnServer* twainDefnServer, QToolBar* twainTBar, TIniFiler* iniFiler,
                    QToolBar* lookTBar);
    void EnterMode(bool) { show(); }
    void ExitMode() { hide(); }
    bool WriteIniFiler() { return true; }
    void UpdateDisplay(const TByteSet&) {}
    void SelectChanged() {}

private:
    TMainFormLink* FMainForm = nullptr;
    TLookDefnServer* FLookDefnServer = nullptr;
    TTwainDefnServer* FTwainDefnServer = nullptr;
    TIniFiler* FIniFiler = nullptr;
};
