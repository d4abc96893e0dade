#include "RefEditorFixture.h"

#include "ModalScript.h"
#include "PrivateMounts.h"
#include "TestFiles.h"
#include "refdata/TDataFolderCopy.h"
#include "refdata/TReferenceRecord.h"
#include "refeditor/TPrivateDataCopy.h"
#include "settings/TIniFiler.h"

#include <QAction>
#include <QDirIterator>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

namespace {

// Whether both folders hold the same files with the same contents, apart from the record of the
// reference species that a copy starts with.
bool SameFiles(const QString& one, const QString& other)
{
    const auto files = [](const QString& dir) {
        QStringList names;
        QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << QDir(dir).relativeFilePath(it.next());
        names.removeAll(TReferenceRecord::cFileName);
        names.sort();
        return names;
    };
    const QStringList names = files(one);
    if (names.isEmpty() || names != files(other))
        return false;
    for (const QString& name : names)
        if (readFile(one + "/" + name) != readFile(other + "/" + name))
            return false;
    return true;
}

class PrivateCopyRoad : public RefEditorFixture
{
protected:
    void TearDown() override
    {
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
        if (asked != TPrivateDataCopy::Question(DataDir(), copy))
            wrong << "asked: " + asked;
        if (wentOn != yes)
            wrong << "the command went on: " + QString::number(wentOn);
        const TIniFiler& settings = *FForm->FIniFiler;
        if ((settings.FDataDir == copy) != yes)
            wrong << "the data folder is " + settings.FDataDir;
        if (yes && !settings.FSaveDataDirs.contains(DataDir()))
            wrong << "the old folder left the list";
        if (yes != SameFiles(DataDir(), copy))
            wrong << "the copy is not whole";
        FForm.reset();
        return wrong.isEmpty() ? "ok" : wrong.join("; ").toUtf8();
    }
};

// A data folder that cannot be changed: New species and Import ask once; No changes nothing and
// opens no window; Yes copies the data, switches the Data path (the old one stays listed, the
// profile keeps the new one) and goes on with the command.
TEST_F(PrivateCopyRoad, AReadOnlyDataFolderTakesThePrivateCopyRoad)
{
    for (const char* command : {"NewSpeciesMu", "ImportMu"}) {
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(QString("%1 %2").arg(command, yes ? "Yes" : "No").toStdString());
            const QByteArray outcome = InPrivateMounts([&]() -> QByteArray {
                if (!MountReadOnly(DataDir()))
                    return "skip";
                return CommandOnReadOnlyData(command, yes);
            });
            if (outcome == "skip")
                GTEST_SKIP() << "a folder cannot be mounted read-only here";
            EXPECT_EQ(outcome, QByteArray("ok"));
            const QString profile = readFile(FUser.filePath("userprofile.ini"));
            EXPECT_EQ(profile.contains("Data=" + TDataFolderCopy::PrivatePlace()), yes);
            QDir(TDataFolderCopy::PrivatePlace()).removeRecursively();
        }
    }
}

} // namespace
