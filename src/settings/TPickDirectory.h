#pragma once

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

// The folder picker: a tree of folders, a chooser of the mounted drives that moves the tree to
// a drive, and the chosen folder as editable text.
class TPickDirectory : public QDialog
{
    Q_OBJECT
public:
    explicit TPickDirectory(QWidget* parent = nullptr);

    // Shows the folder in the tree; raises EVelloraError when it is not an existing folder.
    void SetDirectory(const QString& folder);
    QString Directory() const { return FDirectory; }

    QLineEdit* Edit1 = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QTreeView* DirectoryListBox1 = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillDrives();
    QString treeFolder() const;
    void showFolder(const QString& folder);
    void revealFolder();
    void keepInView();
    void FolderChanged();
    void DriveChanged(int index);
    // Moves the tree to the typed folder; false (with a beep) when it is not a folder.
    bool Edit1Entered();
    void OkBtnClick();

    QFileSystemModel* FModel = nullptr;
    QString FDirectory;
    // The folder being kept in view while the tree loads, until the user takes over.
    QString FShowing;
};
