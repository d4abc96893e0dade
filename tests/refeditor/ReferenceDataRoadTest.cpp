/*
 * Runs two roads of the main window on a copy of the sample data: the private copy taken when the
 * data folder is read-only, and the export of a species. CommandOnReadOnlyData answers the copy
 * question with a ModalScript, rejects whatever window the command opens next, and gathers every
 * expectation that failed into one text. The read-only test runs it inside InPrivateMounts for
 * each command and answer, and skips where no read-only mount can be made. The private place is
 * removed after each round and in TearDown, so no run sees another's copy.
 */
#include "RefEditorFixture.h"

#include "ModalScript.h"
#include "PrivateMounts.h"
#include "TestFiles.h"
#include "WhenShown.h"
#include "platform/TUnZip.h"
#include "refdata/TDataFolderCopy.h"
#include "refeditor/TExportSpeciesForm.h"
#include "refeditor/TPrivateDataCopy.h"
#include "refeditor/TSpeciesEditForm.h"
#include "settings/TIniFiler.h"

#include <QAction>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <sqlite3.h>

namespace {

// Whether both folders hold the same files with the same contents.
bool SameFiles(const QString& one, const QString& other)
{
    // Lists every file, hidden ones included, as a path relative to the folder, sorted so two
    // lists compare in order.
    const auto files = [](const QString& dir) {
        QStringList names;
        QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << QDir(dir).relativeFilePath(it.next());
        names.sort();
        return names;
    };
    const QStringList names = files(one);
    // An empty first folder counts as a mismatch, so two empty or missing folders are never taken
    // as the same.
    if (names.isEmpty() || names != files(other))
        return false;
    for (const QString& name : names)
        if (readFile(one + "/" + name) != readFile(other + "/" + name))
            return false;
    return true;
}

class ReferenceDataRoad : public RefEditorFixture
{
protected:
    void TearDown() override
    {
        // The private place lies outside the temporary folders, so it has to be removed by hand.
        QDir(TDataFolderCopy::PrivatePlace()).removeRecursively();
        RefEditorFixture::TearDown();
    }

    // The user's part on the private-copy road: the answer to the question, then the window of
    // the command, which is left unsaved. What went otherwise than expected, or "ok".
    QByteArray CommandOnReadOnlyData(const char* command, bool yes)
    {
        const QString copy = TDataFolderCopy::PrivatePlace();
        OpenOnCopy(mdLook);
        QString asked;
        bool wentOn = false;
        // Message boxes are answered Yes or No, or closed when that button is missing. The
        // progress dialog of the copy is left to run. Any other dialog is the command's own
        // window: it marks that the command went on and is rejected unsaved.
        ModalScript user([&](QDialog* dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                asked = box->text();
                if (QAbstractButton* answer = box->button(yes ? QMessageBox::Yes : QMessageBox::No))
                    answer->click();
                else
                    box->close();
            } else if (!qobject_cast<QProgressDialog*>(dialog)) {
                wentOn = true;
                dialog->reject();
            }
        });
        FForm->action(command)->trigger();
        QStringList wrong;
        // The question must match exactly the one TPrivateDataCopy builds for these two folders;
        // when nothing was asked, asked stays empty and fails this check.
        if (asked != TPrivateDataCopy::Question(DataDir(), copy))
            wrong << "asked: " + asked;
        if (wentOn != yes)
            wrong << "the command went on: " + QString::number(wentOn);
        const TIniFiler& settings = *FForm->FIniFiler;
        // On Yes the data folder must now be the copy; on No it must still be the original.
        if ((settings.FDataDir == copy) != yes)
            wrong << "the data folder is " + settings.FDataDir;
        if (yes && !settings.FSaveDataDirs.contains(DataDir()))
            wrong << "the old folder left the list";
        // On No the copy must not match the original, for example because it was never made.
        if (yes != SameFiles(DataDir(), copy))
            wrong << "the copy is not whole";
        // The window is destroyed here, inside the private mounts, so the caller reads
        // userprofile.ini only after the window is gone.
        FForm.reset();
        return wrong.isEmpty() ? "ok" : wrong.join("; ").toUtf8();
    }
};

// A data folder that cannot be changed: New species and Import ask once; No changes nothing and
// opens no window; Yes copies the data, switches the Data path (the old one stays listed, the
// profile keeps the new one) and goes on with the command.
TEST_F(ReferenceDataRoad, AReadOnlyDataFolderTakesThePrivateCopyRoad)
{
    // Two commands times two answers make four rounds, each on a fresh read-only mount.
    for (const char* command : {"NewSpeciesMu", "ImportMu"}) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(QString("%1 %2").arg(command, yes ? "Yes" : "No").toStdString());
            const QByteArray outcome = InPrivateMounts([&]() -> QByteArray {
                // A system where MountReadOnly fails returns "skip" instead of a result;
                // GTEST_SKIP below then ends the whole test.
                if (!MountReadOnly(DataDir()))
                    return "skip";
                return CommandOnReadOnlyData(command, yes);
            });
            if (outcome == "skip")
                GTEST_SKIP() << "a folder cannot be mounted read-only here";
            EXPECT_EQ(outcome, QByteArray("ok"));
            const QString profile = readFile(FUser.filePath("userprofile.ini"));
            // The profile keeps the copy as the Data path only after a Yes.
            EXPECT_EQ(profile.contains("Data=" + TDataFolderCopy::PrivatePlace()), yes);
            // The copy is removed so that the next round's question finds no private data already
            // there.
            QDir(TDataFolderCopy::PrivatePlace()).removeRecursively();
        }
    }
}

// Export offers the selected species and writes a package holding it alone.
TEST_F(ReferenceDataRoad, ExportWritesTheSelectedSpeciesToAPackage)
{
    OpenOnCopy(mdLook);
    const int32_t levelId = NthOf(ltSpecies, 3);
    Select(levelId);
    const QString package = FData.filePath("Out/chosen.vpk");
    ASSERT_TRUE(QDir().mkpath(FData.filePath("Out")));
    bool shown = false;
    whenShown<TExportSpeciesForm>([&](TExportSpeciesForm* form) {
        shown = true;
        EXPECT_TRUE(form->SelectedRb->isChecked());
        // Only the selected species is offered; the id compared is the low part of the packed
        // level id.
        EXPECT_EQ(form->ChosenIds(), QList<int>{TPackedInt::fromInt(levelId).low});
        // The package is expected at this path with .vpk added.
        form->FileEd->setText(FData.filePath("Out/chosen"));
        form->ExportBn->click();
        EXPECT_FALSE(form->isVisible());
        // A form left open is closed so that the trigger returns and the checks below run.
        if (form->isVisible())
            form->CloseBn->click();
    });
    FForm->action("ExportSpeciesMu")->trigger();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(QFileInfo::exists(package));

    const QString unpacked = FData.filePath("Unpacked");
    ASSERT_TRUE(QDir().mkpath(unpacked));
    TUnZip zip;
    zip.initialise(unpacked);
    // Only species.dat is unpacked, into a folder of its own.
    zip.DoUnZip(package, {"species.dat"});
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(unpacked + "/species.dat").constData(), &db,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT id FROM species", -1, &query, nullptr);
    QList<int> ids;
    // A statement that fails to prepare leaves the query null, so ids stays empty and the final
    // check fails.
    while (query && sqlite3_step(query) == SQLITE_ROW)
        ids << sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    sqlite3_close(db);
    EXPECT_EQ(ids, QList<int>{TPackedInt::fromInt(levelId).low});
}

} // namespace
