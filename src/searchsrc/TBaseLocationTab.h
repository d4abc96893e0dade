#pragma once

#include "TBaseTab.h"

#include <QPointer>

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

    TImageMapForm* ImageMap() const;

private:
    // Owned; the guard sees the page take it down first.
    QPointer<TImageMapForm> FImageMap;
};
