/*
 * Builds the measuring side bar shown beside a picture: exclusive tool buttons, labels for the
 * calibration, the current result and unreadable kept measurements, the list of kept measurements,
 * and buttons to delete one, use it as a search criterion or calibrate. SetTarget loads a
 * TMeasureTarget, whose image and scale go to the layer and whose measurements fill the list;
 * Suspend hides the bar and drops the target. The bar reaches its owner only through the target's
 * optional callbacks: Save when the list changes, UseAsCriterion for a criterion and Calibrate for
 * a new scale. The layer's Changed signal redraws the result and its Accepted signal keeps the
 * line.
 */
#include "TMeasureBar.h"

#include "TMeasureLayer.h"
#include "core/ErrorDlg.h"
#include "measure/TMeasureText.h"
#include "viewer/TPictureView.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Button ids of the tools: the kinds of measurement one up, 0 for moving the picture.
constexpr int cMoveId = 0;

// Pairs a letter key with the id of the tool button it checks.
struct TToolKey
{
    int Key;
    int Id;
};
// H picks moving, and L, W, M and S the four kinds, each id being its kind plus one; ApplyKey
// scans the table in order.
const TToolKey cToolKeys[] = {{Qt::Key_H, cMoveId},
                              {Qt::Key_L, mkLength + 1},
                              {Qt::Key_W, mkHairWidth + 1},
                              {Qt::Key_M, mkMedulla + 1},
                              {Qt::Key_S, mkScales + 1}};

QPushButton* pushButton(const QString& text, const QString& tip, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setAutoDefault(false);
    return button;
}

// Labels that may hold long text: wrapped to the bar's fixed width, shown as plain text so a
// message is never read as markup, and selectable with the mouse so it can be copied.
QLabel* wrappedLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

TMeasureBar::TMeasureBar(QWidget* parent, TPictureView* view)
    : QWidget(parent), FLayer(new TMeasureLayer(view))
{
    setObjectName(QStringLiteral("MeasureBar"));
    // The group keeps one tool checked at a time and carries each button's id, which CheckedTool
    // turns back into a kind.
    FTools = new QButtonGroup(this);
    MoveToolBn = ToolButton(tr("Move"), tr("Drag to move the picture (H)"), "MoveToolBn", cMoveId);
    LengthToolBn = ToolButton(tr("Length"), tr("Drag a line to measure its length (L)"),
                              "LengthToolBn", mkLength + 1);
    WidthToolBn = ToolButton(tr("Width"), tr("Drag across the hair: its edges are found (W)"),
                             "WidthToolBn", mkHairWidth + 1);
    MedullaToolBn = ToolButton(tr("Medulla"),
                               tr("Drag across the hair through its medulla: the medullary "
                                  "index (M)"),
                               "MedullaToolBn", mkMedulla + 1);
    ScalesToolBn = ToolButton(tr("Scales"),
                              tr("Drag along the hair: the scale margins are found, or click "
                                 "each margin (S)"),
                              "ScalesToolBn", mkScales + 1);
    // Move is checked at the start, so no measuring tool is active until the user picks one.
    MoveToolBn->setChecked(true);
    CalibrationLbl = wrappedLabel("CalibrationLbl", this);
    ResultLbl = wrappedLabel("ResultLbl", this);
    // Room for the longest result and what to do with it, so that the list does not squeeze it.
    ResultLbl->setMinimumHeight(4 * ResultLbl->fontMetrics().lineSpacing());
    ResultLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    UnreadableLbl = wrappedLabel("UnreadableLbl", this);
    UnreadableLbl->hide();
    MeasuresList = new QListWidget(this);
    MeasuresList->setObjectName(QStringLiteral("MeasuresList"));
    MeasuresList->setWordWrap(true);
    // Lets the Delete key in the list remove the chosen measurement; see eventFilter.
    MeasuresList->installEventFilter(this);
    DeleteBn = pushButton(tr("&Delete"), tr("Delete the measurement chosen in the list (Delete)"),
                          "DeleteBn", this);
    DiameterBn =
        pushButton(tr("Use as &diameter"),
                   tr("Search for species whose hair is at least this wide"), "DiameterBn", this);
    LengthBn =
        pushButton(tr("Use as len&gth"), tr("Search for species whose hair is at least this long"),
                   "LengthBn", this);
    CriterionLbl = wrappedLabel("CriterionLbl", this);
    CalibrateBn = pushButton(tr("Cali&brate..."),
                             tr("Give this image a calibration: how many micrometres one pixel "
                                "spans"),
                             "CalibrateBn", this);
    BuildLayout();

    // A click on any tool passes the checked one to SetTool, so the layer and the result follow
    // the buttons.
    connect(FTools, &QButtonGroup::idClicked, this, [this] { SetTool(CheckedTool()); });
    connect(FLayer, &TMeasureLayer::Changed, this, &TMeasureBar::ShowResult);
    connect(FLayer, &TMeasureLayer::Accepted, this, &TMeasureBar::Keep);
    connect(MeasuresList, &QListWidget::currentRowChanged, this, &TMeasureBar::EnableButtons);
    connect(DeleteBn, &QPushButton::clicked, this, &TMeasureBar::DeleteBnClick);
    connect(DiameterBn, &QPushButton::clicked, this, [this] { UseAs(dfDiameter); });
    connect(LengthBn, &QPushButton::clicked, this, [this] { UseAs(dfLength); });
    connect(CalibrateBn, &QPushButton::clicked, this, &TMeasureBar::CalibrateBnClick);
}

// Makes a checkable text button that widens with the bar and registers it in FTools under id, the
// id that SetTool and ApplyKey use to find it again.
QToolButton* TMeasureBar::ToolButton(const QString& text, const QString& tip, const char* name,
                                     int id)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(tip);
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    FTools->addButton(button, id);
    return button;
}

void TMeasureBar::BuildLayout()
{
    auto* tools = new QGridLayout;
    tools->setSpacing(2);
    const QList<QToolButton*> buttons = {MoveToolBn, LengthToolBn, WidthToolBn, MedullaToolBn,
                                         ScalesToolBn};
    // Two tools to a row: i / 2 is the row and i % 2 the column, so Move and Length share the
    // first row, Width and Medulla the second, and Scales sits alone on the third.
    for (int i = 0; i < buttons.size(); ++i)
        tools->addWidget(buttons[i], i / 2, i % 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(tools);
    layout->addWidget(CalibrationLbl);
    layout->addWidget(ResultLbl);
    layout->addWidget(UnreadableLbl);
    layout->addWidget(MeasuresList, 1);
    for (QWidget* control :
         std::initializer_list<QWidget*>{DeleteBn, DiameterBn, LengthBn, CriterionLbl, CalibrateBn})
        layout->addWidget(control);
    // The bar is fixed at about 32 average characters wide; the wrapped labels break their text to
    // fit.
    setFixedWidth(fontMetrics().averageCharWidth() * 32);
    const QList<QWidget*> order = {MoveToolBn,   LengthToolBn, WidthToolBn, MedullaToolBn,
                                   ScalesToolBn, MeasuresList, DeleteBn,    DiameterBn,
                                   LengthBn,     CalibrateBn};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Replaces all that is shown with the new target: the layer gets its image and µm per pixel, the
// unreadable warning shows only when the target carries a reason, which becomes its tool tip, and
// the criterion note is cleared. The list is filled before the tool is set so the layer has the
// kept lines, and the tool checked before stays active on the new image.
void TMeasureBar::SetTarget(const TMeasureTarget& target)
{
    FTarget = target;
    FLayer->SetImage(target.Image, target.Calibration.UmPerPixel);
    CalibrationLbl->setText(target.Calibration.IsValid()
                                ? TMeasureText::Calibration(target.Calibration)
                                : tr("No calibration: sizes are in pixels"));
    UnreadableLbl->setText(tr("The measurements kept with this image cannot be read: none are "
                              "shown, and no others can be kept with it."));
    UnreadableLbl->setToolTip(target.Unreadable);
    UnreadableLbl->setVisible(!target.Unreadable.isEmpty());
    CriterionLbl->clear();
    ShowKept();
    FLayer->SetTool(CheckedTool());
    ShowResult();
    show();
}

void TMeasureBar::Suspend()
{
    // Drops the target with its callbacks, so nothing reaches the old owner; the layer has no tool
    // and no kept lines. The checked button is left as it is, so the next SetTarget brings that
    // tool back.
    hide();
    FTarget = TMeasureTarget{};
    FLayer->SetTool(std::nullopt);
    FLayer->SetKept({});
}

std::optional<TMeasureKind> TMeasureBar::CheckedTool() const
{
    // Ids above cMoveId are kind plus one: id 3 gives mkMedulla. The Move id, and -1 when no
    // button is checked, give no tool.
    const int id = FTools->checkedId();
    return id > cMoveId ? std::optional(TMeasureKind(id - 1)) : std::nullopt;
}

void TMeasureBar::SetTool(std::optional<TMeasureKind> tool)
{
    // Checks the matching button too, so the buttons agree when a tool is set from outside the
    // group.
    FTools->button(tool ? *tool + 1 : cMoveId)->setChecked(true);
    FLayer->SetTool(tool);
    ShowResult();
}

bool TMeasureBar::ApplyKey(const QKeyEvent& event)
{
    // Only bare letters pick tools: with Control, Alt or Meta held the key is left to others. The
    // result tells the caller whether the key was used.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    for (const TToolKey& tool : cToolKeys) {
        if (event.key() == tool.Key) {
            FTools->button(tool.Id)->setChecked(true);
            SetTool(CheckedTool());
            return true;
        }
    }
    return false;
}

void TMeasureBar::ShowResult()
{
    // One message is chosen in order: no tool, then a measured result, with the Enter hint only
    // when the kept measurements were readable, then the layer's problem, then the prompt to draw.
    // EnableButtons follows, since the result may be what Chosen returns.
    const double scale = FTarget.Calibration.UmPerPixel;
    if (!FLayer->Tool())
        ResultLbl->setText(tr("Choose a tool to measure."));
    else if (FLayer->Result())
        ResultLbl->setText(
            TMeasureText::Line(*FLayer->Result(), scale) +
            (FTarget.Unreadable.isEmpty() ? tr("\nEnter keeps it with the image.") : QString()));
    else if (!FLayer->Problem().isEmpty())
        ResultLbl->setText(FLayer->Problem());
    else
        ResultLbl->setText(tr("Drag a line on the picture, or move its ends with the arrow "
                              "keys (Tab: the other end)."));
    EnableButtons();
}

void TMeasureBar::ShowKept()
{
    // The chosen row is kept across the refill, clamped to the new last row: row 4 in a list now
    // of 3 becomes row 2, and an empty list or no row gives -1. The layer is given the same list
    // so it draws the kept lines.
    const int row = MeasuresList->currentRow();
    MeasuresList->clear();
    MeasuresList->addItems(
        TMeasureText::Lines(FTarget.Measurements, FTarget.Calibration.UmPerPixel));
    MeasuresList->setCurrentRow(std::min(row, int(MeasuresList->count()) - 1));
    FLayer->SetKept(FTarget.Measurements);
    EnableButtons();
}

std::optional<TMeasurement> TMeasureBar::Chosen() const
{
    // A row chosen in the list comes first; otherwise the layer's current result, if any, so the
    // criterion buttons also work on a line drawn but not kept.
    const int row = MeasuresList->currentRow();
    if (row >= 0 && row < FTarget.Measurements.size())
        return FTarget.Measurements.at(row);
    return FLayer->Result();
}

void TMeasureBar::EnableButtons()
{
    // Delete needs a list row, as it removes only kept measurements. Diameter takes a length or a
    // hair width, Length only a length, and both need a calibration and the owner's criterion
    // callback; Calibrate needs the owner's calibrate callback.
    const std::optional<TMeasurement> chosen = Chosen();
    const bool calibrated = FTarget.Calibration.IsValid();
    const bool across = chosen && (chosen->Kind == mkHairWidth || chosen->Kind == mkLength);
    DeleteBn->setEnabled(MeasuresList->currentRow() >= 0);
    DiameterBn->setEnabled(calibrated && across && bool(FTarget.UseAsCriterion));
    LengthBn->setEnabled(calibrated && chosen && chosen->Kind == mkLength &&
                         bool(FTarget.UseAsCriterion));
    CalibrateBn->setEnabled(bool(FTarget.Calibrate));
}

bool TMeasureBar::Save(const QList<TMeasurement>& measurements)
{
    // The owner's Save runs first; if it refuses, the bar keeps its list as it was. Without a Save
    // callback the list changes only here.
    if (FTarget.Save && !FTarget.Save(measurements))
        return false;
    FTarget.Measurements = measurements;
    ShowKept();
    return true;
}

void TMeasureBar::Keep(const TMeasurement& measurement)
{
    // Appends the accepted measurement; only after a save that worked is the new last row chosen
    // and the line cleared, so a refused save leaves the line drawn.
    if (!Save(FTarget.Measurements + QList<TMeasurement>{measurement}))
        return;
    MeasuresList->setCurrentRow(int(MeasuresList->count()) - 1);
    // Drawn now as kept: the next line starts afresh.
    FLayer->ClearLine();
}

void TMeasureBar::DeleteBnClick()
{
    const int row = MeasuresList->currentRow();
    // Nothing happens without a row that is within the kept measurements.
    if (row < 0 || row >= FTarget.Measurements.size())
        return;
    QList<TMeasurement> rest = FTarget.Measurements;
    rest.removeAt(row);
    Save(rest);
}

void TMeasureBar::UseAs(TDiagFeature df)
{
    const std::optional<TMeasurement> chosen = Chosen();
    if (!chosen || !FTarget.UseAsCriterion || !FTarget.Calibration.IsValid())
        return;
    // Pixels times the scale: 1234 pixels at 0.05 µm per pixel is 61.7 µm, a diameter of 62 but a
    // length of 0 mm, which is refused below; a line needs at least 0.5 mm to round to 1 mm.
    const double um = chosen->Pixels * FTarget.Calibration.UmPerPixel;
    // The criteria are whole microns and whole millimetres.
    const int value = df == dfDiameter ? qRound(um) : qRound(um / 1000);
    if (value < 1) {
        ErrorDlg(df == dfDiameter
                     ? tr("The measurement is less than half a micrometre; it cannot be a "
                          "diameter.")
                     : tr("The line is %1 mm long; the length criterion is given in whole "
                          "millimetres, so a line of at least 0.5 mm is needed.")
                           .arg(um / 1000, 0, 'f', 3));
        return;
    }
    // The note under the buttons is set only when the owner accepts the value.
    if (!FTarget.UseAsCriterion(df, value))
        return;
    CriterionLbl->setText(df == dfDiameter ? tr("Diameter criterion set to %1 \u00b5m").arg(value)
                                           : tr("Length criterion set to %1 mm").arg(value));
}

void TMeasureBar::CalibrateBnClick()
{
    if (!FTarget.Calibrate)
        return;
    // The owner's calibration goes into a copy of the target, each kept measurement is rescaled to
    // the new µm per pixel, and SetTarget redraws everything from that copy.
    TMeasureTarget target = FTarget;
    target.Calibration = FTarget.Calibrate();
    // As the owner keeps them: at the image's scale now.
    for (TMeasurement& measurement : target.Measurements)
        measurement = measurement.Rescaled(target.Calibration.UmPerPixel);
    SetTarget(target);
}

bool TMeasureBar::eventFilter(QObject* watched, QEvent* event)
{
    // Delete pressed in the list removes the chosen measurement and is consumed there; all other
    // events go on as usual.
    if (watched == MeasuresList && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteBnClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
