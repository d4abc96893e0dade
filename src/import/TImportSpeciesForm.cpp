/*
 * Runs the species import dialog: a folder tree and a file list, each backed by a
 * QFileSystemModel, pick a .vpk package, and choosing one enables Import. ImportBnClick runs
 * TImportServer::DoImport synchronously, handing it TImportOutput callbacks that write to the
 * message box and gauge. The gauge callback also lets pending events run, so the Close button,
 * relabelled Cancel while running, can set the server's cancel flag. On success the species list
 * file is rebuilt and the new ids are added to each selected user group. initialise must run
 * before the dialog is used, since it creates the server and fills both lists.
 */
#include "TImportSpeciesForm.h"

#include "TImportServer.h"
#include "core/EVelloraError.h"
#include "core/TIntList.h"
#include "core/Vocabulary.h"
#include "data/TGroupFiles.h"
#include "platform/THelpViewer.h"
#include "settings/TIniFiler.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// Between records the import lets the window's events run (a Cancel click) whenever the gauge
// moves, and otherwise at most this often: after every record, the dialog would be repainted for
// every species, which took longer than the import itself.
constexpr qint64 cEventsEveryMs = 50;
} // namespace

TImportSpeciesForm::TImportSpeciesForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("ImportSpeciesForm");
    setWindowTitle("Select species to Import");
    setProperty("helpContext", cHelpImport);

    auto* box = new QGroupBox("Select the Vellora data file to import", this);
    FDirModel = new QFileSystemModel(this);
    // The tree shows folders only, rooted at the file system root so any folder can be reached.
    FDirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    FDirModel->setRootPath(QDir::rootPath());
    DirectoryListBox1 = new QTreeView(box);
    DirectoryListBox1->setModel(FDirModel);
    // Keeps only the name column; size, type and date are hidden.
    for (int column = 1; column < FDirModel->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);
    DirectoryListBox1->header()->hide();
    FFileModel = new QFileSystemModel(this);
    FFileModel->setFilter(QDir::Files);
    FFileModel->setNameFilters({QStringLiteral("*.vpk")});
    // Hides files that don't match *.vpk instead of showing them greyed out.
    FFileModel->setNameFilterDisables(false);
    FileListBox1 = new QListView(box);
    FileListBox1->setModel(FFileModel);
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->addWidget(DirectoryListBox1, 3);
    boxLayout->addWidget(FileListBox1, 2);

    auto* DstLabel = new QLabel(
        "Select user defined species &groups to which the new species will be added.", this);
    DstLabel->setWordWrap(true);
    GroupLB = new QListWidget(this);
    GroupLB->setSortingEnabled(true);
    // MultiSelection makes each click toggle its group without Ctrl, so several groups can receive
    // the species.
    GroupLB->setSelectionMode(QAbstractItemView::MultiSelection);
    DstLabel->setBuddy(GroupLB);
    auto* Label2 = new QLabel("&Messages", this);
    MsgMemo = new QPlainTextEdit(this);
    MsgMemo->setReadOnly(true);
    MsgMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Label2->setBuddy(MsgMemo);
    OverwriteCb = new QCheckBox("&Overwrite existing records", this);
    OverwriteCb->setStyleSheet("QCheckBox { color: red; font-weight: bold; }");
    Gauge1 = new QProgressBar(this);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);

    ImportBn = new QPushButton("&Import", this);
    // Stays disabled until FileChosen or SetImportName supplies a package.
    ImportBn->setEnabled(false);
    HelpBn = new QPushButton("&Help", this);
    OKBtn = new QPushButton("&Close", this);
    OKBtn->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {ImportBn, HelpBn, OKBtn})
        buttons->addWidget(button);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box, 3);
    layout->addWidget(DstLabel);
    layout->addWidget(GroupLB, 1);
    layout->addWidget(Label2);
    layout->addWidget(MsgMemo, 2);
    layout->addWidget(OverwriteCb);
    layout->addWidget(Gauge1);
    layout->addLayout(buttons);
    resize(560, 620);

    // Picking a folder points the file model at it; setRootPath returns the index the list then
    // uses as its root.
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) {
                FileListBox1->setRootIndex(FFileModel->setRootPath(FDirModel->filePath(index)));
            });
    // The model reads folders in the background: keep the chosen one in view as they arrive.
    connect(FDirModel, &QFileSystemModel::directoryLoaded, this, [this] {
        DirectoryListBox1->scrollTo(DirectoryListBox1->currentIndex(),
                                    QAbstractItemView::PositionAtCenter);
    });
    connect(FileListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TImportSpeciesForm::FileChosen);
    connect(ImportBn, &QPushButton::clicked, this, &TImportSpeciesForm::ImportBnClick);
    connect(HelpBn, &QPushButton::clicked, this, &TImportSpeciesForm::HelpBnClick);
    connect(OKBtn, &QPushButton::clicked, this, &TImportSpeciesForm::OKBtnClick);
}

TImportSpeciesForm::~TImportSpeciesForm() = default;

// FIniFiler must be set before StartFolder and FillGroupLB, which both read it; each call builds a
// fresh server.
void TImportSpeciesForm::initialise(TIniFiler* iniFiler, TDefnServer* defnServer)
{
    FIniFiler = iniFiler;
    FDefnServer = defnServer;
    FImportServer = std::make_unique<TImportServer>();
    FImportServer->initialise(defnServer, iniFiler);
    ShowFolder(StartFolder());
    FillGroupLB();
    MsgMemo->clear();
}

// Packages are kept in the user directory's import folder (the sample comes there), so that is
// where a user without a chosen import folder starts.
QString TImportSpeciesForm::StartFolder() const
{
    const QString dir = FIniFiler->GetImportDir();
    const QString own = QDir(FIniFiler->FUserDir).filePath(QStringLiteral("Import"));
    // For example, with the import dir equal to the user dir and a user/Import folder present,
    // this returns user/Import; otherwise it returns the import dir unchanged.
    return dir == FIniFiler->FUserDir && QFileInfo(own).isDir() ? own : dir;
}

void TImportSpeciesForm::SetImportName(const QString& path)
{
    const QFileInfo info(path);
    // Making the folder current fires the tree's currentChanged handler, which moves the file list
    // to it; the file itself is not selected in the list.
    ShowFolder(info.absolutePath());
    FImportName = info.absoluteFilePath();
    ImportBn->setEnabled(!FImportName.isEmpty());
}

QString TImportSpeciesForm::FileFolder() const
{
    return FFileModel->rootPath();
}

void TImportSpeciesForm::ShowFolder(const QString& dir)
{
    // Each ancestor is expanded so the row is visible; the directoryLoaded handler re-centres it
    // as folders finish loading.
    const QModelIndex index = FDirModel->index(dir);
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        DirectoryListBox1->expand(up);
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TImportSpeciesForm::FileChosen()
{
    const QModelIndex index = FileListBox1->currentIndex();
    FImportName = index.isValid() ? FFileModel->filePath(index) : QString();
    // The running check matters because events are pumped during an import, so the selection can
    // change mid-run.
    ImportBn->setEnabled(!FImportName.isEmpty() && !FRunning);
}

void TImportSpeciesForm::FillGroupLB()
{
    GroupLB->clear();
    for (const QString& name : TGroupFiles::Names(*FIniFiler)) {
        // Default groups are left out, so only user-defined groups can be chosen.
        if (!TGroupFiles::IsDefault(name))
            GroupLB->addItem(name);
    }
}

void TImportSpeciesForm::SetRunning(bool running)
{
    FRunning = running;
    ImportBn->setEnabled(!running && !FImportName.isEmpty());
    HelpBn->setEnabled(!running);
    // Each call with true must be matched by one with false, since the override cursor is pushed
    // and popped.
    OKBtn->setText(running ? QStringLiteral("&Cancel") : QStringLiteral("&Done"));
    if (running)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void TImportSpeciesForm::ImportBnClick()
{
    Gauge1->setValue(0);
    MsgMemo->clear();
    // A Cancel from an earlier run would otherwise leave the flag set and stop this import at
    // once.
    FImportServer->SetCancel(false);
    SetRunning(true);
    TIntList ids;
    ids.SetSorted(true);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    // The gauge callback skips work when the value is unchanged and less than cEventsEveryMs has
    // passed. For example, calls at 40 after 10 ms and 20 ms return early, while one at 55 ms
    // repaints and pumps events. sinceEvents is captured by reference, which is only valid while
    // DoImport runs inside this function.
    const TImportOutput output{[this] { MsgMemo->clear(); },
                               [this](const QString& line) { MsgMemo->appendPlainText(line); },
                               [this, &sinceEvents](int value) {
                                   if (value == Gauge1->value() &&
                                       sinceEvents.elapsed() < cEventsEveryMs)
                                       return;
                                   Gauge1->setValue(value);
                                   QApplication::processEvents();
                                   sinceEvents.restart();
                               }};
    // Remembers the package's folder as the import folder.
    FIniFiler->FImportDir = QFileInfo(FImportName).absolutePath();
    bool finished = false;
    try {
        // A false return means a cancel stopped the merge and the server left the databases
        // unchanged.
        if (!FImportServer->DoImport(ids, FImportName, OverwriteCb->isChecked(), output)) {
            MsgMemo->clear();
            MsgMemo->appendPlainText("Import cancelled.");
        } else {
            FImported = true;
            MsgMemo->appendPlainText("Updating species group files");
            // The current species file is saved and restored around the list rebuild, so the same
            // one stays selected.
            const QString current = FIniFiler->FSpecFile;
            FIniFiler->UpdateSpecListFile(true);
            FIniFiler->SetSpecFile(current);
            UpdateGroups(ids);
            Gauge1->setValue(95);
            for (const QString& line : FImportServer->Summary())
                MsgMemo->appendPlainText(line);
            MsgMemo->appendPlainText("Updating Species Explorer");
            MsgMemo->appendPlainText(QString());
            MsgMemo->appendPlainText("Import finished successfully.");
            finished = true;
        }
    } catch (const EVelloraError& error) {
        // The message box is cleared so the error replaces the partial progress lines.
        MsgMemo->clear();
        MsgMemo->appendPlainText("Import failed with error: \r\n" + error.message());
    }
    // A finished import leaves the gauge full; an empty one would read as if nothing had run.
    Gauge1->setValue(finished ? Gauge1->maximum() : 0);
    SetRunning(false);
}

void TImportSpeciesForm::UpdateGroups(const TIntList& ids)
{
    // Converts the TIntList into a QList because TGroupFiles::Add takes one; every selected group
    // receives all the ids.
    QList<int32_t> added;
    for (int i = 0; i < ids.Count(); ++i)
        added << ids.GetInt(i);
    for (const QListWidgetItem* item : GroupLB->selectedItems())
        TGroupFiles::Add(*FIniFiler, item->text(), added, "TImportSpeciesForm.UpdateGroups");
}

void TImportSpeciesForm::OKBtnClick()
{
    // While running, this button reads Cancel: it only sets the flag, and DoImport then returns
    // false.
    if (FRunning) {
        FImportServer->SetCancel(true);
        return;
    }
    accept();
}

void TImportSpeciesForm::reject()
{
    // Escape or the window's close box during an import becomes a cancel, because ImportBnClick is
    // still on the stack pumping events.
    if (FRunning) {
        FImportServer->SetCancel(true);
        return;
    }
    // Merged species change what the main window shows, however the dialog closes.
    if (FImported)
        accept();
    else
        QDialog::reject();
}

void TImportSpeciesForm::HelpBnClick()
{
    THelpViewer::ShowTopic(FIniFiler->GetHelpFile(), cHelpImport, this);
}

void TImportSpeciesForm::keyPressEvent(QKeyEvent* event)
{
    // Only an unmodified F1 opens help; every other key, Escape included, goes to QDialog.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        HelpBnClick();
        return;
    }
    QDialog::keyPressEvent(event);
}
