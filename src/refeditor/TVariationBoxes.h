#pragma once

#include "core/Vocabulary.h"

#include <QGroupBox>
#include <QList>
#include <cstdint>

class QCheckBox;

// The states of one feature that the species also shows besides its usual one, as check boxes
// named by the feature's state labels (state 0, "Unknown", is never a variation).
class TVariationBoxes : public QGroupBox
{
    Q_OBJECT
public:
    // labels holds the name of every state, state 0 first.
    TVariationBoxes(TDiagFeature df, const QStringList& labels, QWidget* parent);

    void SetCoded(int32_t coded);
    int32_t Coded() const;

    QCheckBox* Box(int state) const { return FBoxes.at(state - 1); }
    int Count() const { return int(FBoxes.size()); }

private:
    TDiagFeature FFeature;
    QList<QCheckBox*> FBoxes;
};
