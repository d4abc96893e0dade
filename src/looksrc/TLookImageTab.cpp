#include "TLookImageTab.h"

#include "TLookImageList.h"

TLookImageTab::TLookImageTab() = default;

TLookImageTab::~TLookImageTab() = default;

void TLookImageTab::CreateImageList(TLookFormLink* form, THwScrollBox* scroll, TDiagFeature feature)
{
    SetDiagFeatures({feature});
    auto list = std::make_unique<TLookImageList>();
    list->initialise(form, FLookDefnServer, scroll, FIniFiler, feature);
    FImageList = std::move(list);
}

bool TLookImageTab::SelectChanged()
{
    if (!TLookTab::SelectChanged())
        return false;
    FImageList->SelectChanged();
    return true;
}

// The tab is never marked as laid out, so a size change of the photographs always shows.
void TLookImageTab::Layout()
{
    FImageList->Layout();
}

void TLookImageTab::Hide(bool hideit)
{
    FImageList->Hide(hideit);
}
