/*
 * A modal folder picker: a tree over a file-system model that lists only folders, a chooser of
 * mounted drives and an editable path, all kept showing the same folder. SetDirectory checks the
 * folder and records it in FDirectory and FShowing. revealFolder then expands, selects and centres
 * it, and keepInView repeats this while the model loads, until a key or mouse press on the tree
 * clears FShowing. Moving in the tree updates the text and the drive; choosing a drive or entering
 * a path moves the tree. OK first enters any pending typed path, then stores the tree's folder in
 * FDirectory.
 */
#include "TPickDirectory.h"

#include "core/EVelloraError.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

TPickDirectory::TPickDirectory(QWidget* parent) : QDialog(parent)
{
    setObjectName("PickDirectory");
    setWindowTitle("Select Vellora directories");

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setAccessibleName("Folder");
    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName("DriveComboBox1");
    DriveComboBox1->setAccessibleName("Drive");

    FModel = new QFileSystemModel(this);
    // Hidden folders are listed too, but "." and ".." are not; rooting the model at the file
    // system root lets any absolute path be indexed.
    FModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    FModel->setRootPath(QDir::rootPath());
    DirectoryListBox1 = new QTreeView(this);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    DirectoryListBox1->setAccessibleName("Folders");
    DirectoryListBox1->setModel(FModel);
    DirectoryListBox1->setRootIndex(FModel->index(QDir::rootPath()));
    DirectoryListBox1->setHeaderHidden(true);
    // Column 0 holds the folder name; every later column is hidden, so the tree shows names only.
    for (int column = 1; column < FModel->columnCount(); ++column)
        DirectoryListBox1->hideColumn(column);

    auto* buttons = new QDialogButtonBox(this);
    OkBtn = buttons->addButton(QDialogButtonBox::Ok);
    OkBtn->setObjectName("OkBtn");
    CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
    CancelBtn->setObjectName("CancelBtn");

    auto* folderLabel = new QLabel("&Folder:", this);
    folderLabel->setBuddy(Edit1);
    auto* driveLabel = new QLabel("&Drive:", this);
    driveLabel->setBuddy(DriveComboBox1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderLabel);
    layout->addWidget(Edit1);
    layout->addWidget(DirectoryListBox1, 1);
    auto* driveRow = new QHBoxLayout;
    driveRow->addWidget(driveLabel);
    driveRow->addWidget(DriveComboBox1, 1);
    layout->addLayout(driveRow);
    layout->addWidget(buttons);
    setTabOrder(Edit1, DirectoryListBox1);
    setTabOrder(DirectoryListBox1, DriveComboBox1);
    resize(460, 440);
    setSizeGripEnabled(false);

    // The drives must be listed before FolderChanged can match a folder's volume root against the
    // items' data.
    fillDrives();
    // The selection model exists only once the model is set; currentChanged fires both for user
    // moves and for revealFolder's setCurrentIndex.
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TPickDirectory::FolderChanged);
    // The tree loads and sorts folders in the background, which moves the rows: until the
    // user takes over, the folder asked for is brought into view again whenever they move.
    connect(FModel, &QFileSystemModel::directoryLoaded, this, &TPickDirectory::keepInView);
    connect(FModel, &QAbstractItemModel::layoutChanged, this, &TPickDirectory::keepInView);
    // Key presses reach the tree itself and mouse presses reach its viewport, so both are
    // filtered; either press stops keepInView.
    DirectoryListBox1->installEventFilter(this);
    DirectoryListBox1->viewport()->installEventFilter(this);
    connect(DriveComboBox1, &QComboBox::activated, this, &TPickDirectory::DriveChanged);
    Edit1->installEventFilter(this);
    connect(OkBtn, &QPushButton::clicked, this, &TPickDirectory::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Enter anywhere else presses OK; in Edit1 the event filter consumes Enter first.
    OkBtn->setDefault(true);
}

// Enter in the folder box moves the tree; it must not also press OK.
bool TPickDirectory::eventFilter(QObject* watched, QEvent* event)
{
    // Only presses on the tree stop the folder from being kept in view; typing in Edit1 does not.
    const bool byUser =
        event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress;
    if (byUser && watched != Edit1)
        FShowing.clear();
    if (watched != Edit1 || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Returning false lets every other key reach the line edit as usual.
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    Edit1Entered();
    return true;
}

void TPickDirectory::fillDrives()
{
    // Sorted by root path, so the list order is stable, for example "/" before "/home".
    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo& a, const QStorageInfo& b) {
        return a.rootPath() < b.rootPath();
    });
    for (const QStorageInfo& volume : volumes) {
        // Volumes that are invalid or not ready, such as an empty removable drive, are left out.
        if (!volume.isValid() || !volume.isReady())
            continue;
        // The text adds the file system type, while the item data holds the bare root that
        // FolderChanged and DriveChanged compare.
        DriveComboBox1->addItem(volume.rootPath() + "  (" + volume.fileSystemType() + ")",
                                volume.rootPath());
    }
}

// A fixed dialog in the middle of the desktop.
void TPickDirectory::showEvent(QShowEvent* event)
{
    // The size is frozen when the dialog is shown, after the layout has set it, so the user cannot
    // resize the dialog.
    setFixedSize(size());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    // This shows the tree's current folder, or FDirectory while the tree has no current row.
    Edit1->setText(treeFolder());
}

void TPickDirectory::SetDirectory(const QString& folder)
{
    const QFileInfo info(folder);
    // A path to a file counts as not found, just like a missing one.
    if (folder.isEmpty() || !info.isDir())
        throw EVelloraError("TPickDirectory.SetDirectory: Cannot find the folder " + folder);
    // The path is made absolute and clean, so "data/../x/" relative to /home/u becomes
    // "/home/u/x".
    FDirectory = QDir::cleanPath(info.absoluteFilePath());
    showFolder(FDirectory);
}

QString TPickDirectory::treeFolder() const
{
    const QModelIndex current = DirectoryListBox1->currentIndex();
    // Before the tree has a current row, the requested folder stands in for it.
    return current.isValid() ? FModel->filePath(current) : FDirectory;
}

void TPickDirectory::showFolder(const QString& folder)
{
    // FShowing is set first, so that model loads arriving later reveal the same folder again.
    FShowing = folder;
    revealFolder();
    // The text is set after the reveal, so it reads the requested path even when FolderChanged
    // wrote something else.
    Edit1->setText(folder);
}

void TPickDirectory::keepInView()
{
    // FShowing is empty once the user has taken over, and from then on background loads leave the
    // view alone.
    if (!FShowing.isEmpty())
        revealFolder();
}

void TPickDirectory::revealFolder()
{
    const QModelIndex index = FModel->index(FShowing);
    // Every ancestor is expanded, nearest first, so that the folder's row can be displayed.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        DirectoryListBox1->expand(parent);
    // Setting the current index also fires FolderChanged, which updates the text and the drive
    // chooser.
    DirectoryListBox1->setCurrentIndex(index);
    // Expanding the folder itself makes its subfolders load and show.
    DirectoryListBox1->expand(index);
    // Rows of newly expanded folders are laid out later; scroll once they are.
    QTimer::singleShot(0, this, [this] {
        DirectoryListBox1->scrollTo(DirectoryListBox1->currentIndex(),
                                    QAbstractItemView::PositionAtCenter);
    });
}

void TPickDirectory::FolderChanged()
{
    const QString folder = treeFolder();
    Edit1->setText(folder);
    // The drive chooser moves only when the folder's volume root equals an item's data; otherwise
    // it keeps its current item.
    const QString root = QStorageInfo(folder).rootPath();
    const int drive = DriveComboBox1->findData(root);
    if (drive >= 0)
        DriveComboBox1->setCurrentIndex(drive);
}

void TPickDirectory::DriveChanged(int index)
{
    const QString root = DriveComboBox1->itemData(index).toString();
    // A root that is no longer a folder, for example an unmounted drive, leaves the tree where it
    // is.
    if (QFileInfo(root).isDir())
        showFolder(root);
}

bool TPickDirectory::Edit1Entered()
{
    const QString typed = Edit1->text().trimmed();
    const QFileInfo info(typed);
    // A relative path is refused as well as a missing one, because the model is rooted at the file
    // system root.
    if (typed.isEmpty() || !info.isAbsolute() || !info.isDir()) {
        QApplication::beep();
        Edit1->selectAll();
        Edit1->setFocus();
        return false;
    }
    // Cleaning removes a trailing separator, so "/home/u/x/" becomes "/home/u/x" and matches the
    // tree's path form.
    showFolder(QDir::cleanPath(typed));
    return true;
}

// A folder typed but not yet entered counts as chosen; a typed name that is not a folder keeps
// the picker open.
void TPickDirectory::OkBtnClick()
{
    // For example, if the text says "/tmp" while the tree shows "/home", the path is entered
    // first; when entering fails, the dialog stays open with the text selected.
    if (Edit1->text().trimmed() != treeFolder() && !Edit1Entered())
        return;
    // The folder is read back from the tree, which Edit1Entered may just have moved.
    FDirectory = treeFolder();
    accept();
}
