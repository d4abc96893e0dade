/*
 * Shows the picture panels of one feature's states so the user can choose the usual state, with
 * TVariationBoxes beneath them for the variations. FList keeps the choice through the getter and
 * setter given to SetChoice, which read and write FUsual; -1 there means no state.
 */
#include "TStateChooser.h"

#include "TVariationBoxes.h"
#include "searchsrc/THwScrollBox.h"
#include "searchsrc/TImagePanel.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

TStateChooser::TStateChooser(TDiagFeature df, TIniFiler* iniFiler,
                             TSearchDefnServer* searchDefnServer, QWidget* parent)
    : QWidget(parent)
{
    // Named by the feature's number, so choosers of different features can be told apart.
    setObjectName(QString("StateChooser%1").arg(int(df)));
    FScroll = new THwScrollBox(this);
    FScroll->setObjectName("PictureScroll");
    // The pictures take the keyboard themselves; the area around them would be a stop for nothing.
    FScroll->setFocusPolicy(Qt::NoFocus);
    FList.initialise(this, iniFiler, FScroll, searchDefnServer);
    FList.SetChoice({[this] { return FUsual; }, [this](int state) { FUsual = state; }});
    FList.AddImagePanels(df);
    FList.Hide(false);
    // Labels are taken from the panels, so the variation boxes use the pictures' names in the
    // pictures' order.
    QStringList labels;
    for (int i = 0; i < FList.Count(); ++i)
        labels << FList.Panel(i)->Label()->text();
    FVariations = new TVariationBoxes(df, labels, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(FScroll, 1);
    column->addWidget(FVariations);
    // The pictures wrap at the width of the area, so they are placed again whenever it changes.
    FScroll->viewport()->installEventFilter(this);
}

bool TStateChooser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FScroll->viewport() && event->type() == QEvent::Resize)
        FList.Layout();
    // The base result is returned, so the resize still reaches the viewport.
    return QWidget::eventFilter(watched, event);
}

void TStateChooser::SetUsual(std::optional<int> state)
{
    // An empty optional is stored as -1, which Usual turns back into nullopt.
    FUsual = state.value_or(-1);
    FList.ResetSearch();
}

std::optional<int> TStateChooser::Usual() const
{
    if (FUsual < 0)
        return std::nullopt;
    return FUsual;
}

void TStateChooser::SetVariations(int32_t coded)
{
    FVariations->SetCoded(coded);
}

int32_t TStateChooser::Variations() const
{
    return FVariations->Coded();
}

void TStateChooser::FocusPictures()
{
    FList.BringIntoView();
}

void TStateChooser::FocusVariations()
{
    // Focus is moved only when there is at least one box.
    if (FVariations->Count() > 0)
        FVariations->Box(1)->setFocus(Qt::OtherFocusReason);
}
