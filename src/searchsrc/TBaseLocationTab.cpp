/*
 * Wraps a TImageMapForm as the location page. CreateBitMap builds the map inside the page and
 * marks the tab as covering dfLocation. After that, the selection, edit, layout and definition
 * calls are passed on to the map.
 */
#include "TBaseLocationTab.h"

#include "FillPage.h"
#include "TImageMapForm.h"

TBaseLocationTab::~TBaseLocationTab()
{
    delete FImageMap;
}

void TBaseLocationTab::CreateBitMap(QWidget* page)
{
    SetDiagFeatures({dfLocation});
    // Held in a unique_ptr until shown, so a failing Initialise frees it. Every later call needs
    // CreateBitMap to have run.
    auto map = std::make_unique<TImageMapForm>(page);
    map->Initialise(FParentForm, FIniFiler, FBaseDefnServer);
    FillPage(page, map.get());
    map->show();
    FImageMap = map.release();
}

bool TBaseLocationTab::SelectChanged()
{
    const bool changed = TBaseTab::SelectChanged();
    if (changed)
        FImageMap->SelectChanged();
    return changed;
}

bool TBaseLocationTab::PostEdits()
{
    return FImageMap->PostEdits();
}

void TBaseLocationTab::Layout()
{
    FImageMap->Layout();
}

QString TBaseLocationTab::GetDefnStrings()
{
    return FImageMap->GetDefnStrings();
}

TImageMapForm* TBaseLocationTab::ImageMap() const
{
    return FImageMap;
}
