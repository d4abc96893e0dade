/*
 * Declares the import dialog described in its class comment. Its public accessors expose the group
 * list, overwrite box, message box, buttons and gauge to outside code. initialise must be called
 * before the dialog is shown. FRunning and FImported carry the state of the current run and of the
 * dialog's session between the click handlers.
 */
#pragma once

#include <QDialog>
#include <memory>

class QCheckBox;
class QFileSystemModel;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTreeView;
class TDefnServer;
class TImportServer;
class TIniFiler;

// The import dialog: picks a package of new species and merges it into the reference data.
class TImportSpeciesForm : public QDialog
{
    Q_OBJECT
public:
    explicit TImportSpeciesForm(QWidget* parent);
    ~TImportSpeciesForm() override;

    // Must precede any other call, because StartFolder and FillGroupLB read the settings.
    void initialise(TIniFiler* iniFiler, TDefnServer* defnServer);
    // The package to import; the file list follows it.
    void SetImportName(const QString& path);
    QListWidget* GroupList() const { return GroupLB; }
    QCheckBox* Overwrite() const { return OverwriteCb; }
    QPlainTextEdit* Messages() const { return MsgMemo; }
    QPushButton* ImportButton() const { return ImportBn; }
    QPushButton* CloseButton() const { return OKBtn; }
    QProgressBar* Gauge() const { return Gauge1; }
    // The folder whose packages the file list shows.
    QString FileFolder() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void ImportBnClick();
    void OKBtnClick();
    void HelpBnClick();
    QString StartFolder() const;
    void ShowFolder(const QString& dir);
    void FileChosen();
    void FillGroupLB();
    void UpdateGroups(const class TIntList& ids);
    void SetRunning(bool running);

    TIniFiler* FIniFiler = nullptr;
    TDefnServer* FDefnServer = nullptr;
    QString FImportName;
    std::unique_ptr<TImportServer> FImportServer;
    // True only while ImportBnClick runs; it turns Close and Escape into a cancel.
    bool FRunning = false;
    // Set once any import succeeds, so closing the dialog accepts it.
    bool FImported = false;

    QFileSystemModel* FDirModel = nullptr;
    QFileSystemModel* FFileModel = nullptr;
    QTreeView* DirectoryListBox1 = nullptr;
    QListView* FileListBox1 = nullptr;
    QListWidget* GroupLB = nullptr;
    QPlainTextEdit* MsgMemo = nullptr;
    QCheckBox* OverwriteCb = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QPushButton* ImportBn = nullptr;
    QPushButton* HelpBn = nullptr;
    QPushButton* OKBtn = nullptr;
};
