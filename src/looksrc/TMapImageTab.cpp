/*
 * Hosts the Distribution page's map widget, created inside the panel. Selection changes and layout
 * reach the map only after the base tab has handled them.
 */
#include "TMapImageTab.h"

#include "TLookMapImage.h"

TMapImageTab::~TMapImageTab()
{
    delete FMapImage;
}

void TMapImageTab::CreateMapImage(QWidget* panel)
{
    auto map = std::make_unique<TLookMapImage>(panel);
    map->initialise(FLookDefnServer, FIniFiler, panel);
    FMapImage = map.release();
}

bool TMapImageTab::SelectChanged()
{
    if (!TLookTab::SelectChanged())
        return false;
    FMapImage->SelectChanged();
    return true;
}

void TMapImageTab::Layout()
{
    TLookTab::Layout();
    FMapImage->Layout();
}

TLookMapImage* TMapImageTab::MapImage() const
{
    return FMapImage;
}
