#pragma once

#include "core/Vocabulary.h"

#include <QWidget>
#include <cstdint>

class QSpinBox;
class TVariationBoxes;

// Diameter or length of a species: the usual maximum as a number, and the size classes it also
// reaches as check boxes.
class TMeasureChooser : public QWidget
{
    Q_OBJECT
public:
    // labels holds the name of every size class, class 0 first.
    TMeasureChooser(TDiagFeature df, const QString& caption, const QString& unit,
                    const QStringList& labels, QWidget* parent);

    void SetUsual(int value);
    int Usual() const;
    void SetVariations(int32_t coded);
    int32_t Variations() const;

    QSpinBox* Spin() const { return FSpin; }
    TVariationBoxes* VariationBoxes() const { return FVariations; }

private:
    QSpinBox* FSpin = nullptr;
    TVariationBoxes* FVariations = nullptr;
};
