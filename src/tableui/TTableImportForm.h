#pragma once

#include "tableio/TTablePreview.h"

#include <QDialog>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TImportSource;

// Brings species in from a spreadsheet or an SDD document in two steps: the mapping of its
// columns or characters (proposed, changed in a list of choices), then a preview in which every
// problem cell is marked, its reason in its tooltip and in a list below; Import saves every
// species in one transaction, only when there is no problem, and asks first before it creates
// a sub-class, order or family. Checking and saving show their progress with a Cancel button;
// a cancelled save leaves the data as it was.
class TTableImportForm : public QDialog
{
    Q_OBJECT
public:
    TTableImportForm(QWidget* parent, std::unique_ptr<TImportSource> source, const QString& title,
                     int helpContext, const QString& helpFile);
    ~TTableImportForm() override;

    // The ids of the species imported, once Import succeeded.
    QList<int> ImportedIds() const { return FIds; }

    QStackedWidget* Pages = nullptr;
    QTableWidget* MappingGrid = nullptr;
    QLabel* MappingLb = nullptr;
    QLabel* PreviewLb = nullptr;
    QTableWidget* PreviewGrid = nullptr;
    QListWidget* ProblemLb = nullptr;
    QPushButton* BackBn = nullptr;
    QPushButton* NextBn = nullptr;
    QPushButton* CancelBn = nullptr;
    QPushButton* HelpBn = nullptr;

private:
    void FillMapping();
    void SetTabOrder();
    void ShowMappingProblems();
    void NextBnClick();
    void BackBnClick();
    bool RunPreview();
    void FillPreview();
    void ImportBnClick();
    bool ConfirmNewTaxa();
    void ShowProblemCell(int index);
    // Runs work with a progress window whose Cancel stops it; false when cancelled.
    bool WithProgress(const QString& what,
                      const std::function<void(const std::function<void(int, int)>&)>& work);

    std::unique_ptr<TImportSource> FSource;
    TTablePreview FPreview;
    QList<int> FIds;
    QString FHelpFile;
    int FHelpContext = 0;
};
