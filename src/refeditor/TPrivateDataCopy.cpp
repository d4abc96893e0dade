/*
 * Makes the reference data folder changeable before a first edit. A folder that can already be
 * written is used as it is. Otherwise the user is asked, and on Yes the folder is copied to the
 * private place behind a cancellable progress dialog. Only after a whole copy is the old folder
 * added to the saved data folders, the copy made the data folder and the profile written.
 */
#include "TPrivateDataCopy.h"

#include "core/Common.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/HelpContexts.h"
#include "refdata/TDataFolderCopy.h"
#include "refdata/TTaskProgress.h"
#include "settings/TIniFiler.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>

QString TPrivateDataCopy::Question(const QString& folder, const QString& copy)
{
    return QString(
               "The reference data in %1 cannot be changed. Make your own copy in %2 and use it?")
        .arg(QDir::toNativeSeparators(folder), QDir::toNativeSeparators(copy));
}

bool TPrivateDataCopy::AskYes(QWidget* parent, const QString& text, const char* name)
{
    QMessageBox ask(QMessageBox::Question, cVellora, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    ask.setObjectName(name);
    ask.setProperty("helpContext", cHelpPrivateCopy);
    ask.setDefaultButton(QMessageBox::Yes);
    return ask.exec() == QMessageBox::Yes;
}

TPrivateDataCopy::TOutcome TPrivateDataCopy::MakeChangeable(QWidget* parent, TIniFiler& iniFiler)
{
    const QString folder = iniFiler.FDataDir;
    // Both tests must pass: a folder on a fixed writeable drive that TDataFolderCopy will not
    // change still goes down the copy road.
    if (IsFixedWriteableDrive(folder) && TDataFolderCopy::CanChange(folder))
        return pcChangeable;
    const QString copy = TDataFolderCopy::PrivatePlace();
    if (!AskYes(parent, Question(folder, copy), "PrivateCopyQuestion"))
        return pcCancelled;
    // An earlier copy may hold species of the user's own: it is never written over.
    if (QFileInfo::exists(copy)) {
        ErrorDlg(QString("%1 exists already. Choose it as the data folder in Options, or move "
                         "it away to make a new copy.")
                     .arg(QDir::toNativeSeparators(copy)),
                 cHelpPrivateCopy);
        return pcCancelled;
    }
    if (!CopyWithProgress(parent, folder, copy))
        return pcCancelled;
    // Done before SetDataDir, so the folder being left, not the copy, is the one added to the
    // saved list.
    TIniFiler::UpdateSaveDirs(iniFiler.FSaveDataDirs, folder);
    iniFiler.SetDataDir(copy);
    // Written at once, so the new data folder is kept in the user profile.
    iniFiler.WriteUserProfile();
    return pcCopied;
}

bool TPrivateDataCopy::CopyWithProgress(QWidget* parent, const QString& from, const QString& to)
{
    QProgressDialog dialog(
        QString("Copying the reference data to %1...").arg(QDir::toNativeSeparators(to)), "Cancel",
        0, 100, parent);
    dialog.setObjectName("PrivateCopyProgress");
    dialog.setWindowTitle(cVellora);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    dialog.setProperty("helpContext", cHelpPrivateCopy);
    dialog.setValue(0);
    TTaskProgress progress;
    // The callback takes progress by reference and is assigned into it, so Cancel reaches the very
    // object that Copy is watching. processEvents lets a click on Cancel be seen while the copy
    // runs.
    progress = TTaskProgress([&dialog, &progress](int percent) {
        dialog.setValue(percent);
        QApplication::processEvents();
        if (dialog.wasCanceled())
            progress.Cancel();
    });
    try {
        return TDataFolderCopy::Copy(from, to, progress);
    } catch (const EVelloraError& error) {
        ErrorDlg(error.message(), cHelpPrivateCopy);
        return false;
    }
}
