/*
 * Adds the reference-data commands to the main window's menus and Look toolbar, and runs each one
 * with its std::exception shown in an error dialog. These commands create, edit, delete, export
 * and import species, export a spreadsheet and check the collection. A command that changes the
 * tables first makes the data changeable through TPrivateDataCopy. It then works inside a
 * TTablesSetAside, which disables the idle handler and closes the window's tables until its scope
 * ends. Afterwards ShowChange rereads the group file in use, rebuilds the tree and selects the
 * changed species.
 */
#include "TReferenceCommands.h"

#include "TIdleHandler.h"
#include "TOndrelMainForm.h"
#include "collcheckui/TCollectionCheckForm.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/HelpContexts.h"
#include "data/TDefnServer.h"
#include "data/TGroupFiles.h"
#include "data/TSearchDefnServer.h"
#include "platform/TProgramPictures.h"
#include "refdata/TSpeciesRemover.h"
#include "refeditor/TExportSpeciesForm.h"
#include "refeditor/TPrivateDataCopy.h"
#include "refeditor/TPrivateDataMerge.h"
#include "refeditor/TSpeciesEditForm.h"
#include "settings/TIniFiler.h"
#include "tableio/TTableExport.h"
#include "tableui/TCsvImportSource.h"
#include "tableui/TSddImportSource.h"
#include "tableui/TTableImportForm.h"
#include "treesrc/TSearchTreeForm.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>

namespace {
// While a window changes the reference tables, the program's own views of them stay closed and
// no selection change may open them again, however the window ends.
class TTablesSetAside
{
public:
    // Idle handling is switched off before the tables close, so no idle pass reopens them in
    // between. The destructor turns it back on at any exit of the scope, whether an early return
    // or an exception.
    explicit TTablesSetAside(TOndrelMainForm& form) : FForm(form)
    {
        FForm.FIdleHandler->Enable(false);
        FForm.WmCloseDataSets();
    }
    ~TTablesSetAside() { FForm.FIdleHandler->Enable(true); }
    TTablesSetAside(const TTablesSetAside&) = delete;
    TTablesSetAside& operator=(const TTablesSetAside&) = delete;

private:
    TOndrelMainForm& FForm;
};
} // namespace

// The File items go in just before Exit, in the order written, followed by one separator. The
// check command goes into the Tools menu, which ToolsMenu creates when the window has none.
TReferenceCommands::TReferenceCommands(TOndrelMainForm* form) : QObject(form), FForm(form)
{
    QMenu* file = FForm->menu("FileMu");
    QAction* exit = FForm->action("ExitMu");
    file->insertAction(exit, AddAction("NewSpeciesMu", tr("&New species..."), "Ctrl+Alt+N",
                                       &TReferenceCommands::NewSpeciesMuClick));
    file->insertAction(exit, AddAction("ExportSpeciesMu", tr("Ex&port species..."), "Ctrl+Alt+P",
                                       &TReferenceCommands::ExportSpeciesMuClick));
    file->insertAction(exit, AddAction("ImportTableMu", tr("Import species from a &spreadsheet..."),
                                       "", &TReferenceCommands::ImportTableMuClick));
    file->insertAction(exit, AddAction("ExportTableMu", tr("Export species as a spr&eadsheet..."), "",
                                       &TReferenceCommands::ExportTableMuClick));
    file->insertAction(exit, AddAction("ImportSddMu", tr("Import an SD&D document..."), "",
                                       &TReferenceCommands::ImportSddMuClick));
    file->insertSeparator(exit);
    ToolsMenu()->addAction(AddAction("CheckCollectionMu", tr("&Check the collection..."), "",
                                     &TReferenceCommands::CheckCollectionMuClick));
    QAction* edit = AddAction("EditSpeciesMu", tr("&Edit species..."), "Ctrl+Alt+E",
                              &TReferenceCommands::EditSpeciesMuClick);
    // No key of its own: with Ctrl+Alt a slip of one modifier would delete a recorded image.
    QAction* remove = AddAction("DeleteSpeciesMu", tr("Dele&te species..."), "",
                                &TReferenceCommands::DeleteSpeciesMuClick);
    edit->setIcon(TProgramPictures::Icon("EDIT"));
    remove->setIcon(TProgramPictures::Icon("DELETE"));
    edit->setIconText(tr("Edit"));
    remove->setIconText(tr("Delete"));
    edit->setToolTip(tr("Change the description of the selected species"));
    remove->setToolTip(tr("Delete the selected species from the reference data"));
    // The Look pop-up menu and the Look toolbar share the same two actions, so the icon, text and
    // tooltip set above serve both.
    for (QAction* action : {edit, remove}) {
        FForm->menu("LookPopup")->addAction(action);
        FForm->LookTBar->addAction(action);
        // Tab reaches every button, as on the other toolbars.
        if (QWidget* button = FForm->LookTBar->widgetForAction(action))
            button->setFocusPolicy(Qt::TabFocus);
    }
}

QAction* TReferenceCommands::AddAction(const char* name, const QString& caption, const char* keys,
                                       void (TReferenceCommands::*click)())
{
    auto* action = new QAction(caption, FForm);
    action->setObjectName(name);
    // An empty keys string gives an empty QKeySequence, so the item has no shortcut.
    action->setShortcut(QKeySequence(keys));
    // The object name lets the window find the action by name. The lambda catches std::exception
    // and shows its message prefixed with the command's name; exceptions of other types are not
    // caught here.
    connect(action, &QAction::triggered, this, [this, name, click] {
        try {
            (this->*click)();
        } catch (const std::exception& error) {
            ErrorDlg(QString("TReferenceCommands.%1:\r\n%2").arg(name, error.what()), 0);
        }
    });
    return action;
}

// Returns true when the tables may be changed. If they were already changeable, a merge is
// offered, and the paths are refreshed only when that offer returns true. If a private copy was
// made, the paths are always refreshed. On cancel it returns false and every caller drops its
// command.
bool TReferenceCommands::MakeDataChangeable()
{
    const TTablesSetAside aside(*FForm);
    switch (TPrivateDataCopy::MakeChangeable(FForm, *FForm->FIniFiler)) {
    case TPrivateDataCopy::pcChangeable:
        if (TPrivateDataMerge::Offer(FForm, *FForm->FIniFiler))
            FForm->UpdateDisplay({cUpdatePaths, cOptDataDir});
        return true;
    case TPrivateDataCopy::pcCopied:
        FForm->UpdateDisplay({cUpdatePaths, cOptDataDir});
        return true;
    case TPrivateDataCopy::pcCancelled:
        break;
    }
    return false;
}

int TReferenceCommands::SelectedSpecies() const
{
    const TIniFiler& settings = *FForm->FIniFiler;
    if (settings.GetSelectLevel() == ltSpecies)
        return settings.GetSelectId();
    QMessageBox::information(FForm, cVellora, tr("Select a species in the tree first."));
    return 0;
}

void TReferenceCommands::NewSpeciesMuClick()
{
    EditSpecies(0);
}

void TReferenceCommands::EditSpeciesMuClick()
{
    if (const int id = SelectedSpecies())
        EditSpecies(id);
}

void TReferenceCommands::EditSpecies(int id)
{
    if (!MakeDataChangeable())
        return;
    // An id of 0 opens the form for a new species. The tables stay set aside only while the form
    // is open; the group addition and the redisplay run after the block.
    int saved = 0;
    {
        const TTablesSetAside aside(*FForm);
        TSpeciesEditForm form(FForm);
        form.initialise(FForm->FIniFiler.get(), FForm->FDefnServer.get(),
                        FForm->FSearchDefnServer.get(), id);
        if (form.exec() != QDialog::Accepted)
            return;
        saved = form.SpeciesId();
    }
    if (id == 0)
        AddToCurrentGroup(saved);
    ShowChange(TIniFiler::PackLevelId(ltSpecies, saved));
}

// A new species joins the "Default" group when saved; the group in use gains it too, so that
// the user sees it at once.
void TReferenceCommands::AddToCurrentGroup(int id) const
{
    const TIniFiler& settings = *FForm->FIniFiler;
    // A new species already joins the default group, so nothing more is added when that group is
    // in use.
    if (TGroupFiles::IsDefault(settings.FSpecFile))
        return;
    // The species is saved whatever becomes of the group: the views must still show it.
    try {
        TGroupFiles::Add(settings, settings.FSpecFile, {id},
                         "TReferenceCommands.AddToCurrentGroup");
    } catch (const std::exception& error) {
        ErrorDlg(error.what(), 0);
    }
}

void TReferenceCommands::DeleteSpeciesMuClick()
{
    const int id = SelectedSpecies();
    if (id == 0)
        return;
    const QString name = FForm->FSearchTree->SelectedNodeText();
    const auto answer = QMessageBox::question(
        FForm, cVellora,
        tr("Delete %1 from the reference data, with its pictures, map and notes?\n"
           "Your recorded images stay as they are.")
            .arg(name),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // No is the default button, and the data is made changeable only after a Yes, so a refusal
    // changes nothing.
    if (answer != QMessageBox::Yes || !MakeDataChangeable())
        return;
    try {
        const TTablesSetAside aside(*FForm);
        TSpeciesRemover(*FForm->FDefnServer, *FForm->FIniFiler).Delete(id);
    } catch (const std::exception& error) {
        // A group file may have failed after the tables changed: the views are rebuilt anyway.
        ErrorDlg(QString("TReferenceCommands.DeleteSpeciesMuClick:\r\n%1").arg(error.what()), 0);
    }
    // With 0, ShowChange rebuilds the tree and refreshes the caption but selects nothing.
    ShowChange(0);
}

void TReferenceCommands::ExportSpeciesMuClick()
{
    TExportSpeciesForm form(FForm);
    form.initialise(FForm->FIniFiler.get(), FForm->FDefnServer.get(),
                    FForm->FSearchDefnServer.get());
    form.exec();
}

QMenu* TReferenceCommands::ToolsMenu() const
{
    // Reuses the window's Tools menu when there is one. Otherwise it creates the menu just before
    // Help, named so that later lookups find it.
    if (QMenu* tools = FForm->menu("ToolsMu"))
        return tools;
    auto* tools = new QMenu(tr("&Tools"), FForm->menuBar());
    tools->setObjectName("ToolsMu");
    FForm->menuBar()->insertMenu(FForm->menu("HelpMu")->menuAction(), tools);
    return tools;
}

void TReferenceCommands::CheckCollectionMuClick()
{
    // The check form can open the species editor for an id it reports; EditSpecies makes the data
    // changeable itself.
    TCollectionCheckForm form(FForm);
    form.Initialise(FForm->FDefnServer.get(), FForm->FIniFiler.get(),
                    [this](int id) { EditSpecies(id); });
    form.exec();
}

void TReferenceCommands::ImportTableMuClick()
{
    ImportFrom(tr("Import species from a spreadsheet"),
               tr("Spreadsheets saved as CSV (*.csv *.txt);;All files (*)"), cHelpImportTable,
               false);
}

void TReferenceCommands::ImportSddMuClick()
{
    ImportFrom(tr("Import an SDD document"), tr("SDD documents (*.xml *.sdd);;All files (*)"),
               cHelpImportSdd, true);
}

void TReferenceCommands::ImportFrom(const QString& title, const QString& filter, int helpContext,
                                    bool sdd)
{
    const QString file = QFileDialog::getOpenFileName(FForm, title, QString(), filter);
    if (file.isEmpty() || !MakeDataChangeable())
        return;
    QList<int> ids;
    {
        const TTablesSetAside aside(*FForm);
        TDefnServer& server = *FForm->FDefnServer;
        TIniFiler& settings = *FForm->FIniFiler;
        std::unique_ptr<TImportSource> source;
        // sdd picks the SDD reader over the CSV one; the import form is the same for both.
        if (sdd)
            source = std::make_unique<TSddImportSource>(file, server, settings);
        else
            source = std::make_unique<TCsvImportSource>(file, server, settings);
        TTableImportForm form(FForm, std::move(source), title, helpContext, settings.GetHelpFile());
        if (form.exec() != QDialog::Accepted)
            return;
        ids = form.ImportedIds();
    }
    // Every imported species joins the group in use, and then the first one is selected. When
    // nothing was imported, only the caption is refreshed.
    for (int id : ids)
        AddToCurrentGroup(id);
    ShowChange(ids.isEmpty() ? 0 : TIniFiler::PackLevelId(ltSpecies, ids.first()));
    QMessageBox::information(FForm, title, tr("Imported %n species.", "", int(ids.size())));
}

void TReferenceCommands::ExportTableMuClick()
{
    const QString file = QFileDialog::getSaveFileName(FForm, tr("Export species as a spreadsheet"),
                                                      QStringLiteral("species.csv"),
                                                      tr("Spreadsheets saved as CSV (*.csv)"));
    if (file.isEmpty())
        return;
    // The wait cursor is restored on both paths. The catch restores it and rethrows, so the
    // action's handler still reports the error.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int written = 0;
    try {
        written = TTableExport(*FForm->FDefnServer).Write(file);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    QMessageBox::information(
        FForm, cVellora,
        tr("Wrote %n species to %1.", "", written).arg(QDir::toNativeSeparators(file)));
}

// levelId is packed by TIniFiler::PackLevelId, and 0 means nothing to select. The tree is rebuilt
// before the selection moves, so a species just saved is in the tree when ChangeSelect looks for
// it. The window is told only after the tree has moved.
void TReferenceCommands::ShowChange(int levelId)
{
    TIniFiler& settings = *FForm->FIniFiler;
    // The group files changed under the settings: read the one in use again.
    settings.SetSpecFile(settings.FSpecFile);
    FForm->UpdateDisplay({cUpdateTree, cOptImport});
    if (levelId == 0) {
        // The caption may still name a species that is gone.
        FForm->ShowCaption();
        return;
    }
    FForm->FSearchTree->ChangeSelect(levelId);
    FForm->SelectChanged(levelId);
}
