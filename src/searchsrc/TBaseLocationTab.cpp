#include "TBaseLocationTab.h"

#include "TImageMapForm.h"

#include <QLayout>

TBaseLocationTab::~TBaseLocationTab()
{
    delete FImageMap;
}

void TBaseLocationTab::CreateBitMap(QWidget* page)
{
    SetDiagFeatures({dfLocation});
    auto map = std::make_unique<TImageMapForm>(page);
    map->Initialise(FParentForm, FIniFiler, FBaseDefnServer);
    page->layout()->addWidget(map.get());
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
