#pragma once

#include "TBaseTab.h"

class TImageMapForm;

// A page that shows the map of Australia, filling the page.
class TBaseLocationTab : public TBaseTab
{
public:
    ~TBaseLocationTab() override;

    // Creates the map filling page.
    void CreateBitMap(QWidget* page);

    bool SelectChanged() override;
    bool PostEdits() override;
    void Layout() override;
    QString GetDefnStrings() override;

    TImageMapForm* ImageMap() const { return FImageMap; }

private:
    TImageMapForm* FImageMap = nullptr; // owned; a child of its page
};
