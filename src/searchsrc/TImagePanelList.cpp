/*
 * Builds one feature's page of state pictures inside a shared scrolling area. initialise makes the
 * container with its black title bar and gives every part the picture pages' context help;
 * AddImagePanels then reads the feature's definition table row by row, making one panel per row
 * whose index is its row position, and then selects the stored criterion, measures the largest
 * picture panel and places the panels. Every selection goes through SetActiveIndex, which keeps at
 * most one panel framed and, when asked, writes the index out through FChoice. ResetImages reloads
 * the pictures after the photo or drawing setting changes, and Layout rewraps the rows when the
 * width changes.
 */
#include "TImagePanelList.h"

#include "THwScrollBox.h"
#include "TImagePanel.h"
#include "core/EVelloraError.h"
#include "data/TSearchDefnServer.h"
#include "globalsrc/THintMenu.h"
#include "globalsrc/TLegibleColours.h"
#include "globalsrc/TOverrideCursor.h"
#include "platform/TTable.h"
#include "shell/Globals.h"

#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <memory>

namespace {
// The height of the system's thin border, twice of which closes a list's container.
constexpr int cBorderHeight = 1;

const char* const cSearchKeyText =
    "The Search key view enables you to search the Vellora databases by giving values to the "
    "fields of a Search key. \r\n\r\nVellora uses the Search key to search the Vellora database "
    "to locate species with hair characteristics that match the key definition.\r\n\r\nThe "
    "Search key view has one page for each of the diagnostic characteristics of hair. Each view "
    "page displays all the known variations for the characteristic it represents.\r\n\r\nTo "
    "define the value of a Search key field, compare your hair sample against the drawings and "
    "photos on the selected view page.  Click with your mouse on the picture or drawing that "
    "most closely matches your observed sample.\r\n\r\nThis will define the value of the Search "
    "key field for the selected characteristic.  The Species explorer and Key summary will "
    "immediately update to show the results of your search.\r\n\r\nContinue defining other "
    "fields in the key until only a one or a small number of matching species remain.  Switch "
    "to Look Mode to see detailed information about the matching species and check your "
    "identification.\r\n";

// Gives a control the context help of the picture pages, in place of any it had.
void OfferSearchKeyHint(QWidget* control)
{
    QObject::disconnect(control, &QWidget::customContextMenuRequested, nullptr, nullptr);
    THintMenu::Offer(control, [](const QPoint&) { TImagePanelList::SetSearchKeyHint(); });
}
} // namespace

TImagePanelList::~TImagePanelList()
{
    // FPanel is a QPointer, so it is null if the scrolling area has already destroyed the
    // container, and the delete does nothing. Otherwise deleting the container also frees the
    // title and every panel, which are its children.
    delete FPanel;
}

void TImagePanelList::SetSearchKeyHint()
{
    // These globals are shared by every control that offers help, so each call replaces whatever
    // caption and text were set before.
    gHintCaption = QStringLiteral("Search key View");
    gHintString = QString::fromLatin1(cSearchKeyText);
}

void TImagePanelList::initialise(QWidget* form, TIniFiler* iniFiler, THwScrollBox* scroll,
                                 TSearchDefnServer* searchDefnServer)
{
    FForm = form;
    FIniFiler = iniFiler;
    FScroll = scroll;
    FSearchDefnServer = searchDefnServer;
    // The default choice reads and writes the search criterion. The lambdas read FDiagFeature when
    // they are called, not when they are made, so they follow the feature that AddImagePanels sets
    // later. SetChoice replaces this pair, and it must be called before AddImagePanels reads the
    // criterion.
    FChoice = {[this] { return FSearchDefnServer->GetMatchAsInt(FDiagFeature); },
               [this](int index) { FSearchDefnServer->SetMatchAsInt(FDiagFeature, index); }};
    OfferSearchKeyHint(FScroll);

    // The container is made without a parent and handed to the scrolling area by AddTop. The
    // destructor deletes it unless the area has already done so.
    FPanel = new QWidget;
    FPanel->setObjectName(QStringLiteral("ImagePanelList"));
    FPanel->setAutoFillBackground(true);
    FPanel->setBackgroundRole(QPalette::Base);
    TLegibleColours::LightSurface(FPanel);
    OfferSearchKeyHint(FPanel);
    FScroll->AddTop(FPanel);
    FPanel->show();

    FLabel = new QLabel(FPanel);
    FLabel->setObjectName(QStringLiteral("Title"));
    FLabel->setAutoFillBackground(true);
    FLabel->setBackgroundRole(QPalette::Window);
    FLabel->setForegroundRole(QPalette::WindowText);
    QPalette palette = FLabel->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    FLabel->setPalette(palette);
    QFont font = FLabel->font();
    font.setPointSize(10);
    font.setBold(true);
    FLabel->setFont(font);
    // The height is fixed from the bold 10-point font so that the stretch below cannot grow the
    // title. Layout starts the first row of pictures just under this height.
    FLabel->setFixedHeight(FLabel->sizeHint().height());
    OfferSearchKeyHint(FLabel);
    // The title spans the container; the panels below it are placed by Layout.
    auto* top = new QVBoxLayout(FPanel);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(FLabel);
    top->addStretch(1);
}

void TImagePanelList::AddImagePanels(TDiagFeature feature)
{
    FDiagFeature = feature;
    FLabel->setText(FSearchDefnServer->FeatureToLong(feature));
    // If a row fails, the table is still closed, and the panels already built are selected,
    // measured and placed before the exception is passed on. The page is then usable but holds
    // only those panels.
    try {
        FSearchDefnServer->OpenDefnTable(feature);
        TTable& table = *FSearchDefnServer->Table();
        for (FSearchDefnServer->TableFirst(); !FSearchDefnServer->TableEof();
             FSearchDefnServer->TableNext()) {
            auto panel = std::make_unique<TImagePanel>(FPanel);
            // Count() before the append is the row's position, so the third row gets index 2. That
            // index is the value the criterion stores.
            panel->initialise(FIniFiler, this, Count(), table);
            panel->Layout();
            FPanels.append(panel.release());
        }
    } catch (...) {
        FSearchDefnServer->TableClose();
        SelectCriterion();
        SetMaxHeightWidth();
        Layout();
        throw;
    }
    FSearchDefnServer->TableClose();
    SelectCriterion();
    SetMaxHeightWidth();
    Layout();
}

// The stored criterion becomes the selection. A value that names no state of the feature (a
// profile written for other data) selects nothing, and the page is still built.
void TImagePanelList::SelectCriterion()
{
    // For example, a stored 3 with 5 panels frames the fourth panel without writing the value
    // back, since update is false. A negative value, or one of 5 or more, clears the selection.
    const int criterion = FChoice.Current();
    if (criterion >= 0 && criterion < Count()) {
        SetActiveIndex(criterion, false);
        return;
    }
    if (FActiveIndex >= 0)
        FPanels.at(FActiveIndex)->SetSelected(false);
    FActiveIndex = -1;
}

void TImagePanelList::SetActiveIndex(int index, bool update)
{
    // The index is checked and an exception thrown rather than clamped. Clicks and keys only pass
    // indexes of existing panels, and SelectCriterion checks its range first.
    if (index < 0 || index >= Count())
        throw EVelloraError(
            QStringLiteral("TImagePanelList.SetActiveIndex: index %1 out of bounds").arg(index));
    // The old panel is unframed first, so at most one stays framed; choosing the panel that is
    // already active simply frames it again.
    if (FActiveIndex >= 0)
        FPanels.at(FActiveIndex)->SetSelected(false);
    FActiveIndex = index;
    FPanels.at(index)->SetSelected(true);
    // update is true for the user's own picks (a click, Space or Enter) and false when the page
    // only mirrors the stored criterion, so mirroring never writes it back.
    if (update)
        FChoice.Choose(index);
}

void TImagePanelList::ResetSearch()
{
    SelectCriterion();
}

void TImagePanelList::ResetImages()
{
    // The wait cursor is restored when the guard goes out of scope, including when an exception
    // leaves the function.
    const TOverrideCursor hourglass(Qt::WaitCursor);
    try {
        FSearchDefnServer->OpenDefnTable(FDiagFeature);
        TTable& table = *FSearchDefnServer->Table();
        FSearchDefnServer->TableFirst();
        // Panels and rows are paired by position, as AddImagePanels made them. If the table has
        // fewer rows than there are panels, the remaining panels keep what they had.
        for (TImagePanel* panel : std::as_const(FPanels)) {
            if (FSearchDefnServer->TableEof())
                break;
            panel->ResetImage(table);
            panel->Layout();
            FSearchDefnServer->TableNext();
        }
    } catch (...) {
        FSearchDefnServer->TableClose();
        SetMaxHeightWidth();
        throw;
    }
    FSearchDefnServer->TableClose();
    SetMaxHeightWidth();
    // The pictures changed size and some states gained or lost one: a shown list is placed
    // again at once rather than left overlapping until the page is next laid out.
    Layout();
    // Only a page now shown has its panels made visible again; a hidden page gets this when
    // Hide(false) next runs.
    if (!FLabel->isHidden())
        Hide(false);
}

void TImagePanelList::SetMaxHeightWidth()
{
    // Only panels with a picture are measured. If none has one, both values stay 0, and Layout
    // then gives the container just the title and the border.
    FMaxW = 0;
    FMaxH = 0;
    for (const TImagePanel* panel : std::as_const(FPanels)) {
        if (!panel->HasImage())
            continue;
        FMaxW = std::max(FMaxW, panel->width());
        FMaxH = std::max(FMaxH, panel->height());
    }
}

void TImagePanelList::Layout()
{
    const int usable = FScroll->UsableWidth();
    const int firstTop = FLabel->height() + 1;
    int left = 1;
    int top = firstTop;
    for (TImagePanel* panel : std::as_const(FPanels)) {
        if (!panel->HasImage())
            continue;
        // Each cell is FMaxW wide, with a 1-pixel gap. With a usable width of 400 and FMaxW of
        // 120, the cells start at 1, 122 and 243; the next would start at 364, and 364 + 120 = 484
        // exceeds 400, so it wraps. A row's first panel is always placed, even when it is too
        // wide.
        if (left > 1 && left + FMaxW > usable) {
            left = 1;
            top += FMaxH + 1;
        }
        panel->move(left, top);
        left += FMaxW + 1;
    }
    // The last row's top plus its height and the border pixels give the container's height, which
    // is what the scrolling area stacks by.
    FPanel->setFixedHeight(top + FMaxH + 2 * cBorderHeight);
}

void TImagePanelList::Hide(bool hideit)
{
    if (hideit) {
        for (auto panel = FPanels.rbegin(); panel != FPanels.rend(); ++panel)
            (*panel)->hide();
        FLabel->hide();
        return;
    }
    FLabel->show();
    for (TImagePanel* panel : std::as_const(FPanels))
        panel->setVisible(panel->HasImage());
}

void TImagePanelList::BringIntoView()
{
    // The lists above may have just been laid out: their heights decide where this one starts.
    FScroll->Box()->layout()->activate();
    // The scroll bar limits the value to its range, so a list near the bottom scrolls only as far
    // as the area allows.
    FScroll->verticalScrollBar()->setValue(FPanel->y());
    // The chosen panel is preferred when it has a picture; otherwise the first panel with a
    // picture gets the focus. With no picture at all, the page only scrolls.
    TImagePanel* focus = FActiveIndex >= 0 && FPanels.at(FActiveIndex)->HasImage()
                             ? FPanels.at(FActiveIndex)
                             : nullptr;
    for (int i = 0; !focus && i < Count(); ++i)
        if (FPanels.at(i)->HasImage())
            focus = FPanels.at(i);
    if (!focus)
        return;
    focus->setFocus(Qt::OtherFocusReason);
    // Zero margins bring the panel just into view, without scrolling past its edges.
    FScroll->ensureWidgetVisible(focus, 0, 0);
}

void TImagePanelList::FocusNeighbour(int index, int step)
{
    // Hidden panels are skipped. The walk stops at either end without wrapping round, so the focus
    // stays put.
    for (int next = index + step; next >= 0 && next < Count(); next += step) {
        if (FPanels.at(next)->isVisible()) {
            FPanels.at(next)->setFocus(Qt::OtherFocusReason);
            FScroll->ensureWidgetVisible(FPanels.at(next));
            return;
        }
    }
}
