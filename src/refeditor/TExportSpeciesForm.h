#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TBaseDefnServer;
class TDefnServer;
class TIniFiler;
class TTaskButtons;

// Writes chosen reference species to a package file that Import reads on another computer: the
// species selected in the tree or those of a group, each of which can be left out, with
// progress and a Cancel button while the package is written.
class TExportSpeciesForm : public QDialog
{
    Q_OBJECT
public:
    explicit TExportSpeciesForm(QWidget* parent);

    void initialise(TIniFiler* iniFiler, TDefnServer* defnServer, TBaseDefnServer* baseDefnServer);
    QList<int> ChosenIds() const;

    QRadioButton* SelectedRb = nullptr;
    QRadioButton* GroupRb = nullptr;
    QComboBox* GroupCb = nullptr;
    QListWidget* SpeciesLb = nullptr;
    QLineEdit* FileEd = nullptr;
    QPushButton* BrowseBn = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* ExportBn = nullptr;
    QPushButton* CloseBn = nullptr;
    QPushButton* HelpBtn = nullptr;

protected:
    void reject() override;

private:
    void FillSpecies();
    void BrowseBnClick();
    void ExportBnClick();
    bool Export(const QString& path, const QList<int>& ids);
    void SetEnabled(bool enabled);

    TIniFiler* FIniFiler = nullptr;             // not owned
    TDefnServer* FDefnServer = nullptr;         // not owned
    TBaseDefnServer* FBaseDefnServer = nullptr; // not owned
    TTaskButtons* FTask = nullptr;
};
