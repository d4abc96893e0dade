#pragma once

#include <QString>

#include <functional>
#include <initializer_list>

class QAction;
class QBoxLayout;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QWidget;
class TIniFiler;
class TRichDrawPanel;

// What the forms of Search and Look mode are built from alike: pages above a splitter, the
// summary below it, and toolbar buttons whose hints say what their next click does.

QBoxLayout* NoMargins(QBoxLayout* layout);

// A page of the page control, named, with a layout that its content fills.
QWidget* AddPage(QTabWidget* pages, const QString& name, const QString& caption);

// The summary panel in its scroll box; a right click on it runs mouseDown.
TRichDrawPanel* CreateSummary(QScrollArea* scroll, TIniFiler* iniFiler,
                              const std::function<void()>& mouseDown);

// The pages' controls were made after the summary: Tab reaches them first.
void SummaryLastInTabOrder(QWidget* pages, QWidget* summary);

// Gives the lower part of the splitter the height, the upper part the rest.
void SetBottomHeight(QSplitter* split, int height);

struct TButtonState
{
    QAction* button;
    bool pressed;
    const char* pressedHint;
    const char* raisedHint;
};

// Presses or raises each button, with the hint of its next click.
void SetButtonStates(std::initializer_list<TButtonState> states);
