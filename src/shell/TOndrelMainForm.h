#pragma once

#include "MainCommands.h"
#include "core/TMainFormLink.h"
#include "core/Vocabulary.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QMenu;
class QSplitter;
class QToolBar;
class TDefnServer;
class THintMenu;
class TIdleHandler;
class TIniFiler;
class TLearnForm;
class TLearnTreeForm;
class TLookDefnServer;
class TLookForm;
class TModeSwitch;
class TReferenceCommands;
class TSurveyCommands;
class TSearchDefnServer;
class TSearchForm;
class TSearchTreeForm;
class TTreeDefnServer;
class TTwainDefnServer;

// The program's main window: toolbar panel, species or Learn tree on the left, the mode's
// form on the right. It owns every object built at start-up and routes every update. Each call
// of the central update is traced under the logging category "vellora.update" (debug).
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
    // The caption names the species chosen and the survey in use, if any.
    void ShowCaption();
    void SetSurveyCaption(const QString& survey);
    void UpdateDisplay(const TByteSet& codes) override;
    void RestorePlacement(const TWindowPlacement& placement) override;
    bool ReadPlacement(TWindowPlacement& placement) const override;
    bool EditDirectories(TIniFiler& iniFiler, int which, const QString& prompt) override;
    void ShowError(const QString& text) override;
    void ForceToRoot();
    void CloseDataSets();
    // Closes every open table as CloseDataSets does, without moving the selection.
    void WmCloseDataSets();
    bool TryClose();

    // Toolbar buttons; a check button's state is already the new one.
    void ExactMatchBnClick();
    void ResetSearchBnClick();
    void UsePhotosBnClick();
    void SearchTwainBnClick();
    void SearchLocMapBnClick();
    void BestFeatureBnClick();
    void GroupBnClick();
    void LookShowAllBnClick();
    void LookTwainBnClick();
    void SmallImageBnClick();
    void UserNotesBnClick();
    void LookLocMapBnClick();
    void CapBnClick();
    void EdTwainBnClick();
    void IdTwainBnClick();
    void PrevBnClick();
    void NextBnClick();
    void DelTwainBnClick();
    void LearnBackBnClick();
    void LearnFwdBnClick();
    void LearnHomeBnClick();
    void LearnPrintBnClick();
    // Menu commands of their own.
    void ImportMuClick();
    void PrintMuClick();
    void DifferencesMuClick();
    void GlobalOptionsMuClick();
    void ContentsMuClick();
    void TutorialMuClick();
    void AboutMuClick();
    void Acknowledgements1Click();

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
    // New, edit, delete and export species; a child of the window.
    TReferenceCommands* FReferenceCommands = nullptr;
    TSurveyCommands* FSurveyCommands = nullptr;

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
    // The pop-up menus by their names ("ModeMu", "SearchPopup", ...).
    QMenu* menu(const QString& name) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The name of the survey in use, which the caption names; empty when none is.
    QString FSurveyCaption;

    enum TUserDirAnswer
    {
        udChosen,   // a user directory is in place again
        udGoOn,     // the user goes on without saving
        udCancelled // nothing done
    };

    // Every command of the toolbars and menus runs guarded: its error is shown, never passed
    // to the event loop.
    void RunCommand(const char* name, MainCommands::Command command);
    void Guarded(const char* name, const std::function<void()>& command);
    // Shows the error; when the user directory has gone away, offers to choose it again.
    void ReportError(const QString& text);
    bool UserDirPresent() const;
    TUserDirAnswer OfferUserDir(const QString& error, bool closing);
    bool ChooseUserDir();
    // Finishes a species delete that was cut off, before the groups are read; a group that
    // cannot be changed is reported and the program goes on.
    void FinishInterruptedDelete();

    void FormCreate();
    void buildToolBars();
    void buildMenus();
    void addPrintKeyItem();
    void addPublishWebItem();
    void placeToolBars();
    void offerModeHints();
    void releaseObjects();
    void syncMenuChecks(QMenu* popup);
    void ModeBnClick(TMode mode);
    void FMouseDown(TMode mode);
    void HintMuClick();
    bool pressed(const char* button) const;

    // The calls of the central update, each traced.
    void updatePaths();
    void updateTree(const TByteSet& codes);
    void treeUpdate(const TByteSet& codes);
    void searchUpdate(const TByteSet& codes);
    void lookUpdate(const TByteSet& codes);
    void learnTreeUpdate(const TByteSet& codes);
    void modeFormUpdate(const TByteSet& codes);
    void resetSelect();
    void resetMatch();
    void forgetClearedSelection(int selected);

    QActionGroup* FModeGroup = nullptr;
    QMenu* FModeMenus[3] = {};
    THintMenu* HintMenu = nullptr;
    std::unique_ptr<TModeSwitch> FModeSwitch;
    // Set once the stored placement has been applied.
    bool FPlaced = false;
};
