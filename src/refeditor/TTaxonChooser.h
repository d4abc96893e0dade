#pragma once

#include "refdata/TSpeciesRecord.h"

#include <QList>
#include <QWidget>

class QComboBox;
class QLineEdit;

// Picks the taxon of one level a species belongs to from those the hierarchy holds. Where new
// ones are allowed, a Latin name typed that the list does not hold names a new taxon, whose
// common name goes in the box beside.
class TTaxonChooser : public QWidget
{
    Q_OBJECT
public:
    TTaxonChooser(const QString& name, bool allowNew, QWidget* parent);

    void SetTaxa(const QList<TTaxon>& taxa);
    // Lists these taxa instead, keeping the one chosen when it is among them and a name typed
    // for a new one; another is let go. Changed follows once.
    void Offer(const QList<TTaxon>& taxa);
    void SetTaxon(const TTaxon& taxon);
    TTaxon Taxon() const;

    QComboBox* Box() const { return FBox; }
    QLineEdit* CommonEdit() const { return FCommonEd; }

signals:
    // The taxon chosen or the name typed changed.
    void Changed();

private:
    static QString ItemText(const TTaxon& taxon);
    // The listed taxon the box's text names; none for a new name.
    const TTaxon* Listed() const;
    void TextChanged();

    QComboBox* FBox = nullptr;
    QLineEdit* FCommonEd = nullptr;
    QList<TTaxon> FTaxa;
};
