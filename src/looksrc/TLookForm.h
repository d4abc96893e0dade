#pragma once

#include "TLookFormLink.h"
#include "core/TByteSet.h"
#include "core/TPostedCall.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QScrollArea;
class QSplitter;
class QTextBrowser;
class QToolBar;
class THidPageControl;
class THwScrollBox;
class TIniFiler;
class TGroupDiagnoser;
class TLookDefnServer;
class TLookTabList;
class TMainFormLink;
class TRichDrawPanel;
class TRichEdit98Editor;
class TTwainDefnServer;

// Look mode: for the species or family selected in the tree, pages of notes, reference
// photographs of the hair features and the distribution map (the Look view), with a summary of
// the species' recorded characteristics below. Above family level, or when no species matches
// the search key, a message stands in for the pages. The user's own notes on a species are
// written in an editor over the notes and are saved under the species they were opened for,
// whatever the user does next.
class TLookForm : public QWidget, public TLookFormLink
{
    Q_OBJECT
public:
    // The pages, in page order; a page index is also its tab's index in the tab list.
    enum
    {
        cNotesTab = 0,
        cXctTab,
        cMedTab,
        cCutTab,
        cProfTab,
        cLocTab
    };

    explicit TLookForm(QWidget* parent);
    ~TLookForm() override;

    void initialise(TMainFormLink* mainForm, TLookDefnServer* lookDefnServer,
                    TTwainDefnServer* twainDefnServer, QToolBar* twainTBar, TIniFiler* iniFiler,
                    QToolBar* lookTBar);
    void EnterMode(bool startup);
    bool ExitMode();
    // Also saves user notes that are open in the editor (the editor stays open); false when
    // they could not be saved and the user chose to keep them.
    bool WriteIniFiler();
    void ReadIniFiler();
    void SelectChanged();
    void UpdateDisplay(const TByteSet& codes);
    // The toolbar buttons of Look mode, after the main window stored their state.
    void ShowAllBnClick();
    void TwainBnClick();
    // Also called when a photograph is clicked, after it toggled the small-image setting.
    void SmallImageBnClick() override;
    void UserNotesBnClick();
    void LocMapBnClick();
    // The recorded-images toolbar: each command goes to the compare panel of the page shown.
    void CapBnClick();
    void EdTwainBnClick();
    void IdTwainBnClick();
    void PrevBnClick();
    void NextBnClick();
    void DelTwainBnClick();

    // WM_UPDATERICHEDIT: the summary is rebuilt once the posts of the current event are in.
    void PostUpdateRichEdit();
    void WmUpdateRichEdit();
    // WM_TWAINRESIZE: the compare panel changed its size.
    void WMTwainResize();

    TLookTabList* TabList() const { return FTabList.get(); }
    TRichDrawPanel* RichDraw() const { return FRichDraw; }
    TRichEdit98Editor* NotesEditor() const { return FNotesEditor; }
    QLabel* MsgLabel() const { return FMsgLabel; }
    const QString& TaxGroupMsg() const { return FTaxGroupMsg; }
    const QString& EmptyMsg() const { return FEmptyMsg; }
    int32_t CurrentId() const { return FCurrentId; }

    // Above the pages: why the selected species is out of the search, or its mismatches.
    QLabel* ExcludedLbl = nullptr;
    QWidget* TopPanel = nullptr;
    QLabel* TopCaption = nullptr;
    THidPageControl* LookPageControl = nullptr;
    QWidget* NotesTab = nullptr;
    QTextBrowser* NotesEdit = nullptr;
    QWidget* XctTab = nullptr;
    QWidget* MedullaTab = nullptr;
    QWidget* CuticleTab = nullptr;
    QWidget* ProfileTab = nullptr;
    THwScrollBox* ProfileScroll = nullptr;
    QWidget* LocationTab = nullptr;
    QWidget* LocMapPanel = nullptr;
    QSplitter* LookSplit = nullptr;
    QWidget* BottomPanel = nullptr;
    QScrollArea* RichDrawScroll = nullptr;
    // Under the summary: how the species is told from the others of the group.
    QLabel* DiagnosisLbl = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void CreateMsgLabel();
    void CreateNotesEditor();
    void SetToolButtons();
    void FillTabList();
    void FMouseDown(const QString& control);

    int Page() const;
    bool ComparePage() const;
    bool FamilySelected() const;
    bool SpeciesSelected() const;
    // Makes the page current without the change handler.
    void ActivatePage(int page);
    void StoreActivePage();
    void SetTabPos();

    void DoSelectChanged();
    // Pages for a family or species, otherwise the message that fits.
    void ShowPagesOrMessage();
    void ShowExclusion();
    void ShowMessage(const QString& text);
    void PlaceMsgLabel();
    void ToggleTabs(bool hide);
    void SetButtonState();
    void UpdateButtons();
    void ShowTwainBar();

    // Saves the notes open in the editor under FCurrentId and closes the editor. When they
    // cannot be saved the user is told, and the editor stays open with them, still tied to
    // FCurrentId; false then.
    bool CloseUserNotes();
    // Shows the notes again with the user's notes appended, when the selection is the one
    // they belong to.
    void RefreshNotes();
    void ShowUserNotesEditor(bool show);
    bool SaveOpenNotes();
    void WriteSettings();

    void LookPageControlChanging(int oldIndex);
    void LookPageControlChange();
    void FormResize();
    void ShowDiagnosis();
    // Runs a user action; a failure is shown in the error box named after the operation.
    template <class Action> void Guarded(const char* operation, Action action);

    std::unique_ptr<TLookTabList> FTabList;
    std::unique_ptr<TGroupDiagnoser> FDiagnoser;
    TLookDefnServer* FLookDefnServer = nullptr; // not owned
    TMainFormLink* FOndrelMainForm = nullptr;   // not owned
    TIniFiler* FIniFiler = nullptr;             // not owned
    QToolBar* FLookTBar = nullptr;
    QAction* FShowAllBn = nullptr;
    QAction* FTwainBn = nullptr;
    QAction* FSmallImageBn = nullptr;
    QAction* FUserNotesBn = nullptr;
    QAction* FLocMapBn = nullptr;
    int32_t FCurrentId = 0;
    TRichEdit98Editor* FNotesEditor = nullptr; // a child of NotesTab
    TRichDrawPanel* FRichDraw = nullptr;       // a child of RichDrawScroll
    QToolBar* FTwainTBar = nullptr;
    TTwainDefnServer* FTwainDefnServer = nullptr; // not owned
    QLabel* FMsgLabel = nullptr;                  // a child of TopPanel
    QString FTaxGroupMsg;
    QString FEmptyMsg;
    bool FChangeDetached = false;
    TPostedCall FRichEditPost;
    TPostedCall FResizePost;
};
