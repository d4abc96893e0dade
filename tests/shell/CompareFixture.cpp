/*
 * Helpers for the compare tests: they reach the compare side of a Search or Look page by its index
 * and script the record dialog with picture files. They make plain picture files in the user
 * folder, read a panel's description label, and check a panel's layout. They also read the user's
 * image table and the sample species table straight from disk with SQLite. Record stops the modal
 * guard before the dialog can show and starts it again once the dialog has been handled. Failures
 * to open or query a table are reported as test failures, not thrown.
 */
#include "CompareFixture.h"
#include "TestFolders.h"

#include "WhenShown.h"

#include "looksrc/TLookForm.h"
#include "looksrc/TLookTabList.h"
#include "looksrc/TLookTwainTab.h"
#include "searchsrc/TSearchForm.h"
#include "searchsrc/TSearchTabList.h"
#include "searchsrc/TSearchTwainTab.h"
#include "twainsrc/TCaptureForm.h"
#include "twainsrc/TFeatureRadioGroup.h"
#include "twainsrc/TLookTwainTabForm.h"
#include "twainsrc/TSearchTwainTabForm.h"
#include "twainsrc/TTwainForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <sqlite3.h>

namespace {
const QString cDataDir = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data");

// Runs the query on the table file read-only and hands each row's statement to take.
template <class Take> void eachRow(const QString& file, const char* sql, Take take)
{
    sqlite3* db = nullptr;
    const QByteArray path = file.toUtf8();
    // SQLite may hand back a connection even when the open fails, so it is closed on this path as
    // well; closing a null handle does nothing.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path.constData();
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* query = nullptr;
    // A failed prepare leaves query null, so the loop below is skipped and finalizing it does
    // nothing.
    if (sqlite3_prepare_v2(db, sql, -1, &query, nullptr) != SQLITE_OK)
        ADD_FAILURE() << sqlite3_errmsg(db);
    while (query && sqlite3_step(query) == SQLITE_ROW)
        take(query);
    sqlite3_finalize(query);
    sqlite3_close(db);
}

QString text(sqlite3_stmt* query, int column)
{
    // SQLite returns column text as unsigned char, hence the cast.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query, column)));
}
} // namespace

TSearchTwainTabForm* CompareFixture::SearchPage(int page) const
{
    // The tab at page must be a compare tab; the cast is not checked.
    return static_cast<TSearchTwainTab*>(Search()->TabList()->Tab(page))->TwainTab();
}

TLookTwainTabForm* CompareFixture::LookPage(int page) const
{
    return static_cast<TLookTwainTab*>(Look()->TabList()->Tab(page))->TwainTab();
}

void CompareFixture::Record(const QStringList& files, int feature,
                            const std::function<void()>& open)
{
    FModalGuard.stop();
    // The handler is registered before open runs, so it catches the dialog that open shows. The
    // feature is picked before Keep all and OK.
    whenShown<TCaptureForm>([files, feature](TCaptureForm* dialog) {
        dialog->AddFiles(files);
        dialog->FeatureRg->Item(feature)->click();
        dialog->KeepAllBn->click();
        dialog->OkBn->click();
    });
    // An empty function means the Record button opens the dialog.
    if (open)
        open();
    else
        Click("CapBn");
    FModalGuard.start(50);
}

QString CompareFixture::PictureFile(const QString& name, int w, int h)
{
    const QString path = FUser.filePath(name);
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(120, 90, 40));
    EXPECT_TRUE(image.save(path));
    return path;
}

QString CompareFixture::Shown(const TTwainForm* panel)
{
    // The whole text comes back when it has no line break.
    return panel->Label1->text().section(QLatin1Char('\n'), 0, 0);
}

QString CompareFixture::Identification(const TTwainForm* panel)
{
    // The first matching line wins; no match gives an empty string.
    for (const QString& line : panel->Label1->text().split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Identified as ")))
            return line;
    return {};
}

QList<CompareFixture::TStoredImage> CompareFixture::Stored() const
{
    QList<TStoredImage> rows;
    // Columns 0 to 3 fill id, latin, common and idDate in that order.
    eachRow(FUser.filePath("UserData/Twain.dat"),
            "SELECT id, Latin, Common, IdDate FROM Twain ORDER BY id", [&](sqlite3_stmt* query) {
                rows.append(
                    {sqlite3_column_int(query, 0), text(query, 1), text(query, 2), text(query, 3)});
            });
    return rows;
}

QStringList CompareFixture::SpeciesNames(int id)
{
    QStringList names;
    // The id is written as a number, so only digits enter the SQL. One matching row gives [Latin,
    // Common], and none gives an empty list.
    const QByteArray sql = "SELECT Latin, Common FROM species WHERE id = " + QByteArray::number(id);
    eachRow(cDataDir + "/Hierarchy/species.dat", sql.constData(),
            [&](sqlite3_stmt* query) { names << text(query, 0) << text(query, 1); });
    return names;
}

void CompareFixture::FirstStartSize()
{
    // The state is cleared first so that the resize applies to a normal, unmaximized window.
    FForm->setWindowState(Qt::WindowNoState);
    FForm->resize(747, 503);
    Settle();
}

void CompareFixture::ExpectWhole(const TTwainForm* panel)
{
    // Every rectangle is mapped to the panel's coordinates so that they can be compared with one
    // another.
    const auto rectOf = [panel](const QWidget* w) {
        return QRect(w->mapTo(panel, QPoint(0, 0)), w->size());
    };
    ASSERT_TRUE(panel->EmptyLabel->isVisible());
    const QLabel* empty = panel->EmptyLabel;
    // The label must be at least as tall as its wrapped text needs at its current width.
    EXPECT_GE(empty->height(), empty->heightForWidth(empty->width()));
    EXPECT_TRUE(rectOf(panel->ImagePanel).contains(rectOf(empty)));
    const QList<const QWidget*> choosers = {panel->SampleLabel,  panel->SampleCombo,
                                            panel->ImgNoLabel,   panel->ImgNoCombo,
                                            panel->AllSamplesCb, panel->Memo1};
    for (const QWidget* w : choosers) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(panel->rect().contains(rectOf(w)));
        EXPECT_FALSE(rectOf(w).intersects(rectOf(panel->ImagePanel)));
        // The notes box is left out here; its height is checked below in lines of text.
        if (w != panel->Memo1) {
            EXPECT_GE(w->height(), w->minimumSizeHint().height());
        }
        // Each pair is checked twice, once from each side.
        for (const QWidget* other : choosers) {
            if (other != w) {
                EXPECT_FALSE(rectOf(w).intersects(rectOf(other)))
                    << other->objectName().toStdString();
            }
        }
    }
    EXPECT_GE(panel->Memo1->viewport()->height(), 2 * panel->Memo1->fontMetrics().lineSpacing());
}
