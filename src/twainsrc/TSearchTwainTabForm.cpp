#include "TSearchTwainTabForm.h"

#include "searchsrc/THwScrollBox.h"
#include "searchsrc/TImagePanelLists.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

TSearchTwainTabForm::TSearchTwainTabForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("SearchTwainTabForm");
    setMinimumSize(50, 100);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TwainSplit = new QSplitter(Qt::Horizontal, this);
    TwainSplit->setObjectName("TwainSplit");
    TwainSplit->setChildrenCollapsible(false);
    layout->addWidget(TwainSplit);

    ScrollPanel = new QWidget(TwainSplit);
    ScrollPanel->setObjectName("ScrollPanel");
    auto* scrollLayout = new QVBoxLayout(ScrollPanel);
    scrollLayout->setContentsMargins(0, 0, 0, 0);
    Scroll = new THwScrollBox(ScrollPanel);
    Scroll->setObjectName("Scroll");
    Scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes from the page tabs straight to the pictures.
    Scroll->setFocusPolicy(Qt::NoFocus);
    Scroll->setBackgroundRole(QPalette::Base);
    scrollLayout->addWidget(Scroll);

    TwainPanel = new QWidget(TwainSplit);
    TwainPanel->setObjectName("TwainPanel");
    TwainPanel->setMinimumWidth(50);
    TwainSplit->setStretchFactor(0, 1);
    TwainSplit->setStretchFactor(1, 0);
    TwainPanel->hide();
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
