#pragma once

#include "core/TByteSet.h"

#include <QWidget>

class QToolBar;
class TIniFiler;
class TMainFormLink;
class TSearchDefnServer;
class TTwainDefnServer;

// Search mode: the pages on which the user describes a sample.
class TSearchForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSearchForm(QWidget* parent);

    void initialise(TMainFormLink* mainForm, TSearchDefnServer* searchDefnServer,
                    TTwainDefnServer* twainDefnServer, QToolBar* twainTBar, TIniFiler* iniFiler,
                    QToolBar* searchTBar);
    void EnterMode() { show(); }
    void ExitMode() { hide(); }
    bool WriteIniFiler() { return true; }
    void UpdateDisplay(const TByteSet&) {}
    // The toolbar buttons of Search mode, after the main window stored their state.
    void ExactMatchBnClick() {}
    void UsePhotosBnClick() {}
    void TwainBnClick() {}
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
    TSearchDefnServer* FSearchDefnServer = nullptr;
    TTwainDefnServer* FTwainDefnServer = nullptr;
    TIniFiler* FIniFiler = nullptr;
};
