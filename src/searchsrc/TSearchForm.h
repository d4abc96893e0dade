#pragma once

#include "core/TByteSet.h"
#include "core/TPostedCall.h"
#include "core/Vocabulary.h"

#include <QWidget>

#include <memory>

class QAction;
class QScrollArea;
class QSplitter;
class QToolBar;
class THidPageControl;
class THwScrollBox;
class TIniFiler;
class TMainFormLink;
class TRichDrawPanel;
class TSearchDefnServer;
class TSearchTabList;
class TTwainDefnServer;

// Search mode: above, one page per diagnostic characteristic of hair on which the user
// describes the sample (the Search key view); below, the number of matching species and the
// key in words (the Key summary). It keeps the Search toolbar's buttons in step with the
// settings.
class TSearchForm : public QWidget
{
    Q_OBJECT
public:
    // The pages, in page order.
    enum
    {
        cXctTab = 0,
        cMedTab,
        cCutTab,
        cProfTab,
        cLocTab
    };

    explicit TSearchForm(QWidget* parent);
    ~TSearchForm() override;

    void initialise(TMainFormLink* mainForm, TSearchDefnServer* searchDefnServer,
                    TTwainDefnServer* twainDefnServer, QToolBar* twainTBar, TIniFiler* iniFiler,
                    QToolBar* searchTBar);
    void EnterMode();
    bool ExitMode();
    bool WriteIniFiler();
    void ReadIniFiler();
    // After the settings were written while Search mode stays current, the tree again shows
    // only the matching species.
    void KeepShowAllParked();
    void UpdateDisplay(const TByteSet& codes);
    // The toolbar buttons of Search mode, after the main window stored their state.
    void ExactMatchBnClick();
    void UsePhotosBnClick();
    void TwainBnClick();
    void LocMapBnClick();
    // Ranks the features not yet set and opens the page of the one the user chooses.
    void BestFeatureBnClick();
    // Opens the page on which a feature is described, with the feature's pictures or entry in
    // view and holding the keyboard.
    void ShowFeaturePage(TDiagFeature df);
    static int PageOfFeature(TDiagFeature df);
    // The recorded-images toolbar's commands, for the compare panel of the page shown.
    void CapBnClick();
    void EdTwainBnClick();
    void IdTwainBnClick();
    void PrevBnClick();
    void NextBnClick();
    void DelTwainBnClick();

    // WM_UPDATERICHEDIT: the key summary is rebuilt once the posts of the current event are in.
    void PostUpdateRichEdit();
    void WmUpdateRichEdit();
    // WM_TWAINRESIZE: the compare panel changed its size.
    void WMTwainResize();

    TSearchTabList* TabList() const { return FTabList.get(); }
    TRichDrawPanel* RichDraw() const { return FRichDraw; }

    QWidget* TopPanel = nullptr;
    THidPageControl* SearchPageControl = nullptr;
    QWidget* XctTab = nullptr;
    QWidget* MedTab = nullptr;
    QWidget* CutTab = nullptr;
    QWidget* ProfileTab = nullptr;
    QWidget* LocationTab = nullptr;
    QWidget* ProfSpinPanel = nullptr;
    THwScrollBox* ProfScroll = nullptr;
    QSplitter* SearchSplit = nullptr;
    QWidget* BottomPanel = nullptr;
    QScrollArea* RichDrawScroll = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void SetToolButtons();
    void SetButtonState();
    void ShowTwainBar();
    void FillTabList();
    void SearchPageControlChanging(int oldIndex);
    void SearchPageControlChange();
    void StoreActivePage();
    void SetTabPos();
    void FMouseDown(const QString& control);
    void FormResize();
    bool ComparePage() const;
    int Page() const;

    std::unique_ptr<TSearchTabList> FTabList;
    TSearchDefnServer* FSearchDefnServer = nullptr; // not owned
    TMainFormLink* FOndrelMainForm = nullptr;       // not owned
    TIniFiler* FIniFiler = nullptr;                 // not owned
    int FShowAll = 0;
    QToolBar* FSearchTBar = nullptr;
    QAction* FLocMapBn = nullptr;
    QAction* FResetBn = nullptr;
    QAction* FGroupBn = nullptr;
    QAction* FExactMatchBn = nullptr;
    QAction* FUsePhotosBn = nullptr;
    QAction* FTwainBn = nullptr;
    TRichDrawPanel* FRichDraw = nullptr; // a child of RichDrawScroll
    QToolBar* FTwainTBar = nullptr;
    TTwainDefnServer* FTwainDefnServer = nullptr; // not owned
    TPostedCall FRichEditPost;
    TPostedCall FResizePost;
};
