/*
 * Shows the feature choices as a row of radio buttons in a group box, numbered by position, and
 * maps between those positions and the feature values in both directions. Clicking an item emits
 * FeatureClicked with its feature.
 */
#include "TFeatureRadioGroup.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

namespace {
// Index i of this array is the feature of item i, which is also its id in the button group.
const TDiagFeature cFeatures[] = {dfXct, dfMedulla, dfCuticle};
}

TFeatureRadioGroup::TFeatureRadioGroup(const QString& title, const QStringList& items,
                                       QWidget* parent)
    : QGroupBox(title, parent), FGroup(new QButtonGroup(this))
{
    auto* row = new QHBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items.at(i), this);
        item->setObjectName(QStringLiteral("Item%1").arg(i));
        FGroup->addButton(item, i);
        row->addWidget(item);
        FItems << item;
    }
    row->addStretch(1);
    connect(FGroup, &QButtonGroup::idClicked, this,
            [this](int id) { emit FeatureClicked(cFeatures[id]); });
}

void TFeatureRadioGroup::SetFeature(TDiagFeature df)
{
    const int index = df == dfXct ? 0 : df == dfMedulla ? 1 : 2;
    FItems.at(index)->setChecked(true);
}

TDiagFeature TFeatureRadioGroup::Feature() const
{
    const int id = FGroup->checkedId();
    // QButtonGroup gives -1 until an item is checked, for example before SetFeature runs.
    return id >= 0 ? cFeatures[id] : dfNone;
}
