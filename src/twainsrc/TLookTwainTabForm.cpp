#include "TLookTwainTabForm.h"

#include "globalsrc/TLegibleColours.h"
#include "looksrc/TLookImageList.h"
#include "searchsrc/THwScrollBox.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"

#include <QSplitter>

TLookTwainTabForm::TLookTwainTabForm(QWidget* parent)
    : TTwainSplitForm(parent, "LookTwainTabForm", {100, 100})
{
    // The scrolling area's content fills with the window colour: the program's background.
    TLegibleColours::OwnBackground(Scroll, QPalette::Window, gBgColor);
}

TLookTwainTabForm::~TLookTwainTabForm() = default;

void TLookTwainTabForm::initialise(TLookFormLink* form, TIniFiler* iniFiler, TDiagFeature df,
                                   TLookDefnServer* lookDefnServer, QToolBar*, TTwainDefnServer*)
{
    FForm = form;
    FIniFiler = iniFiler;
    FDiagFeature = df;
    auto list = std::make_unique<TLookImageList>();
    list->initialise(form, lookDefnServer, Scroll, iniFiler, df);
    FImageList = std::move(list);
}

bool TLookTwainTabForm::PageActive() const
{
    switch (FIniFiler->FActivePage) {
    case apXct:
        return FDiagFeature == dfXct;
    case apMed:
        return FDiagFeature == dfMedulla;
    case apCut:
        return FDiagFeature == dfCuticle;
    default:
        return false;
    }
}

void TLookTwainTabForm::WriteIniFiler()
{
    if (TwainPanel->isVisible() && PageActive())
        FIniFiler->FLookTwainSplit = TwainPanel->width();
}

void TLookTwainTabForm::ReadIniFiler()
{
    const int whole = TwainSplit->width();
    TwainSplit->setSizes(
        {std::max(0, whole - FIniFiler->FLookTwainSplit), FIniFiler->FLookTwainSplit});
}

bool TLookTwainTabForm::SelectChanged(bool changed)
{
    return changed && FImageList->SelectChanged();
}

void TLookTwainTabForm::TwainBnClick()
{
    Layout();
}

void TLookTwainTabForm::Layout()
{
    FImageList->Layout();
}

void TLookTwainTabForm::Hide(bool hideit)
{
    FImageList->Hide(hideit);
}
