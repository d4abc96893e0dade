/*
 * Tests here run the real main window and read back the update calls it traces. SetUp installs a
 * message handler. The handler diverts "vellora.update" messages into a list and counts
 * "vellora.summary" messages. Every other message goes on to the handler it replaced. Open writes
 * a fresh user directory whose profile names the data folder and the start mode, points
 * VELLORAUSER at it, then builds and starts the form. It then clears what start-up traced, so
 * Calls, CountCalls and SummaryRebuilds report only what the test itself causes. TearDown destroys
 * the form before it restores the filter rules and the handler.
 */
#include "MainWindowFixture.h"
#include "TestFolders.h"

#include "TestFiles.h"
#include "core/TSpeciesList.h"
#include "data/TDefnServer.h"
#include "data/TSearchDefnServer.h"
#include "data/TTreeDefnServer.h"
#include "treesrc/TSppTreeModel.h"
#include "treesrc/TSppTreeView.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QTest>

namespace {
// The path is joined to the build-directory macro by string-literal concatenation at compile time.
// SetUp refuses to run a test when its species file is absent.
const QString cDataDir = QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/Data");

// Globals rather than fixture members, because the handler installed by qInstallMessageHandler is
// a plain function pointer and cannot capture the fixture.
QStringList gCalls;
int gSummaries = 0;
// The handler that collect replaced; TearDown reinstalls it.
QtMessageHandler gPrevious = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // The category pointer may be null, so it is checked before the byte comparison.
    if (context.category && QByteArray(context.category) == "vellora.update") {
        gCalls << text;
        return;
    }
    if (context.category && QByteArray(context.category) == "vellora.summary") {
        ++gSummaries;
        return;
    }
    // Messages of any other category go unchanged to the handler that was active before SetUp.
    gPrevious(type, context, text);
}
} // namespace

void MainWindowFixture::SetUp()
{
    ASSERT_TRUE(QFileInfo::exists(cDataDir + "/Hierarchy/species.dat"))
        << "build the sample data first";
    gPrevious = qInstallMessageHandler(collect);
    // Turns on debug output of both categories, so their messages reach collect.
    QLoggingCategory::setFilterRules("vellora.update.debug=true\nvellora.summary.debug=true");
    // While Open has the guard running, each 50 ms tick checks for a modal widget. It records a
    // non-fatal failure with the box's text, or else the window's title, and closes the widget, so
    // the test goes on instead of waiting inside the modal's own event loop.
    QObject::connect(&FModalGuard, &QTimer::timeout, [] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        ADD_FAILURE() << "unexpected box: "
                      << (box ? box->text() : modal->windowTitle()).toStdString();
        modal->close();
    });
}

void MainWindowFixture::TearDown()
{
    // The guard stops and the form is destroyed while collect is still installed, so messages sent
    // during destruction are still diverted.
    FModalGuard.stop();
    FForm.reset();
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(gPrevious);
    qunsetenv("VELLORAUSER");
}

QString MainWindowFixture::SampleDataDir()
{
    return cDataDir;
}

void MainWindowFixture::Open(TMode mode, const QString& userDir, const QString& dataDir)
{
    // The user directory is either userDir or the temporary FUser, which is removed with the
    // fixture.
    const QDir user(userDir.isEmpty() ? FUser.path() : userDir);
    // mkpath also succeeds when the folder already exists, so Open may be called again on the same
    // directory.
    for (const char* sub : {"UserData", "PrivateDir", "SpecList", "Import", "Work", "Export"})
        ASSERT_TRUE(QDir().mkpath(user.filePath(sub)));
    // The profile holds two keys. PATHS/Data is the data folder, the sample data when dataDir is
    // empty. STARTUP/Mode is the mode as a number, so a test can store a value outside the three
    // modes.
    writeFile(user.filePath("userprofile.ini"), QString("[PATHS]\nData=%1\n[STARTUP]\nMode=%2\n")
                                                    .arg(dataDir.isEmpty() ? cDataDir : dataDir)
                                                    .arg(mode)
                                                    .toUtf8());
    qputenv("VELLORAUSER", user.path().toUtf8());
    // The guard starts before the form is built, so a box opened during initialise or OpenAndRun
    // is caught too.
    FModalGuard.start(50);
    FForm = std::make_unique<TOndrelMainForm>();
    FForm->initialise();
    FForm->OpenAndRun();
    // The window system makes the new window active a moment after it shows; the keys of a
    // test go to it only then.
    ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    ClearCalls();
}

// The criterion stays set on return. For example, with 20 species, if state 1 matches all 20 and
// state 2 matches 7, the result is 2 and state 2 is in effect. When no state splits them, 0 comes
// back with the last state still set.
int MainWindowFixture::SplitByCrossSection()
{
    const int all = FForm->FTreeDefnServer->GetSpeciesList()->Count();
    for (int state = 1; state <= cNumXct; ++state) {
        FForm->FSearchDefnServer->SetMatchAsInt(dfXct, state);
        const int matching = FForm->FDefnServer->GetMatchCount();
        if (matching > 0 && matching < all)
            return state;
    }
    return 0;
}

QStringList MainWindowFixture::Calls() const
{
    return gCalls;
}

void MainWindowFixture::ClearCalls()
{
    gCalls.clear();
    gSummaries = 0;
}

int MainWindowFixture::SummaryRebuilds() const
{
    return gSummaries;
}

// Counts collected lines that begin with prefix; "SelectChanged" counts "SelectChanged 196609".
int MainWindowFixture::CountCalls(const QString& prefix) const
{
    int n = 0;
    for (const QString& call : gCalls)
        n += call.startsWith(prefix) ? 1 : 0;
    return n;
}

// A local event loop ends when the end timer fires after ms. When done is given, a second timer
// polls it every 10 ms and quits early once it holds, so the result can lag the condition by up to
// one poll.
bool MainWindowFixture::RunLoop(int ms, const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer end;
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    end.start(ms);
    QTimer check;
    if (done) {
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        check.start(10);
    }
    loop.exec();
    // done is evaluated once more after the loop, so the result is true only if the condition
    // holds at the end; without done it is always false.
    return done && done();
}

// Walks the view's model depth-first in row order and keeps the indexes whose node is at species
// level. It descends into every row, species rows included, and counts rows under collapsed nodes
// too, since rowCount ignores expansion.
QModelIndexList MainWindowFixture::ShownSpecies(const TSppTreeView& view, const QModelIndex& parent)
{
    QModelIndexList species;
    for (int row = 0; row < view.model()->rowCount(parent); ++row) {
        const QModelIndex index = view.model()->index(row, 0, parent);
        const int node = view.Model()->NodeOf(index);
        if (view.Model()->Node(node).Data.FLevel == ltSpecies)
            species << index;
        species << ShownSpecies(view, index);
    }
    return species;
}
