/*
 * Shows a Look picture page as a splitter, with the reference photographs of the page's feature in
 * the scroll area and the compare panel beside them. The base class's CreateTwain builds the
 * compare panel, and the callback passed to it builds the TLookImageList over the scroll area, so
 * the image list exists only once that callback has run. The base class's layout, hide and refresh
 * hooks are forwarded to the image list or to the compare panel.
 */
#include "TLookTwainTabForm.h"

#include "TTwainForm.h"
#include "globalsrc/TLegibleColours.h"
#include "looksrc/TLookImageList.h"
#include "searchsrc/THwScrollBox.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"

TLookTwainTabForm::TLookTwainTabForm(QWidget* parent)
    : TTwainSplitForm(parent, "LookTwainTabForm", {100, 100},
                      {&TStoredSettings::FLookTwain, &TStoredSettings::FLookTwainSplit})
{
    // The scrolling area's content fills with the window colour: the program's background.
    TLegibleColours::OwnBackground(Scroll, QPalette::Window, gBgColor);
}

TLookTwainTabForm::~TLookTwainTabForm() = default;

void TLookTwainTabForm::initialise(TLookFormLink* form, TIniFiler* iniFiler, TDiagFeature df,
                                   TLookDefnServer* lookDefnServer, QToolBar* twainTBar,
                                   TTwainDefnServer* twainDefnServer)
{
    FForm = form;
    CreateTwain(iniFiler, twainTBar, twainDefnServer, df, [&] {
        auto list = std::make_unique<TLookImageList>();
        list->initialise(form, lookDefnServer, Scroll, iniFiler, df);
        FImageList = std::move(list);
    });
}

bool TLookTwainTabForm::SelectChanged(bool changed)
{
    // The compare panel follows the selection only while the Compare option is on.
    if (CompareOn())
        Twain()->SelectChanged();
    // When changed is false, the photographs are not touched and the result is false.
    return changed && FImageList->SelectChanged();
}

void TLookTwainTabForm::LayoutPictures()
{
    FImageList->Layout();
}

void TLookTwainTabForm::HidePictures(bool hideit)
{
    FImageList->Hide(hideit);
}

void TLookTwainTabForm::RefreshTwain()
{
    Twain()->SelectChanged();
}
