#pragma once

#include "TLookTab.h"

#include <QPointer>

class TLookMapImage;

// The Distribution page: the species' map, fitted into its panel.
class TMapImageTab : public TLookTab
{
public:
    ~TMapImageTab() override;

    void CreateMapImage(QWidget* panel);

    bool SelectChanged() override;
    void Layout() override;

    TLookMapImage* MapImage() const;

private:
    // Owned; the guard sees the panel take it down first.
    QPointer<TLookMapImage> FMapImage;
};
