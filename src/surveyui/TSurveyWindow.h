#pragma once

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TFrequencyChart;
class TSurveyFile;

// The window of one survey: its samples, sortable and filtered as typed, the hairs of the sample
// chosen, the samples added, changed and deleted, the results with their chart, and the exports.
// A survey another program holds, or that cannot be written, is shown read-only and says why.
class TSurveyWindow : public QDialog
{
public:
    TSurveyWindow(std::unique_ptr<TSurveyFile> file, QWidget* parent);
    ~TSurveyWindow() override;

    // Asks for a new survey's details, makes its file in folder and shows its window; nothing
    // when the user cancels or the file cannot be made (the user is told).
    static TSurveyWindow* CreateNew(QWidget* parent, const QString& folder);
    // Shows the window of the survey file at path; nothing when it cannot be opened (the user is
    // told).
    static TSurveyWindow* OpenFile(QWidget* parent, const QString& path);

    TSurveyFile& File() const { return *FFile; }

private:
    QWidget* samplesPage();
    QWidget* resultsPage();
    void fillSamples();
    void fillHairs();
    void fillResults();
    void filterSamples(const QString& text);
    qint64 currentSample() const;
    void addSample();
    void editSample();
    void deleteSample();
    void exportAs(int format, const QString& what);
    void copyResults();
    void saveChart();
    // Runs a change, telling the user when it cannot be made, and shows the survey again.
    void change(const std::function<void()>& work);

    std::unique_ptr<TSurveyFile> FFile;
    QTabWidget* FTabs = nullptr;
    QLabel* FReadOnly = nullptr;
    QLineEdit* FilterEd = nullptr;
    QTableWidget* SamplesGrid = nullptr;
    QTableWidget* HairsGrid = nullptr;
    QPushButton* AddBn = nullptr;
    QPushButton* EditBn = nullptr;
    QPushButton* DeleteBn = nullptr;
    QTableWidget* ResultsGrid = nullptr;
    TFrequencyChart* FChart = nullptr;
};
