#include "TSearchTwainTabForm.h"

#include "searchsrc/THwScrollBox.h"
#include "searchsrc/TImagePanelLists.h"

TSearchTwainTabForm::TSearchTwainTabForm(QWidget* parent)
    : TTwainSplitForm(parent, "SearchTwainTabForm", {50, 100})
{
    Scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from the page tabs straight to the pictures.
    Scroll->setFocusPolicy(Qt::NoFocus);
    Scroll->setBackgroundRole(QPalette::Base);
}

TSearchTwainTabForm::~TSearchTwainTabForm() = default;

void TSearchTwainTabForm::initialise(QWidget* form, TIniFiler* iniFiler,
                                     const QList<TDiagFeature>& features,
                                     TSearchDefnServer* searchDefnServer, QToolBar*,
                                     TTwainDefnServer*)
{
    auto lists = std::make_unique<TImagePanelLists>();
    lists->initialise(form, iniFiler, Scroll, searchDefnServer);
    lists->AddImageLists(features);
    FImagePanelLists = std::move(lists);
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
    Layout();
}

void TSearchTwainTabForm::Layout()
{
    FImagePanelLists->Layout();
}

void TSearchTwainTabForm::Hide(bool hideit)
{
    FImagePanelLists->Hide(hideit);
}
