/*
 * Gives the editor tests a writable copy of the sample data and scripted user steps in the species
 * editor. SetUp copies the sample tree into DataDir, and OpenOnCopy opens the main window on that
 * copy. RunEditor registers a whenShown script before it triggers a command, so the script runs
 * while the editor is up. ChooseState, Describe, ClickOk and CancelAndDiscard are meant to be
 * called from inside such scripts. Rows reads the copy's tables straight from their files with
 * SQLite.
 */
#include "RefEditorFixture.h"

#include "WhenShown.h"
#include "looksrc/TRichEdit98Editor.h"
#include "refeditor/THairPage.h"
#include "refeditor/TMeasureChooser.h"
#include "refeditor/TNamesPage.h"
#include "refeditor/TNotesPage.h"
#include "refeditor/TPictureList.h"
#include "refeditor/TPicturesPage.h"
#include "refeditor/TSpeciesEditForm.h"
#include "refeditor/TStateChooser.h"
#include "refeditor/TTaxonChooser.h"
#include "refeditor/TWherePage.h"
#include "searchsrc/THwScrollBox.h"
#include "searchsrc/TImagePanel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <sqlite3.h>

namespace {
// Copies each file below from to the same relative path below to, making folders as needed. Hidden
// files are not listed, so they are not copied. A failed ASSERT only returns from this function.
void CopyTree(const QString& from, const QString& to)
{
    const QDir source(from);
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + "/" + source.relativeFilePath(file);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
        ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
    }
}

// The page is brought to the front as well as found, because the clicks and key presses that
// follow need its widgets shown.
template <class T> T* PageOf(TSpeciesEditForm* form, const char* name)
{
    auto* page = qobject_cast<T*>(form->Page(name));
    EXPECT_NE(page, nullptr) << name;
    form->PageControl->setCurrentWidget(page);
    return page;
}
} // namespace

void RefEditorFixture::SetUp()
{
    LookFixture::SetUp();
    // The copy is made before any test opens the window, so each test starts on the sample data as
    // shipped and may change it freely.
    CopyTree(SampleDataDir(), DataDir());
}

void RefEditorFixture::OpenOnCopy(TMode mode)
{
    Open(mode, {}, DataDir());
    // The guard is stopped once the window is open; from here on, the tests answer their dialogs
    // themselves.
    FModalGuard.stop();
}

void RefEditorFixture::RunEditor(const char* command,
                                 const std::function<void(TSpeciesEditForm*)>& script)
{
    bool shown = false;
    // The script is captured by copy so the handler keeps it for as long as it waits; shown is
    // captured by reference so the check after the trigger sees it.
    whenShown<TSpeciesEditForm>([&shown, script](TSpeciesEditForm* form) {
        shown = true;
        script(form);
        // A script that failed midway leaves the editor open: end it so the test goes on.
        if (form->isVisible())
            form->reject();
    });
    // The script and the closing of the editor happen within this call; only then does the check
    // of shown run.
    FForm->action(command)->trigger();
    EXPECT_TRUE(shown) << command;
    Settle();
}

void RefEditorFixture::ChooseState(TSpeciesEditForm* form, TDiagFeature feature, int state)
{
    auto* hair = PageOf<THairPage>(form, "HairPage");
    // The row chosen in the feature list decides which chooser the page shows; the row is the
    // feature's place in PictureFeatures.
    hair->FeatureLb->setCurrentRow(int(THairPage::PictureFeatures().indexOf(feature)));
    TImagePanel* panel = hair->Chooser(feature)->Pictures().Panel(state);
    // An empty panel means the state has no picture to click, and the test stops here.
    ASSERT_TRUE(panel->HasImage()) << feature << " " << state;
    // Every scroll box above the panel scrolls it into view, because a panel out of view is not
    // visible and the click would miss it.
    for (QWidget* up = panel; up; up = up->parentWidget())
        if (auto* scroll = qobject_cast<THwScrollBox*>(up))
            scroll->ensureWidgetVisible(panel);
    ASSERT_TRUE(panel->isVisible());
    QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().center());
}

void RefEditorFixture::Describe(TSpeciesEditForm* form, const TDescription& species)
{
    auto* names = PageOf<TNamesPage>(form, "NamesPage");
    names->LatinEd->clear();
    QTest::keyClicks(names->LatinEd, species.Latin);
    names->CommonEd->clear();
    QTest::keyClicks(names->CommonEd, species.Common);
    names->SubClass->Box()->setCurrentIndex(0);
    names->Order->Box()->setCurrentIndex(0);
    // The family is typed as edit text rather than chosen from the list.
    names->Family->Box()->setEditText("Novidae");
    QTest::keyClicks(names->Family->CommonEdit(), "New-found rats");

    // States follow the order of PictureFeatures, and a shorter list leaves the later features
    // unchosen; for example, {3, 2} sets only the first two.
    for (qsizetype i = 0; i < species.States.size(); ++i)
        ChooseState(form, THairPage::PictureFeatures().at(i), species.States.at(i));
    auto* hair = PageOf<THairPage>(form, "HairPage");
    hair->FeatureLb->setCurrentRow(hair->FeatureLb->count() - 1);
    hair->Measure(dfDiameter)->Spin()->setValue(species.Diameter);

    auto* where = PageOf<TWherePage>(form, "WherePage");
    // Each map lists its own places, so the places are ticked once on the regions map and once on
    // the states map. A place on neither list is left as it was.
    for (QRadioButton* map : {where->RegionsRb, where->StatesRb}) {
        map->click();
        for (int row = 0; row < where->PlacesLb->count(); ++row) {
            QListWidgetItem* item = where->PlacesLb->item(row);
            if (species.Places.contains(TLocation(item->data(Qt::UserRole).toInt())))
                item->setCheckState(Qt::Checked);
        }
    }

    // An empty PictureFile adds no picture, and then no caption is typed either.
    if (!species.PictureFile.isEmpty()) {
        TPictureList* list = PageOf<TPicturesPage>(form, "PicturesPage")->List(dfXct);
        ASSERT_TRUE(list->AddFile(species.PictureFile));
        list->CaptionEd->clear();
        QTest::keyClicks(list->CaptionEd, species.Caption);
    }

    QTextEdit* notes = PageOf<TNotesPage>(form, "NotesPage")->NotesEditor->Editor();
    QTest::keyClicks(notes, species.Notes);
}

void RefEditorFixture::CancelAndDiscard(TSpeciesEditForm* form)
{
    bool asked = false;
    whenShown<QMessageBox>([&asked](QMessageBox* box) {
        asked = box->objectName() == "DiscardQuestion";
        // Alt+D answers the discard question; asked stays false if the box that came up was some
        // other one.
        QTest::keyClick(box, Qt::Key_D, Qt::AltModifier);
    });
    form->CancelBtn->click();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(form->isVisible());
}

QString RefEditorFixture::ClickOk(TSpeciesEditForm* form)
{
    QString message;
    // OK may bring up a message box that blocks inside click. The timer fires every 10 ms within
    // that box's event loop, records the text and accepts the box, so the click returns. When the
    // editor saves and closes, no box shows and the message stays empty.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&message] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Waits while the modal widget is not a message box, or not yet the active window.
        if (!box || !box->isActiveWindow())
            return;
        message = box->text();
        box->accept();
    });
    watch.start(10);
    form->OKBtn->click();
    return message;
}

// Each table is its own file in a folder named after the database, for example
// Hierarchy/species.dat. The result is -1 when the file cannot be opened or the statement fails to
// prepare, otherwise the count, 0 when no row has the id.
int RefEditorFixture::Rows(const QString& database, const QString& table, int id) const
{
    sqlite3* db = nullptr;
    const QByteArray file = (DataDir() + "/" + database + "/" + table + ".dat").toUtf8();
    int rows = -1;
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        // The table name goes into the SQL text in quotes; the id is bound as a parameter.
        const QByteArray sql = "SELECT COUNT(*) FROM \"" + table.toUtf8() + "\" WHERE id = ?";
        sqlite3_prepare_v2(db, sql.constData(), -1, &query, nullptr);
        sqlite3_bind_int(query, 1, id);
        if (query && sqlite3_step(query) == SQLITE_ROW)
            rows = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
    }
    // Closed outside the check because sqlite3_open_v2 can hand back a handle even when it fails;
    // closing a null handle does nothing.
    sqlite3_close(db);
    return rows;
}
