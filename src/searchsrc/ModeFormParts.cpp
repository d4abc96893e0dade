/*
 * Shared helpers for building the mode forms: tab pages with margin-less layouts, the summary
 * panel inside its scroll area, tab order, splitter sizing and toolbar button state.
 */
#include "ModeFormParts.h"

#include "TRichDrawPanel.h"
#include "globalsrc/THintMenu.h"
#include "globalsrc/TLegibleColours.h"

#include <QAction>
#include <QBoxLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>

QBoxLayout* NoMargins(QBoxLayout* layout)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QWidget* AddPage(QTabWidget* pages, const QString& name, const QString& caption)
{
    auto* page = new QWidget(pages);
    page->setObjectName(name);
    NoMargins(new QVBoxLayout(page));
    pages->addTab(page, caption);
    return page;
}

TRichDrawPanel* CreateSummary(QScrollArea* scroll, TIniFiler* iniFiler,
                              const std::function<void()>& mouseDown)
{
    // The summary is drawn in the program's own text colours.
    TLegibleColours::LightSurface(scroll);
    auto* summary = new TRichDrawPanel(scroll);
    summary->setObjectName("RichDraw");
    scroll->setWidget(summary);
    summary->initialise(iniFiler);
    // The hint menu goes on both the panel and the scroll viewport, so a right click on the
    // viewport's uncovered part also runs mouseDown.
    for (QWidget* control : {static_cast<QWidget*>(summary), scroll->viewport()})
        THintMenu::Offer(control, [mouseDown](const QPoint&) { mouseDown(); });
    return summary;
}

void SummaryLastInTabOrder(QWidget* pages, QWidget* summary)
{
    QWidget* last = nullptr;
    // Follows the focus chain once around, from pages back to pages, keeping the last
    // tab-focusable descendant. If none is found the tab order is left unchanged.
    for (QWidget* w = pages->nextInFocusChain(); w != pages; w = w->nextInFocusChain())
        if (pages->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            last = w;
    if (last)
        QWidget::setTabOrder(last, summary);
}

void SetBottomHeight(QSplitter* split, int height)
{
    // The total is never less than height plus the top widget's minimum height. With a height of
    // 100 and a minimum of 50, a splitter 300 tall gets {200, 100}, and one 120 tall gets {50,
    // 100}.
    const int total = qMax(split->height(), height + split->widget(0)->minimumHeight());
    split->setSizes({total - height, height});
}

void SetButtonStates(std::initializer_list<TButtonState> states)
{
    for (const TButtonState& state : states) {
        state.button->setChecked(state.pressed);
        // The tooltip describes the next click: the pressed hint when the button is checked, the
        // raised hint otherwise.
        state.button->setToolTip(state.pressed ? state.pressedHint : state.raisedHint);
    }
}
