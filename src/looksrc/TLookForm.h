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
    void EnterMode(bool startup);
    void ExitMode() { hide(); }
    bool WriteIniFiler() { return true; }
    void UpdateDisplay(const TByteSet&) {}
    void SelectChanged() {}
    // The toolbar buttons of Look mode, after the main window stored their state.
    void ShowAllBnClick() {}
    void TwainBnClick() {}
    void SmallImageBnClick() {}
    void UserNotesBnClick() {}
    void LocMapBnClick() {}
    // The strip of recorded images beside the pages.
    void CapBnClick() {}
    void EdTwainBnClick() {}
    void IdTwainBnClick() {}
    void PrevBnClick() {}
    void NextBnClick() {}
    void DelTwainBnClick() {}

private:
    TMainFormLink* FMainForm = nullptr;
    TLookDefnServer* FLookDefnServer = nullptr;
    TTwainDefnServer* FTwainDefnServer = nullptr;
    TIniFiler* FIniFiler = nullptr;
};
