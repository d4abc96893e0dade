/*
 * Hosts a horizontal splitter with a scrolling picture area on one side and, on the other, a
 * compare panel holding a TTwainForm, shown only while the mode's compare setting is 1. The
 * compare side's width lives in the ini filer through the member pointers in FSettings: it is
 * stored when the splitter moves on the active page and read back to size the splitter.
 * CreateTwain must run before Layout, TwainBnClick or Hide, which use FTwain.
 */
#include "TTwainSplitForm.h"

#include "TTwainForm.h"
#include "searchsrc/THwScrollBox.h"
#include "settings/TIniFiler.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

TTwainSplitForm::TTwainSplitForm(QWidget* parent, const QString& name, QSize minimum,
                                 TModeSettings settings)
    : QWidget(parent), FSettings(settings), FLayoutPost(this, [this] {
          // Skips the posted layout while hidden or before CreateTwain has set FTwain.
          if (isVisible() && FTwain)
              LayoutPictures();
      })
{
    setObjectName(name);
    setMinimumSize(minimum);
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
    scrollLayout->addWidget(Scroll);

    TwainPanel = new QWidget(TwainSplit);
    TwainPanel->setObjectName("TwainPanel");
    TwainPanel->setMinimumWidth(50);
    auto* panelLayout = new QVBoxLayout(TwainPanel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // Extra room on a resize goes to the picture side; the compare side keeps its width.
    TwainSplit->setStretchFactor(0, 1);
    TwainSplit->setStretchFactor(1, 0);
    TwainPanel->hide();
    connect(TwainSplit, &QSplitter::splitterMoved, this, &TTwainSplitForm::TwainSplitMoved);
}

TTwainSplitForm::~TTwainSplitForm() = default;

void TTwainSplitForm::CreateTwain(TIniFiler* iniFiler, QToolBar* twainTBar,
                                  TTwainDefnServer* twainDefnServer, TDiagFeature df,
                                  const std::function<void()>& createPictures)
{
    FIniFiler = iniFiler;
    FDiagFeature = df;
    auto* twain = new TTwainForm(TwainPanel);
    TwainPanel->layout()->addWidget(twain);
    // If initialise or createPictures throws, the form is deleted and FTwain stays null.
    try {
        twain->initialise(this, iniFiler, twainTBar, twainDefnServer, df);
        createPictures();
    } catch (...) {
        delete twain;
        throw;
    }
    FTwain = twain;
    ShowCompareSide();
    ReadIniFiler();
}

bool TTwainSplitForm::PageActive() const
{
    return FIniFiler->FActivePage == TTwainForm::PageOf(FDiagFeature);
}

bool TTwainSplitForm::CompareOn() const
{
    return FIniFiler->*FSettings.Compare == 1;
}

void TTwainSplitForm::ShowCompareSide()
{
    TwainPanel->setVisible(CompareOn());
}

void TTwainSplitForm::WriteIniFiler()
{
    if (PageActive() && TwainPanel->isVisible())
        FIniFiler->*FSettings.Width = TwainPanel->width();
}

void TTwainSplitForm::ReadIniFiler()
{
    const int width = FIniFiler->*FSettings.Width;
    // Makes the picture side wider than its minimum even while the splitter is still narrow. For
    // example, a stored width of 300, a minimum of 200 and a splitter width of 400 give a total of
    // 501 and sizes {201, 300}.
    const int total = std::max(TwainSplit->width(), width + ScrollPanel->minimumWidth() + 1);
    TwainSplit->setSizes({total - width, width});
}

void TTwainSplitForm::TwainBnClick()
{
    ShowCompareSide();
    if (CompareOn()) {
        RefreshTwain();
        FTwain->Hide(false);
    } else {
        FTwain->Hide(true);
    }
    Layout();
    // The splitter hands out the room of the side that opened or closed only after this event.
    FLayoutPost.Post();
}

void TTwainSplitForm::Layout()
{
    ShowCompareSide();
    // Reapplies the stored width only when the panel's width differs from it.
    if (CompareOn() && TwainPanel->width() != FIniFiler->*FSettings.Width)
        ReadIniFiler();
    FTwain->Layout();
    LayoutPictures();
}

void TTwainSplitForm::Hide(bool hideit)
{
    FTwain->Hide(hideit);
    HidePictures(hideit);
}

void TTwainSplitForm::TwainSplitMoved()
{
    // Only the active page stores its width.
    if (PageActive())
        FIniFiler->*FSettings.Width = TwainPanel->width();
    FLayoutPost.Post();
}
