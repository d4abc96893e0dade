#include "THelpViewer.h"

#include "core/ErrorDlg.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QVBoxLayout>

THelpViewer::THelpViewer(const QString& file, QWidget* parent)
    : QWidget(parent, Qt::Window), FFile(file)
{
    setObjectName("HelpViewer");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QFileInfo(file).fileName());
    resize(860, 600);

    auto* contents = new QWidget;
    auto* contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setContentsMargins(4, 4, 0, 4);
    FFilter = new QLineEdit;
    FFilter->setObjectName("HelpFilter");
    FFilter->setPlaceholderText("Type to find a topic");
    FFilter->setClearButtonEnabled(true);
    FTopics = new QListWidget;
    FTopics->setObjectName("HelpTopics");
    contentsLayout->addWidget(FFilter);
    contentsLayout->addWidget(FTopics, 1);

    FBrowser = new QTextBrowser;
    FBrowser->setObjectName("HelpBrowser");
    FBrowser->setOpenExternalLinks(true);
    FBrowser->setSource(QUrl::fromLocalFile(file));

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(contents);
    split->addWidget(FBrowser);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 640});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    fillTopics();
    connect(FFilter, &QLineEdit::textChanged, this, &THelpViewer::applyFilter);
    connect(FFilter, &QLineEdit::returnPressed, this, [this] {
        for (int i = 0; i < FTopics->count(); ++i)
            if (!FTopics->item(i)->isHidden()) {
                FTopics->setCurrentRow(i);
                FBrowser->setFocus();
                return;
            }
    });
    connect(FTopics, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            showContext(item->data(Qt::UserRole).toInt());
    });
}

// The topics are the document's numbered anchors, named by the text they hold.
void THelpViewer::fillTopics()
{
    QFile f(FFile);
    if (!f.open(QIODevice::ReadOnly))
        return;
    static const QRegularExpression anchor(R"re(<a\s+name\s*=\s*"(\d+)"[^>]*>(.*?)</a>)re",
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    const QString html = QString::fromUtf8(f.readAll());
    for (auto it = anchor.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const QString title =
            QTextDocumentFragment::fromHtml(m.captured(2)).toPlainText().simplified();
        if (title.isEmpty())
            continue;
        auto* item = new QListWidgetItem(title, FTopics);
        item->setData(Qt::UserRole, m.captured(1).toInt());
    }
}

void THelpViewer::applyFilter(const QString& text)
{
    for (int i = 0; i < FTopics->count(); ++i) {
        QListWidgetItem* item = FTopics->item(i);
        item->setHidden(!item->text().contains(text.trimmed(), Qt::CaseInsensitive));
    }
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
    THelpViewer* viewer = ShowTopic(file, 0, parent);
    if (viewer)
        viewer->FFilter->setFocus();
    return viewer;
}

void THelpViewer::showContext(int context)
{
    if (context > 0)
        FBrowser->scrollToAnchor(QString::number(context));
    else
        FBrowser->moveCursor(QTextCursor::Start);
}
