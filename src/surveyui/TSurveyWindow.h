#pragma once

#include "TCaseReport.h"
#include "survey/THairRecord.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QImage;
class QTextDocument;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TFrequencyChart;
class TSurveyFile;
struct THairRecord;
struct TSurveySample;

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
    // The sample chosen in the table; 0 when none is.
    qint64 CurrentSample() const;
    // Shows the survey again after a change made elsewhere.
    void Refresh();
    // What "Examine a hair" does with the sample chosen, and "Open kept hair" with the hair
    // chosen: the main window's search is set from them.
    void SetExamine(std::function<void(const TSurveySample&)> examine);
    void SetOpenHair(std::function<void(const THairRecord&)> open);
    // The words the case report gives the criteria and species, from the reference data.
    void SetCaseWords(TCaseWords words) { FCaseWords = std::move(words); }
    const TCaseWords& CaseWords() const { return FCaseWords; }

private:
    QWidget* samplesPage();
    QWidget* resultsPage();
    void fillSamples();
    void fillHairs();
    void fillResults();
    void filterSamples(const QString& text);
    void examine();
    void openHair();
    // The chosen hair's conclusion changed in the record dialog, the one before kept in its
    // history, which is shown under the hairs.
    void changeConclusion();
    void showHistory();
    // The hair chosen in the hairs list; its id 0 when none is.
    THairRecord currentHair() const;
    void addSample();
    void editSample();
    void deleteSample();
    void exportAs(int format, const QString& what);
    void copyResults();
    void saveChart();
    // The chart drawn at size, sharp at scale times as many pixels.
    QImage chartPicture(const QSize& size, qreal scale) const;
    // The results table and chart in a document that prints, its chart sharp on paper.
    void resultsDocument(QTextDocument& document) const;
    // The results printed, or saved as PDF when toPdf.
    void printResults(bool toPdf);
    QPushButton* reportButton();
    // The case report of the sample chosen, or of the whole survey, printed or saved as
    // TCaseReport::TOutput says.
    void report(bool wholeSurvey, int output);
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
    QPushButton* ExamineBn = nullptr;
    QPushButton* OpenHairBn = nullptr;
    QPushButton* ChangeBn = nullptr;
    QLabel* HistoryLb = nullptr;
    std::function<void(const TSurveySample&)> FExamine;
    std::function<void(const THairRecord&)> FOpenHair;
    TCaseWords FCaseWords;
    QAction* FSampleReport = nullptr;
};
