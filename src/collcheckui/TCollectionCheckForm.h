#pragma once

#include "collcheck/TCheckFinding.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDefnServer;
class TIniFiler;

// "Check the collection": the report of the collection check on the reference data, a heading
// counting errors and warnings, the findings grouped by kind with their severity shown by icon
// and word. A line naming one species opens it in the species editor, after which the data is
// checked again; the report is copied or saved as text. A long check shows its progress and
// can be cancelled.
class TCollectionCheckForm : public QDialog
{
    Q_OBJECT
public:
    // Opens the species of this id in the species editor, and returns when the editor is closed.
    using TOpenSpecies = std::function<void(int id)>;

    explicit TCollectionCheckForm(QWidget* parent);

    // Checks the data at once.
    void Initialise(TDefnServer* defnServer, TIniFiler* iniFiler, TOpenSpecies openSpecies);

    const TCheckFindings& Findings() const { return FFindings; }
    QString ReportText() const;
    // Raises EVelloraError when the file cannot be written; a file there before stays as it was.
    void SaveText(const QString& fileName) const;
    // The species a line names, 0 for a heading or a line naming none or several.
    static int SpeciesOf(const QTreeWidgetItem* item);

    QLabel* HeadingLbl = nullptr;
    QTreeWidget* ReportTree = nullptr;
    QLabel* StatusLbl = nullptr;
    QPushButton* OpenBn = nullptr;
    QPushButton* CopyBn = nullptr;
    QPushButton* SaveBn = nullptr;
    QPushButton* HelpBn = nullptr;
    QPushButton* CloseBn = nullptr;

private:
    QPushButton* AddButton(const char* name, const QString& text);
    void RunCheck();
    void ShowFindings();
    void AddFinding(QTreeWidgetItem* heading, qsizetype index);
    void ListSpecies(QTreeWidgetItem* line);
    void ActivateItem(QTreeWidgetItem* item);
    void OpenCurrent();
    void CopyBnClick();
    void SaveBnClick();
    // Runs a user action; a failure is shown in the error box named after the operation.
    template <class Action> void Guarded(const char* operation, Action action);

    TDefnServer* FDefnServer = nullptr; // not owned
    TIniFiler* FIniFiler = nullptr;     // not owned
    TOpenSpecies FOpenSpecies;
    TCheckFindings FFindings;
    int FSpeciesCount = 0;
    // The user cancelled the last check.
    bool FStopped = false;
};
