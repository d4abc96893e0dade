#include "TSearchSpin.h"

#include "TSpinEdit.h"
#include "core/EVelloraError.h"
#include "data/TSearchDefnServer.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QStyle>
#include <QVBoxLayout>

namespace {
constexpr int cSpinHeight = 26;
constexpr int cSpinMax = 500;

QVBoxLayout* TopLayout(QWidget* panel)
{
    if (auto* layout = qobject_cast<QVBoxLayout*>(panel->layout()))
        return layout;
    auto* layout = new QVBoxLayout(panel);
    layout->setAlignment(Qt::AlignTop);
    return layout;
}
} // namespace

TSearchSpin::~TSearchSpin()
{
    delete FGBox;
}

void TSearchSpin::initialise(TSearchDefnServer* searchDefnServer, QWidget* panel,
                             TDiagFeature feature)
{
    FPanel = panel;
    FSearchDefnServer = searchDefnServer;
    FDiagFeature = feature;

    const QString unit =
        feature == dfDiameter ? QStringLiteral(" microns") : QStringLiteral(" millimeters");
    FGBox = new QGroupBox(searchDefnServer->FeatureToLong(feature) + unit, panel);
    FGBox->setStyleSheet(QStringLiteral("QGroupBox::title { color: blue; }"));
    TopLayout(panel)->addWidget(FGBox);
    const int border = FGBox->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // Wide enough for the whole title inside the frame's borders, measured bold because some
    // desktop styles draw group titles bold.
    QFont bold = FGBox->font();
    bold.setBold(true);
    FWidth = QFontMetrics(bold).horizontalAdvance(FGBox->title()) + 2 * border;
    FGBox->setFixedWidth(FWidth);

    FSpin = new TSpinEdit(FGBox);
    auto* layout = new QVBoxLayout(FGBox);
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(FSpin);
    FSpin->setFixedHeight(cSpinHeight);
    FSpin->setRange(0, cSpinMax);
    FSpin->setSingleStep(1);
    FSpin->setValue(searchDefnServer->GetMatchAsInt(feature));

    // The spin box reports Enter as a change even when the value stays, so Enter re-applies it.
    connect(FSpin, &QSpinBox::valueChanged, this, &TSearchSpin::FChange);
}

void TSearchSpin::ShowCriterion()
{
    const int value = FSearchDefnServer->GetMatchAsInt(FDiagFeature);
    if (FSpin->value() == value)
        return;
    const QSignalBlocker block(FSpin);
    FSpin->setValue(value);
}

void TSearchSpin::ResetSearch()
{
    FSpin->setValue(0);
}

void TSearchSpin::FChange()
{
    try {
        FSearchDefnServer->SetMatchAsInt(FDiagFeature, FSpin->value());
    } catch (const EVelloraError&) {
        // The criterion keeps its previous value; the entry keeps what the user typed.
    }
}
