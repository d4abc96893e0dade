// File > "Import species from a spreadsheet..." by keys alone: the mapping proposed from the
// headings, a preview that marks the problem cell and imports nothing, and an import that asks
// before it creates a family.
#include "../refeditor/RefEditorFixture.h"

#include "HelpTopics.h"
#include "TabOrder.h"
#include "TestFiles.h"
#include "TestFolders.h"
#include "WhenShown.h"
#include "core/HelpContexts.h"
#include "tableui/TTableImportForm.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <sqlite3.h>

namespace {
// The eight column headings of the test spreadsheet, in file order; the mapping grid has one row
// per heading in the same order, so index 1 is the vernacular, 6 the cross section and 7 the
// collector.
const QStringList cHeadings{"Scientific name", "Vernacular",         "Subclass",      "Order",
                            "Family",          "Family common name", "Cross section", "Collector"};

// Builds a semicolon-separated file with a heading row and two species rows in one family that the
// opened data lacks. xct fills only the second species' cross-section cell, so "Starry" gives
// exactly one bad cell, in file row 3 (the heading row is row 1), and "Circular" gives none. The
// second vernacular is quoted because it holds the separator. The first row's cross section is two
// values joined by a bar.
QByteArray Spreadsheet(const QString& xct)
{
    return QStringLiteral("%1\n"
                          "Tabulus primus;Table beast;Metatheria;Dasyuromorphia;Tabulidae;Table "
                          "beasts;Oval|Circular;R. Smith\n"
                          "Tabulus secundus;\"Lesser table; beast\";Metatheria;Dasyuromorphia;"
                          "Tabulidae;;%2;R. Smith\n")
        .arg(cHeadings.join(QLatin1Char(';')), xct)
        .toUtf8();
}

// Adds to the reference-editor fixture the steps an import test repeats: write the input file,
// drive the import command through its file dialog and import window, count the species in the
// opened data, and save pictures of the window on request.
class TableImportRoad : public RefEditorFixture
{
protected:
    // Writes into species.csv in the fixture's data folder, truncating anything left from earlier.
    // A failed open is recorded as a test failure, but the path is still returned.
    QString WriteFile(const QByteArray& bytes)
    {
        const QString file = FData.filePath("species.csv");
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        return file;
    }
    // Triggers the command, picks the file in the file window and runs the user's part in the
    // import window.
    void RunImport(const QString& file, const std::function<void(TTableImportForm*)>& script,
                   const char* command = "ImportTableMu")
    {
        // Records that the import window appeared, so a run where the file dialog never leads to
        // the form fails instead of passing with the script unrun.
        bool shown = false;
        // The handlers are armed before the trigger. The file dialog's handler arms the form's
        // handler, then fills in the name and accepts, so the script runs only once the file has
        // been chosen.
        whenShown<QFileDialog>([&](QFileDialog* dialog) {
            whenShown<TTableImportForm>([&](TTableImportForm* form) {
                shown = true;
                script(form);
                // A script cut short by a failed check leaves the window up.
                if (form->isVisible())
                    form->reject();
            });
            // Typed, as selectFile leaves the name the user is typing alone.
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(file);
            // Accepting through the meta-object call runs the dialog's own accept slot, as the OK
            // button would.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // The handlers above do their work while the command runs; shown is checked only after it
        // returns.
        FForm->action(command)->trigger();
        EXPECT_TRUE(shown);
    }
    // Counts the rows of the species table in the opened data's species.dat, opened read-only
    // through SQLite. Returns -1 when the file cannot be opened or no count row comes back.
    int SpeciesCount() const
    {
        sqlite3* db = nullptr;
        const QByteArray file = (DataDir() + "/Hierarchy/species.dat").toUtf8();
        int rows = -1;
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* query = nullptr;
            // If preparation fails, query stays null: the step is skipped, and sqlite3_finalize on
            // a null statement does nothing.
            sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM species", -1, &query, nullptr);
            if (query && sqlite3_step(query) == SQLITE_ROW)
                rows = sqlite3_column_int(query, 0);
            sqlite3_finalize(query);
        }
        // Closed whether or not the open succeeded, since sqlite3_open_v2 can hand back a handle
        // even on failure; closing a null handle does nothing.
        sqlite3_close(db);
        return rows;
    }
    // Saves a picture only when the environment variable names a folder. The file name carries the
    // shot name and the device pixel ratio; for example, "mapping" at ratio 2 becomes
    // tableimport-mapping-scale2.png.
    static void Shot(TTableImportForm* form, const char* name)
    {
        if (const QString shots = qEnvironmentVariable("VELLORA_SHOTS"); !shots.isEmpty())
            form->grab().save(QStringLiteral("%1/tableimport-%2-scale%3.png")
                                  .arg(shots, QLatin1String(name))
                                  .arg(form->devicePixelRatio()));
    }
};
} // namespace

TEST_F(TableImportRoad, AProblemCellIsMarkedAndEscapeLeavesTheDataAsItWas)
{
    WriteProgramHelp({cHelpImportTable});
    OpenOnCopy(mdLook);
    // Taken before the import so the end of the test can show that cancelling from the preview
    // changed nothing.
    const int before = SpeciesCount();
    RunImport(WriteFile(Spreadsheet("Starry")), [&](TTableImportForm* form) {
        QList<QWidget*> order;
        // Column 2 of each mapping row holds the combo box that picks the data field for that
        // heading; a missing box stops the script at once.
        for (int item = 0; item < cHeadings.size(); ++item) {
            auto* box = qobject_cast<QComboBox*>(form->MappingGrid->cellWidget(item, 2));
            ASSERT_TRUE(box);
            order << box;
        }
        // Every heading is proposed but the collector's, which is left out.
        EXPECT_EQ(static_cast<QComboBox*>(order.first())->currentText(), "Latin name");
        EXPECT_EQ(static_cast<QComboBox*>(order.at(1))->currentText(), "Common name");
        EXPECT_EQ(static_cast<QComboBox*>(order.at(6))->currentText(), "Cross-section");
        // Index 0 is the choice that leaves a column out.
        EXPECT_EQ(static_cast<QComboBox*>(order.last())->currentIndex(), 0);
        EXPECT_EQ(form->focusWidget(), order.first());
        // Tab runs through the eight boxes, then Next, Cancel and Help, and wraps back to the
        // first box.
        ExpectTabOrder(form, order + QList<QWidget*>{form->NextBn, form->CancelBn, form->HelpBn,
                                                     order.first()});
        ExpectHelpOnKey(order.first(), Qt::Key_F1, cHelpImportTable);
        Shot(form, "mapping");

        // Return from a mapping box acts as Next and moves to the preview, page 1.
        QTest::keyClick(form->focusWidget(), Qt::Key_Return);
        ASSERT_EQ(form->Pages->currentIndex(), 1);
        EXPECT_FALSE(form->NextBn->isEnabled());
        // Only the bad cross-section cell is reported, so Next stays disabled until the data is
        // corrected.
        ASSERT_EQ(form->ProblemLb->count(), 1) << form->ProblemLb->item(0)->text().toStdString();
        EXPECT_TRUE(form->ProblemLb->item(0)->text().startsWith("Row 3, Cross section: "))
            << form->ProblemLb->item(0)->text().toStdString();
        // The preview grid has no heading row, so grid row 1 is file row 3. Column 6 is the cross
        // section; row 0 of that column holds the valid first species and keeps the default
        // background.
        const QTableWidgetItem* cell = form->PreviewGrid->item(1, 6);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->text(), "Starry");
        EXPECT_TRUE(cell->toolTip().contains("\"Starry\" is not a cross-section state"));
        EXPECT_NE(cell->background(), QBrush());
        EXPECT_EQ(form->PreviewGrid->item(0, 6)->background(), QBrush());
        // Focus lands on the problem list; Down selects its only entry, and that makes the marked
        // cell the grid's current item.
        EXPECT_EQ(form->focusWidget(), form->ProblemLb);
        QTest::keyClick(form->ProblemLb, Qt::Key_Down);
        EXPECT_EQ(form->PreviewGrid->currentItem(), cell);
        Shot(form, "problems");
        // Escape rejects the window, and the species count below confirms nothing was written.
        QTest::keyClick(form->focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(SpeciesCount(), before);
}

TEST_F(TableImportRoad, EnterChecksImportsAndConfirmsTheNewFamily)
{
    OpenOnCopy(mdLook);
    const int before = SpeciesCount();
    QStringList told;
    RunImport(WriteFile(Spreadsheet("Circular")), [&](TTableImportForm* form) {
        // With a valid cross section the preview has no problems, so Next is enabled and focused,
        // and a Return on it starts the import.
        QTest::keyClick(form->focusWidget(), Qt::Key_Return);
        ASSERT_EQ(form->Pages->currentIndex(), 1);
        ASSERT_TRUE(form->NextBn->isEnabled());
        EXPECT_EQ(form->focusWidget(), form->NextBn);
        EXPECT_EQ(form->ProblemLb->count(), 0);
        // Back and forth: the mapping is kept.
        QTest::keyClick(form->BackBn, Qt::Key_Space);
        EXPECT_EQ(form->Pages->currentIndex(), 0);
        QTest::keyClick(form->focusWidget(), Qt::Key_Return);
        ASSERT_EQ(form->Pages->currentIndex(), 1);
        // Two boxes come one after the other: the question about the missing family, then the
        // result. The second handler is armed from inside the first, before Return answers the
        // question, so it is waiting when the result box opens.
        whenShown<QMessageBox>([&](QMessageBox* box) {
            told << box->text();
            whenShown<QMessageBox>([&](QMessageBox* done) {
                told << done->text();
                QTest::keyClick(done, Qt::Key_Return);
            });
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::keyClick(form->focusWidget(), Qt::Key_Return);
    });
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told.first(), "The data has no family Tabulidae. Create them?");
    EXPECT_EQ(told.last(), "Imported 2 species.");
    // Both rows of the spreadsheet become species.
    EXPECT_EQ(SpeciesCount(), before + 2);
}

TEST_F(TableImportRoad, AnSddDocumentsCharacterIsMappedByKeysAndWhatIsLeftOutIsListed)
{
    OpenOnCopy(mdLook);
    const QString folder = FData.filePath("doc");
    // The document is copied into its own folder, with three small grey images written under
    // pictures/ beside it.
    ASSERT_TRUE(QDir().mkpath(folder + "/pictures"));
    const QString file = folder + "/key.sdd.xml";
    ASSERT_TRUE(QFile::copy(VELLORA_SOURCE_DIR "/tests/sdd/ForeignKey.sdd.xml", file));
    for (const char* picture : {"primus-medulla.jpg", "primus-section.png", "primus-burrow.jpg"}) {
        QFile out(folder + "/pictures/" + picture);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(jpegBytes(QSize(24, 24), Qt::gray));
    }
    const int before = SpeciesCount();
    QStringList told;
    RunImport(
        file,
        [&](TTableImportForm* form) {
            // Five mapping rows come from the document; row 3 is the measured character "Hair
            // width".
            ASSERT_EQ(form->MappingGrid->rowCount(), 5);
            EXPECT_EQ(form->MappingGrid->item(3, 0)->text(), "Hair width");
            auto* width = qobject_cast<QComboBox*>(form->MappingGrid->cellWidget(3, 2));
            ASSERT_TRUE(width);
            // A measured character is offered the measurements alone.
            EXPECT_EQ(width->count(), 3);
            EXPECT_EQ(width->currentIndex(), 0);
            // F1 is walked through on the spreadsheet's window, the same window.
            EXPECT_EQ(form->property("helpContext").toInt(), cHelpImportSdd);
            // Tab is pressed until the width box has focus, so the choice below is made from the
            // keyboard.
            while (form->focusWidget() != width)
                QTest::keyClick(form->focusWidget(), Qt::Key_Tab);
            // The first of the three entries is current; one Down selects "Maximum diameter".
            QTest::keyClick(width, Qt::Key_Down);
            EXPECT_EQ(width->currentText(), "Maximum diameter");
            Shot(form, "sdd-mapping");
            QTest::keyClick(form->focusWidget(), Qt::Key_Return);
            ASSERT_EQ(form->Pages->currentIndex(), 1);
            ASSERT_TRUE(form->NextBn->isEnabled()) << form->ProblemLb->count();
            // The preview label lists the characters left out and the areas that match no state or
            // region; the import still goes ahead.
            EXPECT_TRUE(
                form->PreviewLb->text().contains("Characters skipped: Colour of the band (c3)"))
                << form->PreviewLb->text().toStdString();
            EXPECT_TRUE(
                form->PreviewLb->text().contains("Areas that are no state or region: New Zealand"));
            Shot(form, "sdd-preview");
            whenShown<QMessageBox>([&](QMessageBox* box) {
                told << box->text();
                whenShown<QMessageBox>([&](QMessageBox* done) {
                    told << done->text();
                    QTest::keyClick(done, Qt::Key_Return);
                });
                QTest::keyClick(box, Qt::Key_Return);
            });
            QTest::keyClick(form->focusWidget(), Qt::Key_Return);
        },
        "ImportSddMu");
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told.first(), "The data has no family Hirsutidae. Create them?");
    EXPECT_EQ(SpeciesCount(), before + 2);
}
