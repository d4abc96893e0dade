/*
 * A dialog that asks for a target folder and a species group, then builds services of its own for
 * that group and has TWebSite write the site, while TTaskButtons shows progress and offers cancel.
 * initialise must be called before Publish or Help, since both read the filer it stores. While the
 * site is written the controls are disabled, and reject turns Cancel and Escape into a cancel of
 * the task.
 */
#include "TPublishWebForm.h"

#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/HelpContexts.h"
#include "data/TGroupFiles.h"
#include "globalsrc/TTaskButtons.h"
#include "platform/THelpViewer.h"
#include "settings/TIniFiler.h"
#include "webkey/TWebKeyServices.h"
#include "webkey/TWebSite.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

TPublishWebForm::TPublishWebForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("PublishWebForm");
    setWindowTitle(tr("Publish the key as a web site"));
    setProperty("helpContext", cHelpPublishWeb);
    auto* about = new QLabel(tr("Vellora writes the key into a folder as a web site that any "
                                "browser opens, from the folder itself or from any web server, "
                                "with no program to install."),
                             this);
    about->setWordWrap(true);
    FolderEd = new QLineEdit(this);
    FolderEd->setObjectName("FolderEd");
    auto* folderLabel = new QLabel(tr("&Folder:"), this);
    folderLabel->setBuddy(FolderEd);
    BrowseBn = new QPushButton(tr("&Browse..."), this);
    BrowseBn->setObjectName("BrowseBn");
    // Not auto-default, so Enter in the folder field does not open the browse dialog.
    BrowseBn->setAutoDefault(false);
    GroupCb = new QComboBox(this);
    GroupCb->setObjectName("GroupCb");
    auto* groupLabel = new QLabel(tr("Species &group:"), this);
    groupLabel->setBuddy(GroupCb);
    // The task buttons own the progress bar and the action, close and help buttons; the form keeps
    // pointers to them for the layout, the signals and SetEnabled.
    FTask = new TTaskButtons(this, tr("&Publish"), "PublishBn");
    ProgressBar = FTask->ProgressBar;
    PublishBn = FTask->ActionBn;
    CloseBn = FTask->CloseBn;
    HelpBtn = FTask->HelpBtn;

    auto* grid = new QGridLayout(this);
    grid->addWidget(about, 0, 0, 1, 3);
    grid->addWidget(folderLabel, 1, 0);
    grid->addWidget(FolderEd, 1, 1);
    grid->addWidget(BrowseBn, 1, 2);
    grid->addWidget(groupLabel, 2, 0);
    grid->addWidget(GroupCb, 2, 1, 1, 2);
    grid->addWidget(ProgressBar, 3, 0, 1, 3);
    grid->addWidget(FTask->Buttons, 4, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    connect(BrowseBn, &QPushButton::clicked, this, &TPublishWebForm::BrowseBnClick);
    connect(PublishBn, &QPushButton::clicked, this, &TPublishWebForm::PublishBnClick);
    connect(HelpBtn, &QPushButton::clicked, this,
            [this] { THelpViewer::ShowTopic(FIniFiler->GetHelpFile(), cHelpPublishWeb, this); });
}

void TPublishWebForm::initialise(TIniFiler* iniFiler, TMainFormLink* mainForm)
{
    FIniFiler = iniFiler;
    FMainForm = mainForm;
    // The suggested target is a new folder inside the export folder.
    FolderEd->setText(QDir(iniFiler->GetExportDir()).filePath("Vellora key"));
    GroupCb->addItems(TGroupFiles::Names(*iniFiler));
    // Selects the group the windows have open; if that name is not in the list, the combo keeps
    // its first item.
    GroupCb->setCurrentText(iniFiler->FSpecFile);
}

void TPublishWebForm::BrowseBnClick()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Publish the key as a web site"), FolderEd->text());
    // An empty result means the dialog was cancelled, and the field keeps its text.
    if (!folder.isEmpty())
        FolderEd->setText(folder);
}

void TPublishWebForm::PublishBnClick()
{
    const QString folder = FolderEd->text().trimmed();
    if (folder.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), tr("Name the folder to publish the key in."));
        FolderEd->setFocus();
        return;
    }
    // Publish already tells the user of a failure, so a result of 0 needs nothing more here.
    const int species = Publish(folder, GroupCb->currentText());
    if (species == 0)
        return;
    // The %n form lets translations choose singular or plural by the species count.
    QMessageBox done(QMessageBox::Information, windowTitle(),
                     tr("Published the key to %n species as a web site in %1.\nOpen index.html "
                        "there in any browser, or copy the whole folder to a web server.",
                        nullptr, species)
                         .arg(QDir::toNativeSeparators(QDir(folder).absolutePath())),
                     QMessageBox::Ok, this);
    done.setObjectName("PublishedBox");
    done.exec();
    accept();
}

int TPublishWebForm::Publish(const QString& folder, const QString& group)
{
    SetEnabled(false);
    TTaskProgress& progress = FTask->Start();
    int species = 0;
    try {
        // The services live only in the try block, so their data sets are closed on success,
        // cancel or error before the task finishes.
        TWebKeyServices services(*FMainForm, FIniFiler->FDataDir, FIniFiler->FUserDir, group);
        TWebSite site(services.Data());
        // A false from Write means it was cancelled, and species stays 0.
        if (site.Write(folder, group, progress))
            species = site.Species();
    } catch (const EVelloraError& error) {
        ErrorDlg(error.message(), cHelpPublishWeb);
    }
    FTask->Finish(species > 0);
    SetEnabled(true);
    return species;
}

void TPublishWebForm::SetEnabled(bool enabled)
{
    // CloseBn is left enabled so that it stays usable while the task runs.
    for (QWidget* control : QList<QWidget*>{FolderEd, BrowseBn, GroupCb, PublishBn, HelpBtn})
        control->setEnabled(enabled);
}

// While the site is written, Cancel and Escape stop it; the folder keeps what it held.
void TPublishWebForm::reject()
{
    // While a task runs, this cancels it and keeps the dialog open; otherwise the dialog closes as
    // usual.
    if (!FTask->CancelRunning())
        QDialog::reject();
}
