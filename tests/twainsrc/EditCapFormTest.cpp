#include "TwainDialogFixture.h"

#include "../measureui/KeepShot.h"
#include "ModalScript.h"
#include "WhenShown.h"

#include "core/EVelloraError.h"
#include "measure/TMeasureText.h"
#include "twainsrc/TEditCapForm.h"
#include "twainsrc/TFeatureRadioGroup.h"
#include "twainsrc/TImagePanel.h"
#include "twainsrc/TImagePanelList.h"
#include "twainsrc/TJpegImage.h"
#include "twainsrc/TMoveImageForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using TwainImageLists::TImagePanel;

namespace {
class EditCapFormTest : public TwainDialogFixture
{
protected:
    void TearDown() override
    {
        FForm.reset();
        TwainDialogFixture::TearDown();
    }

    // The dialog on the store's current image of a feature, as the compare panel opens it.
    TEditCapForm& Open(TDiagFeature df, int sample, int number, bool allSamples = false)
    {
        FStore->SetDiagFeature(df);
        FStore->SetAllSamples(allSamples);
        FStore->UpdateTwainId(sample, number, df);
        FForm = std::make_unique<TEditCapForm>(nullptr);
        FForm->initialise(&FIniFiler, FStore.get());
        FForm->show();
        FForm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
        return *FForm;
    }
    TwainImageLists::TImagePanelList& Strip() const { return *FForm->ImageList(); }
    // Sample and number of every panel, in strip order.
    QList<QPair<int, int>> Panels() const
    {
        QList<QPair<int, int>> panels;
        for (int i = 0; i < Strip().Count(); ++i)
            panels << qMakePair(Strip().Panel(i)->FBatch, Strip().Panel(i)->FNumber);
        return panels;
    }
    // Types text over the notes, as the user does.
    void TypeNotes(const QString& text)
    {
        FForm->LabelMemo->setFocus();
        FForm->LabelMemo->selectAll();
        QTest::keyClicks(FForm->LabelMemo, text);
    }
    void Select(int index)
    {
        TImagePanel* panel = Strip().Panel(index);
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().center());
    }

    std::unique_ptr<TEditCapForm> FForm;
};
} // namespace

TEST_F(EditCapFormTest, OpensOnTheCurrentImageWithItsFields)
{
    AddSpecies({Species(7)});
    Keep(1, dfXct, {"first"});
    Keep(1, dfXct, {"second", "line"});
    Keep(2, dfXct);
    FStore->SetAllSamples(false);
    ASSERT_TRUE(FStore->UpdateTwainId(1, 2, dfXct));
    FIniFiler.SetSelectLevelId(TIniFiler::PackLevelId(ltSpecies, 7));
    ASSERT_GT(FStore->IdentifyRecord(), 0);
    TEditCapForm& form = Open(dfXct, 1, 2);
    EXPECT_EQ(Panels(), (QList<QPair<int, int>>{{1, 1}, {1, 2}}));
    EXPECT_EQ(Strip().GetSelIndex(), 1);
    EXPECT_EQ(form.FeatureRg->Feature(), dfXct);
    EXPECT_FALSE(form.ShowAllCb->isChecked());
    EXPECT_TRUE(form.BatchSpin->isEnabled());
    EXPECT_EQ(form.BatchSpin->value(), 1);
    EXPECT_EQ(form.BatchSpin->maximum(), 3);
    EXPECT_EQ(form.BatchLabel->text(), "1");
    EXPECT_EQ(form.NumberLabel->text(), "2");
    EXPECT_EQ(form.CapDateLabel->text(), "kept 1");
    EXPECT_EQ(form.NameLabel->text(), "Species 7 (Common 7)");
    EXPECT_FALSE(form.DateLabel->text().isEmpty());
    EXPECT_EQ(form.LabelMemo->toPlainText(), "second\nline");
    Select(0);
    EXPECT_EQ(form.NameLabel->text(), "Unknown");
    EXPECT_EQ(form.DateLabel->text(), "Not identified");
    EXPECT_EQ(form.property("helpContext").toInt(), cHelpEditTwain);
}

// Deleting asks once; Yes removes exactly the selected image and shows its neighbour, and the
// last one leaves the fields reset and nothing to delete, move or clear.
TEST_F(EditCapFormTest, DeleteAsksAndRemovesExactlyTheSelectedImage)
{
    AddImages({Id(1, 1, dfXct), Id(1, 2, dfXct), Id(1, 3, dfXct), Id(1, 1, dfMedulla)});
    TEditCapForm& form = Open(dfXct, 1, 2);
    ASSERT_EQ(Strip().GetSelIndex(), 1);
    Answer(QMessageBox::No);
    form.DeleteBn->click();
    EXPECT_EQ(FMessages, QStringList{"DeleteMsg:Delete image 2 of sample 1 from your database?"});
    EXPECT_EQ(Strip().Count(), 3);

    Answer(QMessageBox::Yes);
    form.DeleteBn->click();
    EXPECT_EQ(Ids(), (QList<int>{Id(1, 1, dfXct), Id(1, 3, dfXct), Id(1, 1, dfMedulla)}));
    EXPECT_EQ(Panels(), (QList<QPair<int, int>>{{1, 1}, {1, 3}}));
    EXPECT_EQ(Strip().GetSelIndex(), 1);
    EXPECT_EQ(form.NumberLabel->text(), "3");
    EXPECT_EQ(FStore->GetTwainId(), Id(1, 3, dfXct));

    for (int left : {1, 0}) {
        Answer(QMessageBox::Yes);
        form.DeleteBn->click();
        EXPECT_EQ(Strip().Count(), left);
    }
    EXPECT_EQ(Ids(), QList<int>{Id(1, 1, dfMedulla)});
    EXPECT_EQ(form.NumberLabel->text(), "0");
    EXPECT_EQ(form.LabelMemo->toPlainText(), "");
    for (QToolButton* bn : {form.DeleteBn, form.MoveBn, form.ClearBn})
        EXPECT_FALSE(bn->isEnabled()) << bn->objectName().toStdString();
}

// Clear deletes the sample shown, or with "All images for this type" every image of the
// feature, after one question; other features and samples stay.
TEST_F(EditCapFormTest, ClearDeletesTheSampleOrEveryImageOfTheFeature)
{
    AddImages(
        {Id(1, 1, dfXct), Id(1, 2, dfXct), Id(2, 1, dfXct), Id(3, 1, dfXct), Id(1, 1, dfMedulla)});
    TEditCapForm& form = Open(dfXct, 1, 1);
    Answer(QMessageBox::Yes);
    form.ClearBn->click();
    EXPECT_EQ(FMessages,
              QStringList{"DeleteMsg:Delete all 2 images of sample 1 from your database?"});
    EXPECT_EQ(Ids(), (QList<int>{Id(1, 1, dfMedulla), Id(2, 1, dfXct), Id(3, 1, dfXct)}));
    EXPECT_EQ(Strip().Count(), 0);
    EXPECT_EQ(form.NumberLabel->text(), "0");

    form.ShowAllCb->click();
    EXPECT_TRUE(FIniFiler.FAllSamples);
    EXPECT_FALSE(form.BatchSpin->isEnabled());
    EXPECT_FALSE(form.BatchSpinLabel->isEnabled());
    EXPECT_EQ(Panels(), (QList<QPair<int, int>>{{2, 1}, {3, 1}}));
    Answer(QMessageBox::No);
    form.ClearBn->click();
    EXPECT_EQ(Ids().size(), 3);
    Answer(QMessageBox::Yes);
    form.ClearBn->click();
    EXPECT_EQ(FMessages.last(), "DeleteMsg:Delete all 2 images of this type from your database?");
    EXPECT_EQ(Ids(), QList<int>{Id(1, 1, dfMedulla)});
    EXPECT_EQ(Strip().Count(), 0);
    EXPECT_FALSE(form.ClearBn->isEnabled());
}

// Notes edited for one image are stored with it when another is chosen, or when the dialog
// closes; the feature and sample chosen show their images.
TEST_F(EditCapFormTest, NotesGoWithTheirImageAndTheChoicesShowOtherImages)
{
    AddImages({Id(1, 1, dfXct), Id(1, 2, dfXct), Id(2, 1, dfXct), Id(5, 1, dfMedulla)});
    TEditCapForm& form = Open(dfXct, 1, 1);
    TypeNotes("pale tip");
    Select(1);
    TypeNotes("dark band");
    form.BatchSpin->setValue(2);
    EXPECT_EQ(Panels(), (QList<QPair<int, int>>{{2, 1}}));
    form.FeatureRg->Item(1)->click();
    EXPECT_EQ(FStore->DiagFeature(), dfMedulla);
    form.ShowAllCb->click();
    EXPECT_EQ(Panels(), (QList<QPair<int, int>>{{5, 1}}));
    TypeNotes("whole mount");
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    const QList<TStored> stored = Stored();
    EXPECT_EQ(stored[0].memo, "pale tip");
    EXPECT_EQ(stored[1].memo, "dark band");
    EXPECT_EQ(stored[2].memo, "");
    EXPECT_EQ(stored[3].memo, "whole mount");
}

// Notes that cannot be written are reported; closing then asks before they are lost, and No
// keeps the dialog with the notes.
TEST_F(EditCapFormTest, NotesThatCannotBeWrittenAreNotLostSilently)
{
    AddImages({Id(1, 1, dfXct)});
    TEditCapForm& form = Open(dfXct, 1, 1);
    MakeReadOnly();
    TypeNotes("kept on screen");
    Answer(QMessageBox::Ok);
    Answer(QMessageBox::No);
    form.OkBn->click();
    ASSERT_EQ(FMessages.size(), 2);
    EXPECT_TRUE(FMessages[0].contains("read-only")) << FMessages[0].toStdString();
    EXPECT_TRUE(FMessages[1].startsWith("NotesLostMsg:"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.LabelMemo->toPlainText(), "kept on screen");
    Answer(QMessageBox::Ok);
    Answer(QMessageBox::Yes);
    form.OkBn->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Stored()[0].memo, "");
}

// Measurements kept with an image that cannot be read are said so in their field, with the
// reason in the tooltip, each time the image is chosen, and never in a box; the image's
// calibration still shows.
TEST_F(EditCapFormTest, UnreadableMeasurementsAreSaidInTheirField)
{
    AddImages({Id(1, 2, dfXct)});
    AddRecords(cUserDataDb, QStringLiteral("Twain"),
               {{{"id", Id(1, 1, dfXct)},
                 {"DiagFeature", int(dfXct)},
                 {"Image", TJpegImage::FromImage(Picture(4, 4)).Data()},
                 {"UmPerPixel", "0.5"},
                 {"Measures", "[{\"kind\": "}}});
    QStringList boxes;
    ModalScript script([&boxes](QDialog* dialog) {
        boxes << dialog->metaObject()->className();
        dialog->accept();
    });
    TEditCapForm& form = Open(dfXct, 1, 1);
    for (int chosen : {0, 1, 0}) {
        SCOPED_TRACE(chosen);
        Select(chosen);
        const bool unreadable = chosen == 0;
        EXPECT_EQ(form.CalibrationLabel->text(), unreadable ? "0.5 \u00b5m per pixel" : "None");
        EXPECT_EQ(form.MeasuresLabel->text(), unreadable ? "Cannot be read" : "None");
        EXPECT_EQ(form.MeasuresLabel->toolTip().contains("unterminated object"), unreadable)
            << form.MeasuresLabel->toolTip().toStdString();
    }
    KeepShot(&form, "edit-image-unreadable-measurements");
    QTest::qWait(100);
    EXPECT_EQ(boxes, QStringList());
}

// A stored scale that cannot be read is no bar to calibrating: Calibrate opens the calibration
// dialog, and giving it up leaves the stored value as it was.
TEST_F(EditCapFormTest, AnUnreadableScaleCanBeCalibratedAnew)
{
    AddRecords(cUserDataDb, QStringLiteral("Twain"),
               {{{"id", Id(1, 1, dfXct)},
                 {"DiagFeature", int(dfXct)},
                 {"Image", TJpegImage::FromImage(Picture(40, 40)).Data()},
                 {"UmPerPixel", "half a micron"}}});
    QStringList boxes;
    ModalScript script([&boxes](QDialog* dialog) {
        boxes << dialog->metaObject()->className();
        dialog->reject();
    });
    TEditCapForm& form = Open(dfXct, 1, 1);
    EXPECT_EQ(form.CalibrationLabel->text(), "Cannot be read");
    form.CalibrateBn->click();
    EXPECT_EQ(boxes, QStringList{"TCalibrateForm"});
    EXPECT_EQ(form.CalibrationLabel->text(), "Cannot be read");
    EXPECT_THROW(FStore->CurrentCalibration(), EVelloraError);
}

// Moving an image to another feature takes it out of the strip once the move dialog says OK.
TEST_F(EditCapFormTest, AMovedImageLeavesTheStrip)
{
    AddImages({Id(1, 1, dfXct), Id(1, 2, dfXct)});
    TEditCapForm& form = Open(dfXct, 1, 2);
    TypeNotes("belongs to the medulla");
    whenShown<TMoveImageForm>([](TMoveImageForm* move) {
        move->DstRg->Item(1)->click();
        move->OKbn->click();
    });
    form.MoveBn->click();
    EXPECT_EQ(Panels(), (QList<QPair<int, int>>{{1, 1}}));
    EXPECT_EQ(Ids(), (QList<int>{Id(1, 1, dfXct), Id(1, 1, dfMedulla)}));
    EXPECT_EQ(Stored()[1].memo, "belongs to the medulla");
}

TEST_F(EditCapFormTest, TabVisitsEveryControlAndEnterCloses)
{
    AddImages({Id(1, 1, dfXct), Id(1, 2, dfXct)});
    TEditCapForm& form = Open(dfXct, 1, 1);
    EXPECT_EQ(QApplication::focusWidget(), form.OkBn);
    form.DeleteBn->setFocus();
    QStringList visited;
    for (int i = 0; i < 12; ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, (QStringList{"DeleteBn", "ClearBn", "MoveBn", "ImagePanel0", "ImagePanel1",
                                    "Item0", "ShowAllCb", "BatchSpin", "CalibrateBn", "LabelMemo",
                                    "OkBn", "HelpBn"}));
    QTest::keyClick(form.BatchSpin, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}
