#pragma once

#include "searchsrc/TImagePanelList.h"

#include <QWidget>
#include <cstdint>
#include <optional>

class TIniFiler;
class TSearchDefnServer;
class TVariationBoxes;

// One picture feature of a species: its usual state picked from the same state pictures Search
// shows, and the states also seen as check boxes below them.
class TStateChooser : public QWidget
{
    Q_OBJECT
public:
    TStateChooser(TDiagFeature df, TIniFiler* iniFiler, TSearchDefnServer* searchDefnServer,
                  QWidget* parent);

    void SetUsual(std::optional<int> state);
    std::optional<int> Usual() const;
    void SetVariations(int32_t coded);
    int32_t Variations() const;
    // Gives the keyboard the chosen picture (or the first) or the variations.
    void FocusPictures();
    void FocusVariations();

    const TImagePanelList& Pictures() const { return FList; }
    TVariationBoxes* VariationBoxes() const { return FVariations; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    THwScrollBox* FScroll = nullptr;
    TImagePanelList FList;
    TVariationBoxes* FVariations = nullptr;
    int FUsual = -1;
};
