#pragma once

#include "TEditPage.h"
#include "data/TTaxonPlaces.h"
#include "refdata/TSpeciesRecord.h"

class QLineEdit;
class TSpeciesReader;
class TTaxonChooser;

// The species' Latin and common names and its place in the hierarchy: the sub-class chosen
// from those there are, the order and family chosen or named in place. Only the orders of the
// chosen sub-class and the families of the chosen order are offered, with those no species
// places yet; one named in place goes under the chosen parent.
class TNamesPage : public TEditPage
{
    Q_OBJECT
public:
    TNamesPage(const TSpeciesReader& reader, QWidget* parent);

    QString Title() const override { return tr("&Names and place"); }
    void Load(const TSpeciesRecord& record) override;
    void Store(TSpeciesRecord& record) const override;
    bool ShowProblem(const TRecordProblem& problem) override;

    QLineEdit* LatinEd = nullptr;
    QLineEdit* CommonEd = nullptr;
    TTaxonChooser* SubClass = nullptr;
    TTaxonChooser* Order = nullptr;
    TTaxonChooser* Family = nullptr;

private:
    // The taxa of the level that fit under the parent chosen; keep is listed whatever its place.
    QList<TTaxon> Fitting(TLevelType level, const TTaxon& parent, const TTaxon& keep = {}) const;
    void OfferOrders();
    void OfferFamilies();

    const TSpeciesReader& FReader;
    TTaxonPlaces FPlaces;
    QList<TTaxon> FOrders;
    QList<TTaxon> FFamilies;
};
