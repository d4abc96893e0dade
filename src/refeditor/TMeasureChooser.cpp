/*
 * Shows one hair measure as a spin box for the usual maximum and as TVariationBoxes for the size
 * classes, passing values straight through to them.
 */
#include "TMeasureChooser.h"

#include "TVariationBoxes.h"

#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Far above any hair: diameters in microns, lengths in millimetres.
constexpr int cMaxMeasure = 9999;
} // namespace

TMeasureChooser::TMeasureChooser(TDiagFeature df, const QString& caption, const QString& unit,
                                 const QStringList& labels, QWidget* parent)
    : QWidget(parent)
{
    // The feature number keeps the diameter and length choosers apart by name on the same page.
    setObjectName(QString("MeasureChooser%1").arg(int(df)));
    FSpin = new QSpinBox(this);
    FSpin->setObjectName("MeasureSp");
    FSpin->setRange(0, cMaxMeasure);
    FSpin->setSuffix(" " + unit);
    // 0 is how the tables say that nothing was recorded.
    FSpin->setSpecialValueText(tr("Unknown"));
    auto* label = new QLabel(caption, this);
    label->setBuddy(FSpin);
    FVariations = new TVariationBoxes(df, labels, this);
    auto* row = new QFormLayout;
    row->addRow(label, FSpin);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row);
    column->addWidget(FVariations);
}

void TMeasureChooser::SetUsual(int value)
{
    FSpin->setValue(value);
}

int TMeasureChooser::Usual() const
{
    return FSpin->value();
}

// The coded variations are handed unchanged to the check boxes and read back the same way.
void TMeasureChooser::SetVariations(int32_t coded)
{
    FVariations->SetCoded(coded);
}

int32_t TMeasureChooser::Variations() const
{
    return FVariations->Coded();
}
