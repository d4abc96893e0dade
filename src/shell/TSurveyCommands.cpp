#include "TSurveyCommands.h"

#include "TOndrelMainForm.h"
#include "core/AtomicWrite.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "settings/TIniFiler.h"
#include "survey/TSurveyFile.h"
#include "surveyui/TSurveyWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>

namespace {
QString recentList(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("recent-surveys.txt"));
}
} // namespace

TSurveyCommands::TSurveyCommands(TOndrelMainForm* form) : QObject(form), FForm(form)
{
    QMenu* file = FForm->menu("FileMu");
    QAction* exit = FForm->action("ExitMu");
    auto* create = new QAction(tr("New s&urvey..."), FForm);
    create->setObjectName(QStringLiteral("NewSurveyMu"));
    connect(create, &QAction::triggered, this, &TSurveyCommands::NewSurveyMuClick);
    auto* open = new QAction(tr("&Open survey..."), FForm);
    open->setObjectName(QStringLiteral("OpenSurveyMu"));
    connect(open, &QAction::triggered, this, &TSurveyCommands::OpenSurveyMuClick);
    FRecentMenu = new QMenu(tr("Recent surve&ys"), FForm);
    FRecentMenu->setObjectName(QStringLiteral("RecentSurveysMu"));
    connect(FRecentMenu, &QMenu::aboutToShow, this, &TSurveyCommands::fillRecent);
    file->insertAction(exit, create);
    file->insertAction(exit, open);
    file->insertMenu(exit, FRecentMenu);
    file->insertSeparator(exit);
}

QString TSurveyCommands::Folder() const
{
    return TSurveyFile::Folder(FForm->FIniFiler->FUserDir);
}

QStringList TSurveyCommands::Recent() const
{
    QFile list(recentList(Folder()));
    if (!list.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TSurveyCommands::remember(const QString& path)
{
    QStringList recent = Recent();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > cMaxRecent)
        recent.removeLast();
    try {
        QDir().mkpath(Folder());
        WriteFileAtomic(recentList(Folder()), (recent.join(QLatin1Char('\n')) + '\n').toUtf8(),
                        QStringLiteral("TSurveyCommands.remember"));
    } catch (const EVelloraError&) {
        // The list only saves finding the file again; a survey opened without it is whole.
    }
}

void TSurveyCommands::fillRecent()
{
    FRecentMenu->clear();
    const QStringList recent = Recent();
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent.at(i);
        QAction* item = FRecentMenu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).completeBaseName()));
        item->setToolTip(QDir::toNativeSeparators(path));
        connect(item, &QAction::triggered, this, [this, path] { OpenSurvey(path); });
    }
    if (recent.isEmpty())
        FRecentMenu->addAction(tr("No survey opened yet"))->setEnabled(false);
}

void TSurveyCommands::NewSurveyMuClick()
{
    QDir().mkpath(Folder());
    if (TSurveyWindow* window = TSurveyWindow::CreateNew(FForm, Folder()))
        remember(window->File().Path());
}

void TSurveyCommands::OpenSurveyMuClick()
{
    const QString path = QFileDialog::getOpenFileName(
        FForm, tr("Open survey"), Folder(), tr("Surveys (*%1)").arg(TSurveyFile::Extension()));
    if (!path.isEmpty())
        OpenSurvey(path);
}

void TSurveyCommands::OpenSurvey(const QString& path)
{
    if (TSurveyWindow::OpenFile(FForm, path))
        remember(path);
}
