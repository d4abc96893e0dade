#pragma once

#include <QDialog>

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTextBrowser;
class TGroupDiagnoser;
class TIniFiler;
class TSpeciesItem;
class TTreeDefnServer;

// Differences between species: the user ticks two to five species of the group and sees the
// table of the features on which their records differ, state by state with the drawings; the
// table is copied and printed like the species descriptions.
class TDifferencesForm : public QDialog
{
    Q_OBJECT
public:
    explicit TDifferencesForm(QWidget* parent);
    ~TDifferencesForm() override;

    // The species the search leaves start ticked when there are two to five of them, the
    // selected one first; otherwise the selected species, if the selection is one.
    void Initialise(TIniFiler* iniFiler, TTreeDefnServer* treeDefnServer);
    // Ticks a species of the list by its id; false when it is not there or cannot be ticked.
    bool Tick(int id, bool ticked);
    const std::vector<int>& Chosen() const { return FChosen; }

    QLineEdit* FindEd = nullptr;
    QListWidget* SpeciesList = nullptr;
    QLabel* StatusLbl = nullptr;
    QTextBrowser* TableView = nullptr;
    QPushButton* CopyBn = nullptr;
    QPushButton* PrintBn = nullptr;
    QPushButton* CloseBn = nullptr;
    QPushButton* HelpBn = nullptr;

private:
    void FillSpecies();
    std::vector<int> StartingSpecies() const;
    void FindEdChange(const QString& text);
    void SpeciesListChange(QListWidgetItem* item);
    void RefreshTable();
    // Under the table: what tells each chosen species from every other of the group.
    void WriteDiagnoses();
    void CopyBnClick();
    void PrintBnClick();
    void HelpBnClick();
    QListWidgetItem* itemOf(int id) const;

    TIniFiler* FIniFiler = nullptr;             // not owned
    TTreeDefnServer* FTreeDefnServer = nullptr; // not owned
    // The ticked species in the order they were ticked: the table's columns.
    std::vector<int> FChosen;
    std::unique_ptr<TGroupDiagnoser> FDiagnoser;
};
