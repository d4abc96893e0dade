/*
 * Drives the capture dialog through its own widgets and checks what the fixture's store holds
 * afterwards through Stored() and Ids(). Each test builds a fresh dialog with Open(). Message
 * boxes are answered in advance by Answer, which records each box as "objectName:text" in
 * FMessages. Scans arrive some time after they start, so scanner tests poll with WaitForPanels and
 * WaitUntilIdle. Panels live in the strip that Strip() returns, and Keep, Keep all, Delete and
 * Clear each act on that strip.
 */
#include "../platform/SaneTestDevice.h"
#include "TwainFixture.h"

#include "ModalScript.h"
#include "TestFiles.h"
#include "WhenShown.h"
#include "measure/TCalibrationList.h"
#include "measureui/TCalibrateForm.h"
#include "measureui/TMeasureLayer.h"

#include "platform/TCapture.h"
#include "twainsrc/TCaptureForm.h"
#include "twainsrc/TFeatureRadioGroup.h"
#include "twainsrc/TImagePanel.h"
#include "twainsrc/TImagePanelList.h"
#include "twainsrc/TJpegImage.h"
#include "twainsrc/TMoveImageForm.h"
#include "twainsrc/TSelectSourceForm.h"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <sys/stat.h>

using TwainImageLists::TImagePanel;

namespace {
// Adds the dialog under test and the texts of the message boxes it showed to what TwainFixture
// provides.
class CaptureFormTest : public TwainFixture
{
protected:
    void TearDown() override
    {
        // The dialog is destroyed first because it was given the fixture's ini filer and store by
        // pointer.
        FForm.reset();
        ::chmod(QFile::encodeName(Dir(cUserDataDb)).constData(), 0755);
        ::chmod(QFile::encodeName(TwainFile()).constData(), 0644);
        TwainFixture::TearDown();
    }

    // Replaces any dialog left from an earlier call, so a test can open the dialog again, as
    // ClosingWithUnkeptImagesAsksFirst does.
    TCaptureForm& Open()
    {
        FForm = std::make_unique<TCaptureForm>(nullptr);
        FForm->initialise(&FIniFiler, FStore.get());
        FForm->show();
        FForm->activateWindow();
        // EXPECT rather than ASSERT, since the function returns a reference; the keyboard tests
        // need the dialog active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
        return *FForm;
    }

    // A picture file of the format its name ends with.
    QString PictureFile(const QString& name, int w, int h, int shade = 100)
    {
        const QString path = FTemp.path() + QStringLiteral("/pictures/") + name;
        QDir().mkpath(QFileInfo(path).path());
        // QImage::save picks the format from the suffix, so "x.png" is written as a PNG and
        // "x.tiff" as a TIFF.
        EXPECT_TRUE(Picture(w, h, shade).save(path));
        return path;
    }

    // Valid only after Open(), since it dereferences FForm.
    TwainImageLists::TImagePanelList& Strip() const { return *FForm->ImageList(); }

    // Answers the next message box with button, noting its text.
    void Answer(QMessageBox::StandardButton button)
    {
        // The box is modal, so the handler must be registered before the click that shows it; the
        // recorded text starts with the box's object name, such as "NoticeMsg:".
        whenShown<QMessageBox>([this, button](QMessageBox* box) {
            FMessages << box->objectName() + QLatin1Char(':') + box->text();
            box->button(button)->click();
        });
    }
    // Waits until the strip holds count panels (a scan arrives later).
    bool WaitForPanels(int count)
    {
        // Polls every 10 ms up to 3000 times, about 30 seconds, before giving up.
        for (int i = 0; i < 3000 && Strip().Count() != count; ++i)
            QTest::qWait(10);
        return Strip().Count() == count;
    }
    bool WaitUntilIdle()
    {
        // Same limit as WaitForPanels, for the scan to finish rather than for its panel to arrive.
        for (int i = 0; i < 3000 && FForm->Acquiring(); ++i)
            QTest::qWait(10);
        return !FForm->Acquiring();
    }

    std::unique_ptr<TCaptureForm> FForm;
    QStringList FMessages;
};

} // namespace

TEST_F(CaptureFormTest, OpeningProposesTheNextUnusedSampleNumber)
{
    struct Case
    {
        // Ids are built as Id(batch, number, feature), the order
        // KeepingStoresTheSelectedImageWithTheDialogsFields confirms.
        QList<int> ids;
        int proposed;
    } cases[] = {
        {{}, 1},
        {{Id(1, 1, dfXct), Id(2, 4, dfMedulla), Id(3, 1, dfCuticle)}, 4},
    };
    for (const Case& c : cases) {
        // Images are only added, never removed, so the second case sees the store as the first
        // case left it.
        AddImages(c.ids);
        TCaptureForm& form = Open();
        // With batches 1, 2 and 3 used, across different features, the proposal is 4; with no
        // images it is 1. The proposal is also the spin box's maximum.
        EXPECT_EQ(form.BatchSpin->value(), c.proposed);
        EXPECT_EQ(form.BatchSpin->maximum(), c.proposed);
        EXPECT_FALSE(form.DateLabel->text().isEmpty());
        for (QToolButton* bn : {form.KeepBn, form.KeepAllBn, form.DeleteBn, form.ClearBn})
            EXPECT_FALSE(bn->isEnabled()) << bn->objectName().toStdString();
        EXPECT_TRUE(form.CapBn->isEnabled());
        EXPECT_FALSE(form.NewBatchBn->isVisible());
        EXPECT_FALSE(form.CapProgress->isVisible());
        EXPECT_EQ(form.property("helpContext").toInt(), cHelpCapTwain);
    }
}

TEST_F(CaptureFormTest, FilesOfEachFormatJoinTheStripInOrderAsSquareThumbnails)
{
    TCaptureForm& form = Open();
    // The missing file is passed over: it adds no panel and no message box is answered, so three
    // panels remain.
    const QStringList files{PictureFile("wide.jpg", 300, 100), PictureFile("tall.png", 50, 200),
                            FTemp.path() + "/missing.jpg", PictureFile("square.tiff", 80, 80)};
    form.AddFiles(files);
    ASSERT_EQ(Strip().Count(), 3);
    // Thumbnails are 150 square with a 2-pixel border, which leaves 146 for the picture. For 300 ×
    // 100 the height is 146 × 100 / 300 = 48.67, so 49, and the top is (150 − 49) / 2 = 50. For 50
    // × 200 the width is 36.5, so 37, and the left is 56.
    struct Case
    {
        QRect picture;
    } cases[] = {
        {QRect(2, 50, 146, 49)}, // 146 x 146 * 100 / 300, centred up and down
        {QRect(56, 2, 37, 146)}, // 146 * 50 / 200 wide, centred across
        {QRect(2, 2, 146, 146)},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TImagePanel* panel = Strip().Panel(i);
        EXPECT_EQ(panel->size(), QSize(150, 150));
        EXPECT_EQ(panel->PictureRect(), cases[i].picture);
        // The batch is the proposed one, 1 on an empty store, and the number stays 0 until the
        // image is kept.
        EXPECT_EQ(panel->FBatch, 1);
        EXPECT_EQ(panel->FNumber, 0);
        EXPECT_FALSE(panel->FCapDate.isEmpty());
    }
    EXPECT_EQ(Strip().GetSelIndex(), 0);
    EXPECT_TRUE(form.KeepBn->isEnabled());
    EXPECT_TRUE(form.KeepAllBn->isEnabled());
}

TEST_F(CaptureFormTest, AFileThatIsNoPictureIsRefusedByNameAndStopsTheRest)
{
    TCaptureForm& form = Open();
    const QString bad = FTemp.path() + "/pictures/notes.jpg";
    writeFile(bad, "these are my notes, not a picture");
    Answer(QMessageBox::Ok);
    // a.jpg is added, notes.jpg raises the one message, and b.jpg after it is never read.
    form.AddFiles({PictureFile("a.jpg", 40, 30), bad, PictureFile("b.jpg", 40, 30)});
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages.first().contains("\"notes.jpg\" is not a picture Vellora can read ("))
        << FMessages.first().toStdString();
    EXPECT_TRUE(FMessages.first().endsWith("). The pictures before it were added."))
        << FMessages.first().toStdString();
    EXPECT_EQ(Strip().Count(), 1);
    EXPECT_TRUE(Stored().isEmpty());
}

// A camera's 48-megapixel photo is more than the codecs decode within their memory limit; a
// file cut short decodes with its end missing. Both are added, with one warning naming them.
TEST_F(CaptureFormTest, ALargePhotoIsScaledDownAndAFileCutShortIsKeptWithAWarning)
{
    TCaptureForm& form = Open();
    const QString photo = FTemp.path() + "/pictures/camera.jpg";
    // 8000 × 6000 is 48 million pixels, one uniform colour so its centre can be checked after
    // scaling.
    writeFile(photo, jpegBytes(QSize(8000, 6000), QColor(200, 150, 100)));
    const QString cut = FTemp.path() + "/pictures/cut.jpg";
    const QByteArray whole = jpegBytes(Picture(640, 480));
    // Only the first half of a valid JPEG's bytes.
    writeFile(cut, whole.left(whole.size() / 2));
    Answer(QMessageBox::Ok);
    form.AddFiles({photo, cut});
    ASSERT_EQ(FMessages.size(), 1);
    for (const QString& expected :
         {QStringLiteral("NoticeMsg:\"camera.jpg\" is 8000 × 6000 pixels"),
          QStringLiteral("\"cut.jpg\" is cut short")})
        EXPECT_TRUE(FMessages.first().contains(expected)) << FMessages.first().toStdString();
    ASSERT_EQ(Strip().Count(), 2);

    form.KeepAllBn->click();
    const QList<TStored> stored = Stored();
    ASSERT_EQ(stored.size(), 2);
    const QImage kept = QImage::fromData(stored[0].image, "JPEG");
    // The photo is kept scaled within MaxPixels, with its 4:3 shape kept exactly and its colour
    // within 4 of the red it was made with.
    EXPECT_LE(qint64(kept.width()) * kept.height(), TJpegImage::MaxPixels());
    EXPECT_EQ(kept.width() * 3, kept.height() * 4);
    EXPECT_NEAR(kept.pixelColor(kept.width() / 2, kept.height() / 2).red(), 200, 4);
    // The cut file is stored as its bytes, not re-encoded.
    EXPECT_EQ(stored[1].image, readFile(cut));
}

TEST_F(CaptureFormTest, KeepingStoresTheSelectedImageWithTheDialogsFields)
{
    TCaptureForm& form = Open();
    const QString jpeg = PictureFile("a.jpg", 64, 48);
    form.AddFiles({jpeg, PictureFile("b.png", 30, 40), PictureFile("c.png", 30, 40)});
    // Item(1) is the medulla feature, as the stored id shows.
    form.FeatureRg->Item(1)->click();
    form.BatchSpin->setValue(1);
    form.LabelMemo->setPlainText("found on a fence\nnear the creek");
    form.KeepBn->click();
    QList<TStored> stored = Stored();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].id, Id(1, 1, dfMedulla));
    // Line breaks from the memo are stored as CR LF.
    EXPECT_EQ(stored[0].memo, QStringLiteral("found on a fence\r\nnear the creek"));
    EXPECT_EQ(stored[0].image, readFile(jpeg)); // a JPEG file is kept as it is
    EXPECT_EQ(Strip().Count(), 2);
    // The kept panel leaves the strip, and the panel that followed it takes index 0 and the
    // selection.
    EXPECT_EQ(Strip().GetSelIndex(), 0); // the neighbour moved up

    // A PNG is kept as a JPEG of the same size.
    form.KeepBn->click();
    stored = Stored();
    ASSERT_EQ(stored.size(), 2);
    // The next keep in the same batch takes the next number, 2.
    EXPECT_EQ(stored[1].id, Id(1, 2, dfMedulla));
    QImage kept;
    ASSERT_TRUE(kept.loadFromData(stored[1].image, "JPEG"));
    EXPECT_EQ(kept.size(), QSize(30, 40));

    form.KeepBn->click();
    EXPECT_EQ(Strip().Count(), 0);
    for (QToolButton* bn : {form.KeepBn, form.KeepAllBn, form.DeleteBn, form.ClearBn})
        EXPECT_FALSE(bn->isEnabled()) << bn->objectName().toStdString();
    EXPECT_EQ(Stored().size(), 3);
}

// The date kept with an image is the "Date added" the dialog showed for it, however long after
// adding it is kept, by Keep or by Keep all.
TEST_F(CaptureFormTest, TheDateKeptIsTheDateShown)
{
    TCaptureForm& form = Open();
    for (QToolButton* keep : {form.KeepBn, form.KeepAllBn}) {
        // Runs once with Keep and once with Keep all, each on a single fresh panel.
        form.AddFiles({PictureFile("a.jpg", 20, 20)});
        // As if added long ago: leaving a panel copies the shown date into it.
        Strip().SetSelected(nullptr);
        Strip().Panel(0)->FCapDate = "2/01/2026 3:04:05 PM";
        Strip().SetSelected(Strip().Panel(0));
        ASSERT_EQ(form.DateLabel->text(), "2/01/2026 3:04:05 PM");
        keep->click();
        ASSERT_FALSE(Stored().isEmpty());
        EXPECT_EQ(Stored().last().capDate, "2/01/2026 3:04:05 PM")
            << keep->objectName().toStdString();
    }
}

// Images are kept with the calibration current when they are kept: the one the dialog opened
// with, or the one made with Calibrate on the selected image.
TEST_F(CaptureFormTest, ImagesAreKeptWithTheCurrentCalibration)
{
    // Writes one calibration of 0.5 µm per pixel to the user folder before the dialog opens, so
    // the dialog starts with it.
    TCalibrationList(TCalibrationList::DefaultFileName(FIniFiler.FUserDir))
        .Add({"40x objective", 0.5});
    TCaptureForm& form = Open();
    EXPECT_EQ(form.CalibrationLabel->text(), "40x objective: 0.5 \u00b5m per pixel");
    form.AddFiles({PictureFile("a.jpg", 300, 200), PictureFile("b.jpg", 300, 200)});
    form.FeatureRg->Item(0)->click();
    form.BatchSpin->setValue(1);
    form.KeepBn->click();

    ModalScript script([](QDialog* dialog) {
        auto* calibrate = qobject_cast<TCalibrateForm*>(dialog);
        ASSERT_NE(calibrate, nullptr);
        EXPECT_FALSE(calibrate->GiveCb->isVisible()) << "no recorded image to give it to";
        // The line runs from x 50 to x 250, 200 pixels; at 50 µm that is 0.25 µm per pixel.
        calibrate->Layer->SetLine({50, 100}, {250, 100});
        calibrate->LengthSpin->setValue(50);
        calibrate->NameEdit->setText("100x objective");
        calibrate->OkBn->click();
    });
    form.CalibrateBn->click();
    EXPECT_EQ(form.CalibrationLabel->text(), "100x objective: 0.25 \u00b5m per pixel");
    form.KeepBn->click();

    for (const auto& [number, calibration] : {std::pair{1, TCalibration{"40x objective", 0.5}},
                                              std::pair{2, TCalibration{"100x objective", 0.25}}}) {
        // Picks each kept image by batch, number and feature, then reads the calibration stored
        // with it: 1 has the first, 2 the one made here.
        ASSERT_TRUE(FStore->UpdateTwainId(1, number, dfXct));
        EXPECT_EQ(FStore->CurrentCalibration(), calibration) << number;
    }
}

TEST_F(CaptureFormTest, EachPanelKeepsItsOwnFieldsUntilKeepAllGivesThemTheDialogs)
{
    // Batches 1 and 2 are used, so the dialog proposes 3, and 2 and 3 are both within the spin
    // box's range.
    AddImages({Id(1, 1, dfXct), Id(2, 1, dfXct)});
    TCaptureForm& form = Open();
    form.AddFiles({PictureFile("a.jpg", 20, 20), PictureFile("b.jpg", 20, 20)});
    form.LabelMemo->setPlainText("first");
    form.BatchSpin->setValue(2);
    form.FeatureRg->Item(2)->click();
    // Moving the selection to panel 1 saves the memo, batch and feature into panel 0, which the
    // three checks below read.
    Strip().SetSelected(Strip().Panel(1));
    const TImagePanel* first = Strip().Panel(0);
    EXPECT_EQ(first->FStrings, QStringList{"first"});
    EXPECT_EQ(first->FBatch, 2);
    EXPECT_EQ(first->FDiagFeature, dfCuticle);
    form.LabelMemo->setPlainText("second");
    // Returning to panel 0 puts its saved fields back into the dialog, and "second" stays with
    // panel 1.
    Strip().SetSelected(Strip().Panel(0));
    EXPECT_EQ(form.LabelMemo->toPlainText(), QStringLiteral("first"));
    EXPECT_EQ(form.BatchSpin->value(), 2);
    EXPECT_EQ(form.FeatureRg->Feature(), dfCuticle);

    form.FeatureRg->Item(0)->click();
    form.BatchSpin->setValue(3);
    form.LabelMemo->setPlainText("both");
    // Keep all gives both panels the dialog's current fields, so they become numbers 1 and 2 of
    // batch 3, after the two images already stored.
    form.KeepAllBn->click();
    EXPECT_EQ(Strip().Count(), 0);
    const QList<TStored> stored = Stored();
    ASSERT_EQ(stored.size(), 4);
    EXPECT_EQ(stored[2].id, Id(3, 1, dfXct));
    EXPECT_EQ(stored[3].id, Id(3, 2, dfXct));
    EXPECT_EQ(stored[2].memo, QStringLiteral("both"));
    EXPECT_EQ(stored[3].memo, QStringLiteral("both"));
}

TEST_F(CaptureFormTest, KeepAllRefusedOrFailedLeavesStripAndTableAsTheyWere)
{
    QList<int> full;
    // Fills batch 1 with numbers 1 to 254, which leaves room for one more.
    for (int n = 1; n <= 254; ++n)
        full << Id(1, n, dfXct);
    AddImages(full);
    TCaptureForm& form = Open();
    form.AddFiles({PictureFile("a.jpg", 20, 20), PictureFile("b.jpg", 20, 20)});
    form.FeatureRg->Item(0)->click();
    form.BatchSpin->setValue(1);
    // Two images do not fit, so Keep all refuses the whole lot with one error: neither panel is
    // kept and no row is added.
    form.KeepAllBn->click(); // room for one only
    EXPECT_EQ(FMainForm.FErrors.size(), 1);
    EXPECT_EQ(Strip().Count(), 2);
    EXPECT_EQ(Stored().size(), 254);

    // A user folder that cannot be written: the keep fails and says why.
    ASSERT_EQ(::chmod(QFile::encodeName(TwainFile()).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Dir(cUserDataDb)).constData(), 0555), 0);
    // Closing makes the store reopen on the read-only folder at the next keep.
    FStore->CloseDataSets(); // as at a start on that folder
    // Batch 2 has room, so only the folder can make the keep fail.
    form.BatchSpin->setValue(2);
    for (QToolButton* bn : {form.KeepBn, form.KeepAllBn}) {
        SCOPED_TRACE(bn->objectName().toStdString());
        // Each button gets its own answer and message, and both must leave the strip and the table
        // unchanged.
        FMessages.clear();
        Answer(QMessageBox::Ok);
        bn->click();
        ASSERT_EQ(FMessages.size(), 1);
        EXPECT_TRUE(FMessages.first().contains("read-only")) << FMessages.first().toStdString();
        EXPECT_EQ(Strip().Count(), 2);
        EXPECT_EQ(Stored().size(), 254);
    }
}

TEST_F(CaptureFormTest, DeleteAndClearOnlyTouchTheStrip)
{
    TCaptureForm& form = Open();
    form.AddFiles(
        {PictureFile("a.jpg", 20, 20), PictureFile("b.jpg", 20, 20), PictureFile("c.jpg", 20, 20)});
    Strip().SetSelected(Strip().Panel(2));
    form.DeleteBn->click();
    EXPECT_EQ(Strip().Count(), 2);
    // Deleting the last panel selects the new last one, index 1.
    EXPECT_EQ(Strip().GetSelIndex(), 1); // the last one went: the new last is selected
    form.ClearBn->click();
    EXPECT_EQ(Strip().Count(), 0);
    EXPECT_FALSE(form.ClearBn->isEnabled());
    EXPECT_TRUE(Stored().isEmpty());
}

TEST_F(CaptureFormTest, ClosingWithUnkeptImagesAsksFirst)
{
    TCaptureForm& form = Open();
    form.AddFiles({PictureFile("a.jpg", 20, 20)});
    // Answering No keeps the dialog open with its panel still in the strip.
    Answer(QMessageBox::No);
    form.OkBn->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Strip().Count(), 1);
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages.first().startsWith("DiscardMsg:Some of your captured images"));
    Answer(QMessageBox::Yes);
    // Escape with Yes closes the dialog, and its result is still Accepted.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // An empty strip closes without a question.
    TCaptureForm& again = Open();
    FMessages.clear();
    again.LabelMemo->setFocus();
    // Tab from the memo reaches the OK button, and Return on it closes the dialog at once, with no
    // question asked while the strip is empty.
    QTest::keyClick(again.LabelMemo, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), again.OkBn);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(again.isVisible());
    EXPECT_TRUE(FMessages.isEmpty());
}

// The user's own road: the test scanner chosen from the Acquire menu, its picture kept; the
// stored JPEG decodes to the scanned size.
TEST_F(CaptureFormTest, AScanFromTheSaneTestScannerIsKeptAtTheScannedSize)
{
    SaneTestDevice device({{"mode", "Color"}, {"test-picture", "\"Color pattern\""}});
    TCaptureForm& form = Open();
    // The source list opens with the test scanner selected, and Return accepts it.
    whenShown<TSelectSourceForm>([](TSelectSourceForm* sources) {
        EXPECT_EQ(sources->Selected().Id, SaneTestDevice::DeviceName());
        QTest::keyClick(sources->SourceLb, Qt::Key_Return);
    });
    form.ScannerMu->trigger();
    ASSERT_TRUE(WaitForPanels(1));
    // Choosing the scanner from the menu writes the choice into the capture setting.
    EXPECT_EQ(FIniFiler.FEditSettor.FCapture, 2);
    // The panel can arrive before the scan counts as finished, so the test waits for both.
    EXPECT_TRUE(WaitUntilIdle());
    EXPECT_FALSE(form.CapProgress->isVisible());
    form.FeatureRg->Item(0)->click();
    form.KeepBn->click();
    const QList<TStored> stored = Stored();
    ASSERT_EQ(stored.size(), 1);
    QImage kept;
    ASSERT_TRUE(kept.loadFromData(stored[0].image, "JPEG"));
    EXPECT_EQ(kept.size(), QSize(SaneTestDevice::cWidth, SaneTestDevice::cHeight));
}

TEST_F(CaptureFormTest, AScanCanBeStoppedWhileTheDialogStaysUsable)
{
    SaneTestDevice device(SaneTestDevice::Slow());
    TCaptureForm& form = Open();
    // Starts the scan directly, without the menu or the source list.
    form.Acquire({TCaptureSource::ckScanner, SaneTestDevice::DeviceName(), "test"});
    EXPECT_TRUE(form.Acquiring());
    EXPECT_TRUE(form.CapProgress->isVisible());
    EXPECT_TRUE(form.StopCapBn->isVisible());
    EXPECT_FALSE(form.CapBn->isEnabled());
    QTest::qWait(100);                      // the window still answers while the scan runs
    // While a scan runs, Escape stops it instead of closing the dialog; no panel results and
    // Capture is enabled again.
    QTest::keyClick(&form, Qt::Key_Escape); // stops the scan, not the dialog
    EXPECT_TRUE(WaitUntilIdle());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Strip().Count(), 0);
    EXPECT_TRUE(form.CapBn->isEnabled());
}

TEST_F(CaptureFormTest, NoDeviceGivesItsMessage)
{
    SaneTestDevice::RemoveAll();
    // Skips when a real device remains, since the message only appears with no source at all.
    if (!TCapture::Sources().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    TCaptureForm& form = Open();
    FIniFiler.FEditSettor.FCapture = 1;
    Answer(QMessageBox::Ok);
    form.CapBn->click();
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_EQ(FMessages.first(),
              "NoDeviceMsg:There are no TWAIN capture devices installed on your computer. \n"
              "You must install a TWAIN device before you can capture images");
    EXPECT_EQ(Strip().Count(), 0);
}

TEST_F(CaptureFormTest, KeysMoveAlongTheStripAndTabVisitsEveryControl)
{
    TCaptureForm& form = Open();
    form.AddFiles(
        {PictureFile("a.jpg", 20, 20), PictureFile("b.jpg", 20, 20), PictureFile("c.jpg", 20, 20)});
    struct Case
    {
        Qt::Key key;
        int selected;
    } cases[] = {{Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 2}, {Qt::Key_Home, 0},
                 {Qt::Key_Left, 0},  {Qt::Key_End, 2},   {Qt::Key_Left, 1}};
    for (const Case& c : cases) {
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(Strip().GetSelIndex(), c.selected) << c.key;
        EXPECT_EQ(QApplication::focusWidget(), Strip().Panel(c.selected));
    }
    Strip().SetSelected(Strip().Panel(0));
    // Of the feature radio buttons only the checked one takes tab focus, so Item0 is checked here
    // and is the only one visited.
    form.FeatureRg->Item(0)->click();
    form.CapBn->setFocus();
    QStringList visited;
    // 14 presses, one for each control in the expected list, starting from CapBn.
    for (int i = 0; i < 14; ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, (QStringList{"CapBn", "KeepBn", "KeepAllBn", "DeleteBn", "ClearBn",
                                    "ImagePanel0", "ImagePanel1", "ImagePanel2", "Item0",
                                    "BatchSpin", "CalibrateBn", "LabelMemo", "OkBn", "HelpBn"}));
}

TEST_F(CaptureFormTest, TheMoveDialogMovesTheCurrentImage)
{
    // Batches 1 and 4 are used, so the move dialog's batch limit is 5.
    AddImages({Id(1, 1, dfXct), Id(1, 2, dfXct), Id(4, 1, dfMedulla)});
    FStore->SetDiagFeature(dfXct);
    FStore->SetAllSamples(false);
    // Makes 1/2 in the XCT table the current image, the one the dialog moves.
    ASSERT_TRUE(FStore->UpdateTwainId(1, 2, dfXct));
    TMoveImageForm form(nullptr);
    form.initialise(&FIniFiler, FStore.get());
    EXPECT_EQ(form.SrcLabel->text(), FStore->FeatureToLong(dfXct) + " database");
    EXPECT_EQ(form.DstRg->Feature(), dfXct);
    EXPECT_EQ(form.BatchSpin->maximum(), 5);
    EXPECT_EQ(form.BatchSpin->value(), 1);
    form.DstRg->Item(1)->click();
    // Moves it to the medulla feature in batch 4, where number 1 is taken, so it becomes 4/2.
    form.BatchSpin->setValue(4);
    form.OKbn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(Ids(), (QList<int>{Id(1, 1, dfXct), Id(4, 1, dfMedulla), Id(4, 2, dfMedulla)}));
}

namespace {
// The strip of a later dialog, as the store fills it after a restart.
class TShownImages : public TwainImageLists::TImageRecList
{
public:
    // Stands in for the strip when FillList refills it, keeping each record in the order it is
    // given.
    void clearList() override { FRecs.clear(); }
    int AddImage(const TwainImageLists::TImageRec& rec, TDiagFeature) override
    {
        FRecs << rec;
        // Returns the new count, so the first record gets 1.
        return int(FRecs.size());
    }
    void Layout() override {}

    QList<TwainImageLists::TImageRec> FRecs;
};
} // namespace

// Three pictures from files and one from the scanner, recorded as one sample, are all there,
// in the order they were kept, when the program starts again on the same user folder.
TEST_F(CaptureFormTest, RecordedImagesAreThereInOrderAfterARestart)
{
    SaneTestDevice device({{"mode", "Color"}});
    TCaptureForm& form = Open();
    // Widths 40, 41 and 42 tell the three files apart after the restart.
    form.AddFiles({PictureFile("one.jpg", 40, 30, 10), PictureFile("two.png", 41, 30, 90),
                   PictureFile("three.tif", 42, 30, 170)});
    // Item(1) is the medulla feature, the one the store reopens on below.
    form.FeatureRg->Item(1)->click();
    form.BatchSpin->setValue(1);
    form.LabelMemo->setPlainText("sample from the creek");
    form.KeepAllBn->click();
    form.Acquire({TCaptureSource::ckScanner, SaneTestDevice::DeviceName(), "test"});
    ASSERT_TRUE(WaitForPanels(1));
    // The scan is kept in the same batch, as number 4 after the three files.
    form.KeepBn->click();
    ASSERT_EQ(Strip().Count(), 0);
    form.OkBn->click();
    EXPECT_FALSE(form.isVisible());

    // The dialog goes before the store it points to, and the store before the definition server it
    // was given.
    FForm.reset();
    FStore.reset();
    FDefnServer.reset();
    Start();
    FStore = std::make_unique<TTwainDefnServer>();
    FStore->initialise(&FMainForm, &FIniFiler, FDefnServer.get());
    FStore->SetDiagFeature(dfMedulla);
    FStore->SetAllSamples(true);
    TShownImages shown;
    // Every medulla sample comes back in the order it was kept, numbered 1 to 4, the scan last at
    // the scanner's width.
    FStore->FillList(shown);
    ASSERT_EQ(shown.FRecs.size(), 4);
    const QList<int> widths{40, 41, 42, SaneTestDevice::cWidth};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown.FRecs[i].FBatch, 1);
        EXPECT_EQ(shown.FRecs[i].FNumber, i + 1);
        EXPECT_EQ(shown.FRecs[i].FImage.Width(), widths[i]);
    }
    EXPECT_EQ(shown.FRecs[0].FStrings, QStringList{"sample from the creek"});
}
