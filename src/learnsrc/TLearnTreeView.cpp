/*
 * Builds a one-column tree from the learn data directory on disk and opens the selected node's
 * page through the owning pane. AddBooks drives each rebuild: FillNodes takes each top-level
 * entry, GetNextFolderNodes recurses into directories, and AddNode stores each item's
 * TLearnNodeData in FNodeData keyed by the item. After that, AdjustFolderNodes extends book and
 * folder paths and DoSort orders every level. Selection changes restart a 50 ms single-shot timer
 * whose timeout runs FChange, so a burst of changes opens only the last selection. FCurrentName
 * holds the name of the node whose page the viewer shows, and FChange uses it to skip reopening
 * that page.
 */
#include "TLearnTreeView.h"

#include "TLearnTreeForm.h"
#include "core/Common.h"
#include "core/EVelloraError.h"
#include "platform/TProgramPictures.h"
#include "settings/TIniFiler.h"

#include <QCollator>
#include <QDir>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace {
const QString cIndexPage = QStringLiteral("index.htm");
// The pictures of these strips are appended to FImageList in this order, and the node picture enum
// indexes the combined list.
const char* const cStrips[] = {"FCABINET", "FOLDER", "DATASET"};
constexpr int cPictureSize = 16;

bool isPageName(const QString& name)
{
    // A name counts as a page when its lower-case form contains cHtm anywhere, not only at the
    // end.
    return name.toLower().contains(cHtm);
}

QFileInfoList entriesOf(const QString& dir)
{
    // Hidden and system entries are included, and dot and dot-dot are left out. The name order
    // from the directory is later replaced by DoSort.
    return QDir(dir).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Directories whose first dot is their first or second character are not shown.
bool isShownFolder(const QString& name)
{
    // Example: .git (dot at 0) and a.b (dot at 1) are hidden, while abc and ab.c (dot at 2) are
    // shown.
    const qsizetype dot = name.indexOf('.');
    return dot < 0 || dot > 1;
}

// Keeps a suspended repaint balanced whatever happens in between.
class TRedrawGuard
{
public:
    // Nested guards re-enable updates when the inner one ends. So when AddBooks calls DoSort,
    // repaints resume at the end of DoSort, before AddBooks finishes.
    explicit TRedrawGuard(QWidget* widget) : FWidget(widget) { FWidget->setUpdatesEnabled(false); }
    ~TRedrawGuard() { FWidget->setUpdatesEnabled(true); }
    TRedrawGuard(const TRedrawGuard&) = delete;
    TRedrawGuard& operator=(const TRedrawGuard&) = delete;

private:
    QWidget* FWidget;
};
} // namespace

TLearnTreeView::TLearnTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName("LearnTreeView");
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setExpandsOnDoubleClick(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setIconSize(QSize(cPictureSize, cPictureSize));
    // Because the timer is single-shot and restarted on each currentItemChanged, FChange runs
    // once, 50 ms after the last change.
    FChangeTimer.setSingleShot(true);
    FChangeTimer.setInterval(50);
    connect(&FChangeTimer, &QTimer::timeout, this, &TLearnTreeView::FChange);
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { FChangeTimer.start(); });
    connect(this, &QTreeWidget::itemExpanded, this, &TLearnTreeView::FExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &TLearnTreeView::FCollapsed);
}

TLearnTreeView::~TLearnTreeView()
{
    ClearNodes();
}

void TLearnTreeView::Initialise(TLearnTreeForm* pane, TIniFiler* iniFiler)
{
    FLearnTreeForm = pane;
    FIniFiler = iniFiler;
    setFont(FIniFiler->FStdFont);
    const QString learnDir = FIniFiler->GetLearnDataPath();
    // A missing learn directory throws before any picture or node is loaded.
    if (!QFileInfo(learnDir).isDir())
        throw EVelloraError("TLearnTreeView.initialise\nCannot find directory: " + learnDir);
    try {
        for (const char* strip : cStrips)
            FImageList += TProgramPictures::Strip(strip, cPictureSize);
        AddBooks();
    } catch (...) {
        FImageList.clear();
        throw;
    }
}

void TLearnTreeView::ClearNodes()
{
    // Stopping the timer drops a pending FChange for a selection made before the rebuild.
    FChangeTimer.stop();
    clear();
    FNodeData.clear();
}

void TLearnTreeView::AddBooks()
{
    TRedrawGuard redraw(this);
    {
        // Blocked signals keep currentItemChanged from starting the timer while items are removed
        // and added.
        const QSignalBlocker quiet(this);
        ClearNodes();
        for (const QFileInfo& entry : entriesOf(FIniFiler->GetLearnDataPath()))
            FillNodes(entry);
        // This must follow every FillNodes call, because each child took its path from its
        // parent's name path before that path was extended.
        AdjustFolderNodes();
        DoSort();
    }
    // This selection happens after the blocker ends, so it starts the timer and opens the first
    // node's page.
    if (topLevelItemCount() > 0)
        setCurrentItem(topLevelItem(0));
}

void TLearnTreeView::FillNodes(const QFileInfo& entry)
{
    const QString learnDir = FIniFiler->GetLearnDataPath();
    // A page at the top level becomes a top-level node, and its base name serves as both the node
    // text and the data name.
    if (isPageName(entry.fileName())) {
        const QString name = entry.completeBaseName();
        AddNode(nullptr, std::make_unique<TLearnNodeData>(FIniFiler, false, learnDir, name), name,
                cDATACLOSE, cDATAOPEN);
        return;
    }
    if (!entry.isDir())
        return;
    // Any other top-level directory becomes a book. Unlike nested folders, books are not filtered
    // by isShownFolder, and a book shows the closed cabinet whether or not it is selected.
    QTreeWidgetItem* book = AddNode(
        nullptr, std::make_unique<TLearnNodeData>(FIniFiler, true, learnDir, entry.fileName()),
        entry.fileName(), cCABCLOSE, cCABCLOSE);
    for (const QFileInfo& child : entriesOf(entry.absoluteFilePath()))
        GetNextFolderNodes(child, book);
}

void TLearnTreeView::GetNextFolderNodes(const QFileInfo& entry, QTreeWidgetItem* parent)
{
    // Every item is made through AddNode, so the parent has data here.
    const TLearnNodeData* parentData = NodeData(parent);
    if (entry.isDir()) {
        if (!isShownFolder(entry.fileName()))
            return;
        QTreeWidgetItem* folder =
            AddNode(parent,
                    std::make_unique<TLearnNodeData>(FIniFiler, true, parentData->GetNamePath(),
                                                     entry.fileName()),
                    entry.fileName(), cFOLDERCLOSE, cFOLDEROPEN);
        for (const QFileInfo& child : entriesOf(entry.absoluteFilePath()))
            GetNextFolderNodes(child, folder);
        return;
    }
    if (!isPageName(entry.fileName()))
        return;
    const QString name = entry.completeBaseName();
    // A page named like its folder is that folder's own page. It is opened by selecting the
    // folder, so it gets no node.
    if (equals(name, parentData->FName))
        return; // the parent's own page
    // Only index.htm matches, in any letter case, and it shows its folder's text. Example:
    // Intro/index.htm shows as Intro, while its data name stays index, whereas index.html keeps
    // its own name.
    const QString text =
        entry.fileName().compare(cIndexPage, Qt::CaseInsensitive) == 0 ? parent->text(0) : name;
    AddNode(parent,
            std::make_unique<TLearnNodeData>(FIniFiler, false, parentData->GetNamePath(), name),
            text, cDATACLOSE, cDATAOPEN);
}

QTreeWidgetItem* TLearnTreeView::AddNode(QTreeWidgetItem* parent,
                                         std::unique_ptr<TLearnNodeData> data, const QString& text,
                                         int picture, int selectedPicture)
{
    auto* item = new QTreeWidgetItem(QStringList{text});
    if (parent)
        parent->addChild(item);
    else
        addTopLevelItem(item);
    SetPictures(item, picture, selectedPicture);
    // The map owns the data, keyed by item pointer. The keys stay valid through DoSort because
    // sorting moves items rather than recreating them.
    FNodeData.emplace(item, std::move(data));
    return item;
}

// A book's or folder's name path leads to its own page once its children are in.
void TLearnTreeView::AdjustFolderNodes()
{
    // Books and folders are the nodes with FDropTarget set. Example: folder Intro with FPath
    // learn/book gets FPath learn/book/Intro.
    for (auto& [item, data] : FNodeData)
        if (data->FDropTarget)
            data->FPath += "/" + data->FName;
}

// Pages come first; then names, without regard to case, so that an index page sorts as
// "index" although it shows its folder's name.
void TLearnTreeView::DoSort()
{
    TRedrawGuard redraw(this);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // At each level, pages sort before books and folders. stable_sort keeps directory order among
    // names the collator finds equal.
    const auto before = [this, &collator](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        const bool aPage = !NodeData(a)->FDropTarget;
        const bool bPage = !NodeData(b)->FDropTarget;
        if (aPage != bPage)
            return aPage;
        return collator.compare(NodeData(a)->FName, NodeData(b)->FName) < 0;
    };
    // Each level's children are taken out, sorted and put back, and then each child's own children
    // are sorted the same way.
    const auto sortChildren = [&](auto&& self, QTreeWidgetItem* parent) -> void {
        QList<QTreeWidgetItem*> children = parent->takeChildren();
        std::stable_sort(children.begin(), children.end(), before);
        parent->addChildren(children);
        for (QTreeWidgetItem* child : children)
            self(self, child);
    };
    sortChildren(sortChildren, invisibleRootItem());
    ScrollLeft();
}

void TLearnTreeView::FChange()
{
    const QTreeWidgetItem* item = currentItem();
    if (!item)
        return;
    const TLearnNodeData* data = NodeData(item);
    // Returning to the node whose page is already shown opens nothing.
    if (equals(data->FName, FCurrentName))
        return;
    TRedrawGuard redraw(this);
    FLearnTreeForm->LearnChanged(data->GetNamePath());
}

void TLearnTreeView::ChangeLearn(const QString& path, const QString&)
{
    FCurrentName.clear();
    // The first node in item order whose name path plus cHtm or cHtml equals path is selected.
    // When none matches, FCurrentName stays empty, so the next selection opens its page.
    for (QTreeWidgetItem* item : Items()) {
        const QString namePath = NodeData(item)->GetNamePath();
        if (!equals(namePath + cHtm, path) && !equals(namePath + cHtml, path))
            continue;
        setCurrentItem(item);
        scrollToItem(item);
        ScrollLeft();
        FCurrentName = NodeData(item)->FName;
        return;
    }
}

int TLearnTreeView::FindNextNode(const QString& text)
{
    const QTreeWidgetItem* selected = currentItem();
    if (!selected || text.isEmpty())
        return -1;
    const QList<QTreeWidgetItem*> items = Items();
    // The search runs from the item after the selection to the end, then wraps to the top unless
    // the selection was already first. Example: with 10 items and the selection at 7, indexes 8 to
    // 9 are tried, then 0 to 9, which includes the selected item itself.
    const int start = int(items.indexOf(selected));
    const QString wanted = FoldForFind(text);
    const auto search = [&](int from) {
        for (int i = from; i < items.size(); ++i)
            if (FoldForFind(items[i]->text(0)).contains(wanted))
                return i;
        return -1;
    };
    int found = search(start + 1);
    if (found < 0 && start != 0)
        found = search(0);
    if (found < 0)
        return -1;
    setCurrentItem(items[found]);
    scrollToItem(items[found]);
    // Clearing FCurrentName makes FChange open the found node's page when the timer fires.
    FCurrentName.clear();
    ScrollLeft();
    return found;
}

void TLearnTreeView::FExpanded(QTreeWidgetItem* item)
{
    // Top-level containers are books and take the cabinet pictures, while nested containers are
    // folders.
    if (NodeData(item)->FDropTarget)
        item->parent() ? SetPictures(item, cFOLDEROPEN, cFOLDEROPEN)
                       : SetPictures(item, cCABOPEN, cCABOPEN);
}

void TLearnTreeView::FCollapsed(QTreeWidgetItem* item)
{
    if (NodeData(item)->FDropTarget)
        item->parent() ? SetPictures(item, cFOLDERCLOSE, cFOLDEROPEN)
                       : SetPictures(item, cCABCLOSE, cCABCLOSE);
}

void TLearnTreeView::SetPictures(QTreeWidgetItem* item, int picture, int selectedPicture)
{
    // The picture indexes are stored in the item roles even when no icon can be built.
    item->setData(0, Qt::UserRole, picture);
    item->setData(0, Qt::UserRole + 1, selectedPicture);
    // When FImageList lacks either index, for example while it is empty, the item gets no icon.
    if (FImageList.size() <= std::max(picture, selectedPicture))
        return;
    QIcon icon(FImageList[picture]);
    icon.addPixmap(FImageList[selectedPicture], QIcon::Selected);
    item->setIcon(0, icon);
}

void TLearnTreeView::UpdateDisplay(const TByteSet& codes)
{
    // The font is changed only when the set holds both the desk code and the standard-font code.
    if (codes.contains(cUpdateDesk) && codes.contains(cOptStdFont)) {
        setFont(FIniFiler->FStdFont);
        viewport()->update();
    }
    if (codes.contains(cUpdatePaths))
        AddBooks();
}

void TLearnTreeView::ScrollLeft()
{
    // Forcing the range to zero as well as the value keeps the tree from staying shifted sideways.
    horizontalScrollBar()->setRange(0, 0);
    horizontalScrollBar()->setValue(0);
}

TLearnNodeData* TLearnTreeView::NodeData(const QTreeWidgetItem* item) const
{
    const auto it = FNodeData.find(item);
    // Returns null for an item that was not made by AddNode.
    return it == FNodeData.end() ? nullptr : it->second.get();
}

QList<QTreeWidgetItem*> TLearnTreeView::Items() const
{
    QList<QTreeWidgetItem*> items;
    // The iterator takes a non-const tree, hence the cast; it only reads items.
    for (QTreeWidgetItemIterator it(const_cast<TLearnTreeView*>(this)); *it; ++it)
        items.append(*it);
    return items;
}
