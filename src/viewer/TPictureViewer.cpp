/*
 * Provides one picture dialog for each top-level window. Open looks among the window's direct
 * children for a viewer, makes one when there is none, loads the pictures with SetPictures and
 * sizes only a new viewer to the screen. Previous and Next step through the dialog's own list.
 * After SetStepper they call an outside callback instead, which shows its picture by calling
 * SetPictures, and that clears the stepper. Every shown picture passes through
 * TPictureView::SetPicture, whose ZoomChanged signal runs UpdateControls, so the position label,
 * buttons and title stay current. Keys go first to the dialog's paging and help keys, then to a
 * visible measuring bar, then to the view.
 */
#include "TPictureViewer.h"

#include "TPictureView.h"
#include "core/HelpContexts.h"
#include "measureui/TMeasureBar.h"
#include "platform/THelpViewer.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Buttons are not auto-default, so Enter does not press whichever button has focus; only CloseBn
// answers Enter.
QPushButton* Button(const QString& text, const QString& tip, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}
} // namespace

TPictureViewer::TPictureViewer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PictureViewer"));
    // HelpBnClick reads this property. SetMeasuring switches it to measuring, and SetPictures sets
    // it back.
    setProperty("helpContext", cHelpPictures);
    // A closed viewer is deleted, so Find no longer returns it and the next Open makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    View = new TPictureView(this);
    CaptionLbl = new QLabel(this);
    CaptionLbl->setObjectName(QStringLiteral("CaptionLbl"));
    CaptionLbl->setWordWrap(true);
    CaptionLbl->setTextFormat(Qt::PlainText);
    CaptionLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
    PositionLbl = new QLabel(this);
    PositionLbl->setObjectName(QStringLiteral("PositionLbl"));

    PrevBn =
        Button(tr("&Previous"), tr("The picture before this one (Page Up or P)"), "PrevBn", this);
    NextBn = Button(tr("&Next"), tr("The picture after this one (Page Down or N)"), "NextBn", this);
    ZoomOutBn = Button(QStringLiteral("\u2212"), tr("Smaller (-)"), "ZoomOutBn", this);
    ZoomInBn = Button(QStringLiteral("+"), tr("Larger (+)"), "ZoomInBn", this);
    FitBn = Button(tr("&Fit"), tr("The whole picture in the window (0 or F)"), "FitBn", this);
    ActualBn =
        Button(tr("&1:1"), tr("One picture pixel to one screen pixel (1)"), "ActualBn", this);
    HelpBn = Button(tr("&Help"), QString(), "HelpBn", this);
    CloseBn = Button(tr("&Close"), QString(), "CloseBn", this);
    CloseBn->setDefault(true);

    auto* buttons = new QHBoxLayout;
    // The list is typed explicitly because it mixes QPushButton and QLabel pointers, which a bare
    // braced list cannot deduce; the next loop holds buttons only.
    for (QWidget* control : std::initializer_list<QWidget*>{PrevBn, PositionLbl, NextBn})
        buttons->addWidget(control);
    buttons->addStretch(1);
    for (QWidget* control : {ZoomOutBn, ZoomInBn, FitBn, ActualBn})
        buttons->addWidget(control);
    buttons->addSpacing(12);
    buttons->addWidget(HelpBn);
    buttons->addWidget(CloseBn);
    // The row is kept so that SetMeasuring can add the measuring bar beside the view later.
    FPictureRow = new QHBoxLayout;
    FPictureRow->addWidget(View, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(FPictureRow, 1);
    layout->addWidget(CaptionLbl);
    layout->addLayout(buttons);

    const QList<QWidget*> order = {View,  PrevBn,   NextBn, ZoomOutBn, ZoomInBn,
                                   FitBn, ActualBn, HelpBn, CloseBn};
    // Each pair links a control to the one before it, giving the tab order of the list.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(PrevBn, &QPushButton::clicked, this, &TPictureViewer::Previous);
    connect(NextBn, &QPushButton::clicked, this, &TPictureViewer::Next);
    connect(ZoomOutBn, &QPushButton::clicked, View, &TPictureView::ZoomOut);
    connect(ZoomInBn, &QPushButton::clicked, View, &TPictureView::ZoomIn);
    connect(FitBn, &QPushButton::clicked, View, &TPictureView::Fit);
    connect(ActualBn, &QPushButton::clicked, View, &TPictureView::ActualSize);
    connect(HelpBn, &QPushButton::clicked, this, &TPictureViewer::HelpBnClick);
    connect(CloseBn, &QPushButton::clicked, this, &QDialog::close);
    // SetPicture emits ZoomChanged, so each shown picture also refreshes the position and the
    // Previous and Next buttons, not only zooms.
    connect(View, &TPictureView::ZoomChanged, this, &TPictureViewer::UpdateControls);
}

TPictureViewer* TPictureViewer::Find(const QWidget* window)
{
    // Viewers are made with the window itself as parent, so only its direct children are searched.
    return window ? window->findChild<TPictureViewer*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

TPictureViewer* TPictureViewer::Open(QWidget* caller, const QString& title,
                                     const QList<TPicture>& pictures, int index)
{
    if (pictures.isEmpty())
        return nullptr;
    // A null caller gives a parentless viewer that Find can never return, so each such Open makes
    // a new one.
    QWidget* window = caller ? caller->window() : nullptr;
    TPictureViewer* viewer = Find(window);
    const bool made = !viewer;
    if (made)
        viewer = new TPictureViewer(window);
    viewer->SetPictures(title, pictures, index);
    // A reused viewer keeps the size the user gave it.
    if (made)
        viewer->SizeToScreen();
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    // Focus on the view lets the zoom and paging keys work at once.
    viewer->View->setFocus();
    return viewer;
}

// Large enough to enlarge small pictures well: three quarters of the screen, up to a size at
// which a large screen still leaves room for the main window beside it.
void TPictureViewer::SizeToScreen()
{
    const QScreen* screen =
        parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() * 3 / 4 : QSize(800, 600);
    // For example, 2560 by 1440 available gives 1920 by 1080, bounded to 1100 by 850; 1366 by 768
    // gives 1024 by 576. expandedTo keeps room for the buttons.
    resize(room.boundedTo(QSize(1100, 850)).expandedTo(minimumSizeHint()));
}

void TPictureViewer::SetPictures(const QString& title, const QList<TPicture>& pictures, int index)
{
    FTitle = title;
    FPictures = pictures;
    FCurrent = -1;
    FStep = nullptr;
    if (MeasureBar)
        MeasureBar->Suspend();
    setProperty("helpContext", cHelpPictures);
    // The index is clamped to the list: 5 with three pictures shows the third, and -1 shows the
    // first.
    ShowPicture(std::clamp(index, 0, int(FPictures.size()) - 1));
}

void TPictureViewer::ShowPicture(int index)
{
    // An index outside the list is ignored, so Previous on the first picture or Next on the last
    // does nothing.
    if (index < 0 || index >= Count())
        return;
    FCurrent = index;
    const TPicture& shown = FPictures.at(index);
    CaptionLbl->setText(shown.Caption);
    // An empty caption is hidden, so the picture gets its space.
    CaptionLbl->setVisible(!shown.Caption.isEmpty());
    View->SetPicture(shown.Picture);
}

void TPictureViewer::SetMeasuring(const TMeasureTarget& target)
{
    if (!MeasureBar) {
        // The bar is made on first use, works on the view, and is placed in the row to the right
        // of it. The tab order is spliced so that its controls come between the view and PrevBn.
        MeasureBar = new TMeasureBar(this, View);
        FPictureRow->addWidget(MeasureBar);
        setTabOrder(View, MeasureBar->MoveToolBn);
        setTabOrder(MeasureBar->CalibrateBn, PrevBn);
    }
    MeasureBar->SetTarget(target);
    setProperty("helpContext", cHelpMeasuring);
}

void TPictureViewer::SetStepper(const std::function<void(int)>& step, bool hasBefore, bool hasAfter)
{
    FStep = step;
    FHasBefore = hasBefore;
    FHasAfter = hasAfter;
    // Which buttons are enabled depends on the stepper, so the controls are refreshed now.
    UpdateControls();
}

void TPictureViewer::Next()
{
    Step(+1);
}

void TPictureViewer::Previous()
{
    Step(-1);
}

void TPictureViewer::Step(int direction)
{
    if (!FStep) {
        ShowPicture(FCurrent + direction);
        return;
    }
    // With a stepper, nothing happens on a side where it reported no picture.
    if (direction > 0 ? FHasAfter : FHasBefore) {
        // The stepper shows its next picture through SetPictures, which replaces it: a copy
        // stays alive while it runs.
        const std::function<void(int)> step = FStep;
        step(direction);
    }
}

void TPictureViewer::UpdateControls()
{
    // For example, the first of three pictures reads "1 of 3"; the label is hidden for a single
    // picture.
    PositionLbl->setText(tr("%1 of %2").arg(FCurrent + 1).arg(Count()));
    PositionLbl->setVisible(Count() > 1);
    PrevBn->setEnabled(FStep ? FHasBefore : FCurrent > 0);
    NextBn->setEnabled(FStep ? FHasAfter : FCurrent + 1 < Count());
    for (QWidget* control : std::initializer_list<QWidget*>{PrevBn, NextBn})
        control->setVisible(FStep || Count() > 1);
    // Scale counts logical pixels per picture pixel; times the device pixel ratio it counts device
    // pixels, so 1:1 reads 100%. On a ratio-2 screen, ActualSize sets scale 0.5, and 0.5 × 2 × 100
    // = 100.
    const int percent = qRound(View->Mapping().Scale() * View->devicePixelRatioF() * 100);
    setWindowTitle(tr("%1 - %2%").arg(FTitle).arg(percent));
}

void TPictureViewer::HelpBnClick()
{
    THelpViewer::ShowHelp(property("helpContext").toInt(), this);
}

void TPictureViewer::keyPressEvent(QKeyEvent* event)
{
    // With Ctrl or Alt held, paging keys are left to the dialog's shortcuts; Shift and Meta are
    // not checked.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    switch (event->key()) {
    case Qt::Key_PageDown:
    case Qt::Key_N:
        if (plain) {
            Next();
            return;
        }
        break;
    case Qt::Key_PageUp:
    case Qt::Key_P:
        if (plain) {
            Previous();
            return;
        }
        break;
    case Qt::Key_F1:
        HelpBnClick();
        return;
    default:
        // The measuring bar gets the key before the view, and only while it is shown.
        if (MeasureBar && MeasureBar->isVisible() && MeasureBar->ApplyKey(*event))
            return;
        if (View->ApplyKey(*event))
            return;
        break;
    }
    // QDialog handles the rest, including Escape to close and Enter for the default button.
    QDialog::keyPressEvent(event);
}
