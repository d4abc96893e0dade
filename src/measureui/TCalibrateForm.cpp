/*
 * Builds and runs the Calibrate dialog: a picture view with a measuring layer for the length tool,
 * a spin box for the known length, a name field, and the user's calibrations listed with Use,
 * Rename and Delete. FList exists only after initialise, and FillList, the list buttons and accept
 * all read it. Every change to the list goes through Changed, which catches EVelloraError, tells
 * the user and refills the list whether or not the change worked. The layer's Changed signal and
 * the spin box both drive ShowScale; OK either adds a calibration from the drawn line or makes the
 * selected one current, then records the current one in FChosen.
 */
#include "TCalibrateForm.h"

#include "TMeasureLayer.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/HelpContexts.h"
#include "measure/TCalibrationList.h"
#include "measure/TMeasureText.h"
#include "platform/THelpViewer.h"
#include "twainsrc/TDeleteQuestion.h"
#include "viewer/TPictureView.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Every push button is made with autoDefault off, so taking focus never makes a button the
// default; OK, given setDefault below, stays the one Enter presses.
QPushButton* button(const QString& text, const char* name, QWidget* parent)
{
    auto* made = new QPushButton(text, parent);
    made->setObjectName(QLatin1String(name));
    made->setAutoDefault(false);
    return made;
}

// Names any widget and hands it back, so a control can be made and named in one expression.
template <class Widget> Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
} // namespace

TCalibrateForm::TCalibrateForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CalibrateForm"));
    setWindowTitle(tr("Calibrate"));
    setProperty("helpContext", cHelpCalibrate);
    setSizeGripEnabled(true);
    // Controls must exist before the layout places them and before the connections below use
    // Layer, LengthSpin and the buttons.
    BuildControls();
    BuildLayout();
    connect(Layer, &TMeasureLayer::Changed, this, &TCalibrateForm::ShowScale);
    // Enter on a line drawn by the keys goes on to its length.
    connect(Layer, &TMeasureLayer::Accepted, this, [this] {
        LengthSpin->setFocus(Qt::TabFocusReason);
        LengthSpin->selectAll();
    });
    // Typing a length also rewrites the scale line, so the µm per pixel shown follows both the
    // line and the length.
    connect(LengthSpin, &QDoubleSpinBox::valueChanged, this, &TCalibrateForm::ShowScale);
    connect(CalibrationsList, &QListWidget::currentRowChanged, this,
            &TCalibrateForm::EnableButtons);
    connect(OpenBn, &QPushButton::clicked, this, &TCalibrateForm::OpenBnClick);
    connect(UseBn, &QPushButton::clicked, this, &TCalibrateForm::UseBnClick);
    connect(RenameBn, &QPushButton::clicked, this, &TCalibrateForm::RenameBnClick);
    connect(DeleteBn, &QPushButton::clicked, this, &TCalibrateForm::DeleteBnClick);
    connect(OkBn, &QPushButton::clicked, this, &TCalibrateForm::accept);
    connect(CancelBn, &QPushButton::clicked, this, &TCalibrateForm::reject);
    connect(HelpBn, &QPushButton::clicked, this, &TCalibrateForm::HelpBnClick);
}

TCalibrateForm::~TCalibrateForm() = default;

void TCalibrateForm::BuildControls()
{
    View = new TPictureView(this);
    View->setToolTip(tr("Drag a line along a known distance; or move its ends with the arrow "
                        "keys, Tab for the other end, Enter to go on to its length"));
    Layer = new TMeasureLayer(View);
    OpenBn = button(tr("&Open picture..."), "OpenBn", this);
    LengthSpin = named(new QDoubleSpinBox(this), "LengthSpin");
    // The lowest value, 0, reads as "not given" through the special value text; accept takes 0 as
    // no length and uses the calibration chosen in the list instead.
    LengthSpin->setRange(0, 100000);
    LengthSpin->setDecimals(2);
    LengthSpin->setSuffix(QStringLiteral(" \u00b5m"));
    LengthSpin->setSpecialValueText(tr("not given"));
    LengthLabel = named(new QLabel(tr("Known &length of the line:"), this), "LengthLabel");
    LengthLabel->setBuddy(LengthSpin);
    NameEdit = named(new QLineEdit(this), "NameEdit");
    NameEdit->setPlaceholderText(tr("40\u00d7 objective, camera A"));
    NameLabel = named(new QLabel(tr("&Name of the set-up:"), this), "NameLabel");
    NameLabel->setBuddy(NameEdit);
    ScaleLbl = named(new QLabel(this), "ScaleLbl");
    ScaleLbl->setWordWrap(true);
    CalibrationsList = named(new QListWidget(this), "CalibrationsList");
    ListLabel = named(new QLabel(tr("Your &calibrations:"), this), "ListLabel");
    ListLabel->setBuddy(CalibrationsList);
    UseBn = button(tr("&Use"), "UseBn", this);
    UseBn->setToolTip(tr("Make the calibration chosen in the list the current one"));
    RenameBn = button(tr("&Rename..."), "RenameBn", this);
    DeleteBn = button(tr("&Delete"), "DeleteBn", this);
    // The box stays hidden until initialise is given a recorded image's name; GiveToImage treats
    // it as not ticked while hidden.
    GiveCb = named(new QCheckBox(this), "GiveCb");
    GiveCb->hide();
    OkBn = button(tr("OK"), "OkBn", this);
    OkBn->setDefault(true);
    CancelBn = button(tr("Cancel"), "CancelBn", this);
    HelpBn = button(tr("&Help"), "HelpBn", this);
}

void TCalibrateForm::BuildLayout()
{
    auto* entry = new QGridLayout;
    entry->addWidget(LengthLabel, 0, 0);
    entry->addWidget(LengthSpin, 0, 1);
    entry->addWidget(NameLabel, 1, 0);
    entry->addWidget(NameEdit, 1, 1);
    entry->addWidget(ScaleLbl, 2, 0, 1, 2);
    auto* left = new QVBoxLayout;
    left->addWidget(View, 1);
    auto* open = new QHBoxLayout;
    open->addWidget(OpenBn);
    open->addStretch(1);
    left->addLayout(open);
    left->addLayout(entry);
    auto* listButtons = new QHBoxLayout;
    for (QWidget* control : {UseBn, RenameBn, DeleteBn})
        listButtons->addWidget(control);
    auto* right = new QVBoxLayout;
    right->addWidget(ListLabel);
    right->addWidget(CalibrationsList, 1);
    right->addLayout(listButtons);
    right->addWidget(GiveCb);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 3);
    top->addLayout(right, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QWidget* control : {OkBn, CancelBn, HelpBn})
        buttons->addWidget(control);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    // Each pair links one widget to the next, so Tab runs from the picture through the entry
    // fields and the list to the dialog buttons.
    const QList<QWidget*> order = {View,     OpenBn,   LengthSpin, NameEdit, CalibrationsList,
                                   UseBn,    RenameBn, DeleteBn,   GiveCb,   OkBn,
                                   CancelBn, HelpBn};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    resize(860, 560);
}

// FList is made before FillList, which reads it. The box is shown only for a named image and
// starts ticked when that image has no calibration yet: a name with imageCalibrated false gives a
// visible, ticked box. Focus then goes to the Open button when there is no picture, otherwise to
// the view.
void TCalibrateForm::initialise(const QString& calibrationFile, const QImage& image,
                                const QString& imageName, bool imageCalibrated)
{
    FList = std::make_unique<TCalibrationList>(calibrationFile);
    FillList();
    ShowPicture(image);
    GiveCb->setVisible(!imageName.isEmpty());
    GiveCb->setText(tr("&Give %1 this calibration").arg(imageName));
    GiveCb->setChecked(!imageName.isEmpty() && !imageCalibrated);
    (image.isNull() ? static_cast<QWidget*>(OpenBn) : View)->setFocus();
}

void TCalibrateForm::ShowPicture(const QImage& image)
{
    // The layer gets 0 where the measure bar passes an image's µm per pixel; ShowScale reads only
    // the line's Pixels. With a null image no tool is set, so nothing can be drawn until a picture
    // is opened.
    View->SetPicture(QPixmap::fromImage(image));
    Layer->SetImage(image, 0);
    Layer->SetTool(image.isNull() ? std::nullopt : std::optional(mkLength));
    ShowScale();
}

bool TCalibrateForm::OpenFile(const QString& fileName)
{
    QImageReader reader(fileName);
    // Applies the orientation stored in the file, so the line is drawn on the picture as it is
    // shown.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // A file that cannot be read leaves the previous picture and line in place.
    if (image.isNull()) {
        ErrorDlg(tr("The picture \"%1\" cannot be read: %2").arg(fileName, reader.errorString()));
        return false;
    }
    ShowPicture(image);
    View->setFocus();
    return true;
}

void TCalibrateForm::OpenBnClick()
{
    const QString fileName = QFileDialog::getOpenFileName(
        this, tr("Open a picture of a known length"), QString(),
        tr("Pictures (*.jpg *.jpeg *.png *.bmp *.tif *.tiff);;All files (*)"));
    if (!fileName.isEmpty())
        OpenFile(fileName);
}

// Refills the list from FList while keeping the user's choice: the selected name is looked up
// again after the refill, and the current calibration is chosen when nothing was selected; the row
// is whatever IndexOf returns for that name. EnableButtons then matches the buttons to the row.
void TCalibrateForm::FillList()
{
    // Read before clear, which drops the current item.
    const QString selected = SelectedName();
    CalibrationsList->clear();
    for (const TCalibration& calibration : FList->Items()) {
        QString text = TMeasureText::NameAndScale(calibration);
        if (calibration.Name == FList->CurrentName())
            text += tr(" (current)");
        auto* item = new QListWidgetItem(text, CalibrationsList);
        // The name is kept apart from the text because the text adds the scale and the "(current)"
        // mark; SelectedName reads it back from here.
        item->setData(Qt::UserRole, calibration.Name);
    }
    const int row = FList->IndexOf(selected.isEmpty() ? FList->CurrentName() : selected);
    CalibrationsList->setCurrentRow(row);
    EnableButtons();
}

QString TCalibrateForm::SelectedName() const
{
    const QListWidgetItem* item = CalibrationsList->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// With both values above 0 the scale is length over pixels: a 250-pixel line with 100 µm typed
// shows 250.0 pixels and 0.4 µm per pixel, to four significant digits. With no length, or a line
// of 0 pixels, only the pixel count is shown with a prompt for the length.
void TCalibrateForm::ShowScale()
{
    if (!Layer->Result()) {
        ScaleLbl->setText(tr("Draw a line along a known distance on the picture."));
        return;
    }
    const double pixels = Layer->Result()->Pixels;
    const double length = LengthSpin->value();
    ScaleLbl->setText(
        length > 0 && pixels > 0
            ? tr("The line is %1 pixels long: %2 \u00b5m per pixel.")
                  .arg(pixels, 0, 'f', 1)
                  .arg(length / pixels, 0, 'g', 4)
            : tr("The line is %1 pixels long; type the length it spans.").arg(pixels, 0, 'f', 1));
}

void TCalibrateForm::EnableButtons()
{
    // currentRow is -1 when no row is chosen, as after the list is emptied.
    const bool chosen = CalibrationsList->currentRow() >= 0;
    for (QWidget* control : {UseBn, RenameBn, DeleteBn})
        control->setEnabled(chosen);
}

bool TCalibrateForm::GiveToImage() const
{
    // A hidden box counts as not ticked, so without a named image the answer is false.
    return !GiveCb->isHidden() && GiveCb->isChecked();
}

// The list is refilled in both outcomes, so it shows what FList holds even after a failed change;
// only EVelloraError is caught, any other exception reaches the caller.
bool TCalibrateForm::Changed(const std::function<void()>& change)
{
    try {
        change();
    } catch (const EVelloraError& error) {
        ErrorDlg(error.message());
        FillList();
        return false;
    }
    FillList();
    return true;
}

void TCalibrateForm::UseBnClick()
{
    const QString name = SelectedName();
    if (!name.isEmpty())
        Changed([&] { FList->SetCurrent(name); });
}

void TCalibrateForm::RenameBnClick()
{
    const QString name = SelectedName();
    if (name.isEmpty())
        return;
    bool ok = false;
    const QString newName = QInputDialog::getText(this, tr("Rename calibration"), tr("New &name:"),
                                                  QLineEdit::Normal, name, &ok);
    // Cancelling the dialog, or a name that is the same once trimmed, changes nothing.
    if (!ok || newName.trimmed() == name)
        return;
    // The trimmed name is what is kept and looked up. FillList looked for the old name, so the row
    // is set again to follow the new one.
    if (Changed([&] { FList->Rename(name, newName.trimmed()); }))
        CalibrationsList->setCurrentRow(FList->IndexOf(newName.trimmed()));
}

void TCalibrateForm::DeleteBnClick()
{
    const QString name = SelectedName();
    // No selection, or declining the question, leaves the list untouched.
    if (name.isEmpty() ||
        !TDeleteQuestion::Ask(this, tr("Delete the calibration \"%1\"? Images recorded with it "
                                       "keep their scale.")
                                        .arg(name)))
        return;
    Changed([&] { FList->Delete(name); });
}

// A length typed makes a new calibration of the line; without one, the calibration chosen in
// the list becomes current.
void TCalibrateForm::accept()
{
    // Any length above 0 makes a new calibration from the line, even when a calibration is also
    // chosen in the list.
    const bool fromLine = LengthSpin->value() > 0;
    if (!fromLine && SelectedName().isEmpty()) {
        ErrorDlg(tr("Draw a line along a known distance and type its length, or choose one of "
                    "your calibrations."));
        return;
    }
    // A length typed with no line drawn raises inside the change, so Changed reports it and the
    // dialog stays open.
    const bool done = Changed([&] {
        if (!fromLine) {
            FList->SetCurrent(SelectedName());
            return;
        }
        if (!Layer->Result())
            throw EVelloraError(tr("Draw the line along the known distance on the picture."));
        FList->Add(TCalibration::FromLine(NameEdit->text().trimmed(), Layer->From(), Layer->To(),
                                          LengthSpin->value()));
    });
    if (!done)
        return;
    // FChosen is whatever FList reports as current after the change; a failed change returned
    // above, before the dialog closes.
    FChosen = FList->Current();
    QDialog::accept();
}

void TCalibrateForm::HelpBnClick()
{
    THelpViewer::ShowHelp(cHelpCalibrate, this);
}

void TCalibrateForm::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the same help as the Help button; every other key keeps the dialog's own handling,
    // such as Escape for Cancel.
    if (event->key() == Qt::Key_F1) {
        HelpBnClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
