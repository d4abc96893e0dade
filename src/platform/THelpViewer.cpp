#include "THelpViewer.h"

#include "core/ErrorDlg.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

THelpViewer::THelpViewer(const QString& file, QWidget* parent)
    : QWidget(parent, Qt::Window), FFile(file)
{
    setObjectName("HelpViewer");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QFileInfo(file).fileName());
    resize(640, 560);
    FBrowser = new QTextBrowser(this);
    FBrowser->setObjectName("HelpBrowser");
    FBrowser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FBrowser);
    FBrowser->setSource(QUrl::fromLocalFile(file));
}

THelpViewer* THelpViewer::ShowTopic(const QString& file, int context, QWidget* parent)
{
    if (!QFileInfo(file).isFile()) {
        ErrorDlg("The help file " + file + " could not be found.", 0);
        return nullptr;
    }
    // One viewer per file and parent: asking again brings it forward at the new topic.
    THelpViewer* viewer = nullptr;
    if (parent) {
        for (THelpViewer* open :
             parent->findChildren<THelpViewer*>(QString(), Qt::FindDirectChildrenOnly))
            if (open->file() == file)
                viewer = open;
    }
    if (!viewer)
        viewer = new THelpViewer(file, parent);
    viewer->showContext(context);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

THelpViewer* THelpViewer::ShowContents(const QString& file, QWidget* parent)
{
    return ShowTopic(file, 0, parent);
}

void THelpViewer::showContext(int context)
{
    if (context > 0)
        FBrowser->scrollToAnchor(QString::number(context));
    else
        FBrowser->moveCursor(QTextCursor::Start);
}
