/*
 * Declares the save-and-print dialog, a QDialog whose widgets are public pointers and whose work
 * lies in private steps. Its collaborators arrive through initialise as raw pointers, while the
 * dialog owns the report document and the print definition server through unique_ptr. Overriding
 * keyPressEvent, closeEvent and reject routes every way of closing the dialog through the dialog's
 * own code.
 */
#pragma once

#include "core/TIntList.h"

#include <QDialog>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTextCharFormat;
class QTextCursor;
class QTextDocument;
class TDefnServer;
class TIniFiler;
class TPrintDefnServer;
class TSppTreeView;
class TTreeDefnServer;

// The save-and-print dialog: the descriptions of the chosen species, in the order of the
// species tree under headings of their groups, as a rich-text file, on the clipboard or
// printed. Building a long report shows its progress and can be cancelled; a cancelled
// report goes nowhere.
class TExpOptForm : public QDialog
{
    Q_OBJECT
public:
    explicit TExpOptForm(QWidget* parent);
    // Declared here so the destructor can be defined where QTextDocument and TPrintDefnServer are
    // complete types, which unique_ptr needs in order to delete them.
    ~TExpOptForm() override;

    void initialise(TIniFiler* iniFiler, TTreeDefnServer* treeDefnServer, TDefnServer* defnServer,
                    TSppTreeView* treeView);

    QGroupBox* ChooseRg = nullptr;
    QRadioButton* SelectedRb = nullptr;
    QRadioButton* VisibleRb = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* NotesCb = nullptr;
    QCheckBox* UserCb = nullptr;
    QCheckBox* HairCb = nullptr;
    QCheckBox* DiagnosisCb = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* SrcLabel = nullptr;
    QListWidget* SrcList = nullptr;
    QLabel* DstLabel = nullptr;
    QListWidget* DstList = nullptr;
    QPushButton* IncludeBtn = nullptr;
    QPushButton* IncAllBtn = nullptr;
    QPushButton* ExcludeBtn = nullptr;
    QPushButton* ExAllBtn = nullptr;
    QPushButton* PrintBn = nullptr;
    QPushButton* PreviewBn = nullptr;
    QPushButton* FileBn = nullptr;
    QPushButton* ClipBn = nullptr;
    QPushButton* HelpBn = nullptr;
    QPushButton* DoneBn = nullptr;
    QLabel* DoneLabel = nullptr;
    QLabel* ProgressLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The four places the built report can go, handed to RunAction.
    enum TAction
    {
        acPrint,
        acPreview,
        acFile,
        acClipboard
    };

    void buildLayout();
    QWidget* actionRow(QPushButton* button, const QString& label, QLabel** labelOut = nullptr);
    void ChooseRgClick();
    void SetButtons();
    void IncludeBtnClick();
    void IncAllBtnClick();
    void ExcludeBtnClick();
    void ExAllBtnClick();
    void FillList(QListWidget* list, bool selectedOnly);

    void RunAction(TAction action);
    bool Build();
    void SaveToFile();
    void CopyToClipboard();
    void PrintOrPreview(bool preview);
    void EnableButtons(bool idle);
    void DoneBnClick();
    void HelpBnClick();

    // The report of the species still in FIntList, which it empties.
    void FillRichEdit();
    void WriteTitle(QTextCursor& cursor) const;
    void GoDown(const std::vector<int>& nodes, const QString& prefix);
    void GetChild(int node, const QString& text);
    void GetSpecies(const std::vector<int>& siblings, size_t from, const QString& heading);
    void ShowProgress();

    // These are null by default, and initialise is the only public member that takes them in.
    TIniFiler* FiniFiler = nullptr;
    TTreeDefnServer* FTreeDefnServer = nullptr;
    TSppTreeView* FTreeView = nullptr;
    TDefnServer* FDefnServer = nullptr;
    // The report is a QTextDocument, a rich-text model that needs no widget to hold or show it.
    std::unique_ptr<QTextDocument> FRichEdit;
    TIntList FIntList;
    std::unique_ptr<TPrintDefnServer> FPrintDefnServer;
    bool FCancel = false;
    bool FBusy = false;
    int FChosen = 0;
};
