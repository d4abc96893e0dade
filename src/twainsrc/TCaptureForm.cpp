/*
 * A dialog that gathers pictures, from files or from a TWAIN device, into a strip of image panels
 * and stores them in the database through the TWAIN definition server. initialise must run before
 * the dialog is used, since the handlers read FIniFiler, FTwainDefnServer and FImageList.
 * Capturing runs CapBnClick, then CaptureFile or CaptureTwain; a device's images arrive through
 * Acquire and the Acquired signal, and both routes end in showAdded. Keep and Keep all first copy
 * the form's feature, sample number, notes and calibration into the panels through prepare. Every
 * way of closing passes through done, which checks first for images not kept.
 */
#include "TCaptureForm.h"

#include "TFeatureRadioGroup.h"
#include "TImagePanel.h"
#include "TImagePanelList.h"
#include "TSelectSourceForm.h"
#include "TTwainDefnServer.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "globalsrc/TOverrideCursor.h"
#include "measure/TCalibrationList.h"
#include "measure/TMeasureText.h"
#include "measureui/TCalibrateForm.h"
#include "platform/TCapture.h"
#include "platform/THelpViewer.h"
#include "platform/TProgramPictures.h"
#include "settings/TIniFiler.h"

#include <QActionGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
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
// The height in pixels of the strip's row of panels; ScrollBox1 is fixed to this plus its frames
// and a scroll bar.
constexpr int cPanelSize = 150;
// Indexed by FCapture, in the same order as the source menu: 0 file, 1 camera, 2 scanner.
const char* const cSourcePictures[] = {"FILE", "PHOTO", "SCANNER"};
const QString cNoDevice =
    QStringLiteral("There are no TWAIN capture devices installed on your computer. \r\nYou must "
                   "install a TWAIN device before you can capture images");
const QString cUnkept = QStringLiteral("Some of your captured images have not been processed. Do "
                                       "you wish to discard these images?");
const QString cFileFilter =
    QStringLiteral("Image files (*.jpg *.jpeg *.png *.tif *.tiff);;JPEG Image File (*.jpg);;"
                   "JPEG Image File (*.jpeg);;PNG Image File (*.png);;"
                   "TIFF Image File (*.tif *.tiff)");

// Message boxes show the program's line breaks as plain ones.
QString shown(const QString& text)
{
    // The text is const, so a copy is made before the line breaks are replaced.
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
} // namespace

TCaptureForm::TCaptureForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("CaptureForm");
    setWindowTitle("Add images to your database");
    setProperty("helpContext", cHelpCapTwain);
    // Closing goes through Close, which asks about images not kept.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The toolbar comes first because buildLayout sets TwainTBar as the menu bar and puts its
    // buttons in the tab order.
    buildToolBar();
    buildLayout();
}

TCaptureForm::~TCaptureForm() = default;

// The button is added with addWidget, so the toolbar makes an action for it; that action is what
// hides or shows it in the bar.
QToolButton* TCaptureForm::toolButton(const QString& text, const QString& hint, const char* name,
                                      const QString& picture)
{
    auto* button = new QToolButton(TwainTBar);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setIcon(TProgramPictures::Icon(picture));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::StrongFocus);
    TwainTBar->addWidget(button);
    return button;
}

void TCaptureForm::buildToolBar()
{
    TwainTBar = new QToolBar(this);
    TwainTBar->setObjectName("TwainTBar");
    TwainTBar->setIconSize(QSize(32, 32));
    // Starts with the file picture; SetCapPicture swaps in the chosen source's picture in
    // initialise and after each choice.
    CapBn = toolButton("&Acquire", "Record one or more images", "CapBn", "FILE");
    PopupMenu1 = new QMenu(CapBn);
    PopupMenu1->setObjectName("PopupMenu1");
    FSourceGroup = new QActionGroup(PopupMenu1);
    // Each menu item passes its source number to ChooseSource. The actions share one QActionGroup,
    // which is exclusive by default, so at most one is checked.
    const auto item = [this](const QString& text, const char* name, int source) {
        QAction* action = PopupMenu1->addAction(text);
        action->setObjectName(name);
        action->setCheckable(true);
        FSourceGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, source] { ChooseSource(source); });
        return action;
    };
    FileMu = item("From &File", "FileMu", 0);
    CameraMu = item("From &Digital camera", "CameraMu", 1);
    ScannerMu = item("From &Scanner", "ScannerMu", 2);
    CapBn->setMenu(PopupMenu1);
    // A click on the main part captures from the source last chosen, and the arrow opens the menu.
    CapBn->setPopupMode(QToolButton::MenuButtonPopup);
    NewBatchBn = toolButton("New sample", "Add images from a new sample", "NewBatchBn", "NEWBATCH");
    // Hides the action that addWidget just made for NewBatchBn, so the button is wired up but not
    // shown in the bar.
    TwainTBar->actions().last()->setVisible(false);
    KeepBn = toolButton("&Keep", "Save the selected image to the database", "KeepBn", "TICK");
    KeepAllBn =
        toolButton("KeepA&ll", "Keep all the images as the current type", "KeepAllBn", "KEEPALL");
    DeleteBn = toolButton("&Delete", "Delete the selected image", "DeleteBn", "DELETE");
    ClearBn = toolButton("Cl&ear", "Delete all the images", "ClearBn", "CLEAR");

    // Each time the menu opens, the stored source is checked. The clamp keeps the index in 0..2,
    // so a stored 5 checks the scanner item and -1 checks the file item.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        FSourceGroup->actions()
            .at(std::clamp(FIniFiler->FEditSettor.FCapture, 0, 2))
            ->setChecked(true);
    });
    connect(CapBn, &QToolButton::clicked, this, &TCaptureForm::CapBnClick);
    connect(NewBatchBn, &QToolButton::clicked, this, &TCaptureForm::NewBatchBnClick);
    connect(KeepBn, &QToolButton::clicked, this, &TCaptureForm::KeepBnClick);
    connect(KeepAllBn, &QToolButton::clicked, this, &TCaptureForm::KeepAllBnClick);
    connect(DeleteBn, &QToolButton::clicked, this, &TCaptureForm::DeleteBnClick);
    connect(ClearBn, &QToolButton::clicked, this, &TCaptureForm::ClearBnClick);
}

void TCaptureForm::buildLayout()
{
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollBox1);
    // Room for one row of panels: 150 plus a frame on each side plus the horizontal scroll bar, so
    // the strip never needs to scroll up and down.
    ScrollBox1->setFixedHeight(cPanelSize + 2 * ScrollBox1->frameWidth() + bar);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);

    CapProgress = new QProgressBar(this);
    CapProgress->setObjectName("CapProgress");
    StopCapBn = new QPushButton("S&top", this);
    StopCapBn->setObjectName("StopCapBn");
    StopCapBn->setToolTip("Stop acquiring the image");

    FeatureRg =
        new TFeatureRadioGroup("Image of a: ", {"C&ross section", "&Medulla", "Scale cas&t"}, this);
    FeatureRg->setObjectName("FeatureRg");
    auto* batchLabel = new QLabel("Sample &number: ", this);
    BatchSpin = new QSpinBox(this);
    BatchSpin->setObjectName("BatchSpin");
    // Sample numbers start at 1; initialise sets the maximum.
    BatchSpin->setMinimum(1);
    batchLabel->setBuddy(BatchSpin);
    auto* dateLabel = new QLabel("Date added: ", this);
    DateLabel = new QLabel(this);
    DateLabel->setObjectName("DateLabel");
    auto* calibrationLabel = new QLabel("Calibration: ", this);
    CalibrationLabel = new QLabel(this);
    CalibrationLabel->setObjectName("CalibrationLabel");
    CalibrateBn = new QPushButton("Cali&brate...", this);
    CalibrateBn->setObjectName("CalibrateBn");
    CalibrateBn->setToolTip("Calibrate on the selected image or a picture file: the images kept "
                            "are recorded with the current calibration");
    auto* memoLabel = new QLabel("N&otes: ", this);
    LabelMemo = new QPlainTextEdit(this);
    LabelMemo->setObjectName("LabelMemo");
    LabelMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LabelMemo->setTabChangesFocus(true);
    memoLabel->setBuddy(LabelMemo);
    OkBn = new QPushButton("&Close", this);
    OkBn->setObjectName("OkBn");
    OkBn->setDefault(true);
    HelpBn = new QPushButton("&Help", this);
    HelpBn->setObjectName("HelpBn");

    auto* progress = new QHBoxLayout;
    progress->addWidget(CapProgress, 1);
    progress->addWidget(StopCapBn);
    auto* fields = new QGridLayout;
    fields->setColumnStretch(1, 1);
    fields->addWidget(FeatureRg, 0, 0, 1, 2);
    fields->addWidget(batchLabel, 1, 0);
    fields->addWidget(BatchSpin, 1, 1, Qt::AlignLeft);
    fields->addWidget(dateLabel, 2, 0);
    fields->addWidget(DateLabel, 2, 1);
    auto* calibration = new QHBoxLayout;
    calibration->addWidget(CalibrationLabel, 1);
    calibration->addWidget(CalibrateBn);
    fields->addWidget(calibrationLabel, 3, 0);
    fields->addLayout(calibration, 3, 1);
    fields->addWidget(memoLabel, 4, 0, Qt::AlignTop);
    fields->addWidget(LabelMemo, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpBn);
    buttons->addStretch(1);
    buttons->addWidget(OkBn);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(TwainTBar);
    layout->addWidget(ScrollBox1);
    layout->addLayout(progress);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    // The keyboard order, running from the capture buttons through the fields to Close and Help.
    // NewBatchBn and StopCapBn are not in it.
    QWidget* order[] = {CapBn,
                        KeepBn,
                        KeepAllBn,
                        DeleteBn,
                        ClearBn,
                        FeatureRg->Item(0),
                        FeatureRg->Item(1),
                        FeatureRg->Item(2),
                        BatchSpin,
                        CalibrateBn,
                        LabelMemo,
                        OkBn,
                        HelpBn};
    // Joins each widget to the next, so n widgets make n − 1 links.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    resize(660, 560);

    connect(StopCapBn, &QPushButton::clicked, this, [this] {
        // Stop does something only while a capture object exists.
        if (FCapture)
            FCapture->Cancel();
    });
    connect(FeatureRg, &TFeatureRadioGroup::FeatureClicked, this,
            [this](TDiagFeature df) { FTwainDefnServer->SetDiagFeature(df); });
    connect(BatchSpin, &QSpinBox::valueChanged, this, &TCaptureForm::EnableButtons);
    connect(OkBn, &QPushButton::clicked, this, &TCaptureForm::OkBnClick);
    connect(CalibrateBn, &QPushButton::clicked, this, &TCaptureForm::CalibrateBnClick);
    connect(HelpBn, &QPushButton::clicked, this,
            [this] { THelpViewer::ShowHelp(cHelpCapTwain, this); });
}

void TCaptureForm::initialise(TIniFiler* iniFiler, TTwainDefnServer* store)
{
    FIniFiler = iniFiler;
    FTwainDefnServer = store;
    FImageList = std::make_unique<TImagePanelList>();
    FImageList->initialise(this, ScrollBox1, store);
    FImageList->SetTabAnchor(ClearBn);
    DateLabel->setText(TTwainDefnServer::NowText());
    FeatureRg->SetFeature(store->DiagFeature());
    // On an empty database MaxBatch can be 0, and this gives 1 to match the spin's minimum. With
    // MaxBatch 7 the spin shows 7 and cannot go higher until New sample raises the maximum.
    const int next = std::max(store->MaxBatch(), 1);
    BatchSpin->setMaximum(next);
    BatchSpin->setValue(next);
    EnableButtons();
    SetCapPicture();
    ShowCalibration();
    OkBn->setFocus();
}

void TCaptureForm::ShowCalibration()
{
    // Reset first, so a file that fails to read leaves the default calibration, not the one read
    // before. Images kept afterwards carry whatever this holds.
    FCalibration = TCalibration{};
    try {
        FCalibration =
            TCalibrationList(TCalibrationList::DefaultFileName(FIniFiler->FUserDir)).Current();
    } catch (const EVelloraError& error) {
        report("ShowCalibration", error.message());
    }
    CalibrationLabel->setText(TMeasureText::CalibrationValue(FCalibration));
}

void TCaptureForm::CalibrateBnClick()
{
    // Calibration works on the selected panel's picture, or on an empty QImage when nothing is
    // selected.
    const TImagePanel* panel = FImageList->Selected();
    try {
        TCalibrateForm dialog(this);
        dialog.initialise(TCalibrationList::DefaultFileName(FIniFiler->FUserDir),
                          panel ? panel->GetGraphic().Image() : QImage());
        dialog.exec();
    } catch (const EVelloraError& error) {
        report("CalibrateBnClick", error.message());
    }
    // Read again after the dialog closes, even on failure, so the label and the calibration given
    // to kept images follow any change saved to the file.
    ShowCalibration();
}

void TCaptureForm::SetCapPicture()
{
    // Clamped like the menu index, so a stored source outside 0..2 still names a picture.
    CapBn->setIcon(TProgramPictures::Icon(
        QLatin1String(cSourcePictures[std::clamp(FIniFiler->FEditSettor.FCapture, 0, 2)])));
}

void TCaptureForm::report(const char* operation, const QString& message)
{
    ErrorDlg(
        QStringLiteral("TCaptureForm.%1\nError: %2").arg(QLatin1String(operation), shown(message)));
}

// ---- acquiring ----

void TCaptureForm::CapBnClick()
{
    // Only source 0 means files; 1, 2 or any other stored value goes to a TWAIN device.
    if (FIniFiler->FEditSettor.FCapture == 0)
        CaptureFile();
    else
        CaptureTwain();
}

void TCaptureForm::ChooseSource(int source)
{
    // The choice is remembered in the settings, so the main button and the menu's check mark
    // follow it.
    FIniFiler->FEditSettor.FCapture = source;
    SetCapPicture();
    CapBnClick();
}

void TCaptureForm::CaptureFile()
{
    const QStringList files = QFileDialog::getOpenFileNames(this, "Capture images from file",
                                                            FIniFiler->GetImagePath(), cFileFilter);
    if (files.isEmpty())
        return;
    // Remembers the folder of the first file picked, so the next file dialog opens there.
    FIniFiler->FImagePath = QFileInfo(files.first()).absolutePath();
    AddFiles(files);
}

void TCaptureForm::AddFiles(const QStringList& files)
{
    QStringList notices;
    int added = 0;
    // Files are added in order with the current sample number and no feature. The first one that
    // throws ends the loop, and the ones before it stay in the strip.
    try {
        for (const QString& file : files) {
            QString notice;
            FImageList->AddImage(file, BatchSpin->value(), dfNone, &notice);
            ++added;
            if (!notice.isEmpty())
                notices << notice;
        }
    } catch (const EVelloraError& error) {
        // A file that is not a picture is the user's choice, not a fault: its own words say it.
        ErrorDlg(error.message() + (added > 0
                                        ? QStringLiteral(" The pictures before it were added.")
                                        : QString()),
                 0);
    }
    // Runs after a failure too, so the pictures already added get their dates and the buttons
    // follow the new count.
    showAdded();
    tell(notices);
}

// What the user should know about pictures just added (scaled down, cut short), in one box.
void TCaptureForm::tell(const QStringList& notices)
{
    if (notices.isEmpty())
        return;
    QMessageBox box(QMessageBox::Warning, windowTitle(), notices.join(QStringLiteral("\n\n")),
                    QMessageBox::Ok, this);
    box.setObjectName("NoticeMsg");
    box.exec();
}

void TCaptureForm::showAdded()
{
    // Only panels without a date are given the current time, so those added earlier keep their
    // own. Then the selection is cleared and the strip is laid out again.
    const QString now = TTwainDefnServer::NowText();
    for (int i = 0; i < FImageList->Count(); ++i) {
        TImagePanel* panel = FImageList->Panel(i);
        if (panel->FCapDate.isEmpty())
            panel->FCapDate = now;
    }
    FImageList->SetSelected(nullptr);
    FImageList->Layout();
    EnableButtons();
}

void TCaptureForm::CaptureTwain()
{
    QList<TCaptureSource> sources;
    {
        // The wait cursor lasts only for the search for devices; the inner scope ends it before
        // any dialog appears.
        TOverrideCursor wait(Qt::WaitCursor);
        sources = TCapture::Sources();
    }
    if (sources.isEmpty()) {
        QMessageBox box(QMessageBox::Information, windowTitle(), shown(cNoDevice), QMessageBox::Ok,
                        this);
        box.setObjectName("NoDeviceMsg");
        box.exec();
        return;
    }
    TSelectSourceForm form(this);
    // The kind offered first follows the stored source: 1 means camera, anything else scanner.
    form.initialise(sources, FIniFiler->FEditSettor.FCapture == 1 ? TCaptureSource::ckCamera
                                                                  : TCaptureSource::ckScanner);
    if (form.exec() != QDialog::Accepted)
        return;
    Acquire(form.Selected());
}

bool TCaptureForm::Acquiring() const
{
    return FCapture && FCapture->Running();
}

void TCaptureForm::Acquire(const TCaptureSource& source)
{
    // A second start is ignored while a device is still running.
    if (Acquiring())
        return;
    FCapture = TCapture::ForSource(source);
    CapProgress->setRange(0, 0); // busy until the device tells how far it is
    // The bar moves from busy to a 0..100 range at the first report of progress.
    connect(FCapture.get(), &TCapture::Progress, this, [this](int percent) {
        CapProgress->setRange(0, 100);
        CapProgress->setValue(percent);
    });
    connect(FCapture.get(), &TCapture::Acquired, this, &TCaptureForm::Acquired);
    // Failure and cancelling re-enable the buttons. A good image goes to Acquired, which
    // re-enables them through showAdded.
    connect(FCapture.get(), &TCapture::Failed, this, [this](const QString& message) {
        EnableButtons();
        report("Acquire", message);
    });
    connect(FCapture.get(), &TCapture::Cancelled, this, &TCaptureForm::EnableButtons);
    FCapture->Start();
    // Called after Start, so Acquire and Close are disabled and the progress bar and Stop show
    // while the device runs.
    EnableButtons();
}

void TCaptureForm::Acquired(const QImage& image)
{
    QStringList notices;
    try {
        // The device's image is turned into a JPEG before it is added; a notice from the
        // conversion, such as a scaled-down picture, is passed on to tell.
        const TJpegImage jpg = TJpegImage::FromImage(image);
        FImageList->AddImage(jpg, BatchSpin->value(), dfNone);
        if (!jpg.Notice().isEmpty())
            notices << jpg.Notice();
    } catch (const EVelloraError& error) {
        report("Acquire", error.message());
    }
    showAdded();
    tell(notices);
}

// ---- the selected image ----

void TCaptureForm::SelectChanged(int action)
{
    // Action 0 loads the selected panel's notes, date, sample and feature into the form; action 1
    // stores the form back into the panel. The feature group is left alone when the panel has
    // none, and with no selection only the buttons are updated.
    TImagePanel* panel = FImageList->Selected();
    if (panel && action == 0) {
        LabelMemo->setPlainText(panel->FStrings.join(QLatin1Char('\n')));
        DateLabel->setText(panel->FCapDate);
        BatchSpin->setValue(panel->FBatch);
        if (panel->FDiagFeature != dfNone)
            FeatureRg->SetFeature(panel->FDiagFeature);
    } else if (panel && action == 1) {
        panel->FCapDate = DateLabel->text();
        panel->FBatch = BatchSpin->value();
        panel->FStrings = LabelMemo->toPlainText().split(QLatin1Char('\n'));
        panel->FDiagFeature = FeatureRg->Feature();
    }
    EnableButtons();
}

void TCaptureForm::prepare(TImagePanel* panel, int df)
{
    // Overwrites the panel's fields with the form's. Under Keep all every panel gets the same
    // notes, sample number and feature.
    panel->FDiagFeature = TDiagFeature(df);
    // The date kept is the one shown beside the image: when it was added to the strip.
    if (panel->FCapDate.isEmpty())
        panel->FCapDate = TTwainDefnServer::NowText();
    panel->FStrings = LabelMemo->toPlainText().split(QLatin1Char('\n'));
    panel->FBatch = BatchSpin->value();
    panel->FCalibration = FCalibration;
}

void TCaptureForm::KeepBnClick()
{
    const TDiagFeature df = FeatureRg->Feature();
    FTwainDefnServer->SetDiagFeature(df);
    if (TImagePanel* panel = FImageList->Selected()) {
        prepare(panel, df);
        try {
            // The panel leaves the strip only when the server reports the record inserted; on
            // false or an exception it stays, so it can be kept again.
            if (FTwainDefnServer->InsertRecord(panel->ToImageRec(), df))
                FImageList->DeleteSelImage();
        } catch (const EVelloraError& error) {
            report("KeepBnClick", error.message());
        }
    }
    EnableButtons();
}

void TCaptureForm::KeepAllBnClick()
{
    const TDiagFeature df = FeatureRg->Feature();
    FTwainDefnServer->SetDiagFeature(df);
    QList<TwainImageLists::TImageRec> images;
    for (int i = 0; i < FImageList->Count(); ++i) {
        prepare(FImageList->Panel(i), df);
        images << FImageList->Panel(i)->ToImageRec();
    }
    try {
        // One transaction: every image is kept, or (refused or failed) none is.
        if (FTwainDefnServer->InsertRecords(images, df))
            FImageList->clearList();
    } catch (const EVelloraError& error) {
        report("KeepAllBnClick", error.message());
    }
    EnableButtons();
}

void TCaptureForm::DeleteBnClick()
{
    FImageList->DeleteSelImage();
    EnableButtons();
}

void TCaptureForm::ClearBnClick()
{
    FImageList->clearList();
    EnableButtons();
}

void TCaptureForm::NewBatchBnClick()
{
    // Raises the sample only when the server's next number is higher: with the spin at 3 and next
    // 5 it becomes 5, and with the spin at 5 it stays.
    const int next = FTwainDefnServer->NextBatch();
    if (BatchSpin->value() < next) {
        BatchSpin->setMaximum(next);
        BatchSpin->setValue(next);
    }
}

void TCaptureForm::EnableButtons()
{
    // Nothing is enabled for images before initialise has created the list; Keep and Delete also
    // need a selected panel.
    const bool any = FImageList && FImageList->Count() > 0;
    const bool selected = any && FImageList->Selected();
    const bool acquiring = Acquiring();
    KeepBn->setEnabled(selected);
    DeleteBn->setEnabled(selected);
    KeepAllBn->setEnabled(any);
    ClearBn->setEnabled(any);
    CapBn->setEnabled(!acquiring);
    OkBn->setEnabled(!acquiring);
    CapProgress->setVisible(acquiring);
    StopCapBn->setVisible(acquiring);
}

// ---- closing ----

bool TCaptureForm::CanClose()
{
    // The form's fields are first saved into the selected panel. The question is asked only when
    // images remain, and No is the default, so Enter does not discard them.
    SelectChanged(1);
    if (!FImageList || FImageList->Count() == 0)
        return true;
    QMessageBox box(QMessageBox::Question, windowTitle(), cUnkept,
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName("DiscardMsg");
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void TCaptureForm::OkBnClick()
{
    // Goes through done, so the check for images not kept applies to Close as well.
    done(QDialog::Accepted);
}

// Close, Enter and Escape all end here. Escape while a device works stops it instead; the
// dialog always ends with OK, since images may have been kept.
void TCaptureForm::done(int)
{
    // While a device runs, closing only cancels it, and the dialog stays open until the next
    // close.
    if (Acquiring()) {
        FCapture->Cancel();
        return;
    }
    // Records the answer, and the dialog ends only when closing is allowed.
    FCanClose = CanClose();
    if (FCanClose)
        QDialog::done(QDialog::Accepted);
}
