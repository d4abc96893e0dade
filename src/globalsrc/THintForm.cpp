/*
 * Implements a floating help panel inside its parent. ShowHint fills in the caption and text,
 * falling back to the current mode's hint, sizes the panel with SizeToText, places it near the
 * pointer with PlaceNear and shows it. While the panel is shown, it filters every application
 * event, so a click outside it or Escape hides it. The pointer leaving starts a timer that hides
 * the panel, and coming back stops that timer.
 */
#include "THintForm.h"

#include "TModeHint.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

THintForm::THintForm(QWidget* parent) : QFrame(parent)
{
    setObjectName("HintForm");
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    // Tooltip colours give the panel a tooltip's look, and auto-fill paints that background.
    setPalette(QToolTip::palette());
    setAutoFillBackground(true);

    FCaption = new QLabel(this);
    FCaption->setObjectName("HintCaption");
    QFont bold = FCaption->font();
    bold.setBold(true);
    FCaption->setFont(bold);
    FCloseBn = new QToolButton(this);
    FCloseBn->setObjectName("HintCloseBn");
    FCloseBn->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    FCloseBn->setAutoRaise(true);
    FCloseBn->setFocusPolicy(Qt::NoFocus);
    FCloseBn->setToolTip("Close");
    connect(FCloseBn, &QToolButton::clicked, this, &QWidget::hide);

    HintLabel = new QLabel;
    HintLabel->setObjectName("HintLabel");
    HintLabel->setTextFormat(Qt::PlainText);
    HintLabel->setWordWrap(true);
    HintLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setWidget(HintLabel);
    // The viewport and the label stay unfilled, so the frame's tooltip background shows through
    // them.
    ScrollBox1->viewport()->setAutoFillBackground(false);
    HintLabel->setAutoFillBackground(false);

    auto* captionRow = new QHBoxLayout;
    captionRow->addWidget(FCaption, 1);
    captionRow->addWidget(FCloseBn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    layout->addLayout(captionRow);
    layout->addWidget(ScrollBox1);

    FEndHintTimer = new QTimer(this);
    FEndHintTimer->setObjectName("EndHintTimer");
    FEndHintTimer->setInterval(cEndHintMs);
    connect(FEndHintTimer, &QTimer::timeout, this, &THintForm::OnEndTimer);
    hide();
}

void THintForm::Initialise(TIniFiler* iniFiler)
{
    FIniFiler = iniFiler;
}

void THintForm::showHint()
{
    ShowHint(gHintCaption, gHintString);
}

void THintForm::ShowHint(const QString& caption, const QString& text)
{
    // Hiding first removes the event filter and stops the timer of any hint still shown.
    hide();
    QString shownCaption = caption;
    QString shownText = text;
    // The mode fallback needs Initialise to have set the ini filer; without it, an empty text
    // stays empty.
    if (shownText.isEmpty() && FIniFiler) {
        if (const TModeHint* mode = TModeHint::Of(FIniFiler->FMode)) {
            shownCaption = mode->caption;
            shownText = mode->text;
        }
    }
    // The pointer is read before the panel moves, in the parent's coordinates that PlaceNear works
    // in.
    const QPoint pointer = parentWidget()->mapFromGlobal(QCursor::pos());
    FCaption->setText(shownCaption);
    ScrollBox1->verticalScrollBar()->setValue(0);
    // The texts are written with Windows line ends; a lone CR would show as a box.
    HintLabel->setText(QString(shownText).replace("\r\n", "\n"));
    SizeToText(HintLabel->text());
    move(PlaceNear(pointer));
    show();
    raise();
    // Rest the pointer inside the window, so that leaving it is what starts the hide timer.
    QCursor::setPos(mapToGlobal(QPoint(width() - 20, 20)));
    // The global text is used up, so a later showHint with no new text falls back to the mode
    // hint.
    gHintString.clear();
}

// Wraps the text within the widest window and shows at most cMaxTextHeight pixels of it; a
// longer text scrolls.
void THintForm::SizeToText(const QString& text)
{
    const QMargins m = contentsMargins() + layout()->contentsMargins();
    const int chromeW = m.left() + m.right();
    const int scrollW = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const auto labelWidth = [&](int room) {
        const QRect r = HintLabel->fontMetrics().boundingRect(QRect(0, 0, room, 100000),
                                                              Qt::TextWordWrap, text);
        return qMin(room, r.width() + 2 * HintLabel->margin() + 2);
    };
    int labelW = labelWidth(cMaxWidth - chromeW);
    int labelH = HintLabel->heightForWidth(labelW);
    // Whether the text needs scrolling is judged at full width. If it does, the text is wrapped
    // again in the narrower room left beside the scroll bar, which may make it taller.
    const bool scrolls = labelH >= cMaxTextHeight;
    if (scrolls) {
        labelW = labelWidth(cMaxWidth - chromeW - scrollW);
        labelH = HintLabel->heightForWidth(labelW);
    }
    // A text that fits gets 5 pixels over its height, so a 120-pixel label gets a 125-pixel box.
    const int boxH = scrolls ? cMaxTextHeight : labelH + 5;
    ScrollBox1->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn
                                                   : Qt::ScrollBarAlwaysOff);
    ScrollBox1->setFixedHeight(boxH);
    const int captionW = FCaption->sizeHint().width() + FCloseBn->sizeHint().width() + 8;
    // The width is the wider of the text with any scroll bar and the caption row, plus the
    // margins, kept between cMinSize and cMaxWidth.
    const int w =
        qBound(cMinSize, qMax(labelW + (scrolls ? scrollW : 0), captionW) + chromeW, cMaxWidth);
    const int captionH = qMax(FCaption->sizeHint().height(), FCloseBn->sizeHint().height());
    const int h =
        qBound(cMinSize, m.top() + m.bottom() + captionH + layout()->spacing() + boxH, cMaxHeight);
    setFixedSize(w, h);
}

// The top-left corner at the pointer, moved back as far as needed to keep the whole window
// inside the client area.
QPoint THintForm::PlaceNear(QPoint pointer) const
{
    const QRect client = parentWidget()->rect();
    // For example, a 400-wide panel at x 700 in an 800-wide client moves to x 400.
    if (pointer.x() + width() > client.width())
        pointer.setX(client.width() - width());
    if (pointer.y() + height() > client.height())
        pointer.setY(client.height() - height());
    // A panel larger than the client is pinned at the client's top-left corner rather than pushed
    // off it.
    return QPoint(qMax(0, pointer.x()), qMax(0, pointer.y()));
}

void THintForm::enterEvent(QEnterEvent* event)
{
    FEndHintTimer->stop();
    QFrame::enterEvent(event);
}

void THintForm::leaveEvent(QEvent* event)
{
    FEndHintTimer->start();
    QFrame::leaveEvent(event);
}

void THintForm::showEvent(QShowEvent* event)
{
    // The filter is on the whole application so that clicks on any widget reach it, and only while
    // the panel is shown.
    qApp->installEventFilter(this);
    QFrame::showEvent(event);
}

void THintForm::hideEvent(QHideEvent* event)
{
    qApp->removeEventFilter(this);
    FEndHintTimer->stop();
    QFrame::hideEvent(event);
}

bool THintForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The click is not consumed, so the widget clicked still receives it.
        if (!rect().contains(mapFromGlobal(mouse->globalPosition().toPoint())))
            hide();
    } else if (event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hide();
        // Escape is consumed so that it does not also act on the window beneath.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void THintForm::OnEndTimer()
{
    FEndHintTimer->stop();
    hide();
}
