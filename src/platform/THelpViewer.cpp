#include "THelpViewer.h"

#include "core/ErrorDlg.h"
#include "core/Vocabulary.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int cDocumentWidth = 640;
constexpr int cViewerHeight = 600;
constexpr int cContentsMargin = 4;

// The window that outlives the caller's dialogs: the top of its chain of parents.
QWidget* outermostWindow(QWidget* caller)
{
    QWidget* window = caller ? caller->window() : nullptr;
    while (window && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}
} // namespace

THelpViewer::THelpViewer(const QString& file, QWidget* dialog)
    : QWidget(dialog, Qt::Window), FFile(file)
{
    setObjectName("HelpViewer");
    setAttribute(Qt::WA_DeleteOnClose);
    // An open help window does not keep the program running once its main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* contents = new QWidget;
    auto* contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setContentsMargins(cContentsMargin, cContentsMargin, 0, cContentsMargin);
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
    const QString title = FBrowser->documentTitle().simplified();
    setWindowTitle(title.isEmpty() ? cVellora + " Help" : title);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName("HelpSplit");
    split->addWidget(contents);
    split->addWidget(FBrowser);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    fillTopics();
    fitTopics();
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

// The contents are as wide as their longest title, with room for the vertical scroll bar, so
// no title is cut and no horizontal scroll bar is needed.
void THelpViewer::fitTopics()
{
    const int titles =
        std::max(FTopics->sizeHintForColumn(0),
                 FFilter->fontMetrics().horizontalAdvance(FFilter->placeholderText()));
    const int width = titles + 2 * FTopics->frameWidth() +
                      FTopics->verticalScrollBar()->sizeHint().width() + cContentsMargin +
                      FTopics->spacing() * 2 + 8;
    auto* split = findChild<QSplitter*>("HelpSplit");
    split->setSizes({width, cDocumentWidth});
    resize(width + split->handleWidth() + cDocumentWidth, cViewerHeight);
}

void THelpViewer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void THelpViewer::applyFilter(const QString& text)
{
    for (int i = 0; i < FTopics->count(); ++i) {
        QListWidgetItem* item = FTopics->item(i);
        item->setHidden(!item->text().contains(text.trimmed(), Qt::CaseInsensitive));
    }
}

THelpViewer* THelpViewer::Find(const QString& file)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<THelpViewer*>(window); viewer && viewer->file() == file)
            return viewer;
    return nullptr;
}

THelpViewer* THelpViewer::ShowHelp(int context, QWidget* caller)
{
    return ShowTopic(QCoreApplication::applicationDirPath() + "/" + cHelpFile, context, caller);
}

// An installed program keeps its help files apart from the program, under
// ../share/vellora; a program run from its distribution tree has them beside it.
QString THelpViewer::installedCopy(const QString& file)
{
    const QFileInfo info(file);
    if (info.isFile())
        return file;
    const QString shared =
        QDir::cleanPath(info.absolutePath() + "/../share/vellora/" + info.fileName());
    return QFileInfo(shared).isFile() ? shared : file;
}

// One help window per file: asking again brings it forward at the new topic. Asked for while a
// modal dialog is up, the help window belongs to that dialog, so that it can be used beside it,
// and closes with it; otherwise it is a window of its own.
THelpViewer* THelpViewer::ShowTopic(const QString& helpFile, int context, QWidget* caller)
{
    const QString file = installedCopy(helpFile);
    if (!QFileInfo(file).isFile()) {
        ErrorDlg("The help file " + file + " could not be found.", 0);
        return nullptr;
    }
    QWidget* dialog = QApplication::activeModalWidget();
    THelpViewer* viewer = Find(file);
    if (viewer && viewer->parentWidget() != dialog) {
        delete viewer;
        viewer = nullptr;
    }
    if (!viewer) {
        viewer = new THelpViewer(file, dialog);
        QWidget* owner = outermostWindow(caller);
        if (!dialog && owner)
            connect(owner, &QObject::destroyed, viewer, [viewer] { delete viewer; });
        viewer->placeBeside(caller);
    }
    viewer->showContext(context);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

THelpViewer* THelpViewer::ShowContents(const QString& file, QWidget* caller)
{
    THelpViewer* viewer = ShowTopic(file, 0, caller);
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

QRect THelpViewer::Placement(const QRect& caller, const QSize& size, const QRect& screen)
{
    QRect placed(QPoint(), size.boundedTo(screen.size()));
    const int right = screen.right() - caller.right();
    const int left = caller.left() - screen.left();
    if (std::max(right, left) < placed.width() / 2)
        placed.moveCenter(caller.center());
    else if (right >= left)
        placed.moveTopLeft({caller.right() + 1, caller.top()});
    else
        placed.moveTopRight({caller.left() - 1, caller.top()});
    placed.moveLeft(std::clamp(placed.left(), screen.left(), screen.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), screen.top(), screen.bottom() - placed.height() + 1));
    return placed;
}

void THelpViewer::placeBeside(QWidget* caller)
{
    QWidget* window = caller ? caller->window() : nullptr;
    QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect beside = window && window->isVisible() ? window->frameGeometry() : area;
    // The frame counts where the platform tells it before the window is shown.
    winId();
    const QSize frame = frameGeometry().size() - size();
    const QRect placed = Placement(beside, size() + frame, area);
    resize(placed.size() - frame);
    move(placed.topLeft());
}
