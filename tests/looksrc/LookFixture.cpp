/*
 * Helpers for tests that drive the main window's Look view as a user would. NthOf and Select work
 * through the species tree's model and view, ShowLookPage through the page tab bar, and WriteNotes
 * through the Notes button and the editor. Restart replaces the form with a fresh one on the same
 * user folder. SavedNotes reads the notes straight from the user's SQLite file and turns the
 * stored RTF into plain text.
 */
#include "LookFixture.h"

#include "looksrc/TLookForm.h"
#include "looksrc/TRichEdit98Editor.h"
#include "platform/TRtfReader.h"
#include "searchsrc/THidPageControl.h"
#include "settings/TIniFiler.h"
#include "treesrc/TSearchTreeForm.h"
#include "treesrc/TSppTreeModel.h"
#include "treesrc/TSppTreeView.h"

#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <sqlite3.h>

TLookForm* LookFixture::Look() const
{
    return FForm->FLook;
}

QTextEdit* LookFixture::Editor() const
{
    return Look()->NotesEditor()->Editor();
}

// Counts only nodes with a valid model index, that is nodes shown in the tree; n is decremented on
// each match, so n = 1 returns the second shown node of the level.
int32_t LookFixture::NthOf(TLevelType level, int n) const
{
    const TSppTreeModel* model = FForm->FSearchTree->TreeView()->Model();
    for (int node = 0; node < model->Count(); ++node) {
        const THwNodeData& data = model->Node(node).Data;
        if (data.FLevel == level && model->IndexOf(node).isValid() && n-- == 0)
            return data.GetLevelId();
    }
    // Reports a test failure without aborting and returns 0 as the id.
    ADD_FAILURE() << "no node " << n << " of level " << level;
    return 0;
}

void LookFixture::Select(int32_t levelId)
{
    TSppTreeView* view = FForm->FSearchTree->TreeView();
    const QModelIndex index = view->Model()->IndexOf(view->Model()->FindLevelId(levelId));
    ASSERT_TRUE(index.isValid()) << levelId;
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    // Waits up to 5000 ms until both the stored selection and the Look view have moved to the
    // clicked id.
    ASSERT_TRUE(RunLoop(5000, [&] {
        return FForm->FIniFiler->FSelectLevelId == levelId && Look()->CurrentId() == levelId;
    })) << levelId;
    Settle();
}

void LookFixture::ShowLookPage(int page)
{
    QTabBar* tabs = Look()->LookPageControl->tabBar();
    ASSERT_TRUE(tabs->isTabVisible(page)) << page;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    Settle();
    ASSERT_EQ(Look()->LookPageControl->currentIndex(), page);
}

void LookFixture::Restart()
{
    // Closing first runs the same close handling as a user close before the form is destroyed.
    FForm->close();
    FForm.reset();
    FForm = std::make_unique<TOndrelMainForm>();
    FForm->initialise();
    FForm->OpenAndRun();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    Settle();
}

QString LookFixture::SavedNotes(int32_t levelId) const
{
    sqlite3* db = nullptr;
    // The file is opened read-only, so a missing file or table leaves rtf empty.
    const QByteArray file = FUser.filePath("UserData/UserNotes.dat").toUtf8();
    QByteArray rtf;
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT UserNotes FROM UserNotes WHERE id = ?", -1, &query, nullptr);
        sqlite3_bind_int(query, 1, levelId);
        // When no record exists for the id, rtf stays empty and the result is empty text.
        if (query && sqlite3_step(query) == SQLITE_ROW)
            rtf = QByteArray(static_cast<const char*>(sqlite3_column_blob(query, 0)),
                             sqlite3_column_bytes(query, 0));
        sqlite3_finalize(query);
    }
    // sqlite3_close accepts a null handle, so this also runs when the open failed.
    sqlite3_close(db);
    QTextDocument notes;
    TRtfReader::Read(rtf, notes);
    return notes.toPlainText();
}

void LookFixture::WriteNotes(const QString& text)
{
    Click("UserNotesBn");
    ASSERT_TRUE(Editor()->isVisible());
    QTest::keyClicks(Editor(), text);
}
