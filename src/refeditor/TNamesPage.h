#pragma once

#include "TEditPage.h"

class QLineEdit;
class TSpeciesReader;
class TTaxonChooser;

// The species' Latin and common names and its place in the hierarchy: the sub-class chosen
// from those there are, the order and family chosen or named in place.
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
};
