/*
 * Lets the user pick reference species and write them to a package file. initialise must run
 * first: it sets the settings and servers that every other method uses, fills the group box and
 * picks the source, and FillSpecies then lists that source's species, each one ticked.
 * ExportBnClick takes the ticked ids from ChosenIds and checks the file name. It then runs
 * TPackageWriter with the task buttons' progress while SetEnabled holds the other controls still.
 * reject sends Close and Escape to the running task first.
 */
#include "TExportSpeciesForm.h"

#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/HelpContexts.h"
#include "core/TIntList.h"
#include "data/TBaseDefnServer.h"
#include "data/TGroupFiles.h"
#include "globalsrc/TTaskButtons.h"
#include "platform/THelpViewer.h"
#include "refdata/TPackageWriter.h"
#include "settings/TIniFiler.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The progress bar and the Export, Close and Help buttons come from TTaskButtons; the public
// fields only point at them.
TExportSpeciesForm::TExportSpeciesForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("ExportSpeciesForm");
    setWindowTitle(tr("Export species"));
    setProperty("helpContext", cHelpExportSpecies);
    resize(520, 480);
    SelectedRb = new QRadioButton(tr("The species &selected in the tree"), this);
    SelectedRb->setObjectName("SelectedRb");
    GroupRb = new QRadioButton(tr("The species of the &group:"), this);
    GroupRb->setObjectName("GroupRb");
    GroupCb = new QComboBox(this);
    GroupCb->setObjectName("GroupCb");
    SpeciesLb = new QListWidget(this);
    SpeciesLb->setObjectName("SpeciesLb");
    auto* speciesLabel = new QLabel(tr("Species to e&xport (untick those to leave out):"), this);
    speciesLabel->setBuddy(SpeciesLb);
    FileEd = new QLineEdit(this);
    FileEd->setObjectName("FileEd");
    auto* fileLabel = new QLabel(tr("Package &file:"), this);
    fileLabel->setBuddy(FileEd);
    BrowseBn = new QPushButton(tr("&Browse..."), this);
    BrowseBn->setObjectName("BrowseBn");
    // Not auto-default, so that it never becomes the dialog's default button and Enter does not
    // open the file dialog.
    BrowseBn->setAutoDefault(false);
    FTask = new TTaskButtons(this, tr("&Export"), "ExportBn");
    ProgressBar = FTask->ProgressBar;
    ExportBn = FTask->ActionBn;
    CloseBn = FTask->CloseBn;
    HelpBtn = FTask->HelpBtn;

    auto* grid = new QGridLayout(this);
    grid->addWidget(SelectedRb, 0, 0, 1, 3);
    grid->addWidget(GroupRb, 1, 0);
    grid->addWidget(GroupCb, 1, 1, 1, 2);
    grid->addWidget(speciesLabel, 2, 0, 1, 3);
    grid->addWidget(SpeciesLb, 3, 0, 1, 3);
    grid->addWidget(fileLabel, 4, 0);
    grid->addWidget(FileEd, 4, 1);
    grid->addWidget(BrowseBn, 4, 2);
    grid->addWidget(ProgressBar, 5, 0, 1, 3);
    grid->addWidget(FTask->Buttons, 6, 0, 1, 3);
    // The species list takes the spare height, and the group box and file edit take the spare
    // width.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);

    // The two radio buttons share a parent, so switching either way toggles SelectedRb; this one
    // connection refills the list for both.
    connect(SelectedRb, &QRadioButton::toggled, this, &TExportSpeciesForm::FillSpecies);
    // Choosing a group means exporting it. FillSpecies is also called directly because, when
    // GroupRb is already checked, setChecked toggles nothing.
    connect(GroupCb, &QComboBox::currentIndexChanged, this, [this] {
        GroupRb->setChecked(true);
        FillSpecies();
    });
    connect(BrowseBn, &QPushButton::clicked, this, &TExportSpeciesForm::BrowseBnClick);
    connect(ExportBn, &QPushButton::clicked, this, &TExportSpeciesForm::ExportBnClick);
    connect(HelpBtn, &QPushButton::clicked, this,
            [this] { THelpViewer::ShowTopic(FIniFiler->GetHelpFile(), cHelpExportSpecies, this); });
}

void TExportSpeciesForm::initialise(TIniFiler* iniFiler, TDefnServer* defnServer,
                                    TBaseDefnServer* baseDefnServer)
{
    FIniFiler = iniFiler;
    FDefnServer = defnServer;
    FBaseDefnServer = baseDefnServer;
    FileEd->setText(QDir(iniFiler->GetExportDir()).filePath("species.vpk"));
    // Kept quiet while the box is filled and set, so the lambda in the constructor neither checks
    // GroupRb nor fills the list before the source is chosen.
    const QSignalBlocker quiet(GroupCb);
    GroupCb->addItems(TGroupFiles::Names(*iniFiler));
    GroupCb->setCurrentText(iniFiler->FSpecFile);
    // Species can come from the tree only when the tree's selected level is species; otherwise the
    // current group is the source.
    const bool speciesSelected = iniFiler->GetSelectLevel() == ltSpecies;
    SelectedRb->setEnabled(speciesSelected);
    (speciesSelected ? SelectedRb : GroupRb)->setChecked(true);
    // This call is needed when GroupRb is checked: SelectedRb then stays unchecked, fires no
    // toggle, and the list would stay empty.
    FillSpecies();
}

void TExportSpeciesForm::FillSpecies()
{
    // The group file is read only for a group; for the selection an empty list goes to FillListBox
    // along with the flag.
    TIntList group;
    const bool selected = SelectedRb->isChecked();
    if (!selected)
        group.ReadFromFile(TGroupFiles::PathOf(*FIniFiler, GroupCb->currentText()));
    QList<TSpeciesName> names;
    FBaseDefnServer->FillListBox(names, group, selected);
    SpeciesLb->clear();
    for (const TSpeciesName& name : std::as_const(names)) {
        // The species id is kept in Qt::UserRole for ChosenIds, and every row starts ticked.
        auto* item = new QListWidgetItem(name.Name, SpeciesLb);
        item->setData(Qt::UserRole, name.Id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

// Returns the ids of the ticked rows in list order, or an empty list when nothing is ticked.
QList<int> TExportSpeciesForm::ChosenIds() const
{
    QList<int> ids;
    for (int row = 0; row < SpeciesLb->count(); ++row)
        if (SpeciesLb->item(row)->checkState() == Qt::Checked)
            ids << SpeciesLb->item(row)->data(Qt::UserRole).toInt();
    return ids;
}

void TExportSpeciesForm::BrowseBnClick()
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Export species"), FileEd->text(),
                                                      tr("Vellora packages (*.vpk)"));
    if (!path.isEmpty())
        FileEd->setText(path);
}

void TExportSpeciesForm::ExportBnClick()
{
    const QList<int> ids = ChosenIds();
    if (ids.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), tr("Choose at least one species to export."));
        SpeciesLb->setFocus();
        return;
    }
    QString path = FileEd->text().trimmed();
    if (path.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), tr("Name the package file to write."));
        FileEd->setFocus();
        return;
    }
    // The extension is added only when missing, in any case: "birds" becomes "birds.vpk", while
    // "Birds.VPK" stays as it is. The edit then shows the name used.
    if (!path.endsWith(".vpk", Qt::CaseInsensitive))
        path += ".vpk";
    FileEd->setText(path);
    // A failed or stopped write leaves the dialog open with the choices as they were.
    if (!Export(path, ids))
        return;
    // %n picks the singular or plural form from the number of species.
    QMessageBox done(QMessageBox::Information, windowTitle(),
                     tr("Exported %n species to %1.\nImport reads the file on another computer.",
                        nullptr, int(ids.size()))
                         .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())),
                     QMessageBox::Ok, this);
    done.setObjectName("ExportedBox");
    done.exec();
    accept();
}

bool TExportSpeciesForm::Export(const QString& path, const QList<int>& ids)
{
    // The controls are held still while the writer runs, since pending events run during progress
    // reports; Close stays enabled so that the write can be stopped.
    SetEnabled(false);
    TTaskProgress& progress = FTask->Start();
    bool written = false;
    try {
        // An EVelloraError is shown here and counts as not written; Finish is told the outcome
        // either way.
        written = TPackageWriter(*FDefnServer).Write(path, ids, progress);
    } catch (const EVelloraError& error) {
        ErrorDlg("TExportSpeciesForm.Export:\r\n" + error.message(), cHelpExportSpecies);
    }
    FTask->Finish(written);
    SetEnabled(true);
    return written;
}

void TExportSpeciesForm::SetEnabled(bool enabled)
{
    // CloseBn is left out so that reject can still reach the running task.
    for (QWidget* control : QList<QWidget*>{SelectedRb, GroupRb, GroupCb, SpeciesLb, FileEd,
                                            BrowseBn, ExportBn, HelpBtn})
        control->setEnabled(enabled);
    // Re-enabling restores the rule from initialise that the selection is offered only at the
    // species level.
    if (enabled)
        SelectedRb->setEnabled(FIniFiler->GetSelectLevel() == ltSpecies);
}

// While the package is written, Close (then Cancel) and Escape stop it; nothing is left behind.
void TExportSpeciesForm::reject()
{
    // A true result from CancelRunning keeps the dialog open; only false closes it.
    if (!FTask->CancelRunning())
        QDialog::reject();
}
