#pragma once

#include "TStateChoice.h"
#include "core/Vocabulary.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class THwScrollBox;
class TImagePanel;
class TIniFiler;
class TSearchDefnServer;

// Every state of one feature as a picture, under a title bar, in rows that wrap at the width
// of the scrolling area. The criterion of the feature is the position of the chosen state in
// the feature's definition table; exactly one state is selected once the list is built.
class TImagePanelList
{
public:
    TImagePanelList() = default;
    ~TImagePanelList();
    TImagePanelList(const TImagePanelList&) = delete;
    TImagePanelList& operator=(const TImagePanelList&) = delete;

    void initialise(QWidget* form, TIniFiler* iniFiler, THwScrollBox* scroll,
                    TSearchDefnServer* searchDefnServer);
    // Keeps the chosen state elsewhere than in the search criterion; before AddImagePanels.
    void SetChoice(TStateChoice choice) { FChoice = std::move(choice); }
    void AddImagePanels(TDiagFeature feature);
    void SetActiveIndex(int index, bool update);
    void ResetSearch();
    void ResetImages();
    void Layout();
    void SetMaxHeightWidth();
    void Hide(bool hideit);
    // Moves the keyboard focus from the panel at index to the next shown one in direction step.
    void FocusNeighbour(int index, int step);
    // Scrolls the list's title to the top of the area, as far as the area scrolls, and gives the
    // keyboard the chosen picture, or the first one shown, keeping it in sight.
    void BringIntoView();

    // The context help of every part of a picture page, for the pop-up's "What's this?".
    static void SetSearchKeyHint();

    int Count() const { return int(FPanels.size()); }
    TImagePanel* Panel(int index) const { return FPanels.at(index); }
    int ActiveIndex() const { return FActiveIndex; }
    TDiagFeature DiagFeature() const { return FDiagFeature; }
    QWidget* Container() const { return FPanel; }
    QLabel* Title() const { return FLabel; }
    int MaxW() const { return FMaxW; }
    int MaxH() const { return FMaxH; }

private:
    void SelectCriterion();

    TIniFiler* FIniFiler = nullptr;
    THwScrollBox* FScroll = nullptr;
    QWidget* FForm = nullptr;
    // Owned; the guard sees the scrolling area take it down first.
    QPointer<QWidget> FPanel;
    QLabel* FLabel = nullptr;
    TSearchDefnServer* FSearchDefnServer = nullptr;
    TStateChoice FChoice;
    int FMaxW = 0;
    int FMaxH = 0;
    int FActiveIndex = -1;
    TDiagFeature FDiagFeature = dfNone;
    // The panels live in FPanel, which frees them.
    QList<TImagePanel*> FPanels;
};
