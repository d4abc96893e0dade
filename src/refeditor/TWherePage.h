#pragma once

#include "TEditPage.h"
#include "core/TDefn.h"
#include "core/Vocabulary.h"

#include <QByteArray>
#include <cstdint>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;
class TImageMapForm;
class TIniFiler;

// Where the species lives: the states or habitat regions, ticked in a list or clicked on the
// same map Search uses, beside the distribution map drawn from them as Look will show it.
class TWherePage : public TEditPage
{
    Q_OBJECT
public:
    TWherePage(const TIniFiler& iniFiler, QWidget* parent);
    ~TWherePage() override;

    QString Title() const override { return tr("&Where"); }
    void Load(const TSpeciesRecord& record) override;
    void Store(TSpeciesRecord& record) const override;
    bool ShowProblem(const TRecordProblem& problem) override;

    int32_t Coded() const;

    QRadioButton* StatesRb = nullptr;
    QRadioButton* RegionsRb = nullptr;
    QCheckBox* WholeCb = nullptr;
    QListWidget* PlacesLb = nullptr;
    TImageMapForm* Map = nullptr;
    QLabel* PreviewLb = nullptr;

private:
    void SetCoded(int32_t coded);
    void ShowMapKind(bool stateMap);
    void FillPlaces();
    void Toggle(int loc);
    void Include(int loc);
    void PlaceChanged();
    void WholeChanged();
    void DrawPreview();

    // The map picks on settings of its own, so that which map it shows and the mode it works
    // in never touch the user's.
    std::unique_ptr<TIniFiler> FMapSettings;
    TDefn FMapDefn;
    TLocationSet FPlaces;
    bool FFilling = false;
};
