#pragma once

#include "core/Vocabulary.h"

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;

// The three features a recorded image can show, as a row of radio buttons: item 0 the
// cross-section, 1 the medulla, 2 the cuticle (scale cast).
class TFeatureRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    TFeatureRadioGroup(const QString& title, const QStringList& items, QWidget* parent);

    // Checks the item of the feature: 0 for dfXct, 1 for dfMedulla, 2 for any other.
    void SetFeature(TDiagFeature df);
    // The feature of the checked item; dfNone when none is checked.
    TDiagFeature Feature() const;
    QRadioButton* Item(int index) const { return FItems.at(index); }

signals:
    // The user checked an item.
    void FeatureClicked(TDiagFeature df);

private:
    QButtonGroup* FGroup = nullptr;
    QList<QRadioButton*> FItems;
};
