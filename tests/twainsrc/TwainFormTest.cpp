#include "TwainDialogFixture.h"

#include "../measure/SyntheticHair.h"
#include "../measureui/KeepShot.h"
#include "ModalScript.h"
#include "TestFiles.h"
#include "WhenShown.h"

#include "core/HelpContexts.h"
#include "looksrc/TDefnStrings.h"
#include "measure/TMeasureText.h"
#include "measureui/TCalibrateForm.h"
#include "measureui/TMeasureBar.h"
#include "measureui/TMeasureLayer.h"

#include "platform/TProgramPictures.h"
#include "twainsrc/TCaptureForm.h"
#include "twainsrc/TEditCapForm.h"
#include "twainsrc/TImagePanelList.h"
#include "twainsrc/TTwainForm.h"
#include "viewer/TPictureView.h"
#include "viewer/TPictureViewer.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
enum
{
    cCapBn,
    cEdTwainBn,
    cIdTwainBn,
    cPrevBn,
    cNextBn,
    cDelTwainBn
};

// The compare panel in a page of its own, driven by a toolbar like the main window's.
class TwainFormTest : public TwainDialogFixture
{
protected:
    void SetUp() override
    {
        TwainDialogFixture::SetUp();
        FBar = std::make_unique<QToolBar>();
        for (const char* name :
             {"CapBn", "EdTwainBn", "IdTwainBn", "PrevBn", "NextBn", "DelTwainBn"})
            FBar->addAction(name)->setObjectName(name);
        FIniFiler.FMode = mdSearch;
        FIniFiler.FSearchTwain = 1;
        FIniFiler.FActivePage = apXct;
        FIniFiler.FTwainSplit = 200;
    }
    void TearDown() override
    {
        FHost.reset();
        FBar.reset();
        TwainDialogFixture::TearDown();
    }

    TTwainForm& Open(TDiagFeature df = dfXct)
    {
        FHost = std::make_unique<QWidget>();
        FHost->resize(300, 520);
        auto* layout = new QVBoxLayout(FHost.get());
        layout->setContentsMargins(0, 0, 0, 0);
        FForm = new TTwainForm(FHost.get());
        layout->addWidget(FForm);
        FForm->initialise(FHost.get(), &FIniFiler, FBar.get(), FStore.get(), df);
        void (TTwainForm::*commands[])() = {
            &TTwainForm::CapBnClick,  &TTwainForm::EdTwainBnClick, &TTwainForm::IdTwainBnClick,
            &TTwainForm::PrevBnClick, &TTwainForm::NextBnClick,    &TTwainForm::DelTwainBnClick};
        for (int i = 0; i < int(std::size(commands)); ++i)
            QObject::connect(Bn(i), &QAction::triggered, FForm, commands[i]);
        FHost->show();
        FHost->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(FHost.get()));
        FForm->Layout();
        return *FForm;
    }

    // The program started again on the same user folder, the panel opened anew.
    void Restart()
    {
        FHost.reset();
        FStore.reset();
        FDefnServer.reset();
        Start();
        FStore = std::make_unique<TTwainDefnServer>();
        FStore->initialise(&FMainForm, &FIniFiler, FDefnServer.get());
        Open();
    }
    QAction* Bn(int index) const { return FBar->actions().at(index); }
    // The first line of the description: which image is shown.
    QString Shown() const { return FForm->Label1->text().section(QLatin1Char('\n'), 0, 0); }
    static QString Image(int sample, int number)
    {
        return QStringLiteral("Sample number %1, Image number %2").arg(sample).arg(number);
    }
    static QStringList Items(const QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    void KeepPicture(int sample, TDiagFeature df, const QImage& image)
    {
        ASSERT_TRUE(FStore->InsertRecord(Rec(sample, {}, image), df));
    }

    std::unique_ptr<QToolBar> FBar;
    std::unique_ptr<QWidget> FHost;
    TTwainForm* FForm = nullptr; // a child of FHost
};
} // namespace

// Which commands the panel offers follows the mode, its Compare option and the selection;
// Prev and Next always follow the store's place.
TEST_F(TwainFormTest, CommandsFollowTheModeTheCompareOptionAndTheSelection)
{
    AddSpecies({Species(7)});
    Keep(1, dfXct);
    Keep(1, dfXct);
    FIniFiler.FAllSamples = false;
    TTwainForm& form = Open();
    ASSERT_EQ(Shown(), Image(1, 1));
    struct Case
    {
        const char* name;
        TMode mode;
        int searchTwain;
        int lookTwain;
        TLevelType selected;
        bool inUse;
        bool identify;
    } cases[] = {
        {"search, compare off", mdSearch, 0, 1, ltSpecies, false, false},
        {"search, compare on", mdSearch, 1, 0, ltSpecies, true, false},
        {"look, compare on, a species", mdLook, 0, 1, ltSpecies, true, true},
        {"look, compare on, a family", mdLook, 1, 1, ltFamily, false, false},
        {"look, compare off, a species", mdLook, 1, 0, ltSpecies, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FIniFiler.FMode = c.mode;
        FIniFiler.FSearchTwain = c.searchTwain;
        FIniFiler.FLookTwain = c.lookTwain;
        FIniFiler.SetSelectLevelId(TIniFiler::PackLevelId(c.selected, 7));
        form.EnableButtons();
        EXPECT_EQ(form.Count(), c.inUse ? 2 : 0);
        EXPECT_EQ(Bn(cEdTwainBn)->isEnabled(), c.inUse);
        EXPECT_EQ(Bn(cDelTwainBn)->isEnabled(), c.inUse);
        EXPECT_EQ(Bn(cIdTwainBn)->isEnabled(), c.identify);
        EXPECT_EQ(form.AllSamplesCb->isEnabled(), c.inUse);
        for (QWidget* chooser :
             {static_cast<QWidget*>(form.SampleCombo), static_cast<QWidget*>(form.ImgNoCombo)})
            EXPECT_EQ(chooser->isEnabled(), c.inUse);
        EXPECT_EQ(form.SampleCombo->currentText(), c.inUse ? "1" : "");
        EXPECT_TRUE(Bn(cNextBn)->isEnabled());
        EXPECT_FALSE(Bn(cPrevBn)->isEnabled());
        EXPECT_EQ(form.EmptyLabel->isVisible(), !c.inUse);
    }
}

// With "All samples" the choosers are greyed but name the image shown, and Prev and Next walk
// every image of the feature in sample and number order; unticking it offers the samples again.
TEST_F(TwainFormTest, AllSamplesWalksEveryImageOfTheFeatureInOrder)
{
    AddImages({Id(1, 1, dfXct), Id(1, 2, dfXct), Id(2, 1, dfMedulla), Id(3, 1, dfXct)});
    FIniFiler.FAllSamples = true;
    TTwainForm& form = Open();
    EXPECT_TRUE(form.AllSamplesCb->isChecked());
    EXPECT_FALSE(form.SampleCombo->isEnabled());
    EXPECT_FALSE(form.ImgNoCombo->isEnabled());
    const auto named = [&form] {
        return Image(form.SampleCombo->currentText().toInt(),
                     form.ImgNoCombo->currentText().toInt());
    };
    QStringList walked{Shown()};
    EXPECT_EQ(named(), Shown());
    while (Bn(cNextBn)->isEnabled() && walked.size() < 5) {
        Bn(cNextBn)->trigger();
        walked << Shown();
        EXPECT_EQ(named(), Shown());
    }
    EXPECT_EQ(walked, (QStringList{Image(1, 1), Image(1, 2), Image(3, 1)}));
    Bn(cPrevBn)->trigger();
    EXPECT_EQ(Shown(), Image(1, 2));

    form.AllSamplesCb->click();
    EXPECT_FALSE(FIniFiler.FAllSamples);
    EXPECT_TRUE(form.SampleCombo->isEnabled());
    EXPECT_EQ(Items(form.SampleCombo), (QStringList{"1", "3"}));
    EXPECT_EQ(Items(form.ImgNoCombo), (QStringList{"1", "2"}));
    EXPECT_EQ(form.ImgNoCombo->currentText(), "2");
    EXPECT_EQ(Shown(), Image(1, 2));
}

// The choosers are driven from the keyboard; deleting asks once, and the last image of a sample
// takes its sample out of the chooser, leaving the first remaining sample current.
TEST_F(TwainFormTest, ChoosersAndDeletingTheLastImageOfASample)
{
    AddImages({Id(1, 1, dfXct), Id(1, 3, dfXct), Id(2, 1, dfXct)});
    FIniFiler.FAllSamples = false;
    TTwainForm& form = Open();
    QTest::keyClick(form.ImgNoCombo, Qt::Key_Down);
    EXPECT_EQ(Shown(), Image(1, 3));
    QTest::keyClick(form.SampleCombo, Qt::Key_Down);
    EXPECT_EQ(Shown(), Image(2, 1));
    EXPECT_EQ(Items(form.ImgNoCombo), QStringList{"1"});

    Answer(QMessageBox::No);
    Bn(cDelTwainBn)->trigger();
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_EQ(FMessages[0], "DeleteMsg:Delete image 1 of sample 2 from your database?");
    EXPECT_EQ(Ids().size(), 3);

    Answer(QMessageBox::Yes);
    Bn(cDelTwainBn)->trigger();
    EXPECT_EQ(Ids(), (QList<int>{Id(1, 1, dfXct), Id(1, 3, dfXct)}));
    EXPECT_EQ(Items(form.SampleCombo), QStringList{"1"});
    EXPECT_EQ(form.SampleCombo->currentText(), "1");
    EXPECT_EQ(Shown(), Image(1, 1));

    for (int left : {1, 0}) {
        Answer(QMessageBox::Yes);
        Bn(cDelTwainBn)->trigger();
        EXPECT_EQ(Ids().size(), left);
    }
    EXPECT_FALSE(form.HasImage());
    EXPECT_FALSE(form.Image1->isVisible());
    EXPECT_TRUE(form.EmptyLabel->isVisible());
    EXPECT_TRUE(form.EmptyLabel->text().startsWith("There are no recorded images"));
    EXPECT_FALSE(Bn(cDelTwainBn)->isEnabled());
    EXPECT_FALSE(Bn(cEdTwainBn)->isEnabled());
    EXPECT_TRUE(form.Memo1->isReadOnly());
}

TEST(TwainFormFit, APictureIsNeverEnlargedAndShrinksInProportion)
{
    struct Case
    {
        QSize natural, room, shown;
    } cases[] = {
        {{100, 50}, {200, 200}, {100, 50}},  // smaller: its own size
        {{400, 100}, {200, 300}, {200, 50}}, // twice as wide: the room's width
        {{100, 400}, {200, 200}, {50, 200}}, // too high: the room's height
        {{400, 400}, {200, 100}, {100, 100}}, {{0, 0}, {200, 100}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TTwainForm::FitPicture(c.natural, c.room), c.shown) << c.natural.width();
}

// A picture wider than its place is shown fitted inside the frame; + shows it at its own size
// and - fits it again. A click on it, or Enter, opens it in the viewer with its description.
TEST_F(TwainFormTest, ALargePictureIsFittedZoomsOnPlusAndOpensInTheViewer)
{
    KeepPicture(1, dfXct, Picture(1200, 300));
    KeepPicture(1, dfXct, Picture(40, 30));
    FIniFiler.FAllSamples = true;
    TTwainForm& form = Open();
    const QSize room = form.ImagePanel->contentsRect().size();
    ASSERT_LT(room.width(), 600);
    EXPECT_EQ(form.Image1->size(), QSize(room.width(), room.width() * 300 / 1200));
    EXPECT_EQ(form.Image1->cursor().pixmap().toImage(),
              TProgramPictures::Cursor("ZOOMIN").pixmap().toImage());

    form.ImagePanel->setFocus();
    QTest::keyClick(form.ImagePanel, Qt::Key_Plus);
    EXPECT_TRUE(form.Zoomed());
    EXPECT_EQ(form.Image1->size(), QSize(1200, 300));
    QTest::keyClick(form.ImagePanel, Qt::Key_Minus);
    EXPECT_FALSE(form.Zoomed());

    const auto opened = [&form]() -> QSize {
        TPictureViewer* viewer = TPictureViewer::Find(form.window());
        if (!viewer)
            return {};
        EXPECT_TRUE(viewer->CaptionLbl->text().startsWith(form.Label1->text()));
        const QSize size = viewer->View->Picture().size();
        delete viewer;
        return size;
    };
    QTest::mouseClick(form.Image1, Qt::LeftButton);
    EXPECT_EQ(opened(), QSize(1200, 300));
    EXPECT_FALSE(form.Zoomed()) << "the click leaves the panel as it was";
    QTest::keyClick(form.ImagePanel, Qt::Key_Return);
    EXPECT_EQ(opened(), QSize(1200, 300));

    // The viewer's Next and Previous step through the images as the toolbar's buttons do, the
    // panel following.
    QTest::mouseClick(form.Image1, Qt::LeftButton);
    TPictureViewer* viewer = TPictureViewer::Find(form.window());
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->NextBn->isEnabled(), Bn(cNextBn)->isEnabled());
    EXPECT_EQ(viewer->PrevBn->isEnabled(), Bn(cPrevBn)->isEnabled());
    viewer->NextBn->click();
    EXPECT_EQ(TPictureViewer::Find(form.window()), viewer);
    EXPECT_EQ(viewer->View->Picture().size(), QSize(40, 30));
    EXPECT_EQ(form.Image1->size(), QSize(40, 30));
    EXPECT_TRUE(viewer->PrevBn->isEnabled());
    viewer->PrevBn->click();
    EXPECT_EQ(viewer->View->Picture().size(), QSize(1200, 300));
    viewer->NextBn->click();
    delete viewer;

    // A small picture is shown at its own size and has nothing to zoom in the panel.
    EXPECT_EQ(form.Image1->size(), QSize(40, 30));
    QTest::keyClick(form.ImagePanel, Qt::Key_Plus);
    EXPECT_FALSE(form.Zoomed());
    QTest::mouseClick(form.Image1, Qt::LeftButton);
    EXPECT_EQ(opened(), QSize(40, 30));
}

// Identify stores the selected species' names and today's date with the image; they are there
// when the program starts again, and Identify then takes them back.
TEST_F(TwainFormTest, IdentifyStoresTheSpeciesAndTheDateAcrossARestart)
{
    AddSpecies({Species(7)});
    Keep(1, dfXct);
    FIniFiler.FMode = mdLook;
    FIniFiler.FLookTwain = 1;
    FIniFiler.SetSelectLevelId(TIniFiler::PackLevelId(ltSpecies, 7));
    Open();
    ASSERT_TRUE(Bn(cIdTwainBn)->isEnabled());
    EXPECT_EQ(Bn(cIdTwainBn)->toolTip(), "Identify this image as the current species");
    Bn(cIdTwainBn)->trigger();
    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    const QString identified = "Identified as Species 7 (Common 7) on " + today;
    EXPECT_TRUE(FForm->Label1->text().contains(identified)) << FForm->Label1->text().toStdString();
    EXPECT_TRUE(FForm->HasId());
    EXPECT_EQ(Bn(cIdTwainBn)->toolTip(), "Reverse the identification of this image");

    Restart();
    EXPECT_TRUE(FForm->Label1->text().contains(identified)) << FForm->Label1->text().toStdString();
    Bn(cIdTwainBn)->trigger();
    EXPECT_FALSE(FForm->HasId());
    EXPECT_FALSE(FForm->Label1->text().contains("Identified"));
}

// What the panel says about the shown image, or about there being none, is never cut short: a
// short or narrow panel takes the room from the picture, not from the words.
TEST_F(TwainFormTest, TheWordsAboutTheImageShowWholeInASmallPanel)
{
    AddSpecies({Species(7)});
    FIniFiler.FMode = mdLook;
    FIniFiler.FLookTwain = 1;
    FIniFiler.SetSelectLevelId(TIniFiler::PackLevelId(ltSpecies, 7));
    const struct
    {
        const char* name;
        QSize host;
    } sizes[] = {{"roomy", {300, 520}}, {"short", {300, 300}}, {"narrow and short", {170, 300}}};
    const auto whole = [](const QLabel* label) {
        return label->height() >= label->heightForWidth(label->width());
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        FIniFiler.FTwainSplit = 200;
        TTwainForm& empty = Open();
        FHost->resize(size.host);
        QTest::qWait(20);
        ASSERT_TRUE(empty.EmptyLabel->isVisible());
        EXPECT_TRUE(whole(empty.EmptyLabel))
            << empty.EmptyLabel->height() << " < "
            << empty.EmptyLabel->heightForWidth(empty.EmptyLabel->width());
    }
    Keep(1, dfXct, {"Scat sample, site 4"});
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        FIniFiler.FTwainSplit = 200;
        TTwainForm& form = Open();
        if (!form.HasId())
            Bn(cIdTwainBn)->trigger();
        FHost->resize(size.host);
        QTest::qWait(20);
        ASSERT_TRUE(form.Label1->text().contains("Identified as Species 7"));
        EXPECT_TRUE(whole(form.Label1))
            << form.Label1->height() << " < " << form.Label1->heightForWidth(form.Label1->width());
        EXPECT_GE(form.Memo1->height(), form.Memo1->fontMetrics().lineSpacing());
    }
}

// Notes are kept when the user moves on; notes that cannot be written stay on screen with their
// image, which stays shown.
TEST_F(TwainFormTest, NotesAreKeptOnStepsAndNotLostWhenTheyCannotBeWritten)
{
    Keep(1, dfXct, {"old"});
    Keep(1, dfXct);
    FIniFiler.FAllSamples = false;
    TTwainForm& form = Open();
    EXPECT_EQ(form.Memo1->toPlainText(), "old");
    form.Memo1->setFocus();
    form.Memo1->selectAll();
    QTest::keyClicks(form.Memo1, "guard hair");
    Bn(cNextBn)->trigger();
    EXPECT_EQ(Shown(), Image(1, 2));
    EXPECT_EQ(Stored()[0].memo, "guard hair");

    MakeReadOnly();
    form.Memo1->setFocus();
    QTest::keyClicks(form.Memo1, "lost?");
    Answer(QMessageBox::Ok);
    Bn(cPrevBn)->trigger();
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_TRUE(FMessages[0].contains("read-only")) << FMessages[0].toStdString();
    EXPECT_EQ(Shown(), Image(1, 2));
    EXPECT_EQ(form.Memo1->toPlainText(), "lost?");
    EXPECT_TRUE(Stored()[1].memo.isEmpty());
}

// Record and Edit open their dialogs on the panel's feature; closing them shows what changed.
TEST_F(TwainFormTest, RecordAndEditDialogsRefreshThePanel)
{
    AddImages({Id(1, 1, dfMedulla)});
    FIniFiler.FAllSamples = false;
    TTwainForm& form = Open(dfXct);
    EXPECT_FALSE(form.HasImage());
    const QString file = FTemp.path() + "/section.jpg";
    ASSERT_TRUE(Picture(64, 48).save(file));
    whenShown<TCaptureForm>([file](TCaptureForm* dialog) {
        EXPECT_EQ(dialog->BatchSpin->value(), 2);
        dialog->AddFiles({file});
        dialog->KeepAllBn->click();
        dialog->OkBn->click();
    });
    Bn(cCapBn)->trigger();
    EXPECT_TRUE(form.HasImage());
    EXPECT_EQ(Shown(), Image(2, 1));
    EXPECT_EQ(Items(form.SampleCombo), QStringList{"2"});
    EXPECT_EQ(form.Image1->size(), QSize(64, 48));

    whenShown<TEditCapForm>([this](TEditCapForm* dialog) {
        EXPECT_EQ(dialog->ImageList()->Count(), 1);
        Answer(QMessageBox::Yes);
        dialog->DeleteBn->click();
        dialog->OkBn->click();
    });
    Bn(cEdTwainBn)->trigger();
    EXPECT_FALSE(form.HasImage());
    EXPECT_TRUE(form.EmptyLabel->isVisible());
    EXPECT_EQ(Ids(), QList<int>{Id(1, 1, dfMedulla)});
}

// Tab reaches the picture, both choosers, the box and the notes in that order; the mnemonics
// reach the choosers; F1 finds the panel's help topic.
TEST_F(TwainFormTest, KeyboardReachesEveryControl)
{
    Keep(1, dfXct);
    FIniFiler.FAllSamples = false;
    TTwainForm& form = Open();
    form.ImagePanel->setFocus();
    QStringList visited;
    for (int i = 0; i < 7; ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, (QStringList{"ImagePanel", "SampleCombo", "ImgNoCombo", "AllSamplesCb",
                                    "MeasureBn", "CalibrateBn", "Memo1"}));
    QTest::keyClick(FHost.get(), Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.ImgNoCombo);
    QTest::keyClick(FHost.get(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.SampleCombo);
    EXPECT_EQ(form.property("helpContext").toInt(), cHelpTwain);
}

namespace {
// A recorded image of a hair 60 px wide, with a 24 px medulla, at 0.5 µm per pixel.
class MeasureOnImageTest : public TwainFormTest
{
protected:
    void KeepHair(const TCalibration& calibration = {"40x objective", 0.5})
    {
        std::mt19937 random(3);
        TwainImageLists::TImageRec rec = Rec(1, {}, SyntheticHair::Upright().Render(random));
        rec.FCalibration = calibration;
        ASSERT_TRUE(FStore->InsertRecord(rec, dfXct));
    }
    TPictureViewer* Viewer() const { return TPictureViewer::Find(FForm->window()); }
    // Measures the hair's width in the viewer by the keys alone and keeps it.
    void MeasureWidthByKeys()
    {
        FForm->MeasureBn->click();
        TPictureViewer* viewer = Viewer();
        ASSERT_NE(viewer, nullptr);
        viewer->resize(900, 560);
        ASSERT_TRUE(QTest::qWaitFor([viewer] { return viewer->View->width() > 300; }));
        ASSERT_TRUE(viewer->MeasureBar->WidthToolBn->isChecked());
        viewer->View->setFocus();
        QTest::keyClick(viewer->View, Qt::Key_Escape);
        QTest::keyClick(viewer->View, Qt::Key_Right);
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Tab, Qt::Key_Left}) {
            for (int i = 0; i < (key == Qt::Key_Tab ? 1 : 5); ++i)
                QTest::keyClick(viewer->View, key,
                                key == Qt::Key_Tab ? Qt::NoModifier : Qt::ShiftModifier);
        }
        ASSERT_TRUE(viewer->MeasureBar->Layer()->Result())
            << viewer->MeasureBar->Layer()->Problem().toStdString();
        QTest::keyClick(viewer->View, Qt::Key_Return);
    }
};
} // namespace

// A width measured by the keys alone in the viewer opened by Measure is kept with the image: it
// is in the image's description, still there after a restart, and gone once deleted.
TEST_F(MeasureOnImageTest, AWidthIsKeptWithTheImageAcrossARestartAndCanBeDeleted)
{
    KeepHair();
    Open();
    EXPECT_TRUE(FForm->Label1->text().contains("Calibration 40x objective: 0.5 \u00b5m per pixel"));
    MeasureWidthByKeys();
    const QList<TMeasurement> kept = FStore->CurrentMeasurements();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_NEAR(kept.first().Pixels, 60, 0.5);
    const QString line = TMeasureText::Line(kept.first(), 0.5);
    EXPECT_TRUE(line.startsWith("Hair width 30.")) << line.toStdString();
    EXPECT_TRUE(FForm->Label1->text().contains(line)) << FForm->Label1->text().toStdString();
    // The description grows by the line, and shows whole once laid out.
    const QLabel* words = FForm->Label1;
    EXPECT_TRUE(QTest::qWaitFor(
        [words] { return words->height() >= words->heightForWidth(words->width()); }, 1000));
    KeepShot(FHost.get(), "compare-panel-measured");
    EXPECT_EQ(FForm->MeasureBn->property("helpContext").toInt(), cHelpMeasuring);
    EXPECT_EQ(FForm->CalibrateBn->property("helpContext").toInt(), cHelpCalibrate);

    Restart();
    EXPECT_TRUE(FForm->Label1->text().contains(line)) << FForm->Label1->text().toStdString();
    QTest::keyClick(FForm->ImagePanel, Qt::Key_Return);
    ASSERT_NE(Viewer(), nullptr);
    QListWidget* list = Viewer()->MeasureBar->MeasuresList;
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), line);
    list->setCurrentRow(0);
    Viewer()->MeasureBar->DeleteBn->click();
    EXPECT_TRUE(FStore->CurrentMeasurements().isEmpty());
    EXPECT_FALSE(FForm->Label1->text().contains("Hair width"));
}

// "Use as diameter" makes the width the diameter criterion in one step; the Search summary
// says on which image it was measured until the criterion is changed otherwise.
TEST_F(MeasureOnImageTest, UseAsDiameterSetsTheCriterionAndTheSummaryNamesTheImage)
{
    KeepHair();
    Open();
    MeasureWidthByKeys();
    TMeasureBar* bar = Viewer()->MeasureBar;
    ASSERT_EQ(bar->MeasuresList->currentRow(), 0);
    FMainForm.FUpdates.clear();
    bar->DiameterBn->click();
    EXPECT_EQ(FIniFiler.FDiameter, 30);
    EXPECT_EQ(FMainForm.FUpdates.size(), 1) << "the tree and the Search form are redrawn";
    const auto summary = [this] { return FStore->DefnStrings()->ToSearchString(); };
    EXPECT_TRUE(summary().contains("30 microns, measured on image 1 of sample 1\n"))
        << summary().toStdString();
    FStore->SetMatchAsInt(dfDiameter, 45);
    EXPECT_TRUE(summary().contains("45 microns\n")) << summary().toStdString();
    EXPECT_FALSE(summary().contains("measured on"));
}

// An image recorded without a calibration is given one later in the edit dialog; the compare
// panel's description then names it.
TEST_F(MeasureOnImageTest, AnImageWithoutACalibrationIsGivenOneInTheEditDialog)
{
    KeepHair(TCalibration{});
    Open();
    EXPECT_FALSE(FStore->CurrentCalibration().IsValid());
    ModalScript script([](QDialog* dialog) {
        if (auto* edit = qobject_cast<TEditCapForm*>(dialog)) {
            EXPECT_EQ(edit->CalibrationLabel->text(), "None");
            edit->CalibrateBn->click();
            KeepShot(edit, "edit-dialog-calibrated");
            EXPECT_EQ(edit->CalibrationLabel->text(), "10x objective: 2 \u00b5m per pixel");
            edit->accept();
            return;
        }
        auto* calibrate = qobject_cast<TCalibrateForm*>(dialog);
        ASSERT_NE(calibrate, nullptr);
        EXPECT_TRUE(calibrate->GiveCb->isChecked()) << "an image without one is offered it";
        calibrate->Layer->SetLine({100, 150}, {300, 150});
        calibrate->LengthSpin->setValue(400);
        calibrate->NameEdit->setText("10x objective");
        calibrate->OkBn->click();
    });
    Bn(cEdTwainBn)->trigger();
    EXPECT_EQ(script.FSeen, (QStringList{"TEditCapForm", "TCalibrateForm"}));
    EXPECT_EQ(FStore->CurrentCalibration(), (TCalibration{"10x objective", 2.0}));
    EXPECT_TRUE(FForm->Label1->text().contains("Calibration 10x objective: 2 \u00b5m per pixel"));
}

// Measurements kept with an image that cannot be read are never written over, and the viewer
// says so in its measuring tools rather than in a box each time it opens on the image: the
// picture can still be measured, a measurement to be kept is refused with the reason, and the
// text in the table stays as it was.
TEST_F(MeasureOnImageTest, UnreadableMeasurementsAreNotWrittenOver)
{
    const QString unreadable = QStringLiteral("[{\"kind\": ");
    std::mt19937 random(3);
    AddRecords(cUserDataDb, "Twain",
               {{{"id", Id(1, 1, dfXct)},
                 {"DiagFeature", int(dfXct)},
                 {"Image", TJpegImage::FromImage(SyntheticHair::Upright().Render(random)).Data()},
                 {"UmPerPixel", "0.5"},
                 {"Measures", unreadable}}});
    Open();
    EXPECT_TRUE(FForm->Label1->text().contains("cannot be read"))
        << FForm->Label1->text().toStdString();
    QStringList boxes;
    ModalScript script([&boxes](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        boxes << (box ? box->text() : dialog->metaObject()->className());
        dialog->accept();
    });
    for (int opened = 0; opened < 2; ++opened) {
        SCOPED_TRACE(opened);
        FForm->MeasureBn->click();
        ASSERT_NE(Viewer(), nullptr);
        const TMeasureBar* bar = Viewer()->MeasureBar;
        EXPECT_TRUE(bar->UnreadableLbl->isVisibleTo(Viewer()));
        EXPECT_TRUE(bar->UnreadableLbl->text().contains("cannot be read"))
            << bar->UnreadableLbl->text().toStdString();
        EXPECT_TRUE(bar->UnreadableLbl->toolTip().contains("unterminated object"))
            << "the reason is at hand";
        EXPECT_EQ(bar->MeasuresList->count(), 0);
        EXPECT_EQ(bar->CalibrationLbl->text(), TMeasureText::Calibration({"", 0.5}));
        QTest::qWait(100);
        EXPECT_EQ(boxes, QStringList()) << "nothing asks to be told in a box";
    }
    MeasureWidthByKeys();
    TMeasureBar* bar = Viewer()->MeasureBar;
    ASSERT_TRUE(QTest::qWaitFor([&boxes] { return !boxes.isEmpty(); }, 2000));
    EXPECT_EQ(boxes.size(), 1) << boxes.join('|').toStdString();
    EXPECT_TRUE(boxes.last().contains("cannot be read, so no others are kept"));
    EXPECT_EQ(bar->MeasuresList->count(), 0);
    ASSERT_TRUE(bar->Layer()->Result()) << "the picture is still measured";
    EXPECT_FALSE(bar->ResultLbl->text().contains("Enter keeps it"))
        << bar->ResultLbl->text().toStdString();
    KeepShot(Viewer(), "viewer-unreadable-measurements");
    ASSERT_EQ(Stored().size(), 1);
    EXPECT_EQ(Stored().first().measures, unreadable);
}
