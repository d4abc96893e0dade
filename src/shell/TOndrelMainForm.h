#pragma once

#include "core/TMainFormLink.h"
#include "core/Vocabulary.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QActionGroup;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;
class TDefnServer;
class TIdleHandler;
class TIniFiler;
class TLearnForm;
class TLearnTreeForm;
class TLookDefnServer;
class TLookForm;
class TSearchDefnServer;
class TSearchForm;
class TSearchTreeForm;
class TTreeDefnServer;
class TTwainDefnServer;

// The program's main window: toolbar panel, species or Learn tree on the left, the mode's
// form on the right. It owns every object built at start-up and routes every update.
class TOndrelMainForm : public QMainWindow, public TMainFormLink
{
    Q_OBJECT
public:
    TOndrelMainForm();
    ~TOndrelMainForm() override;

    void initialise();
    void OpenAndRun();
    void ShowMode();
    void SetMode(TMode mode);
    void SelectChanged(int levelId);
    void UpdateDisplay(const TByteSet& codes) override;
    void RestorePlacement(const TWindowPlacement& placement) override;
    bool ReadPlacement(TWindowPlacement& placement) const override;
    bool EditDirectories(TIniFiler& iniFiler, int which, const QString& prompt) override;
    void ShowError(const QString& text) override;
    void ForceToRoot();
    void CloseDataSets();
    bool TryClose();

    std::unique_ptr<TIniFiler> FIniFiler;
    TSearchTreeForm* FSearchTree = nullptr;
    TSearchForm* FSearch = nullptr;
    TLookForm* FLook = nullptr;
    TLearnTreeForm* FLearnTree = nullptr;
    TLearnForm* FLearn = nullptr;
    std::unique_ptr<TDefnServer> FDefnServer;
    std::unique_ptr<TTreeDefnServer> FTreeDefnServer;
    std::unique_ptr<TSearchDefnServer> FSearchDefnServer;
    std::unique_ptr<TLookDefnServer> FLookDefnServer;
    std::unique_ptr<TTwainDefnServer> FTwainDefnServer;
    std::unique_ptr<TIdleHandler> FIdleHandler;

    QWidget* ToolBarPanel = nullptr;
    QWidget* LeftPanel = nullptr;
    QSplitter* MainSplit = nullptr;
    QWidget* RightPanel = nullptr;
    QToolBar* MainTBar = nullptr;
    QToolBar* SearchTBar = nullptr;
    QToolBar* LookTBar = nullptr;
    QToolBar* LearnTBar = nullptr;
    QToolBar* TwainTBar = nullptr;

    // Toolbar buttons and menu items by their names ("SearchBn", "ExitMu", ...).
    QAction* action(const QString& name) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void buildToolBars();
    void buildMenus();
    void placeToolBars();
    void releaseObjects();
    void HideToolBars();
    void SaveAndHideForms();
    void ShowSearchTree();
    void ShowLearnTree();
    void SetMenus();
    void pressModeButton(TMode mode);
    void ModeBnClick(TMode mode);
    void FMouseDown(QToolButton* button);
    void HintMuClick();
    QToolBar* toolBarOf(TMode mode) const;

    QActionGroup* FModeGroup = nullptr;
    QMenu* FModeMenus[3] = {};
    QMenu* HintMenu = nullptr;
    // Set once the stored placement has been applied.
    bool FPlaced = false;
};
