/*
 * Drives the TExpOptForm export dialog as a user would and checks the species report it builds
 * through each of its outputs. OpenDialog opens the dialog with a level id selected, and species
 * are chosen from SrcList into DstList. The report is read back from the clipboard text, from the
 * saved RTF through UnrtfLines and from printed PDFs through PdfLines. Modal dialogs raised by a
 * button are answered by a ModalScript callback. The options ticked in one report are kept in
 * FIniFiler and seen again at the next opening.
 */
#include "PrintFixture.h"

#include "../core/ReadOnlyDir.h"
#include "ExternalTools.h"
#include "FailedPrint.h"
#include "FileSizeLimit.h"
#include "ModalScript.h"
#include "PrintToFile.h"
#include "TabOrder.h"
#include "TestFiles.h"
#include "platform/THelpViewer.h"
#include "platform/TRtfReader.h"
#include "printsrc/TExpOptForm.h"
#include "printsrc/TReportPage.h"
#include "twainsrc/TImageRec.h"
#include "twainsrc/TTwainDefnServer.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <functional>

namespace {
// cTitle is 23 characters with its closing space; the report's first line goes on after it with
// the date.
const QString cTitle = "Vellora species report ";
const QString cMacropodidae = "(Subclass: Marsupialia, Order: Diprotodontia, Family: Macropodidae)";
const QString cVombatidae = "(Subclass: Marsupialia, Order: Diprotodontia, Family: Vombatidae)";
const QString cDasyuridae = "(Subclass: Marsupialia, Order: Dasyuromorphia, Family: Dasyuridae)";
const QString cPlatypus = "(Subclass: Monotremata, Order: Monotremata, Family: Ornithorhynchidae)";
// Two kangaroos of one family and a wombat of another, chosen out of tree order.
const QStringList cThree = {"Vombatus ursinus", "Macropus rufus", "Macropus giganteus"};

// Adds helpers that act through the dialog's buttons and return what each output produced.
class ExpOptFormTest : public PrintFixture
{
protected:
    // The saved report goes under the name Vellora.rtf in the export folder, the name the file
    // dialog is expected to propose.
    QString ExportFile() const { return FIniFiler.GetExportDir() + "/Vellora.rtf"; }

    // The report as the clipboard's plain text, the date of the title taken out.
    QStringList CopiedLines()
    {
        FForm->ClipBn->click();
        QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
        // On the clipboard the title runs into four tabs and the date. Only that line is
        // rewritten, so the expected lists hold on any day; a first line without the title passes
        // through unchanged.
        if (!lines.isEmpty() && lines.first().startsWith(cTitle + "\t\t\t\t"))
            lines.first() = cTitle + "<date>";
        return lines;
    }

    // Saves through the File button as the user would: the file dialog answered with path, a
    // question about replacing a file answered Yes. The text of any error shown after.
    QString SaveAs(const QString& path)
    {
        QString error;
        ModalScript user([&](QDialog* dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(dialog)) {
                // Records where the dialog opened and which file it proposed before path replaces
                // them, for the checks of folder and name offered.
                FDialogFolder = files->directory().absolutePath();
                FDialogFile = files->selectedFiles().value(0);
                files->selectFile(path);
                // accept is a slot, so it is called by name through the meta-object system.
                QMetaObject::invokeMethod(files, "accept");
            } else if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                // A box with a Yes button is taken as the question about replacing a file and
                // answered Yes. Any other box is an error, and its text is kept and returned.
                if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                    yes->click();
                    return;
                }
                error = box->text();
                box->accept();
            }
        });
        // The button's slot runs inside click(), so any dialog it opens has been answered by the
        // time click returns and error is final.
        FForm->FileBn->click();
        return error;
    }

    // Prints through the Print button to a PDF file; the text of any error box shown after.
    QString PrintTo(const QString& pdf)
    {
        return PrintToPdf([this] { FForm->PrintBn->click(); }, pdf);
    }

    QString PrintToFile(const QString& path = {})
    {
        // The global helper is named with :: because this member of the same name hides it.
        return ::PrintToFile([this] { FForm->PrintBn->click(); }, path);
    }

    void CancelAtFirstSpecies()
    {
        // When the progress bar first reaches 1, the Done button is clicked, stopping the build at
        // its first species. The connection lasts as long as the form, so it stops every later
        // build in the test.
        QObject::connect(FForm->ProgressBar, &QProgressBar::valueChanged, FForm.get(),
                         [this](int value) {
                             if (value == 1)
                                 FForm->DoneBn->click();
                         });
    }

    // The folder and file the last file dialog opened with, filled in by SaveAs.
    QString FDialogFolder;
    QString FDialogFile;
};

TEST_F(ExpOptFormTest, TheChoiceStartsFromTheSelectionOrFromEveryVisibleSpecies)
{
    // Each case gives the level id selected when the dialog opens, whether the visible species are
    // then taken instead, and the species expected in the chosen list.
    const struct
    {
        int selected;
        bool all;
        QStringList chosen;
    } cases[] = {
        {SpeciesLevelId(2), false, {"Macropus rufus"}},
        {TIniFiler::PackLevelId(ltFamily, 21), false, {}},
        {0, false, {}},
        {SpeciesLevelId(2),
         true,
         {"Dasyurus viverrinus", "Macropus giganteus", "Macropus rufus", "Ornithorhynchus anatinus",
          "Vombatus ursinus"}},
    };
    // The source list holds all five species in every case. The exclude buttons follow whether
    // anything is chosen, while Include stays enabled even with nothing chosen. A family's level
    // id, like id 0, chooses no species.
    for (const auto& c : cases) {
        OpenDialog(c.selected);
        if (c.all)
            FForm->VisibleRb->click();
        EXPECT_EQ(Items(FForm->DstList), c.chosen) << c.selected;
        EXPECT_EQ(Items(FForm->SrcList).size(), 5);
        EXPECT_EQ(FForm->ExcludeBtn->isEnabled(), !c.chosen.isEmpty());
        EXPECT_EQ(FForm->ExAllBtn->isEnabled(), !c.chosen.isEmpty());
        EXPECT_TRUE(FForm->IncludeBtn->isEnabled());
    }
}

TEST_F(ExpOptFormTest, TheTransferButtonsMoveSpeciesOnceEach)
{
    OpenDialog(SpeciesLevelId(2));
    FForm->SrcList->clearSelection();
    FForm->SrcList->item(2)->setSelected(true); // Macropus rufus, chosen already
    FForm->SrcList->item(4)->setSelected(true);
    // Clicking Include twice, with one of the two already chosen, still leaves each species in the
    // chosen list once.
    FForm->IncludeBtn->click();
    FForm->IncludeBtn->click();
    EXPECT_EQ(Items(FForm->DstList), (QStringList{"Macropus rufus", "Vombatus ursinus"}));
    EXPECT_EQ(FForm->SrcList->selectedItems().size(), 1);

    FForm->DstList->clearSelection();
    FForm->DstList->item(1)->setSelected(true);
    FForm->ExcludeBtn->click();
    EXPECT_EQ(Items(FForm->DstList), QStringList{"Macropus rufus"});
    // The selection moves to what is now the last item.
    EXPECT_TRUE(FForm->DstList->item(0)->isSelected());

    // Include all copies the source list in its order. Exclude all empties the chosen list and
    // disables both exclude buttons.
    FForm->IncAllBtn->click();
    EXPECT_EQ(Items(FForm->DstList), Items(FForm->SrcList));
    FForm->ExAllBtn->click();
    EXPECT_TRUE(Items(FForm->DstList).isEmpty());
    EXPECT_FALSE(FForm->ExcludeBtn->isEnabled());
    EXPECT_FALSE(FForm->ExAllBtn->isEnabled());
}

TEST_F(ExpOptFormTest, SpeciesAreWrittenInTreeOrderUnderOneHeadingPerFamily)
{
    const QString closing = "Produced with Vellora, a key to Australian mammals by their hair. "
                            "Check an identification against reference samples before relying "
                            "on it.";
    // Each case gives the species chosen, the Notes and User options, and the clipboard lines
    // expected.
    const struct
    {
        QStringList chosen;
        bool notes;
        bool userNotes;
        QStringList lines;
    } cases[] = {
        {cThree,
         true,
         false,
         {cTitle + "<date>", "", "", cMacropodidae, "Eastern grey kangaroo", "Hair of species 3.",
          "", "Red kangaroo", "Hair of species 2.", "", cVombatidae, "common wombat",
          "Hair of species 1.", "", closing}},
        // Without notes each species is its names only; no user notes give no "Notes".
        {{"Ornithorhynchus anatinus", "Dasyurus viverrinus"},
         false,
         true,
         {cTitle + "<date>", "", "", cDasyuridae, "Dasyurus viverrinus (Eastern quoll)", "",
          cPlatypus, "Ornithorhynchus anatinus (Platypus)", "", closing}},
    };
    // Hair lines are turned off once for both cases, so each species shows only its names and,
    // when asked, its notes.
    OpenDialog();
    FForm->HairCb->setChecked(false);
    // In the first case the species come out by family, Macropodidae before Vombatidae, and within
    // the family species 3 before species 2, although cThree lists the wombat first.
    for (const auto& c : cases) {
        Choose(c.chosen);
        FForm->NotesCb->setChecked(c.notes);
        FForm->UserCb->setChecked(c.userNotes);
        EXPECT_EQ(CopiedLines(), c.lines);
    }
}

// The hair characteristics stand under each species' heading in the saved file, on the
// clipboard and on paper while their option is on, and the option is kept for the next report.
TEST_F(ExpOptFormTest, TheHairCharacteristicsAreReportedOnlyWithTheirOption)
{
    const QString pdf = FTemp.filePath("report.pdf");
    for (const bool hair : {false, true}) {
        SCOPED_TRACE(hair);
        OpenDialog(SpeciesLevelId(1));
        EXPECT_EQ(FForm->HairCb->isChecked(), !hair) << "the choice of the last report";
        FForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
        QTest::keyClick(FForm.get(), Qt::Key_I, Qt::AltModifier);
        // The key press is handled through the event loop, so the test waits up to a second for
        // the box to change.
        ASSERT_TRUE(QTest::qWaitFor([&] { return FForm->HairCb->isChecked() == hair; }, 1000));
        // The choice reaches FIniFiler as soon as the box changes, before any report is made.
        EXPECT_EQ(FIniFiler.FReportHair, hair);
        ASSERT_EQ(SaveAs(ExportFile()), QString());
        PrintTo(pdf);
        // With VELLORA_SHOTS naming a folder, the dialog and the printed report are kept there.
        if (const QString shots = qEnvironmentVariable("VELLORA_SHOTS"); !shots.isEmpty()) {
            const QString name = QStringLiteral("%1/report-hair%2-x%3")
                                     .arg(shots)
                                     .arg(int(hair))
                                     .arg(FForm->devicePixelRatio());
            FForm->grab().save(name + ".png");
            // QFile::copy does not replace an existing file, so an older copy is removed first.
            QFile::remove(name + ".pdf");
            QFile::copy(pdf, name + ".pdf");
        }
        const QStringList copied = Words(CopiedLines());
        // The same checks run on the clipboard words, the saved RTF read back and the printed PDF.
        for (const QStringList& lines :
             {copied, Words(UnrtfLines(ExportFile())), Words(PdfLines(pdf))}) {
            const qsizetype heading = lines.indexOf("common wombat");
            ASSERT_GE(heading, 0) << lines.join('|').toStdString();
            // With hair on, the line after the wombat's heading is its first characteristic; with
            // it off, its notes follow at once.
            EXPECT_EQ(lines.value(heading + 1), hair ? "Cross-section: L3" : "Hair of species 1.");
            EXPECT_EQ(lines.contains("Maximum diameter: not recorded"), hair);
            EXPECT_TRUE(lines.contains("Hair of species 1."));
        }
    }
}

// With its option on, each species is followed by what tells it from the rest of the group, in
// the saved file, on the clipboard and on paper; the option is kept for the next report.
TEST_F(ExpOptFormTest, HowToTellEachSpeciesApartIsReportedWithItsOption)
{
    const QString pdf = FTemp.filePath("report.pdf");
    const QString wombat = "Told apart from all but 1 other species by: Cross-section: L3. These "
                           "are the fewest features that do. Not told apart from: Macropus "
                           "giganteus (Eastern grey kangaroo) by any feature recorded.";
    const QString platypus = "Told apart from every other species by: Cross-section: L7. These "
                             "are the fewest features that do.";
    // The first opening expects the option cleared and Alt+T ticks it. The kept choice makes the
    // second opening start ticked, and Alt+T clears it.
    for (const bool told : {true, false}) {
        SCOPED_TRACE(told);
        OpenDialog();
        EXPECT_EQ(FForm->DiagnosisCb->isChecked(), !told) << "the choice of the last report";
        FForm->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
        QTest::keyClick(FForm.get(), Qt::Key_T, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return FForm->DiagnosisCb->isChecked() == told; }, 1000));
        EXPECT_EQ(FIniFiler.FReportDiagnosis, told);
        Choose({"Vombatus ursinus", "Ornithorhynchus anatinus"});
        ASSERT_EQ(SaveAs(ExportFile()), QString());
        PrintTo(pdf);
        // Words(), as the printed page breaks a long line where it must.
        for (const QString& text :
             {Words(CopiedLines()).join(' '), Words(UnrtfLines(ExportFile())).join(' '),
              Words(PdfLines(pdf)).join(' ')}) {
            // Each passage must sit between the last hair characteristic, which ends in "not
            // recorded", and the species' notes. The check therefore covers its place as well as
            // its presence.
            EXPECT_EQ(text.contains("not recorded " + wombat + " Hair of species 1."), told)
                << text.toStdString();
            EXPECT_EQ(text.contains("not recorded " + platypus + " Hair of species 5."), told)
                << text.toStdString();
            EXPECT_EQ(text.contains("Told apart from"), told);
        }
    }
}

TEST_F(ExpOptFormTest, TheTitleIsLargeAndItsDateSmallFromCharacter23)
{
    OpenDialog(SpeciesLevelId(5));
    FForm->ClipBn->click();
    QTextDocument copied;
    TRtfReader::Read(QGuiApplication::clipboard()->mimeData()->data("text/rtf"), copied);
    const QTextBlock title = copied.firstBlock();
    ASSERT_TRUE(title.text().startsWith(cTitle + "\t"));
    for (auto it = title.begin(); !it.atEnd(); ++it) {
        const QTextFragment part = it.fragment();
        const QFont font = part.charFormat().font();
        // cTitle is 23 characters, so fragments from position 23 on are the tabs and the date, in
        // 10-point plain Arial. The title before them is 24-point bold Times New Roman.
        const bool date = part.position() >= 23;
        EXPECT_EQ(font.pointSize(), date ? 10 : 24) << part.text().toStdString();
        EXPECT_EQ(font.bold(), !date);
        EXPECT_EQ(font.family(), date ? "Arial" : "Times New Roman");
    }
}

// The issue's road: a report saved to RTF and printed to PDF holds the same text, read back by
// tools of other makers.
TEST_F(ExpOptFormTest, AReportSavedAndPrintedReadsTheSameInUnrtfAndPdftotext)
{
    OpenDialog();
    // Without the hair lines the three species fit on one page, whatever the last report chose.
    FForm->HairCb->setChecked(false);
    Choose(cThree);
    FForm->ClipBn->click();
    // The clipboard lines are taken first; the saved and printed reports are both compared with
    // them.
    const QStringList lines = QGuiApplication::clipboard()->text().split(u'\n');
    ASSERT_EQ(SaveAs(ExportFile()), QString());
    // The file dialog opens in the export folder with Vellora.rtf proposed.
    EXPECT_EQ(FDialogFolder, QDir(FIniFiler.GetExportDir()).absolutePath());
    EXPECT_EQ(QFileInfo(FDialogFile).fileName(), "Vellora.rtf");
    const QString pdf = FTemp.filePath("report.pdf");
    PrintTo(pdf);

    // Each action writes the time of its own build; the rest is the same text throughout.
    const QString year = QString::number(QDate::currentDate().year());
    // The lazy capture takes everything between the title and the first family heading as the
    // date. It must contain the current year and is replaced by <date>.
    const auto withoutDate = [&year](const QStringList& lines) {
        static const QRegularExpression title(
            QStringLiteral("^Vellora species report (.*?) \\(Subclass: "));
        QString text = Words(lines).join(' ');
        const QRegularExpressionMatch date = title.match(text);
        EXPECT_TRUE(date.captured(1).contains(year)) << text.left(80).toStdString();
        return text.replace(date.capturedStart(1), date.capturedLength(1), "<date>");
    };
    const QString copied = withoutDate(lines);
    EXPECT_TRUE(copied.startsWith("Vellora species report <date> " + cMacropodidae));
    EXPECT_EQ(withoutDate(UnrtfLines(ExportFile())), copied);
    // The PDF adds only its page footer.
    EXPECT_EQ(withoutDate(PdfLines(pdf)), copied + " Page 1");
    EXPECT_EQ(PdfPages(pdf), 1);
    // Saving and printing leave the dialog open, its button still reading Done.
    EXPECT_EQ(FForm->DoneBn->text(), "&Done");
    EXPECT_TRUE(FForm->isVisible());
}

// Word processors lay a saved report out on the report's page, not on a paper of their own.
TEST_F(ExpOptFormTest, LibreOfficeLaysASavedReportOutOnTheReportPage)
{
    if (LibreOffice().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed (package libreoffice-writer-nogui)";
    OpenDialog();
    Choose(cThree);
    ASSERT_EQ(SaveAs(ExportFile()), QString());
    const QString pdf = LibreOfficePdfs({ExportFile()}, FTemp.filePath("pdf")).first();
    // The RTF's page must come through to the word processor's PDF: its size matches
    // TReportPage::Default in points to within one.
    const QRectF paper = TReportPage::Default().fullRect(QPageLayout::Point);
    const QSizeF size = PdfPageSize(pdf);
    EXPECT_NEAR(size.width(), paper.width(), 1);
    EXPECT_NEAR(size.height(), paper.height(), 1);
    EXPECT_TRUE(Words(PdfLines(pdf)).join(' ').contains(cMacropodidae));
}

// Printed to a file, the report goes to the export folder under its name and the time, in
// characters every common file system takes, unless the user names another file.
TEST_F(ExpOptFormTest, APrintToAFileGoesToTheExportFolderUnlessTheUserNamesAnother)
{
    OpenDialog();
    FForm->HairCb->setChecked(false);
    Choose(cThree);
    // The name offered is accepted as is here, so that file is the one written: date and
    // four-digit time in the export folder.
    const QString offered = PrintToFile();
    const QFileInfo file(offered);
    EXPECT_EQ(file.absolutePath(), QDir(FIniFiler.GetExportDir()).absolutePath());
    static const QRegularExpression name(
        QStringLiteral("^Vellora Species Report \\d{4}-\\d\\d-\\d\\d \\d{4}\\.pdf$"));
    EXPECT_TRUE(name.match(file.fileName()).hasMatch()) << offered.toStdString();
    EXPECT_EQ(PdfPages(offered), 1);
    EXPECT_EQ(PdfLines(offered).value(0).left(cTitle.size()), cTitle);

    const QString mine = FTemp.filePath("mine.pdf");
    // Naming another file still offers the export folder, but the PDF goes to mine. The export
    // folder keeps only the first PDF.
    EXPECT_EQ(QFileInfo(PrintToFile(mine)).absolutePath(), file.absolutePath());
    EXPECT_EQ(PdfPages(mine), 1);
    EXPECT_EQ(QDir(file.absolutePath()).entryList({"*.pdf"}), QStringList{file.fileName()});
}

TEST_F(ExpOptFormTest, WithoutAnExportFolderAPrintToAFileIsOfferedTheHomeFolder)
{
    OpenDialog(SpeciesLevelId(1));
    // With the export folder removed and the user folder read-only, the export folder cannot be
    // created again, so the home folder is offered.
    QDir(UserDir() + "/Export").removeRecursively();
    QString offered;
    {
        const ReadOnlyDir locked(UserDir());
        if (!locked.isReadOnly())
            GTEST_SKIP() << "the folder cannot be made read-only here";
        offered = PrintToFile();
    }
    EXPECT_EQ(QFileInfo(offered).absolutePath(), QDir::home().absolutePath());
    EXPECT_EQ(PdfPages(offered), 1);
    // The PDF lands in the real home folder, so it is removed afterwards.
    QFile::remove(offered);
}

TEST_F(ExpOptFormTest, ThePreviewShowsTheReportPages)
{
    OpenDialog();
    FForm->VisibleRb->click();
    const TPreviewSeen seen = PreviewOf([this] { FForm->PreviewBn->click(); });
    // Five species with their characteristics run onto a second page.
    EXPECT_EQ(seen.Pages, 2);
    EXPECT_EQ(seen.Title, "Export species data");
}

// The preview's own Print, to a PDF file, keeps an old file as surely as the Print button.
TEST_F(ExpOptFormTest, APrintFromThePreviewReplacesTheOldFileWholeOrNotAtAll)
{
    OpenDialog(SpeciesLevelId(1));
    const auto printFromPreview = [this](const QString& pdf) {
        // The third argument finds the preview dialog's Print action and triggers it, so the print
        // goes through the preview instead of the Print button.
        return PrintToPdf([this] { FForm->PreviewBn->click(); }, pdf,
                          [](QDialog* dialog) {
                              for (QAction* action : dialog->findChildren<QAction*>())
                                  if (action->text() == "Print")
                                      action->trigger();
                          });
    };
    // The checks are the shared ones also run for the Print button further down, here under the
    // name TPrintExpForm.Preview.
    ExpectPrintsReplaceTheOldFileWholeOrNotAtAll(FTemp.filePath("printed"), "TPrintExpForm.Preview",
                                                 cTitle, printFromPreview);
}

TEST_F(ExpOptFormTest, SavingOverAFileInAReadOnlyFolderSaysSoAndKeepsTheOldFile)
{
    const QString folder = FTemp.filePath("locked");
    const QString file = folder + "/Vellora.rtf";
    writeFile(file, "old report");
    OpenDialog(SpeciesLevelId(1));
    // ReadOnlyDir makes the folder read-only while it lives. Where the platform still lets the
    // test write, the test is skipped.
    const ReadOnlyDir locked(folder);
    if (!locked.isReadOnly())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    const QString error = SaveAs(file);
    EXPECT_TRUE(error.startsWith("TExpOptForm.FileBnClick: Cannot save " + file + ": "))
        << error.toStdString();
    EXPECT_TRUE(error.endsWith("The file on disk was left as it was.")) << error.toStdString();
    EXPECT_EQ(readFile(file), "old report");
    // Listing hidden files too shows that nothing was left beside the old file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Vellora.rtf"});
}

TEST_F(ExpOptFormTest, ASaveThatFailsMidwayKeepsTheOldFileAndLeavesNothingElse)
{
    writeFile(ExportFile(), "old report");
    OpenDialog();
    FForm->VisibleRb->click();
    QString error;
    {
        // FileSizeLimit caps how large a written file may grow while it lives, so saving all five
        // species fails midway. The scope ends the cap before the checks.
        const FileSizeLimit fullDisk(200);
        error = SaveAs(ExportFile());
    }
    EXPECT_TRUE(error.startsWith("TExpOptForm.FileBnClick: Cannot save ")) << error.toStdString();
    EXPECT_EQ(readFile(ExportFile()), "old report");
    EXPECT_EQ(QDir(FIniFiler.GetExportDir()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Vellora.rtf"});
    // After the failure the File button can be used again.
    EXPECT_TRUE(FForm->FileBn->isEnabled());
}

TEST_F(ExpOptFormTest, APrintToAPdfFileReplacesTheOldFileWholeOrNotAtAll)
{
    OpenDialog(SpeciesLevelId(1));
    ExpectPrintsReplaceTheOldFileWholeOrNotAtAll(
        FTemp.filePath("printed"), "TPrintExpForm.Print", cTitle,
        [this](const QString& pdf) { return PrintTo(pdf); });
}

TEST_F(ExpOptFormTest, CancelDuringTheBuildWritesCopiesAndPrintsNothing)
{
    writeFile(ExportFile(), "old report");
    OpenDialog();
    FForm->VisibleRb->click();
    // Every build from here on is stopped at its first species.
    CancelAtFirstSpecies();
    QGuiApplication::clipboard()->setText("before");

    // A cancelled save shows no error and leaves the old file as it was.
    ASSERT_EQ(SaveAs(ExportFile()), QString());
    EXPECT_EQ(readFile(ExportFile()), "old report");
    // The visible species are chosen again before each action.
    FForm->VisibleRb->click();
    FForm->ClipBn->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    FForm->VisibleRb->click();
    {
        // Any dialog would be rejected and listed in FSeen. An empty list shows that the cancelled
        // print and preview never opened one.
        ModalScript user([](QDialog* dialog) { dialog->reject(); });
        FForm->PrintBn->click();
        FForm->VisibleRb->click();
        FForm->PreviewBn->click();
        EXPECT_TRUE(user.FSeen.isEmpty()) << user.FSeen.join(' ').toStdString();
    }
    EXPECT_TRUE(FForm->isVisible());
    EXPECT_EQ(FForm->DoneBn->text(), "&Done");
    // After the cancels the dialog is back at rest: Done and its label restored, copying enabled
    // and the progress bar hidden.
    EXPECT_EQ(FForm->DoneLabel->text(), "Close this dialog");
    EXPECT_TRUE(FForm->ClipBn->isEnabled());
    EXPECT_FALSE(FForm->ProgressBar->isVisible());
}

TEST_F(ExpOptFormTest, WithNothingChosenNoActionDoesAnything)
{
    // A family level chooses no species, so the chosen list starts empty.
    OpenDialog(TIniFiler::PackLevelId(ltFamily, 21));
    ASSERT_EQ(FForm->DstList->count(), 0);
    QGuiApplication::clipboard()->setText("before");
    ModalScript user([](QDialog* dialog) { dialog->reject(); });
    for (QPushButton* button : {FForm->ClipBn, FForm->FileBn, FForm->PrintBn, FForm->PreviewBn})
        button->click();
    // A short wait lets any queued work from the clicks run before the checks.
    QTest::qWait(50);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    EXPECT_TRUE(user.FSeen.isEmpty()) << user.FSeen.join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(ExportFile()));
}

TEST_F(ExpOptFormTest, TabAndShiftTabVisitEveryControlInOrder)
{
    OpenDialog(SpeciesLevelId(2));
    FForm->activateWindow();
    FForm->SelectedRb->setFocus();
    // The list starts and ends with SelectedRb, so the order must wrap from DoneBn back to the
    // start.
    const QList<QWidget*> order = {FForm->SelectedRb, FForm->NotesCb,     FForm->UserCb,
                                   FForm->HairCb,     FForm->DiagnosisCb, FForm->SrcList,
                                   FForm->IncludeBtn, FForm->IncAllBtn,   FForm->ExcludeBtn,
                                   FForm->ExAllBtn,   FForm->DstList,     FForm->PrintBn,
                                   FForm->PreviewBn,  FForm->FileBn,      FForm->ClipBn,
                                   FForm->HelpBn,     FForm->DoneBn,      FForm->SelectedRb};
    ExpectTabOrder(FForm.get(), order);
}

TEST_F(ExpOptFormTest, MnemonicsEnterEscapeAndF1)
{
    // With the program path in the temporary folder, the help file written here is the one F1
    // opens.
    FIniFiler.FProgramPath = FTemp.path();
    writeFile(FIniFiler.GetHelpFile(),
              "<html><body><a name=\"100\"></a><h1>Contents</h1><a name=\"350\"></a>"
              "<h1>Print and save</h1></body></html>");
    OpenDialog(SpeciesLevelId(2));
    FForm->activateWindow();
    // Alt+A includes all five species, Alt+N clears Notes, Alt+V moves focus to the source list
    // and Alt+C copies. The platypus family heading on the clipboard shows that all five were
    // copied.
    QTest::keyClick(FForm.get(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return FForm->DstList->count() == 5; }, 1000));
    QTest::keyClick(FForm.get(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !FForm->NotesCb->isChecked(); }, 1000));
    QTest::keyClick(FForm.get(), Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), FForm->SrcList);
    QTest::keyClick(FForm.get(), Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return QGuiApplication::clipboard()->text().contains(cPlatypus); }, 1000));

    QTest::keyClick(FForm.get(), Qt::Key_F1);
    THelpViewer* help = THelpViewer::Find(FIniFiler.GetHelpFile());
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    help->close();

    // Return accepts the dialog and Escape rejects it. The dialog is shown again in between so the
    // second key reaches a visible dialog.
    QTest::keyClick(FForm->SrcList, Qt::Key_Return);
    EXPECT_FALSE(FForm->isVisible());
    EXPECT_EQ(FForm->result(), QDialog::Accepted);
    FForm->show();
    QTest::keyClick(FForm->DstList, Qt::Key_Escape);
    EXPECT_FALSE(FForm->isVisible());
    EXPECT_EQ(FForm->result(), QDialog::Rejected);
}
} // namespace

// What the user measured on a recorded image identified as the species goes with the user's own
// notes: in the saved file, on the clipboard and on paper, under the image's name.
TEST_F(ExpOptFormTest, MeasurementsOnRecordedImagesOfTheSpeciesAreReportedWithTheUsersNotes)
{
    // The dialog is opened first; the record added afterwards is read when the report is built.
    OpenDialog(SpeciesLevelId(1));
    ASSERT_TRUE(FDefnServer->CheckUserDataTables());
    {
        // The store is scoped so its data sets are closed before the report reads the records.
        TTwainDefnServer store;
        store.initialise(&FMainForm, &FIniFiler, FDefnServer.get());
        TwainImageLists::TImageRec image;
        image.FImage = TJpegImage::FromImage(QImage(40, 30, QImage::Format_RGB32));
        image.FBatch = 1;
        // At 0.5 µm per pixel, the width's 60 pixels, from edge 20 to edge 80, give the 30 µm set
        // as Value. The report prints these as 30.0 µm and 60.0 px.
        image.FCalibration = {"40x objective", 0.5};
        ASSERT_TRUE(store.InsertRecord(image, dfXct));
        ASSERT_TRUE(store.UpdateTwainId(1, 1, dfXct));
        ASSERT_GT(store.IdentifyRecord(), 0);
        TMeasurement width;
        width.Kind = mkHairWidth;
        width.To = {100, 0};
        width.Edges = {20, 80};
        width.Pixels = 60;
        width.Value = 30;
        ASSERT_TRUE(store.SetCurrentMeasurements({width}));
        store.CloseDataSets();
    }
    const QString pdf = FTemp.filePath("report.pdf");
    // Hair lines are off and user notes on, so the measurements appear with the user's notes.
    FForm->HairCb->setChecked(false);
    FForm->UserCb->setChecked(true);
    ASSERT_EQ(SaveAs(ExportFile()), QString());
    PrintTo(pdf);
    const QStringList expected = {
        "Measured on your recorded images", "Cross-section: image 1 of sample 1",
        "Calibration 40x objective: 0.5 \u00b5m per pixel", "Hair width 30.0 \u00b5m (60.0 px)"};
    for (const QStringList& lines :
         {Words(CopiedLines()), Words(UnrtfLines(ExportFile())), Words(PdfLines(pdf))}) {
        // The four lines must follow one another from the heading in every output.
        const qsizetype heading = lines.indexOf(expected.first());
        ASSERT_GE(heading, 0) << lines.join('|').toStdString();
        EXPECT_EQ(lines.mid(heading, expected.size()), expected) << lines.join('|').toStdString();
    }
}
