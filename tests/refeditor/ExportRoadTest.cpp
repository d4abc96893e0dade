/*
 * Runs the Export command on a copy of the sample data with the fourth species selected. Scripts
 * set with whenShown before the trigger answer the export form and its closing message. The test
 * then unpacks the written package and reads its species table back with SQLite, to see that the
 * selected species went in alone.
 */
#include "RefEditorFixture.h"

#include "HelpTopics.h"
#include "WhenShown.h"
#include "core/HelpContexts.h"
#include "platform/TUnZip.h"
#include "refeditor/TExportSpeciesForm.h"

#include <QAction>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <sqlite3.h>

namespace {

using ExportRoad = RefEditorFixture;

// Export offers the selected species and writes a package holding it alone; F1 opens its help.
TEST_F(ExportRoad, ExportWritesTheSelectedSpeciesToAPackage)
{
    // The export help topic is written before the window opens, so the F1 check on the file box
    // has a topic to open.
    WriteProgramHelp({cHelpExportSpecies});
    OpenOnCopy(mdLook);
    // NthOf gives a packed level id; the form and the species table hold only its low part, the
    // species id.
    const int32_t levelId = NthOf(ltSpecies, 3);
    Select(levelId);
    // The form gets the path without an extension, and the package is expected at that path with
    // .vpk added.
    const QString package = FData.filePath("Out/chosen.vpk");
    ASSERT_TRUE(QDir().mkpath(FData.filePath("Out")));
    bool shown = false;
    QString told;
    whenShown<TExportSpeciesForm>([&](TExportSpeciesForm* form) {
        shown = true;
        EXPECT_TRUE(form->SelectedRb->isChecked());
        EXPECT_EQ(form->ChosenIds(), QList<int>{TPackedInt::fromInt(levelId).low});
        ExpectHelpOnKey(form->FileEd, Qt::Key_F1, cHelpExportSpecies);
        form->FileEd->setText(FData.filePath("Out/chosen"));
        // Set inside the form's script, this answers the message that comes up during the Export
        // click; its text is kept for the check after the trigger returns.
        whenShown<QMessageBox>([&](QMessageBox* box) {
            told = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        form->ExportBn->click();
        EXPECT_FALSE(form->isVisible());
        // A form left open is closed so that the trigger returns and the failures above are
        // reported.
        if (form->isVisible())
            form->CloseBn->click();
    });
    FForm->action("ExportSpeciesMu")->trigger();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(QFileInfo::exists(package));
    EXPECT_EQ(told, QString("Exported 1 species to %1.\nImport reads the file on another "
                            "computer.")
                        .arg(QDir::toNativeSeparators(package)));

    const QString unpacked = FData.filePath("Unpacked");
    ASSERT_TRUE(QDir().mkpath(unpacked));
    TUnZip zip;
    zip.initialise(unpacked);
    // Only species.dat is taken out, into a folder of its own.
    zip.DoUnZip(package, {"species.dat"});
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(unpacked + "/species.dat").constData(), &db,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT id FROM species", -1, &query, nullptr);
    QList<int> ids;
    // The query is null if the statement failed to prepare; the loop then leaves ids empty and the
    // last check fails.
    while (query && sqlite3_step(query) == SQLITE_ROW)
        ids << sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    sqlite3_close(db);
    EXPECT_EQ(ids, QList<int>{TPackedInt::fromInt(levelId).low});
}

} // namespace
