#include "TSearchTwainTabForm.h"

#include "TTwainForm.h"
#include "searchsrc/THwScrollBox.h"
#include "searchsrc/TImagePanelLists.h"
#include "settings/TIniFiler.h"

#include <QSplitter>
#include <QVBoxLayout>

TSearchTwainTabForm::TSearchTwainTabForm(QWidget* parent)
    : TTwainSplitForm(parent, "SearchTwainTabForm", {50, 100}), FLayoutPost(this, [this] {
          if (isVisible() && FImagePanelLists)
              FImagePanelLists->Layout();
      })
{
    Scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from the page tabs straight to the pictures.
    Scroll->setFocusPolicy(Qt::NoFocus);
    Scroll->setBackgroundRole(QPalette::Base);
    TwainPanel->setLayout(new QVBoxLayout);
    TwainPanel->layout()->setContentsMargins(0, 0, 0, 0);
    connect(TwainSplit, &QSplitter::splitterMoved, this, &TSearchTwainTabForm::TwainSplitMoved);
}

TSearchTwainTabForm::~TSearchTwainTabForm() = default;

void TSearchTwainTabForm::initialise(QWidget* form, TIniFiler* iniFiler,
                                     const QList<TDiagFeature>& features,
                                     TSearchDefnServer* searchDefnServer, QToolBar* twainTBar,
                                     TTwainDefnServer* twainDefnServer)
{
    FForm = form;
    FIniFiler = iniFiler;
    FDiagFeature = features.value(0, dfNone);
    auto* twain = new TTwainForm(TwainPanel);
    TwainPanel->layout()->addWidget(twain);
    auto lists = std::make_unique<TImagePanelLists>();
    try {
        twain->initialise(this, iniFiler, twainTBar, twainDefnServer, FDiagFeature);
        lists->initialise(form, iniFiler, Scroll, searchDefnServer);
        lists->AddImageLists(features);
    } catch (...) {
        delete twain;
        throw;
    }
    FTwain = twain;
    FImagePanelLists = std::move(lists);
    ShowCompareSide();
    ReadIniFiler();
}

bool TSearchTwainTabForm::PageActive() const
{
    return FIniFiler->FActivePage == TTwainForm::PageOf(FDiagFeature);
}

bool TSearchTwainTabForm::CompareOn() const
{
    return FIniFiler->FSearchTwain == 1;
}

void TSearchTwainTabForm::ShowCompareSide()
{
    TwainPanel->setVisible(CompareOn());
}

void TSearchTwainTabForm::WriteIniFiler()
{
    if (PageActive() && TwainPanel->isVisible())
        FIniFiler->FSearchTwainSplit = TwainPanel->width();
}

void TSearchTwainTabForm::ReadIniFiler()
{
    const int width = FIniFiler->FSearchTwainSplit;
    const int total = std::max(TwainSplit->width(), width + ScrollPanel->minimumWidth() + 1);
    TwainSplit->setSizes({total - width, width});
}

void TSearchTwainTabForm::ResetSearch()
{
    FImagePanelLists->ResetSearch();
}

void TSearchTwainTabForm::ResetImages()
{
    FImagePanelLists->ResetImages();
}

void TSearchTwainTabForm::TwainBnClick()
{
    ShowCompareSide();
    if (CompareOn()) {
        FTwain->UpdateImage();
        FTwain->Hide(false);
    } else {
        FTwain->Hide(true);
    }
    Layout();
}

void TSearchTwainTabForm::Layout()
{
    ShowCompareSide();
    if (CompareOn() && TwainPanel->width() != FIniFiler->FSearchTwainSplit)
        ReadIniFiler();
    FTwain->Layout();
    FImagePanelLists->Layout();
}

void TSearchTwainTabForm::Hide(bool hideit)
{
    FTwain->Hide(hideit);
    FImagePanelLists->Hide(hideit);
}

void TSearchTwainTabForm::TwainSplitMoved()
{
    if (PageActive())
        FIniFiler->FSearchTwainSplit = TwainPanel->width();
    FLayoutPost.Post();
}
