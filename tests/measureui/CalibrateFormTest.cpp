#include "FileSizeLimit.h"
#include "HelpTopics.h"
#include "KeepShot.h"
#include "ModalScript.h"
#include "TabOrder.h"
#include "TestFiles.h"
#include "core/HelpContexts.h"
#include "core/Vocabulary.h"
#include "measure/TCalibrationList.h"
#include "measureui/TCalibrateForm.h"
#include "measureui/TMeasureLayer.h"
#include "viewer/TPictureView.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// A stage micrometer as a camera sees it: a dark tick every 50 px on a light ground.
QImage Micrometer()
{
    QImage image(600, 200, QImage::Format_RGB32);
    image.fill(QColor(235, 235, 225));
    QPainter painter(&image);
    for (int x = 50; x <= 550; x += 50)
        painter.fillRect(x - 1, 60, 2, 80, QColor(30, 30, 30));
    return image;
}

class CalibrateFormTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    void TearDown() override { delete FForm; }

    QString ListFile() const { return TCalibrationList::DefaultFileName(FDir.path()); }
    TCalibrateForm& Open(const QString& imageName = "image 2 of sample 1", bool calibrated = false)
    {
        FForm = new TCalibrateForm(nullptr);
        FForm->initialise(ListFile(), Micrometer(), imageName, calibrated);
        FForm->show();
        FForm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(FForm));
        FForm->View->setFocus();
        return *FForm;
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = {}, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    void AddCalibrations()
    {
        TCalibrationList list(ListFile());
        list.Add({"10x objective", 1.0});
        list.Add({"40x objective", 0.25});
    }
    QStringList Listed() const
    {
        QStringList items;
        for (int i = 0; i < FForm->CalibrationsList->count(); ++i)
            items << FForm->CalibrationsList->item(i)->text();
        return items;
    }

    QTemporaryDir FDir;
    QPointer<TCalibrateForm> FForm;
};
} // namespace

// By the keys alone: the line's ends moved with the arrows, Enter on to its length, the length
// and the name typed, Enter in the name box: the calibration is kept, current, and offered to
// the image that had none.
TEST_F(CalibrateFormTest, TheKeysAloneMakeACalibrationThatIsKeptAndCurrent)
{
    TCalibrateForm& form = Open();
    ASSERT_TRUE(form.Layer->HasLine());
    Key(Qt::Key_Right, Qt::ShiftModifier, 5);
    Key(Qt::Key_Tab);
    Key(Qt::Key_Left, Qt::ShiftModifier, 5);
    const double pixels = QLineF(form.Layer->From(), form.Layer->To()).length();
    EXPECT_TRUE(form.ScaleLbl->text().contains("type the length"));
    Key(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), form.LengthSpin);
    QTest::keyClicks(form.LengthSpin, "80");
    EXPECT_TRUE(
        form.ScaleLbl->text().contains(QString::number(80 / pixels, 'g', 4) + " \u00b5m per pixel"))
        << form.ScaleLbl->text().toStdString();
    Key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form.NameEdit);
    QTest::keyClicks(form.NameEdit, "40x objective, camera A");
    KeepShot(&form, "calibrate");
    Key(Qt::Key_Return);

    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(form.GiveToImage());
    const TCalibration kept = TCalibrationList(ListFile()).Current();
    EXPECT_EQ(kept.Name, "40x objective, camera A");
    EXPECT_NEAR(kept.UmPerPixel, 80 / pixels, 1e-9);
    EXPECT_EQ(form.Chosen(), kept);
}

// The calibrations are listed with the current one said; one is made current by Use or by OK
// with no length typed, renamed, or deleted after a question. Nothing chosen and nothing drawn
// is refused with what to do.
TEST_F(CalibrateFormTest, TheListChoosesRenamesAndDeletesCalibrations)
{
    AddCalibrations();
    TCalibrateForm& form = Open("image 1 of sample 1", true);
    EXPECT_FALSE(form.GiveCb->isChecked()) << "the image has a calibration already";
    EXPECT_EQ(Listed(), (QStringList{"10x objective: 1 \u00b5m per pixel",
                                     "40x objective: 0.25 \u00b5m per pixel (current)"}));
    form.CalibrationsList->setCurrentRow(0);
    form.UseBn->click();
    EXPECT_EQ(TCalibrationList(ListFile()).CurrentName(), "10x objective");

    QStringList seen;
    ModalScript script([&seen](QDialog* dialog) {
        seen << dialog->metaObject()->className();
        if (auto* input = qobject_cast<QInputDialog*>(dialog)) {
            input->setTextValue("10x, camera B");
            input->accept();
        } else {
            static_cast<QMessageBox*>(dialog)->button(QMessageBox::Yes)->click();
        }
    });
    form.RenameBn->click();
    EXPECT_EQ(TCalibrationList(ListFile()).CurrentName(), "10x, camera B");
    form.CalibrationsList->setCurrentRow(1);
    form.DeleteBn->click();
    EXPECT_EQ(TCalibrationList(ListFile()).Items().size(), 1);
    EXPECT_EQ(seen, (QStringList{"QInputDialog", "QMessageBox"}));

    form.CalibrationsList->setCurrentRow(0);
    form.OkBn->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Chosen(), (TCalibration{"10x, camera B", 1.0}));
}

// A list that cannot be written (the disk full) and a picture that cannot be read are told; the
// dialog stays open and the list file as it was.
TEST_F(CalibrateFormTest, FailuresAreToldAndNothingIsLost)
{
    AddCalibrations();
    const QByteArray before = readFile(ListFile());
    TCalibrateForm& form = Open();
    QStringList boxes;
    ModalScript script([&boxes](QDialog* dialog) {
        boxes << static_cast<QMessageBox*>(dialog)->text();
        dialog->accept();
    });
    form.CalibrationsList->setCurrentRow(-1);
    form.OkBn->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.last().startsWith("Draw a line along a known distance"))
        << boxes.last().toStdString();

    writeFile(FDir.filePath("cut.jpg"), QByteArray("\xff\xd8\xff\xe0 not a picture"));
    EXPECT_FALSE(form.OpenFile(FDir.filePath("cut.jpg")));
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes.last().contains("cut.jpg\" cannot be read"));

    form.LengthSpin->setValue(100);
    form.NameEdit->setText("60x objective");
    {
        FileSizeLimit fullDisk(16);
        form.OkBn->click();
    }
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_TRUE(boxes.last().startsWith("TCalibrationList")) << boxes.last().toStdString();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(readFile(ListFile()), before);
}

// Tab walks the dialog in reading order, once no line holds the keys; F1 opens its topic and
// Escape with no line cancels it.
TEST_F(CalibrateFormTest, KeyboardWalkHelpAndEscape)
{
    AddCalibrations();
    TCalibrateForm& form = Open();
    Key(Qt::Key_Escape);
    EXPECT_FALSE(form.Layer->HasLine());
    ASSERT_TRUE(form.isVisible());
    ExpectTabOrder(&form, {form.View, form.OpenBn, form.LengthSpin, form.NameEdit,
                           form.CalibrationsList, form.UseBn, form.RenameBn, form.DeleteBn,
                           form.GiveCb, form.OkBn, form.CancelBn, form.HelpBn});
    QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.CalibrationsList);
    WriteProgramHelp({cHelpContent, cHelpCalibrate});
    ExpectHelpOnKey(form.LengthSpin, Qt::Key_F1, cHelpCalibrate);
    form.View->setFocus();
    Key(Qt::Key_Escape);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
}
