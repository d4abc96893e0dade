/*
 * Shows one check box for each state above 0 and converts between their ticks and the feature's
 * coded set through DecodeFeatureSet and EncodeFeatureSet. Box(state) reads FBoxes at state - 1.
 */
#include "TVariationBoxes.h"

#include "core/FeatureCode.h"

#include <QCheckBox>
#include <QGridLayout>

namespace {
constexpr int cColumns = 3;
}

TVariationBoxes::TVariationBoxes(TDiagFeature df, const QStringList& labels, QWidget* parent)
    : QGroupBox(tr("Also seen (variations)"), parent), FFeature(df)
{
    setObjectName("VariationBoxes");
    auto* grid = new QGridLayout(this);
    // Both the feature's states and the labels given set the limit: 5 labels with a last state of
    // 7 give boxes for states 1 to 4.
    const int last = std::min<int>(LastFeatureState(df), int(labels.size()) - 1);
    for (int state = 1; state <= last; ++state) {
        auto* box = new QCheckBox(labels.at(state), this);
        box->setObjectName(QString("Variation%1").arg(state));
        // Three to a row: state 4 goes to row 1, column 0.
        grid->addWidget(box, (state - 1) / cColumns, (state - 1) % cColumns);
        FBoxes << box;
    }
}

void TVariationBoxes::SetCoded(int32_t coded)
{
    const TByteSet states = DecodeFeatureSet(FFeature, coded);
    // A coded state above Count has no box, so it is not shown and Coded leaves it out.
    for (int state = 1; state <= Count(); ++state)
        Box(state)->setChecked(states.contains(state));
}

int32_t TVariationBoxes::Coded() const
{
    TByteSet states;
    for (int state = 1; state <= Count(); ++state)
        if (Box(state)->isChecked())
            states.include(state);
    return EncodeFeatureSet(FFeature, states);
}
