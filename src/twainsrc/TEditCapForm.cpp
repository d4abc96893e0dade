/*
 * Builds and runs the edit dialog over the stored images, with the thumbnail strip in a scroll
 * area above the choice of feature and sample and the fields of the selected image. initialise
 * must run before anything else: it creates the strip and ties it to the scroll area and the
 * store, sets the feature, show-all and sample controls without starting their handlers, then
 * fills the strip. Each control that changes what is shown first saves pending notes, updates the
 * store and refills the strip through SetSelId. The strip reports selection moves through
 * WMUpdateTwain: notes are saved before a panel is left, and the new panel's fields are loaded
 * after. Store calls run through Guarded, so a failure shows an error box and the dialog goes on.
 */
#include "TEditCapForm.h"

#include "TDeleteQuestion.h"
#include "TFeatureRadioGroup.h"
#include "TGuardedCommand.h"
#include "TImagePanel.h"
#include "TImagePanelList.h"
#include "TMoveImageForm.h"
#include "TTwainDefnServer.h"
#include "core/EVelloraError.h"
#include "measure/TCalibrationList.h"
#include "measure/TMeasureText.h"
#include "measureui/TCalibrateForm.h"
#include "platform/THelpViewer.h"
#include "platform/TProgramPictures.h"
#include "settings/TIniFiler.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using TwainImageLists::TImagePanel;
using TwainImageLists::TImagePanelList;

namespace {
// Edge of a thumbnail panel; the scroll area is made exactly one row of panels high.
constexpr int cPanelSize = 150;
const QString cNotesLost = QStringLiteral(
    "Some of your notes could not be saved. Do you wish to close and lose these changes?");

// Read-only value fields whose text the user can still select and copy.
QLabel* valueLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

TEditCapForm::TEditCapForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("EditCapForm");
    setWindowTitle("Edit the images in your database");
    setProperty("helpContext", cHelpEditTwain);
    buildToolBar();
    buildLayout();
}

TEditCapForm::~TEditCapForm() = default;

void TEditCapForm::buildToolBar()
{
    TwainTBar = new QToolBar(this);
    TwainTBar->setObjectName("TwainTBar");
    TwainTBar->setIconSize(QSize(32, 32));
    // Each button is tied to a member-function pointer, and StrongFocus lets the buttons take part
    // in the tab order set at the end of buildLayout.
    const auto button = [this](const QString& text, const QString& hint, const char* name,
                               const char* picture, void (TEditCapForm::*click)()) {
        auto* bn = new QToolButton(TwainTBar);
        bn->setObjectName(name);
        bn->setText(text);
        bn->setToolTip(hint);
        bn->setIcon(TProgramPictures::Icon(QLatin1String(picture)));
        bn->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bn->setAutoRaise(true);
        bn->setFocusPolicy(Qt::StrongFocus);
        TwainTBar->addWidget(bn);
        connect(bn, &QToolButton::clicked, this, click);
        return bn;
    };
    DeleteBn = button("&Delete", "Delete the selected image", "DeleteBn", "DELETE",
                      &TEditCapForm::DeleteBnClick);
    ClearBn = button("C&lear", "Clear all images of the current type in the current sample",
                     "ClearBn", "CLEAR", &TEditCapForm::ClearBnClick);
    MoveBn = button("Mo&ve", "Change the nominated type of the image or the sample number",
                    "MoveBn", "MOVE", &TEditCapForm::MoveBnClick);
}

void TEditCapForm::buildLayout()
{
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollBox1);
    // Room for the panel, the frame on both sides and a horizontal scroll bar: with a 2-pixel
    // frame and a 17-pixel bar, 150 + 4 + 17 = 171 pixels.
    ScrollBox1->setFixedHeight(cPanelSize + 2 * ScrollBox1->frameWidth() + bar);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);

    auto* GroupBox1 = new QGroupBox("Images to show", this);
    GroupBox1->setObjectName("GroupBox1");
    FeatureRg = new TFeatureRadioGroup(
        "Images of type: ", {"C&ross section", "&Medulla", "Scale cas&t"}, GroupBox1);
    FeatureRg->setObjectName("FeatureRg");
    ShowAllCb = new QCheckBox("&All images for this type", GroupBox1);
    ShowAllCb->setObjectName("ShowAllCb");
    BatchSpinLabel = new QLabel("Only images from sample &number: ", GroupBox1);
    BatchSpinLabel->setObjectName("BatchSpinLabel");
    BatchSpin = new QSpinBox(GroupBox1);
    BatchSpin->setObjectName("BatchSpin");
    // The spin box never offers 0; sample 0 is what the store is given when all samples are shown.
    BatchSpin->setMinimum(1);
    BatchSpinLabel->setBuddy(BatchSpin);
    auto* show = new QGridLayout(GroupBox1);
    show->setColumnStretch(2, 1);
    show->addWidget(FeatureRg, 0, 0, 1, 3);
    show->addWidget(ShowAllCb, 1, 0, 1, 3);
    show->addWidget(BatchSpinLabel, 2, 0);
    show->addWidget(BatchSpin, 2, 1);

    BatchLabel = valueLabel("BatchLabel", this);
    NumberLabel = valueLabel("NumberLabel", this);
    CapDateLabel = valueLabel("CapDateLabel", this);
    NameLabel = valueLabel("NameLabel", this);
    DateLabel = valueLabel("DateLabel", this);
    CalibrationLabel = valueLabel("CalibrationLabel", this);
    CalibrateBn = new QPushButton("Cali&brate...", this);
    CalibrateBn->setObjectName("CalibrateBn");
    CalibrateBn->setToolTip("Calibrate on the selected image, and give it the calibration");
    MeasuresLabel = valueLabel("MeasuresLabel", this);
    MeasuresLabel->setWordWrap(true);
    LabelMemo = new QPlainTextEdit(this);
    LabelMemo->setObjectName("LabelMemo");
    LabelMemo->setTabChangesFocus(true);
    auto* memoLabel = new QLabel("N&otes:", this);
    memoLabel->setBuddy(LabelMemo);
    auto* fields = new QGridLayout;
    fields->setColumnStretch(1, 1);
    // Captions and value labels fill rows 0 to 4; the calibration, measurement and notes rows
    // follow after them.
    const std::pair<const char*, QLabel*> rows[] = {
        {"Sample No:", BatchLabel},     {"Image No:", NumberLabel},
        {"Recorded on:", CapDateLabel}, {"Identified as: ", NameLabel},
        {"Identified on: ", DateLabel},
    };
    int row = 0;
    for (const auto& [caption, value] : rows) {
        fields->addWidget(new QLabel(caption, this), row, 0);
        fields->addWidget(value, row++, 1);
    }
    auto* calibration = new QHBoxLayout;
    calibration->addWidget(CalibrationLabel, 1);
    calibration->addWidget(CalibrateBn);
    fields->addWidget(new QLabel("Calibration:", this), row, 0);
    fields->addLayout(calibration, row++, 1);
    fields->addWidget(new QLabel("Measurements:", this), row, 0, Qt::AlignTop);
    fields->addWidget(MeasuresLabel, row++, 1);
    fields->addWidget(memoLabel, row, 0, Qt::AlignTop);
    fields->addWidget(LabelMemo, row, 1);

    OkBn = new QPushButton("&Close", this);
    OkBn->setObjectName("OkBn");
    OkBn->setDefault(true);
    HelpBn = new QPushButton("&Help", this);
    HelpBn->setObjectName("HelpBn");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpBn);
    buttons->addStretch(1);
    buttons->addWidget(OkBn);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(TwainTBar);
    layout->addWidget(ScrollBox1);
    layout->addWidget(GroupBox1);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    resize(660, 600);

    // One chain from the toolbar through each radio item separately down to Help; the image strip
    // is not in it.
    QWidget* order[] = {DeleteBn,
                        ClearBn,
                        MoveBn,
                        FeatureRg->Item(0),
                        FeatureRg->Item(1),
                        FeatureRg->Item(2),
                        ShowAllCb,
                        BatchSpin,
                        CalibrateBn,
                        LabelMemo,
                        OkBn,
                        HelpBn};
    // Starts at 1 so that each widget is chained to the one before it.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(FeatureRg, &TFeatureRadioGroup::FeatureClicked, this, &TEditCapForm::FeatureRgClick);
    connect(ShowAllCb, &QCheckBox::clicked, this, &TEditCapForm::ShowAllCbClick);
    // valueChanged fires for each typed digit, so BatchSpinChange can see a half-typed number.
    connect(BatchSpin, &QSpinBox::valueChanged, this, &TEditCapForm::BatchSpinChange);
    connect(OkBn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CalibrateBn, &QPushButton::clicked, this, &TEditCapForm::CalibrateBnClick);
    connect(HelpBn, &QPushButton::clicked, this,
            [this] { THelpViewer::ShowHelp(cHelpEditTwain, this); });
}

bool TEditCapForm::Guarded(const char* operation, const std::function<void()>& command)
{
    // Gives the error box names of the form "TEditCapForm.SaveNotes".
    return TGuardedCommand::Run(QStringLiteral("TEditCapForm.") + QLatin1String(operation),
                                command);
}

void TEditCapForm::initialise(TIniFiler* iniFiler, TTwainDefnServer* store)
{
    FIniFiler = iniFiler;
    FTwainDefnServer = store;
    // Until this runs FImageList is null, which is why the handlers that can run early check it.
    FImageList = std::make_unique<TImagePanelList>();
    FImageList->initialise(this, ScrollBox1, store);
    FImageList->SetTabAnchor(MoveBn);
    // setChecked does not emit the group's idClicked, so FeatureRgClick does not run here.
    FeatureRg->SetFeature(store->DiagFeature());
    {
        const QSignalBlocker block(ShowAllCb);
        ShowAllCb->setChecked(iniFiler->FAllSamples);
    }
    {
        // Blocked so that neither the new maximum nor the value starts BatchSpinChange before the
        // strip exists; SetSelId fills it once at the end. The maximum is set first, because
        // setValue clamps to the range and would cut a sample above the default maximum.
        const QSignalBlocker block(BatchSpin);
        BatchSpin->setMaximum(store->MaxBatch());
        BatchSpin->setValue(store->GetTwainSample());
    }
    SetSelId();
    OkBn->setFocus();
}

void TEditCapForm::SetSelId()
{
    // The spin box's sample is written to the store before the store fills the strip with its
    // matching images.
    FTwainDefnServer->SetTwainSample(BatchSpin->value());
    // Filling selects the panel of the current image, or the first, which tells the dialog.
    FTwainDefnServer->FillList(*FImageList);
    // Loads the fields of the selected panel, or the defaults when the strip is empty.
    SelectChanged(0);
    EnableButtons();
}

void TEditCapForm::WMUpdateTwain(int action)
{
    SelectChanged(action);
    EnableButtons();
}

void TEditCapForm::SelectChanged(int action)
{
    // With nothing selected the fields are reset, whatever the action.
    const TImagePanel* panel = FImageList ? FImageList->Selected() : nullptr;
    if (!panel) {
        SetDefaults();
        return;
    }
    // At action 1 the store's current image is still the old panel's, so its notes are stored now
    // and the fields are left for the message that follows the move.
    if (action == 1) {
        SaveNotes();
        return;
    }
    LabelMemo->setPlainText(panel->FStrings.join(QLatin1Char('\n')));
    // Cleared so that only the user's own edits count as a change for SaveNotes.
    LabelMemo->document()->setModified(false);
    BatchLabel->setText(QString::number(panel->FBatch));
    NumberLabel->setText(QString::number(panel->FNumber));
    CapDateLabel->setText(panel->FCapDate);
    // An image counts as identified when its Latin name is set; it then shows as "Latin (Common)"
    // with the identification date.
    const bool identified = !panel->FLatin.isEmpty();
    NameLabel->setText(identified ? panel->FLatin + " (" + panel->FCommon + ")"
                                  : QStringLiteral("Unknown"));
    DateLabel->setText(identified ? panel->FIdDate : QStringLiteral("Not identified"));
    ShowMeasuring();
}

// The store's current image is the selected panel's.
// What cannot be read is said in the field itself, with the reason in its tooltip: a box would
// come back each time the image is chosen.
void TEditCapForm::ShowMeasuring()
{
    // Cleared first so that values or a failure tooltip from the previous image never remain
    // beside a new one.
    for (QLabel* label : {CalibrationLabel, MeasuresLabel}) {
        label->clear();
        label->setToolTip(QString());
    }
    if (!FImageList || !FImageList->Selected())
        return;
    // When the calibration cannot be read, this default-constructed one stays, and its UmPerPixel
    // is still used to format the measurements.
    TCalibration calibration;
    if (readInto(*CalibrationLabel, [&] { calibration = FTwainDefnServer->CurrentCalibration(); }))
        CalibrationLabel->setText(TMeasureText::CalibrationValue(calibration));
    QList<TMeasurement> measurements;
    if (!readInto(*MeasuresLabel, [&] { measurements = FTwainDefnServer->CurrentMeasurements(); }))
        return;
    const QStringList lines = TMeasureText::Lines(measurements, calibration.UmPerPixel);
    // An image without measurements shows "None" rather than an empty field.
    MeasuresLabel->setText(lines.isEmpty() ? QStringLiteral("None") : lines.join('\n'));
}

bool TEditCapForm::readInto(QLabel& label, const std::function<void()>& read)
{
    // Only EVelloraError is turned into the field's text; any other exception passes on to the
    // caller.
    try {
        read();
        return true;
    } catch (const EVelloraError& error) {
        label.setText(tr("Cannot be read"));
        label.setToolTip(error.message());
        return false;
    }
}

void TEditCapForm::CalibrateBnClick()
{
    const TImagePanel* panel = FImageList ? FImageList->Selected() : nullptr;
    // When the notes cannot be stored, no calibration is started.
    if (!panel || !SaveNotes())
        return;
    Guarded("CalibrateBnClick", [&] {
        TCalibrateForm dialog(this);
        dialog.initialise(
            TCalibrationList::DefaultFileName(FIniFiler->FUserDir), panel->GetGraphic().Image(),
            QStringLiteral("image %1 of sample %2").arg(panel->FNumber).arg(panel->FBatch),
            FTwainDefnServer->CurrentCalibrated());
        // The image is given the chosen calibration only when the dialog is accepted and the user
        // asked for the calibration to go to the image.
        if (dialog.exec() == QDialog::Accepted && dialog.GiveToImage())
            FTwainDefnServer->SetCurrentCalibration(dialog.Chosen());
    });
    // Runs even when the dialog was cancelled or failed, so the fields show what the store now
    // holds.
    ShowMeasuring();
}

// The store's current image is still the selected panel's when this runs.
bool TEditCapForm::SaveNotes()
{
    TImagePanel* panel = FImageList ? FImageList->Selected() : nullptr;
    // No selection, or notes left unchanged, count as saved.
    if (!panel || !LabelMemo->document()->isModified())
        return true;
    // The panel takes the new lines before the store write; when that fails the document stays
    // modified, so the next SaveNotes tries again.
    panel->FStrings = LabelMemo->toPlainText().split(QLatin1Char('\n'));
    const bool saved =
        Guarded("SaveNotes", [this, panel] { FTwainDefnServer->UpdateRecord(panel->FStrings); });
    if (saved)
        LabelMemo->document()->setModified(false);
    return saved;
}

void TEditCapForm::SetSpinMaximum(int maximum)
{
    // Blocked because lowering the maximum can clamp the value, which would otherwise refill the
    // strip through BatchSpinChange.
    const QSignalBlocker block(BatchSpin);
    BatchSpin->setMaximum(maximum);
}

void TEditCapForm::SetDefaults()
{
    LabelMemo->clear();
    LabelMemo->document()->setModified(false);
    DateLabel->clear();
    CapDateLabel->clear();
    NameLabel->clear();
    // With no image the fields show the chosen sample and image number 0.
    BatchLabel->setText(QString::number(BatchSpin->value()));
    NumberLabel->setText(QStringLiteral("0"));
    const QSignalBlocker block(BatchSpin);
    Guarded("SetDefaults", [this] { BatchSpin->setMaximum(FTwainDefnServer->NextBatch()); });
    // When the range has shrunk to one value, for example NextBatch giving 1, the maximum becomes
    // 2 so the spin box still offers two samples.
    if (BatchSpin->maximum() == BatchSpin->minimum())
        BatchSpin->setMaximum(BatchSpin->maximum() + 1);
}

void TEditCapForm::EnableButtons()
{
    // Clear needs images in the strip; Delete and Move also need a selected one.
    const bool any = FImageList && FImageList->Count() > 0;
    const bool selected = any && FImageList->Selected();
    ClearBn->setEnabled(any);
    DeleteBn->setEnabled(selected);
    MoveBn->setEnabled(selected);
    {
        const QSignalBlocker block(ShowAllCb);
        // Re-read from the settings each time, so the box follows FAllSamples rather than the last
        // click.
        ShowAllCb->setChecked(FIniFiler->FAllSamples);
    }
    // A single sample can only be chosen while not all samples are shown.
    BatchSpin->setEnabled(!ShowAllCb->isChecked());
    BatchSpinLabel->setEnabled(!ShowAllCb->isChecked());
}

// ---- what to show ----

void TEditCapForm::FeatureRgClick()
{
    // Notes are stored before the strip is refilled, because refilling reloads the memo from the
    // new selection.
    SaveNotes();
    Guarded("FeatureRgClick", [this] {
        FTwainDefnServer->SetDiagFeature(FeatureRg->Feature());
        SetSelId();
    });
}

void TEditCapForm::BatchSpinChange()
{
    SaveNotes();
    // A half-typed number is no reason for a message.
    try {
        // Run outside Guarded: a failure derived from std::exception shows no box, and only the
        // buttons are brought up to date.
        SetSelId();
    } catch (const std::exception&) {
        EnableButtons();
    }
}

void TEditCapForm::ShowAllCbClick()
{
    SaveNotes();
    Guarded("ShowAllCbClick", [this] {
        const bool all = ShowAllCb->isChecked();
        FTwainDefnServer->SetAllSamples(all);
        // Sample 0 tells the store to take every sample; otherwise the spin box's sample is used.
        FTwainDefnServer->SetTwainSample(all ? 0 : BatchSpin->value());
        SetSelId();
    });
    EnableButtons();
}

// ---- changes ----

void TEditCapForm::DeleteBnClick()
{
    const TImagePanel* panel = FImageList->Selected();
    if (!panel)
        return;
    const QString text = QStringLiteral("Delete image %1 of sample %2 from your database?")
                             .arg(panel->FNumber)
                             .arg(panel->FBatch);
    // The question comes before anything is changed; No leaves the store and the strip as they
    // are.
    if (!TDeleteQuestion::Ask(this, text))
        return;
    Guarded("DeleteBnClick", [this] {
        // The store deletes its current record, which is the selected panel's, before the strip
        // drops the panel, so a failed delete leaves the panel in place.
        FTwainDefnServer->DeleteRecord();
        FImageList->DeleteSelImage();
        // While images remain only the spin maximum is updated; an emptied strip resets the
        // fields.
        if (FImageList->Count() > 0)
            SetSpinMaximum(FTwainDefnServer->MaxBatch());
        else
            SetDefaults();
    });
    EnableButtons();
}

void TEditCapForm::ClearBnClick()
{
    const int count = FImageList->Count();
    if (count == 0)
        return;
    const bool all = ShowAllCb->isChecked();
    // For example, five panels of sample 3 give "Delete all 5 images of sample 3 from your
    // database?".
    const QString text =
        all ? QStringLiteral("Delete all %1 images of this type from your database?").arg(count)
            : QStringLiteral("Delete all %1 images of sample %2 from your database?")
                  .arg(count)
                  .arg(BatchSpin->value());
    if (!TDeleteQuestion::Ask(this, text))
        return;
    Guarded("ClearBnClick", [this, all] {
        if (all) {
            // All images of the feature go from the store and the strip; otherwise only the panels
            // of the chosen sample are removed.
            FTwainDefnServer->ClearAll();
            FImageList->clearList();
        } else {
            FTwainDefnServer->Clear();
            FImageList->clearList(BatchSpin->value());
        }
        if (FImageList->Count() > 0)
            SetSpinMaximum(FTwainDefnServer->NextBatch());
        else
            SetDefaults();
    });
    EnableButtons();
}

void TEditCapForm::MoveBnClick()
{
    // An image is moved only once its notes are stored.
    if (!FImageList->Selected() || !SaveNotes())
        return;
    TMoveImageForm form(this);
    Guarded("MoveBnClick", [this, &form] {
        form.initialise(FIniFiler, FTwainDefnServer);
        if (form.exec() == QDialog::Accepted)
            SetSelId();
    });
    EnableButtons();
}

// Close, Enter and Escape all end here: every change is already stored, so the dialog ends
// with OK, once the notes being edited are kept too.
void TEditCapForm::done(int)
{
    // When the notes could not be stored, the user chooses between closing and losing them or
    // staying; No keeps the dialog open.
    if (!SaveNotes()) {
        QMessageBox box(QMessageBox::Question, windowTitle(), cNotesLost,
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setObjectName("NotesLostMsg");
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() != QMessageBox::Yes)
            return;
    }
    // The result passed in is ignored: the dialog always ends as accepted.
    QDialog::done(QDialog::Accepted);
}
