/*
 * Shows the user's recorded images for one feature in a Qt panel: the picture above a splitter,
 * with sample and image choosers, an all-samples box, measure and calibrate buttons, the image's
 * description and editable notes below. Nearly every user action follows the same path: pending
 * notes are saved with Memo1Exit, the store is moved, FillSampleCombos refills the choosers, and
 * GetCurrentRecord reads the store's current image and ends in EnableButtons. FHasImage, FHasId,
 * FCount, FShownId and FZoomed carry what was last read between these steps. The constructor only
 * builds widgets; initialise must run before any of them, because it supplies the settings, the
 * store and the toolbar actions that everything else reads.
 */
#include "TTwainForm.h"

#include "TCaptureForm.h"
#include "TDeleteQuestion.h"
#include "TEditCapForm.h"
#include "TGuardedCommand.h"
#include "TTwainDefnServer.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/HelpContexts.h"
#include "globalsrc/THintMenu.h"
#include "measure/TCalibrationList.h"
#include "measureui/TCalibrateForm.h"
#include "measureui/TMeasureBar.h"
#include "measureui/TMeasureTarget.h"
#include "platform/TProgramPictures.h"
#include "settings/TIniFiler.h"
#include "shell/Globals.h"
#include "viewer/TPictureViewer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Shown centred over the image panel whenever no image is on show (see EnableButtons); shown()
// turns its \r\n breaks into plain ones first.
const QString cEmpty = QStringLiteral(
    "There are no recorded images in your database. \r\nClick on the 'Record' button to copy an "
    "image from your microscope camera or from file.");
// Passed as it stands, \r\n breaks included, to the global hint string by FMouseDown.
const QString cHintText = QStringLiteral(
    "If you have suitable equipment then you can record your own images of hair samples to "
    "compare against those in the Vellora databases. \r\n\r\nRecorded images will be saved into a "
    "special databases.  Images in the databases will be visible in the top section of the "
    "Recorded images view.\r\nInformation about the images will be visible underneath the image, "
    "where you can also write additional comments about each image.\r\n\r\nTo record one or more "
    "images click on the 'Record' button. \r\nTo identify the image as being of the currently "
    "selected species, click on the 'Identify' button.\r\nUse the 'Previous' and 'Next' buttons "
    "to move from one recorded image to the another.\r\nTo edit your database of images click on "
    "the 'Edit' button.\r\n");

// Labels show the program's line breaks as plain ones.
QString shown(const QString& text)
{
    // The replace runs on a temporary copy, so the constant passed in is left unchanged; "a\r\nb"
    // becomes "a\nb".
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void colour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
    // A Window colour is painted only with auto-fill on; text roles need no fill.
    if (role == QPalette::Window)
        widget->setAutoFillBackground(true);
}

// Fills a chooser without telling anyone: only the user's choices are changes.
void fill(QComboBox* box, const QStringList& items, int index)
{
    // Blocks every signal of the box until the function returns, so clearing and refilling reach
    // no connected slot.
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(items);
    // An index of -1, as GetSamples and GetImgNos give when there is nothing to select, leaves the
    // box with no item selected.
    box->setCurrentIndex(index);
}
} // namespace

TTwainForm::TTwainForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("TwainForm");
    setProperty("helpContext", cHelpTwain);
    setMinimumSize(50, 70);

    ImagePanel = new QScrollArea(this);
    ImagePanel->setObjectName("ImagePanel");
    ImagePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ImagePanel->setMinimumSize(50, 60);
    // Image1 keeps the size Layout gives it rather than following the viewport, so scroll bars
    // appear only when a zoomed picture is larger than the room.
    ImagePanel->setWidgetResizable(false);
    ImagePanel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ImagePanel->setFocusPolicy(Qt::StrongFocus);
    colour(ImagePanel->viewport(), QPalette::Window, gBgColor);
    Image1 = new QLabel;
    Image1->setObjectName("Image1");
    // Resizing the label then scales the pixmap, which is how FitPicture's size reaches the
    // screen.
    Image1->setScaledContents(true);
    ImagePanel->setWidget(Image1);
    Image1->hide();
    // A child of the viewport rather than of the scroll area's widget, so PlaceEmptyLabel places
    // it in viewport coordinates and it does not scroll with the picture.
    EmptyLabel = new QLabel(ImagePanel->viewport());
    EmptyLabel->setObjectName("EmptyLabel");
    EmptyLabel->setWordWrap(true);
    EmptyLabel->setAlignment(Qt::AlignCenter);
    QFont bold = EmptyLabel->font();
    bold.setBold(true);
    EmptyLabel->setFont(bold);
    colour(EmptyLabel, QPalette::WindowText, Qt::darkGreen);
    EmptyLabel->setText(shown(cEmpty));
    EmptyLabel->hide();

    BottomPanel = new QWidget(this);
    BottomPanel->setObjectName("BottomPanel");
    colour(BottomPanel, QPalette::Window, gBgColor);
    MidPanel = new QWidget(BottomPanel);
    MidPanel->setObjectName("MidPanel");
    // The & marks the mnemonic; with the buddy set below, Alt+P moves focus to the combo.
    SampleLabel = new QLabel("Sam&ple no.", MidPanel);
    SampleLabel->setObjectName("SampleLabel");
    SampleCombo = new QComboBox(MidPanel);
    SampleCombo->setObjectName("SampleCombo");
    SampleLabel->setBuddy(SampleCombo);
    ImgNoLabel = new QLabel("&Image no.", MidPanel);
    ImgNoLabel->setObjectName("ImgNoLabel");
    ImgNoCombo = new QComboBox(MidPanel);
    ImgNoCombo->setObjectName("ImgNoCombo");
    ImgNoLabel->setBuddy(ImgNoCombo);
    AllSamplesCb = new QCheckBox("&All samples", MidPanel);
    AllSamplesCb->setObjectName("AllSamplesCb");
    MeasureBn = new QPushButton("Meas&ure...", MidPanel);
    MeasureBn->setObjectName("MeasureBn");
    MeasureBn->setProperty("helpContext", cHelpMeasuring);
    MeasureBn->setToolTip("Measure the hair on this image: width, medulla, scales, lengths");
    CalibrateBn = new QPushButton("Cali&brate...", MidPanel);
    CalibrateBn->setObjectName("CalibrateBn");
    CalibrateBn->setProperty("helpContext", cHelpCalibrate);
    CalibrateBn->setToolTip("Give this image a calibration: how many micrometres one pixel spans");
    for (QWidget* text : {static_cast<QWidget*>(SampleLabel), static_cast<QWidget*>(ImgNoLabel),
                          static_cast<QWidget*>(AllSamplesCb)})
        colour(text, QPalette::WindowText, gFontColor);
    Label1 = new QLabel(BottomPanel);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    colour(Label1, QPalette::WindowText, gFontColor);
    Memo1 = new QPlainTextEdit(BottomPanel);
    Memo1->setObjectName("Memo1");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setTabChangesFocus(true);
    Memo1->setPlaceholderText("Your notes on this image");
    // Two lines are enough to see and start notes: a short panel gives the rest to the picture
    // and to the words that say how to record one.
    Memo1->setMinimumHeight(2 * Memo1->fontMetrics().lineSpacing() + 2 * Memo1->frameWidth() +
                            2 * int(Memo1->document()->documentMargin()));

    // Four rows: sample, image number, all samples, and the measuring buttons; column 1 stretches
    // so the combos take the spare width.
    auto* choosers = new QGridLayout(MidPanel);
    choosers->setContentsMargins(4, 4, 4, 2);
    choosers->setColumnStretch(1, 1);
    choosers->addWidget(SampleLabel, 0, 0);
    choosers->addWidget(SampleCombo, 0, 1);
    choosers->addWidget(ImgNoLabel, 1, 0);
    choosers->addWidget(ImgNoCombo, 1, 1);
    choosers->addWidget(AllSamplesCb, 2, 0, 1, 2);
    auto* measuring = new QHBoxLayout;
    measuring->addWidget(MeasureBn);
    measuring->addWidget(CalibrateBn);
    measuring->addStretch(1);
    choosers->addLayout(measuring, 3, 0, 1, 2);
    // Only the notes box gets a stretch factor, so extra height in the bottom panel goes to it.
    auto* bottom = new QVBoxLayout(BottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(MidPanel);
    auto* description = new QVBoxLayout;
    description->setContentsMargins(4, 0, 4, 0);
    description->addWidget(Label1);
    bottom->addLayout(description);
    bottom->addWidget(Memo1, 1);

    TwainSplit = new QSplitter(Qt::Vertical, this);
    TwainSplit->setObjectName("TwainSplit");
    // Neither pane can be dragged down to nothing.
    TwainSplit->setChildrenCollapsible(false);
    TwainSplit->addWidget(ImagePanel);
    TwainSplit->addWidget(BottomPanel);
    // A taller panel gives the room to the notes; the picture keeps its height.
    TwainSplit->setStretchFactor(0, 0);
    TwainSplit->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TwainSplit);
    // Keyboard order runs from the picture, which takes the zoom and viewer keys, down through the
    // choosers and buttons to the notes.
    setTabOrder(ImagePanel, SampleCombo);
    setTabOrder(SampleCombo, ImgNoCombo);
    setTabOrder(ImgNoCombo, AllSamplesCb);
    setTabOrder(AllSamplesCb, MeasureBn);
    setTabOrder(MeasureBn, CalibrateBn);
    setTabOrder(CalibrateBn, Memo1);

    // Each of these offers, through THintMenu, a callback that fills the global hint with the
    // panel's caption and text.
    for (QWidget* control :
         {static_cast<QWidget*>(ImagePanel->viewport()), static_cast<QWidget*>(EmptyLabel),
          static_cast<QWidget*>(Image1), static_cast<QWidget*>(Memo1)})
        THintMenu::Offer(control, [this](const QPoint&) { FMouseDown(); });
    // All go to eventFilter: focus leaving the notes, resizes of the viewport and of Label1, a
    // click on the picture and keys on the panel.
    ImagePanel->installEventFilter(this);
    ImagePanel->viewport()->installEventFilter(this);
    Image1->installEventFilter(this);
    Label1->installEventFilter(this);
    Memo1->installEventFilter(this);
    connect(AllSamplesCb, &QCheckBox::clicked, this, &TTwainForm::AllSamplesCbClick);
    // activated is sent only for a user's choice, not for setCurrentIndex, so the panel's own
    // refills never call these handlers.
    connect(SampleCombo, &QComboBox::activated, this, &TTwainForm::SampleComboChange);
    connect(ImgNoCombo, &QComboBox::activated, this, &TTwainForm::ImgNoComboChange);
    connect(TwainSplit, &QSplitter::splitterMoved, this, &TTwainForm::TwainSplitMoved);
    connect(MeasureBn, &QPushButton::clicked, this, &TTwainForm::MeasureBnClick);
    connect(CalibrateBn, &QPushButton::clicked, this, &TTwainForm::CalibrateBnClick);
}

void TTwainForm::initialise(QWidget* form, TIniFiler* iniFiler, QToolBar* twainTBar,
                            TTwainDefnServer* store, TDiagFeature df)
{
    FForm = form;
    FIniFiler = iniFiler;
    FTwainDefnServer = store;
    FDiagFeature = df;
    // The store is put on this form's feature before anything is read from it.
    store->SetDiagFeature(df);
    // The second size is only a weight: the splitter spreads the sizes over its height, and Layout
    // later restores the saved height exactly.
    TwainSplit->setSizes({iniFiler->FTwainSplit, 1000});
    // Must come before EnableButtons, which uses the toolbar's actions.
    SetUpButtons(twainTBar);
    Guarded("initialise", [this] {
        FillSampleCombos();
        GetCurrentRecord();
    });
    // Outside the guard, so the buttons are set even when reading the store failed.
    EnableButtons();
}

// The toolbar's buttons in its order: Record, Edit, Identify, Prev, Next, Delete.
void TTwainForm::SetUpButtons(QToolBar* twainTBar)
{
    // value(i) gives nullptr past the end, so a toolbar with fewer than six actions leaves the
    // remaining fields null instead of reading out of range.
    const QList<QAction*> buttons = twainTBar->actions();
    QAction** fields[] = {&FCaptureBn, &FEdTwainBn, &FIdTwainBn, &FPrevBn, &FNextBn, &FDelTwainBn};
    for (int i = 0; i < int(std::size(fields)); ++i)
        *fields[i] = buttons.value(i);
}

bool TTwainForm::Guarded(const char* operation, const std::function<void()>& command)
{
    // The operation is named for the guard, for example "TTwainForm.initialise"; callers use the
    // returned bool as whether the command completed.
    return TGuardedCommand::Run(QStringLiteral("TTwainForm.") + QLatin1String(operation), command);
}

TActivePage TTwainForm::PageOf(TDiagFeature df)
{
    // The four scale and cuticle features share the cuticle page; any other feature belongs to no
    // page.
    switch (df) {
    case dfXct:
        return apXct;
    case dfMedulla:
        return apMed;
    case dfScPattern:
    case dfScDistance:
    case dfScMargin:
    case dfCuticle:
        return apCut;
    default:
        return apNone;
    }
}

// Shrinks to fit while keeping the aspect ratio and never enlarges; an empty size comes back
// unchanged.
QSize TTwainForm::FitPicture(const QSize& natural, const QSize& room)
{
    if (natural.isEmpty())
        return natural;
    int width = natural.width();
    int height = natural.height();
    // E.g. 1600x1200 in an 800x900 room: width 800, height 800*1200/1600 = 600, which fits. The
    // 64-bit product keeps large pictures from overflowing.
    if (width > room.width()) {
        width = room.width();
        height = int(qint64(width) * natural.height() / natural.width());
    }
    // E.g. 1000x2000 in 800x600: the first step gives 800x1600, then height 600 and width
    // 600*800/1600 = 300, so 300x600. The height > 0 test keeps the division from dividing by
    // zero.
    if (height > room.height() && height > 0) {
        const int higher = height;
        height = room.height();
        width = int(qint64(height) * width / higher);
    }
    return QSize(width, height);
}

// ---- what the panel shows ----

bool TTwainForm::SpeciesSelected() const
{
    return FIniFiler->GetSelectLevel() == ltSpecies;
}

// The image count is only worth asking for while the panel is on show.
bool TTwainForm::ComparePanelInUse() const
{
    // In look mode the count is needed only with the recorded-images panel turned on and a species
    // selected; in search mode only with its panel on; in any other mode never.
    if (FIniFiler->FMode == mdLook)
        return FIniFiler->FLookTwain == 1 && SpeciesSelected();
    return FIniFiler->FMode == mdSearch && FIniFiler->FSearchTwain == 1;
}

void TTwainForm::EnableButtons()
{
    // Reset before the guarded reads, so a failing store leaves the buttons as for an empty view.
    FCount = 0;
    bool next = false;
    bool prev = false;
    Guarded("EnableButtons", [&] {
        next = !FTwainDefnServer->Eof();
        prev = !FTwainDefnServer->Bof();
        // GetCount opens the store's view; while the panel is not in use FCount stays 0 and Edit,
        // Delete and the choosers stay disabled.
        if (ComparePanelInUse())
            FCount = FTwainDefnServer->GetCount();
    });
    const bool any = FCount > 0;
    // Identifying needs a shown image, look mode, some images in the view and a selected species.
    const bool identify = FHasImage && FIniFiler->FMode == mdLook && any && SpeciesSelected();
    const bool allSamples = FIniFiler->FAllSamples;
    // The toolbar fields are null until SetUpButtons has run with enough actions.
    if (FNextBn) {
        FNextBn->setEnabled(next);
        FPrevBn->setEnabled(prev);
        FEdTwainBn->setEnabled(any);
        FDelTwainBn->setEnabled(any);
        FIdTwainBn->setEnabled(identify);
    }
    AllSamplesCb->setEnabled(any);
    // Without an image the panel gives their room to the words that say how to record one.
    MeasureBn->setVisible(FHasImage && any);
    CalibrateBn->setVisible(FHasImage && any);
    // Shown checked only while there are images, whatever the setting holds.
    AllSamplesCb->setChecked(any && allSamples);
    const bool choose = any && !allSamples;
    for (QWidget* chooser : {static_cast<QWidget*>(SampleLabel), static_cast<QWidget*>(ImgNoLabel),
                             static_cast<QWidget*>(SampleCombo), static_cast<QWidget*>(ImgNoCombo)})
        chooser->setEnabled(choose);
    // Both blockers last to the end of the method, covering the refills and index changes below.
    const QSignalBlocker sampleBlock(SampleCombo);
    const QSignalBlocker numberBlock(ImgNoCombo);
    // Greyed while every sample is walked, the choosers, which then offer nothing, still name the
    // image shown.
    if (any && allSamples) {
        fill(SampleCombo, {FTwainDefnServer->TwainSampleStr()}, 0);
        fill(ImgNoCombo, {FTwainDefnServer->TwainNumberStr()}, 0);
    }
    // findText gives -1 when the store's sample is not in the list, leaving nothing selected.
    SampleCombo->setCurrentIndex(any ? SampleCombo->findText(FTwainDefnServer->TwainSampleStr())
                                     : -1);
    ImgNoCombo->setCurrentIndex(any ? ImgNoCombo->findText(FTwainDefnServer->TwainNumberStr())
                                    : -1);
    if (identify) {
        // Icon and tip name what a click will do next: reverse an existing identification or make
        // a new one.
        FIdTwainBn->setIcon(TProgramPictures::Icon(FHasId ? "IDTWAIN" : "REVERSE"));
        FIdTwainBn->setToolTip(FHasId ? "Reverse the identification of this image"
                                      : "Identify this image as the current species");
    }
    // Also shown while the count was not asked for, since FCount is then 0.
    EmptyLabel->setVisible(!(FHasImage && FCount != 0));
    PlaceEmptyLabel();
}

void TTwainForm::PlaceEmptyLabel()
{
    if (EmptyLabel->isHidden())
        return;
    const QWidget* room = ImagePanel->viewport();
    // Thirty widths of 'w', centred: with 'w' 10 pixels wide the label is 300 wide, at left 100 in
    // a 500-pixel viewport; in a 200-pixel viewport left would be -50, so the label takes the full
    // 200.
    int width = 30 * EmptyLabel->fontMetrics().horizontalAdvance(QLatin1Char('w'));
    int left = (room->width() - width) / 2;
    if (left < 0) {
        left = 0;
        width = room->width();
    }
    EmptyLabel->setGeometry(left, 0, width, room->height());
}

// A wrapped label may be squeezed below the height of its lines; the identification is the last
// of them, so the panel under the picture claims the height its words need at their width and the
// picture gives way. Where even that is too much the notes box runs off the bottom, not the words.
void TTwainForm::FitDescription()
{
    // Before the panel has a width to wrap at, the layout knows no height (-1): keep what it has.
    const int height = BottomPanel->layout()->minimumHeightForWidth(BottomPanel->width());
    if (height >= 0)
        BottomPanel->setMinimumHeight(height);
}

void TTwainForm::FillSampleCombos()
{
    // Every sample shown has no chooser to settle the current image: the first image of the
    // feature is shown rather than a panel that says there are none.
    if (FTwainDefnServer->AllSamples() && FTwainDefnServer->GetTwainId() == 0 &&
        FTwainDefnServer->OpenQuery() > 0) {
        // Only the step matters: the values read are dropped, and GetCurrentRecord reads the image
        // again from the store.
        TJpegImage picture;
        bool hasId = false;
        QStringList notes;
        QString description;
        FTwainDefnServer->NextRecord(picture, hasId, notes, description);
    }
    QStringList samples;
    // The sample list comes first, since the image numbers offered belong to the current sample.
    const int sample = FTwainDefnServer->GetSamples(samples);
    fill(SampleCombo, samples, sample);
    QStringList numbers;
    const int number = FTwainDefnServer->GetImgNos(numbers);
    fill(ImgNoCombo, numbers, number);
}

void TTwainForm::GetCurrentRecord()
{
    // Cleared before the read, so a failed read never leaves the previous image's words on screen.
    Memo1->clear();
    Label1->clear();
    // With the text cleared, the panel's minimum height shrinks back before the new text is
    // measured.
    FitDescription();
    TJpegImage picture;
    QStringList notes;
    QString description;
    FHasImage = false;
    // Reset first, so a read that raises an error leaves no image and no identification.
    FHasId = false;
    Guarded("GetCurrentRecord", [&] {
        FHasImage = FTwainDefnServer->CurrentRecord(picture, FHasId, notes, description);
    });
    // Showing the same image again (the page was laid out anew) keeps its zoom.
    const int shownId = FHasImage ? FTwainDefnServer->GetTwainId() : 0;
    // Another image, or none (id 0), starts fitted to the panel.
    if (shownId != FShownId)
        FZoomed = false;
    FShownId = shownId;
    if (FHasImage) {
        // The picture is also kept as an image for measuring and calibrating, and its natural size
        // for fitting.
        FImage = picture.Image();
        FNatural = FImage.size();
        Image1->setPixmap(QPixmap::fromImage(picture.Image()));
        Label1->setText(shown(description));
        // Run after the text is set, so the panel claims the height the new description needs.
        FitDescription();
        Memo1->setPlainText(notes.join(QLatin1Char('\n')));
        // The picture is sized before it is shown.
        Layout();
        Image1->show();
    } else {
        FNatural = QSize();
        FImage = QImage();
        Image1->setPixmap(QPixmap());
        Image1->hide();
    }
    // Notes belong to a shown image; there is nowhere to keep them otherwise.
    Memo1->setReadOnly(!FHasImage);
    // Loading the notes is not an edit: only the user's typing from here makes Memo1Exit save
    // them.
    Memo1->document()->setModified(false);
    EnableButtons();
}

void TTwainForm::UpdateImage()
{
    // Reading the record sits outside the guard, so the panel is refreshed even when refilling the
    // choosers fails.
    Guarded("UpdateImage", [this] { FillSampleCombos(); });
    GetCurrentRecord();
}

void TTwainForm::SelectChanged()
{
    Guarded("SelectChanged", [this] {
        // The store is put on the active page's feature before the choosers are filled from it.
        FTwainDefnServer->SyncDiagFeature();
        FillSampleCombos();
    });
    GetCurrentRecord();
}

void TTwainForm::EnterMode()
{
    // Only the form whose feature belongs to the active page moves the store to that page.
    if (FIniFiler->FActivePage != PageOf(FDiagFeature))
        return;
    FTwainDefnServer->SyncDiagFeature();
    EnableButtons();
}

bool TTwainForm::Scaled() const
{
    // True only when FitPicture had to shrink the picture; zooming means something only then.
    return FHasImage && !FNatural.isEmpty() &&
           FitPicture(FNatural, ImagePanel->contentsRect().size()) != FNatural;
}

void TTwainForm::Layout()
{
    // Restores the saved picture height whenever the splitter differs from it: a 600-pixel
    // splitter with 350 saved gives {350, 250}, and the second pane never drops below 1.
    if (TwainSplit->sizes().value(0) != FIniFiler->FTwainSplit) {
        const int total = TwainSplit->height();
        TwainSplit->setSizes({FIniFiler->FTwainSplit, std::max(total - FIniFiler->FTwainSplit, 1)});
    }
    if (!FHasImage || FNatural.isEmpty())
        return;
    // The frame's inside, whether or not scroll bars show: a fitted picture needs none.
    const QSize room = ImagePanel->contentsRect().size();
    // Zoomed shows the picture at its natural size, with scroll bars as needed; otherwise it is
    // fitted to the room.
    Image1->resize(FZoomed ? FNatural : FitPicture(FNatural, room));
    SetCursorOverPicture();
}

void TTwainForm::SetZoomed(bool zoomed)
{
    // Zooming in on a picture that already fits is refused; an unchanged state skips the relayout.
    if (zoomed && !Scaled())
        zoomed = false;
    if (zoomed == FZoomed)
        return;
    FZoomed = zoomed;
    Layout();
}

// A click on the picture enlarges it in the viewer.
void TTwainForm::SetCursorOverPicture()
{
    if (FHasImage)
        Image1->setCursor(TProgramPictures::Cursor("ZOOMIN"));
    else
        Image1->unsetCursor();
}

// The image with its description and notes as its caption; the viewer's Next and Previous
// step through the images as the toolbar's do.
void TTwainForm::OpenViewer()
{
    if (!FHasImage)
        return;
    // The description, then the notes on a new line when there are any.
    QString caption = Label1->text();
    if (!Memo1->toPlainText().isEmpty())
        caption += QLatin1Char('\n') + Memo1->toPlainText();
    TPictureViewer* viewer =
        TPictureViewer::Open(this, tr("Recorded image - %1").arg(window()->windowTitle()),
                             {{Image1->pixmap(), caption}}, 0);
    // Open can give no viewer, and then there is nothing to hook up.
    if (!viewer)
        return;
    // The stepper may outlive the panel; the guarded pointer turns it into a no-op once the panel
    // is gone.
    const QPointer<TTwainForm> panel(this);
    viewer->SetStepper(
        [panel](int direction) {
            if (!panel)
                return;
            // Steps as the toolbar does, then opens the viewer again on the image now current.
            panel->Step(direction > 0);
            panel->OpenViewer();
        },
        FPrevBn && FPrevBn->isEnabled(), FNextBn && FNextBn->isEnabled());
    viewer->SetMeasuring(MeasureTarget());
}

QString TTwainForm::ImageName() const
{
    // E.g. "image 3 of sample 2".
    return QStringLiteral("image %1 of sample %2")
        .arg(FTwainDefnServer->GetTwainNumber())
        .arg(FTwainDefnServer->GetTwainSample());
}

TMeasureTarget TTwainForm::MeasureTarget()
{
    TMeasureTarget target;
    target.Image = FImage;
    target.ImageName = ImageName();
    // Kept, so a later save can check the panel still shows this image.
    const int id = FTwainDefnServer->GetTwainId();
    // Told in the measuring tools each time the viewer shows the image, not in a box: the
    // picture itself can still be measured.
    try {
        target.Calibration = FTwainDefnServer->CurrentCalibration();
        target.Measurements = FTwainDefnServer->CurrentMeasurements();
    } catch (const EVelloraError& error) {
        // The error's text becomes the target's Unreadable message instead of a dialog.
        target.Unreadable = error.message();
    }
    const QPointer<TTwainForm> panel(this);
    // Measurements that could not be read stay in the table untouched: none are written over
    // them.
    const bool readable = target.Unreadable.isEmpty();
    // Saving refuses, telling the user, when the stored measurements could not be read, and
    // succeeds only while the panel still exists and SaveMeasurements agrees.
    target.Save = [panel, id, readable](const QList<TMeasurement>& measurements) {
        if (!readable)
            ErrorDlg("The measurements kept with this image cannot be read, so no others are "
                     "kept with it.");
        return readable && panel && panel->SaveMeasurements(id, measurements);
    };
    // The name is captured by value, so it stays valid after the panel has moved on.
    target.UseAsCriterion = [panel, name = target.ImageName](TDiagFeature df, int value) {
        return panel && panel->UseAsCriterion(name, df, value);
    };
    // With the panel gone, the calibration read at opening is returned unchanged.
    target.Calibrate = [panel, calibration = target.Calibration] {
        return panel ? panel->Calibrate() : calibration;
    };
    return target;
}

bool TTwainForm::SaveMeasurements(int twainId, const QList<TMeasurement>& measurements)
{
    // The viewer can still be open on an image the panel has since stepped away from; writing then
    // would put the measurements on the wrong record.
    if (FTwainDefnServer->GetTwainId() != twainId) {
        ErrorDlg("The compare panel shows another image now; open the image in the viewer again "
                 "to measure it.");
        return false;
    }
    const bool saved = Guarded("SaveMeasurements",
                               [&] { FTwainDefnServer->SetCurrentMeasurements(measurements); });
    // Read again, so the description shows the new measurements.
    if (saved)
        GetCurrentRecord();
    return saved;
}

bool TTwainForm::UseAsCriterion(const QString& imageName, TDiagFeature df, int value)
{
    // A diameter goes to the diameter setting; any other feature is taken as a length.
    TMeasuredOn& measured =
        df == dfDiameter ? FIniFiler->FDiameterMeasured : FIniFiler->FLengthMeasured;
    // Stored with the image's name before the store is told, so the setting keeps it even if the
    // store call fails.
    measured = {value, imageName};
    return Guarded("UseAsCriterion", [&] { FTwainDefnServer->SetMatchAsInt(df, value); });
}

TCalibration TTwainForm::Calibrate()
{
    // The calibration is written only if this image is still current when the dialog closes.
    const int id = FTwainDefnServer->GetTwainId();
    TCalibration calibration;
    Guarded("Calibrate", [&] {
        // A calibration that cannot be read counts as none, so it is given anew rather than read.
        const bool calibrated = FTwainDefnServer->CurrentCalibrated();
        if (calibrated)
            calibration = FTwainDefnServer->CurrentCalibration();
        TCalibrateForm dialog(window());
        dialog.initialise(TCalibrationList::DefaultFileName(FIniFiler->FUserDir), FImage,
                          ImageName(), calibrated);
        // Nothing is written when the dialog is cancelled or the user chose not to give the
        // calibration to this image.
        if (dialog.exec() != QDialog::Accepted || !dialog.GiveToImage() ||
            FTwainDefnServer->GetTwainId() != id)
            return;
        FTwainDefnServer->SetCurrentCalibration(dialog.Chosen());
        calibration = dialog.Chosen();
    });
    // Runs whether or not anything changed, so the description matches the store.
    GetCurrentRecord();
    // The new calibration, or else the one read before the dialog, or an empty one.
    return calibration;
}

void TTwainForm::MeasureBnClick()
{
    OpenViewer();
    TPictureViewer* viewer = TPictureViewer::Find(window());
    // The viewer is found through the window rather than from OpenViewer; the hair width tool is
    // chosen only when it has a measuring bar.
    if (viewer && viewer->MeasureBar)
        viewer->MeasureBar->SetTool(mkHairWidth);
}

void TTwainForm::CalibrateBnClick()
{
    // Pending notes are saved first; when they cannot be, the dialog does not open.
    if (FHasImage && Memo1Exit())
        Calibrate();
}

void TTwainForm::Hide(bool hideit)
{
    // The picture is shown only when there is one to show.
    Image1->setVisible(FHasImage && !hideit);
    setVisible(!hideit);
}

// ---- the user's changes ----

void TTwainForm::AllSamplesCbClick()
{
    // clicked arrives after the box has changed; a box already matching the setting needs nothing.
    if (AllSamplesCb->isChecked() == FIniFiler->FAllSamples)
        return;
    if (!Memo1Exit()) {
        // The notes could not be saved, so the box goes back and the view stays.
        AllSamplesCb->setChecked(FIniFiler->FAllSamples);
        return;
    }
    // Changing the setting closes the store's view, so everything is refilled.
    FTwainDefnServer->SetAllSamples(AllSamplesCb->isChecked());
    UpdateImage();
}

void TTwainForm::SampleComboChange(int index)
{
    if (!Memo1Exit()) {
        // Puts the combo back on the shown image's sample, since the notes could not be saved.
        EnableButtons();
        return;
    }
    bool ok = false;
    // A text that is not a number gives sample 0.
    const int sample = SampleCombo->itemText(index).toInt(&ok);
    Guarded("SampleComboChange", [&] {
        // Another sample starts at its image 1, so the image numbers are refilled for it.
        FTwainDefnServer->SetTwainSample(ok ? sample : 0);
        QStringList numbers;
        const int number = FTwainDefnServer->GetImgNos(numbers);
        fill(ImgNoCombo, numbers, number);
    });
    GetCurrentRecord();
}

void TTwainForm::ImgNoComboChange(int index)
{
    if (!Memo1Exit()) {
        EnableButtons();
        return;
    }
    bool ok = false;
    const int number = ImgNoCombo->itemText(index).toInt(&ok);
    // A text that is not a number gives image 0.
    FTwainDefnServer->SetTwainNumber(ok ? number : 0);
    GetCurrentRecord();
}

bool TTwainForm::Memo1Exit()
{
    // True means the caller may move on: nothing shown, or nothing typed, needs saving.
    if (!FHasImage || !Memo1->document()->isModified())
        return true;
    const bool saved = Guarded("Memo1Exit", [this] {
        // One string per line: "a\nb" is stored as ["a", "b"].
        FTwainDefnServer->UpdateRecord(Memo1->toPlainText().split(QLatin1Char('\n')));
    });
    // Still marked modified after a failure, so the save is tried again at the next exit.
    if (saved)
        Memo1->document()->setModified(false);
    return saved;
}

void TTwainForm::TwainSplitMoved()
{
    // The picture's height is saved, so Layout finds the splitter already matching.
    FIniFiler->FTwainSplit = ImagePanel->height();
    Layout();
}

void TTwainForm::ImagePanelResize()
{
    PlaceEmptyLabel();
    Layout();
}

void TTwainForm::FMouseDown()
{
    gHintCaption = QStringLiteral("Recorded images");
    gHintString = cHintText;
}

bool TTwainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1 && event->type() == QEvent::FocusOut) {
        // A box or menu opening over the window does not leave the notes.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to the window being deactivated or to a popup keeps the notes pending; any
        // other loss saves them.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Memo1Exit();
    } else if (watched == ImagePanel->viewport() && event->type() == QEvent::Resize)
        ImagePanelResize();
    else if (watched == Label1 && event->type() == QEvent::Resize)
        FitDescription();
    else if (watched == Image1 && event->type() == QEvent::MouseButtonPress &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Consumed, so the click goes no further than opening the viewer.
        OpenViewer();
        return true;
    } else if (watched == ImagePanel && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Plus || key == Qt::Key_Minus) {
            // Plus shows the natural size, minus fits the picture again.
            SetZoomed(key == Qt::Key_Plus);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OpenViewer();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the toolbar's commands ----

void TTwainForm::Step(bool forward)
{
    // Notes that could not be kept stay on screen with their image.
    if (!Memo1Exit())
        return;
    // Named after the button clicked; a failed step leaves the store where it was.
    Guarded(forward ? "NextBnClick" : "PrevBnClick", [&] {
        TJpegImage picture;
        bool hasId = false;
        QStringList notes;
        QString description;
        if (forward)
            FTwainDefnServer->NextRecord(picture, hasId, notes, description);
        else
            FTwainDefnServer->PrevRecord(picture, hasId, notes, description);
    });
    // Shown from the store's current image, so a record without a picture is not shown as the
    // picture before it.
    GetCurrentRecord();
}

void TTwainForm::NextBnClick()
{
    Step(true);
}

void TTwainForm::PrevBnClick()
{
    Step(false);
}

// Dialog must be built from a parent widget and have initialise taking the settings and the store,
// and exec.
template <class Dialog> void TTwainForm::OpenDialog(const char* operation)
{
    if (!Memo1Exit())
        return;
    FTwainDefnServer->SyncDiagFeature();
    int result = QDialog::Rejected;
    Guarded(operation, [&] {
        Dialog dialog(window());
        dialog.initialise(FIniFiler, FTwainDefnServer);
        result = dialog.exec();
    });
    // Synced again afterwards, so the store follows the active page whatever the dialog left it
    // on.
    FTwainDefnServer->SyncDiagFeature();
    // Cancelled dialogs leave the panel as it was.
    if (result != QDialog::Accepted)
        return;
    UpdateImage();
    // Shows the panel, which may have been hidden.
    Hide(false);
}

void TTwainForm::CapBnClick()
{
    OpenDialog<TCaptureForm>("CapBnClick");
}

void TTwainForm::EdTwainBnClick()
{
    OpenDialog<TEditCapForm>("EdTwainBnClick");
}

void TTwainForm::IdTwainBnClick()
{
    if (!Memo1Exit())
        return;
    Guarded("IdTwainBnClick", [this] {
        // FHasId picks the command, matching the icon EnableButtons set.
        if (FHasId)
            FTwainDefnServer->Reverse();
        else
            FTwainDefnServer->IdentifyRecord();
    });
    GetCurrentRecord();
    Hide(false);
}

void TTwainForm::DelTwainBnClick()
{
    // A record whose picture cannot be read can still be deleted.
    if (FTwainDefnServer->GetTwainId() == 0)
        return;
    // E.g. "image 3 of sample 2", taken from the store's current image.
    const QString what = QStringLiteral("image %1 of sample %2")
                             .arg(FTwainDefnServer->GetTwainNumber())
                             .arg(FTwainDefnServer->GetTwainSample());
    if (!TDeleteQuestion::Ask(window(), QStringLiteral("Delete %1 from your database?").arg(what)))
        return;
    Guarded("DelTwainBnClick", [this] {
        // The bool DeleteRecord gives is not used; FillSampleCombos refills the choosers, and in
        // all-samples mode moves to the feature's first image when none is current.
        FTwainDefnServer->DeleteRecord();
        FillSampleCombos();
    });
    GetCurrentRecord();
}
