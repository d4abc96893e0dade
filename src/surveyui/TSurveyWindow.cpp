/*
 * Shows one survey file in a window with two tabs: the samples with the hairs of the chosen sample
 * and the chosen hair's history, and the results as a table over a frequency chart. The window
 * owns its TSurveyFile. Each edit goes through change, which runs the write, reports an
 * EVelloraError and then calls Refresh, so that fillSamples, fillHairs and fillResults read
 * everything again from the file. Selection drives the data: the chosen sample's id, kept in its
 * label cell, fills the hairs grid, and the chosen hair fills the history label. Exports,
 * pictures, printing and case reports read the file or the results grid.
 */
#include "TSurveyWindow.h"

#include "TFrequencyChart.h"
#include "TRecordHairDialog.h"
#include "TSampleDialog.h"
#include "TSurveyDialog.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/HelpContexts.h"
#include "survey/TSurveyExport.h"
#include "survey/TSurveyFile.h"
#include "survey/TSurveyHairs.h"
#include "survey/TSurveyResults.h"
#include "survey/TSurveySamples.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The samples grid's columns in header order; fillSamples, filterSamples and CurrentSample address
// cells by these values.
enum TSampleColumn
{
    scLabel,
    scCollected,
    scPlace,
    scHairs,
    scStatus,
    scSpecies
};

// share is a fraction, so 0.256 gives "25.6%", always with one decimal.
QString percent(double share)
{
    return QStringLiteral("%1%").arg(share * 100, 0, 'f', 1);
}

// Cells cannot be edited, and only one whole row can be chosen at a time. Tab moves focus out of
// the table instead of from cell to cell.
QTableWidget* grid(const char* name, const QStringList& headers, QWidget* parent)
{
    auto* table = new QTableWidget(0, int(headers.size()), parent);
    table->setObjectName(QLatin1String(name));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setTabKeyNavigation(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// The hairs list's column of the recorded images linked to the hair.
constexpr int hcImages = 5;

// Only the file names, joined with "; ", go in the cell; the full paths and measurements go in its
// tooltip through imageWords.
QString imageNames(const QList<THairImage>& images)
{
    QStringList names;
    for (const THairImage& image : images)
        names << QFileInfo(image.FPath).fileName();
    return names.join(QStringLiteral("; "));
}

// Each image's path and measurements, a line each.
QString imageWords(const QList<THairImage>& images)
{
    QStringList lines;
    for (const THairImage& image : images)
        lines << QDir::toNativeSeparators(image.FPath) +
                     (image.FMeasurements.isEmpty() ? QString()
                                                    : QStringLiteral(": ") + image.FMeasurements);
    return lines.join(QLatin1Char('\n'));
}

// A cell that sorts by its number, not its text.
QTableWidgetItem* numberItem(int value)
{
    auto* item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, value);
    return item;
}

// The name with the characters no file name may hold made "_".
QString safeFileName(QString name)
{
    // Each disallowed character becomes one underscore, so "a/b:c" gives "a_b_c".
    return name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")),
                        QStringLiteral("_"));
}

// setAutoDefault(false) keeps Enter in the filter or a table from pressing one of the window's
// buttons.
QPushButton* button(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}
} // namespace

// WA_DeleteOnClose makes the window delete itself when closed, and with it the survey file it
// owns. Refresh runs last because the fill methods need every grid and button that the pages
// create. FExamine and FOpenHair are still empty here, so Examine and Open kept hair stay disabled
// until the setters are called.
TSurveyWindow::TSurveyWindow(std::unique_ptr<TSurveyFile> file, QWidget* parent)
    : QDialog(parent, Qt::Window), FFile(std::move(file))
{
    setObjectName(QStringLiteral("SurveyWindow"));
    setProperty("helpContext", cHelpSurvey);
    setAttribute(Qt::WA_DeleteOnClose);
    const QString name = FFile->Info().FName;
    setWindowTitle(FFile->ReadOnly() ? tr("%1 (read-only) - Survey").arg(name)
                                     : tr("%1 - Survey").arg(name));
    auto* layout = new QVBoxLayout(this);
    FReadOnly = new QLabel(tr("Read-only: %1.").arg(FFile->ReadOnlyReason()), this);
    FReadOnly->setObjectName(QStringLiteral("ReadOnlyLb"));
    FReadOnly->setWordWrap(true);
    FReadOnly->setVisible(FFile->ReadOnly());
    layout->addWidget(FReadOnly);
    FTabs = new QTabWidget(this);
    FTabs->addTab(samplesPage(), tr("&Samples"));
    FTabs->addTab(resultsPage(), tr("&Results"));
    layout->addWidget(FTabs);
    auto* exports = new QHBoxLayout;
    const struct
    {
        QString caption;
        const char* name;
        TSurveyExport::TFormat format;
        QString what;
    } exportButtons[] = {
        {tr("Export &hairs as CSV..."), "ExportHairsBn", TSurveyExport::efHairs, tr("hairs")},
        {tr("Export sa&mples as CSV..."), "ExportSamplesBn", TSurveyExport::efSamples,
         tr("samples")},
        {tr("Export Darwin &Core..."), "ExportDwcBn", TSurveyExport::efDarwinCore,
         tr("occurrences")},
    };
    // Each lambda captures its own format and word by value. The word names both the save dialog
    // and the suggested file.
    for (const auto& e : exportButtons) {
        QPushButton* b = button(e.caption, e.name, this);
        connect(b, &QPushButton::clicked, this,
                [this, format = e.format, what = e.what] { exportAs(format, what); });
        exports->addWidget(b);
    }
    // The case report button and its menu sit among the exports, to the left of the stretch that
    // pushes Close to the right edge.
    exports->addWidget(reportButton());
    exports->addStretch();
    QPushButton* close = button(tr("Close"), "CloseBn", this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    exports->addWidget(close);
    layout->addLayout(exports);
    Refresh();
    resize(900, 600);
}

TSurveyWindow::~TSurveyWindow() = default;

// Builds the samples tab. Choosing a sample refills the hairs, choosing a hair refills the
// history, and activating a row edits the sample or opens the hair.
QWidget* TSurveyWindow::samplesPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* filterRow = new QHBoxLayout;
    FilterEd = new QLineEdit(page);
    FilterEd->setObjectName(QStringLiteral("FilterEd"));
    FilterEd->setPlaceholderText(tr("Show the samples whose label, place or species hold..."));
    FilterEd->setClearButtonEnabled(true);
    auto* filterLabel = new QLabel(tr("&Filter:"), page);
    filterLabel->setBuddy(FilterEd);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(FilterEd);
    layout->addLayout(filterRow);
    // The filter is applied again on every keystroke, with no need to read the file again.
    connect(FilterEd, &QLineEdit::textChanged, this, &TSurveyWindow::filterSamples);

    auto* split = new QSplitter(Qt::Vertical, page);
    SamplesGrid = grid(
        "SamplesGrid",
        {tr("Label"), tr("Collected"), tr("Place"), tr("Hairs"), tr("Status"), tr("Species found")},
        split);
    // Sorting starts by label, ascending. The user can sort by any column by clicking its header.
    SamplesGrid->horizontalHeader()->setSortIndicator(scLabel, Qt::AscendingOrder);
    SamplesGrid->setSortingEnabled(true);
    SamplesGrid->setAccessibleName(tr("Samples"));
    HairsGrid = grid("HairsGrid",
                     {tr("Hair"), tr("Conclusion"), tr("Qualifier"), tr("Examiner"),
                      tr("Identified"), tr("Images"), tr("Remark")},
                     split);
    HairsGrid->setAccessibleName(tr("Hairs of the sample"));
    HistoryLb = new QLabel(page);
    HistoryLb->setObjectName(QStringLiteral("HistoryLb"));
    HistoryLb->setWordWrap(true);
    HistoryLb->setTextFormat(Qt::PlainText);
    HistoryLb->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    split->addWidget(SamplesGrid);
    split->addWidget(HairsGrid);
    layout->addWidget(split);
    layout->addWidget(HistoryLb);
    connect(HairsGrid, &QTableWidget::itemSelectionChanged, this, &TSurveyWindow::showHistory);
    connect(SamplesGrid, &QTableWidget::itemSelectionChanged, this, &TSurveyWindow::fillHairs);
    connect(SamplesGrid, &QTableWidget::itemActivated, this, &TSurveyWindow::editSample);

    auto* buttons = new QHBoxLayout;
    AddBn = button(tr("&Add sample..."), "AddBn", page);
    EditBn = button(tr("&Edit sample..."), "EditBn", page);
    DeleteBn = button(tr("&Delete sample"), "DeleteBn", page);
    connect(AddBn, &QPushButton::clicked, this, &TSurveyWindow::addSample);
    connect(EditBn, &QPushButton::clicked, this, &TSurveyWindow::editSample);
    connect(DeleteBn, &QPushButton::clicked, this, &TSurveyWindow::deleteSample);
    // Add, Edit and Delete start disabled on a read-only survey. fillHairs later sets Edit and
    // Delete again by whether a sample is chosen.
    for (QPushButton* b : {AddBn, EditBn, DeleteBn}) {
        b->setEnabled(!FFile->ReadOnly());
        buttons->addWidget(b);
    }
    buttons->addStretch();
    ExamineBn = button(tr("E&xamine a hair"), "ExamineBn", page);
    ExamineBn->setToolTip(tr("Search with the sample's place set, to record its next hair"));
    OpenHairBn = button(tr("Open &kept hair"), "OpenHairBn", page);
    OpenHairBn->setToolTip(tr("Set the search to what the chosen hair was identified with"));
    ChangeBn = button(tr("Chan&ge conclusion..."), "ChangeBn", page);
    ChangeBn->setToolTip(tr("Change the chosen hair's conclusion; the one before is kept in its "
                            "history"));
    connect(ChangeBn, &QPushButton::clicked, this, &TSurveyWindow::changeConclusion);
    connect(ExamineBn, &QPushButton::clicked, this, &TSurveyWindow::examine);
    connect(OpenHairBn, &QPushButton::clicked, this, &TSurveyWindow::openHair);
    // Activating a hair row with a double-click or Enter does the same as the Open kept hair
    // button.
    connect(HairsGrid, &QTableWidget::itemActivated, this, &TSurveyWindow::openHair);
    buttons->addWidget(ExamineBn);
    buttons->addWidget(OpenHairBn);
    buttons->addWidget(ChangeBn);
    layout->addLayout(buttons);
    return page;
}

// Builds the results tab. Copy, picture, print and PDF all take their contents from ResultsGrid
// and FChart as fillResults last left them.
QWidget* TSurveyWindow::resultsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    // The table above the chart, so that all its columns show at the window's width.
    auto* split = new QSplitter(Qt::Vertical, page);
    ResultsGrid = grid("ResultsGrid",
                       {tr("Species"), tr("Samples"), tr("Frequency of occurrence"), tr("Hairs"),
                        tr("Share of hairs")},
                       split);
    ResultsGrid->setAccessibleName(tr("Results"));
    FChart = new TFrequencyChart(split);
    split->addWidget(ResultsGrid);
    split->addWidget(FChart);
    layout->addWidget(split);
    auto* buttons = new QHBoxLayout;
    QPushButton* copy = button(tr("C&opy results"), "CopyBn", page);
    QPushButton* save = button(tr("Save chart as &picture..."), "SaveChartBn", page);
    QPushButton* print = button(tr("Pri&nt results..."), "PrintResultsBn", page);
    QPushButton* pdf = button(tr("Save res&ults as PDF..."), "ResultsPdfBn", page);
    connect(copy, &QPushButton::clicked, this, &TSurveyWindow::copyResults);
    connect(save, &QPushButton::clicked, this, &TSurveyWindow::saveChart);
    connect(print, &QPushButton::clicked, this, [this] { printResults(false); });
    connect(pdf, &QPushButton::clicked, this, [this] { printResults(true); });
    for (QPushButton* b : {copy, save, print, pdf})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    return page;
}

// The chosen sample's id is read before the refill so that it can be chosen again afterwards.
// Sorting is turned off while cells are set, because a sorted table can move a row while it is
// being filled and leave later cells in the wrong row.
void TSurveyWindow::fillSamples()
{
    const qint64 kept = CurrentSample();
    SamplesGrid->setSortingEnabled(false);
    const QList<TSurveySample> samples = TSurveySamples(*FFile).All();
    SamplesGrid->setRowCount(int(samples.size()));
    for (int row = 0; row < samples.size(); ++row) {
        const TSurveySample& s = samples.at(row);
        auto* label = new QTableWidgetItem(s.FLabel);
        label->setData(Qt::UserRole, s.FId);
        SamplesGrid->setItem(row, scLabel, label);
        SamplesGrid->setItem(row, scCollected,
                             new QTableWidgetItem(s.FCollected.toString(Qt::ISODate)));
        SamplesGrid->setItem(row, scPlace, new QTableWidgetItem(s.FPlaceName));
        SamplesGrid->setItem(row, scHairs, numberItem(s.FHairCount));
        SamplesGrid->setItem(row, scStatus,
                             new QTableWidgetItem(TSurveySample::StatusName(s.Status())));
        SamplesGrid->setItem(row, scSpecies,
                             new QTableWidgetItem(s.FSpeciesFound.join(QStringLiteral("; "))));
    }
    // Turning sorting back on sorts by the current header indicator, so row numbers no longer
    // follow the order of samples. The kept sample is therefore found by its id. If that sample is
    // gone, no row is chosen.
    SamplesGrid->setSortingEnabled(true);
    for (int row = 0; row < SamplesGrid->rowCount(); ++row)
        if (SamplesGrid->item(row, scLabel)->data(Qt::UserRole).toLongLong() == kept)
            SamplesGrid->selectRow(row);
    // The new rows all start visible, so the current filter text is applied again. fillHairs is
    // called directly because the selection may not have changed.
    filterSamples(FilterEd->text());
    fillHairs();
}

// Empty text shows every row. Otherwise a row stays visible when its label, place or species cell
// holds the text, in any case, so "dingo" shows a row whose species cell is "Fox; Dingo".
void TSurveyWindow::filterSamples(const QString& text)
{
    for (int row = 0; row < SamplesGrid->rowCount(); ++row) {
        bool shown = text.isEmpty();
        for (const int column : {scLabel, scPlace, scSpecies})
            shown =
                shown || SamplesGrid->item(row, column)->text().contains(text, Qt::CaseInsensitive);
        SamplesGrid->setRowHidden(row, !shown);
    }
}

// Only one whole row can be chosen, so the first chosen item gives the row, and its label cell
// holds the id.
qint64 TSurveyWindow::CurrentSample() const
{
    const QList<QTableWidgetItem*> chosen = SamplesGrid->selectedItems();
    if (chosen.isEmpty())
        return 0;
    return SamplesGrid->item(chosen.first()->row(), scLabel)->data(Qt::UserRole).toLongLong();
}

// The hairs grid never sorts, so its row n is item n of TSurveyHairs::Of(sample). openHair and
// currentHair rely on this when they index a freshly read list by the current row.
void TSurveyWindow::fillHairs()
{
    const qint64 sample = CurrentSample();
    const QList<THairRecord> hairs =
        sample ? TSurveyHairs(*FFile).Of(sample) : QList<THairRecord>();
    HairsGrid->setRowCount(int(hairs.size()));
    for (int row = 0; row < hairs.size(); ++row) {
        const THairConclusion& c = hairs.at(row).FConclusion;
        // A not-identified conclusion shows its reason after its species words, as "words:
        // reason".
        const QStringList cells = {
            QString::number(hairs.at(row).FNumber),
            c.FKind == THairConclusion::ckNotIdentified
                ? c.SpeciesWords() + QStringLiteral(": ") + c.FReason
                : c.SpeciesWords(),
            THairConclusion::QualifierName(c.FQualifier),
            c.FExaminer,
            QLocale().toString(c.FWhen.toLocalTime(), QLocale::ShortFormat),
            imageNames(hairs.at(row).FImages),
            c.FRemark,
        };
        for (int column = 0; column < cells.size(); ++column)
            HairsGrid->setItem(row, column, new QTableWidgetItem(cells.at(column)));
        HairsGrid->item(row, hcImages)->setToolTip(imageWords(hairs.at(row).FImages));
    }
    // Examine needs a chosen sample, a writable file and a callback. Open kept hair needs only
    // hairs and a callback, so it also works on a read-only survey.
    ExamineBn->setEnabled(sample && !FFile->ReadOnly() && FExamine);
    OpenHairBn->setEnabled(!hairs.isEmpty() && FOpenHair);
    ChangeBn->setEnabled(!hairs.isEmpty() && !FFile->ReadOnly());
    showHistory();
    EditBn->setEnabled(sample && !FFile->ReadOnly());
    DeleteBn->setEnabled(sample && !FFile->ReadOnly());
}

// Makes one row per species plus a last "not identified" row with empty sample columns. Every cell
// is given an item, even the empty ones, which copyResults and resultsDocument rely on when they
// read each cell's text. The chart is given the same results as the table.
void TSurveyWindow::fillResults()
{
    const TSurveyResults results = TSurveyResults::Of(*FFile);
    ResultsGrid->setRowCount(int(results.Rows().size()) + 1);
    int row = 0;
    for (const TSurveyResults::TRow& r : results.Rows()) {
        const QStringList cells = {TSurveyResults::Label(r), QString::number(r.FSamples),
                                   percent(results.SampleShare(r)), QString::number(r.FHairs),
                                   percent(results.HairShare(r))};
        for (int column = 0; column < cells.size(); ++column)
            ResultsGrid->setItem(row, column, new QTableWidgetItem(cells.at(column)));
        ++row;
    }
    const QStringList unidentified = {tr("not identified"), QString(), QString(),
                                      QString::number(results.UnidentifiedHairs()),
                                      percent(results.UnidentifiedShare())};
    for (int column = 0; column < unidentified.size(); ++column)
        ResultsGrid->setItem(row, column, new QTableWidgetItem(unidentified.at(column)));
    ResultsGrid->resizeColumnsToContents();
    FChart->SetResults(results);
}

// The samples and hairs are filled first, then the results table and chart, all from the file as
// it is now.
void TSurveyWindow::Refresh()
{
    fillSamples();
    fillResults();
}

// The hairs are filled again so that Examine and Open kept hair become enabled once a callback is
// set.
void TSurveyWindow::SetExamine(std::function<void(const TSurveySample&)> examine)
{
    FExamine = std::move(examine);
    fillHairs();
}

void TSurveyWindow::SetOpenHair(std::function<void(const THairRecord&)> open)
{
    FOpenHair = std::move(open);
    fillHairs();
}

void TSurveyWindow::examine()
{
    const qint64 id = CurrentSample();
    if (id && FExamine)
        FExamine(TSurveySamples(*FFile).Get(id));
}

// The hairs are read again from the file and indexed by the current row. A row past the end of the
// list, when the file has changed since the fill, does nothing.
void TSurveyWindow::openHair()
{
    const int row = HairsGrid->currentRow();
    const qint64 sample = CurrentSample();
    if (row < 0 || !sample || !FOpenHair)
        return;
    const QList<THairRecord> hairs = TSurveyHairs(*FFile).Of(sample);
    if (row < hairs.size())
        FOpenHair(hairs.at(row));
}

// With no chosen row or no chosen sample, the result is a default THairRecord, whose FId 0 tells
// showHistory and changeConclusion that no hair is chosen.
THairRecord TSurveyWindow::currentHair() const
{
    const int row = HairsGrid->currentRow();
    const qint64 sample = CurrentSample();
    if (row < 0 || !sample)
        return {};
    const QList<THairRecord> hairs = TSurveyHairs(*FFile).Of(sample);
    return row < hairs.size() ? hairs.at(row) : THairRecord();
}

// Shows nothing when no hair is chosen, a one-line note when the conclusion was never changed, and
// otherwise one line per change giving when, by whom, and the species and qualifier before and
// after.
void TSurveyWindow::showHistory()
{
    const THairRecord hair = currentHair();
    QStringList lines;
    if (hair.FId)
        for (const TConclusionChange& c : TSurveyHairs(*FFile).History(hair.FId))
            lines << tr("%1, %2 changed it: was %3 (%4), now %5 (%6)")
                         .arg(QLocale().toString(c.FWhen.toLocalTime(), QLocale::ShortFormat),
                              c.FBy, c.FWas.SpeciesWords(),
                              THairConclusion::QualifierName(c.FWas.FQualifier),
                              c.FNow.SpeciesWords(),
                              THairConclusion::QualifierName(c.FNow.FQualifier));
    HistoryLb->setText(hair.FId == 0 ? QString()
                       : lines.isEmpty()
                           ? tr("Hair %1: its conclusion has not been changed.").arg(hair.FNumber)
                           : tr("History of hair %1:\n").arg(hair.FNumber) +
                                 lines.join(QLatin1Char('\n')));
}

void TSurveyWindow::changeConclusion()
{
    const THairRecord hair = currentHair();
    if (hair.FId == 0 || FFile->ReadOnly())
        return;
    // The species the hair may be said to be: those its conclusion names and those the survey
    // has concluded other hairs to be, among the ones left in play when it was examined.
    QList<TSurveyTaxon> offered = hair.FConclusion.FSpecies;
    // A taxon is added only when it is in the hair's FInPlay set and not already offered, so the
    // list holds no duplicates.
    for (const THairRecord& other : TSurveyHairs(*FFile).Of(0))
        for (const TSurveyTaxon& taxon : other.FConclusion.FSpecies)
            if (hair.FInPlay.contains(taxon.FId) && !offered.contains(taxon))
                offered << taxon;
    // The first examiner of the survey is offered by default. value(0) gives an empty string when
    // the survey lists none.
    const QString examiner = FFile->Info().FExaminers.value(0);
    TRecordHairDialog dialog(TSurveySamples(*FFile).Get(hair.FSample).FLabel, offered, examiner,
                             this);
    dialog.setWindowTitle(tr("Change conclusion - hair %1").arg(hair.FNumber));
    dialog.EditKept(hair.FConclusion);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The row is kept because change refills the grid. Setting it again keeps the same hair
    // chosen, so its new history shows at once.
    const int row = HairsGrid->currentRow();
    change([&] {
        TSurveyHairs(*FFile).EditConclusion(hair.FId, dialog.Conclusion(),
                                            dialog.Conclusion().FExaminer);
    });
    HairsGrid->setCurrentCell(row, 0);
}

// Refresh runs whether or not work threw, so the grids always match the file after an attempt.
// Only an EVelloraError is caught; any other exception escapes without a refresh.
void TSurveyWindow::change(const std::function<void()>& work)
{
    try {
        work();
    } catch (const EVelloraError& error) {
        ErrorDlg(error.message());
    }
    Refresh();
}

void TSurveyWindow::addSample()
{
    TSampleDialog dialog(TSurveySample(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    change([&] { TSurveySamples(*FFile).Add(dialog.Sample()); });
}

// Also reached by activating a sample row, which no disabled button stops, so the read-only check
// is made here.
void TSurveyWindow::editSample()
{
    const qint64 id = CurrentSample();
    if (id == 0 || FFile->ReadOnly())
        return;
    TSampleDialog dialog(TSurveySamples(*FFile).Get(id), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    change([&] { TSurveySamples(*FFile).Update(dialog.Sample()); });
}

void TSurveyWindow::deleteSample()
{
    const qint64 id = CurrentSample();
    if (id == 0)
        return;
    const TSurveySample sample = TSurveySamples(*FFile).Get(id);
    // %n picks the singular or plural form from the hair count. The default answer is No, so Enter
    // does not delete.
    const auto answer = QMessageBox::question(
        this, tr("Delete sample"),
        tr("Delete the sample \"%1\" and its %n hair(s) from the survey? The recorded images "
           "stay where they are.",
           nullptr, sample.FHairCount)
            .arg(sample.FLabel),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    change([&] { TSurveySamples(*FFile).Remove(id); });
}

// Suggests the survey file's base name, a dash and the word, beside the survey file: a survey file
// named x with any extension gives x-hairs.csv. Cancelling returns an empty path and exports
// nothing.
void TSurveyWindow::exportAs(int format, const QString& what)
{
    const QString suggested = QFileInfo(FFile->Path()).completeBaseName() + QLatin1Char('-') +
                              what + QStringLiteral(".csv");
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Export the %1").arg(what), QFileInfo(FFile->Path()).dir().filePath(suggested),
        tr("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    try {
        TSurveyExport::Save(*FFile, TSurveyExport::TFormat(format), path);
    } catch (const EVelloraError& error) {
        ErrorDlg(error.message());
    }
}

// Puts the header and every row on the clipboard as tab-separated lines, each ending in a newline,
// ready to paste into a spreadsheet.
void TSurveyWindow::copyResults()
{
    QStringList lines;
    QStringList headers;
    for (int column = 0; column < ResultsGrid->columnCount(); ++column)
        headers << ResultsGrid->horizontalHeaderItem(column)->text();
    lines << headers.join(QLatin1Char('\t'));
    for (int row = 0; row < ResultsGrid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < ResultsGrid->columnCount(); ++column)
            cells << ResultsGrid->item(row, column)->text();
        lines << cells.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

void TSurveyWindow::saveChart()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save the chart"),
        QFileInfo(FFile->Path())
            .dir()
            .filePath(QFileInfo(FFile->Path()).completeBaseName() + QStringLiteral("-chart.png")),
        tr("PNG pictures (*.png)"));
    if (path.isEmpty())
        return;
    // The picture is drawn at twice the chart's on-screen size, so it stays sharp when enlarged.
    const QImage picture = chartPicture(FChart->size(), 2);
    if (!picture.save(path, "PNG"))
        ErrorDlg(tr("The chart could not be saved as %1: choose a folder you can write to.")
                     .arg(QDir::toNativeSeparators(path)));
}

// The image has size times scale pixels, but its device pixel ratio is scale, so the chart paints
// in the logical coordinates of size. A 400×300 chart at scale 2 gives an 800×600 picture. The
// painter is closed by the end of the block, so painting is finished before the image is returned.
QImage TSurveyWindow::chartPicture(const QSize& size, qreal scale) const
{
    QImage picture(size * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        FChart->Paint(painter, QRect(QPoint(), size));
    }
    return picture;
}

// The table has one more row than the grid, for the bold header row.
void TSurveyWindow::resultsDocument(QTextDocument& document) const
{
    document.setDefaultFont(font());
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(tr("Results: %1").arg(FFile->Info().FName), bold);
    QTextTableFormat table;
    table.setCellPadding(3);
    table.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    table.setHeaderRowCount(1);
    QTextTable* cells =
        cursor.insertTable(ResultsGrid->rowCount() + 1, ResultsGrid->columnCount(), table);
    for (int column = 0; column < ResultsGrid->columnCount(); ++column) {
        cells->cellAt(0, column).firstCursorPosition().insertText(
            ResultsGrid->horizontalHeaderItem(column)->text(), bold);
        for (int row = 0; row < ResultsGrid->rowCount(); ++row)
            cells->cellAt(row + 1, column)
                .firstCursorPosition()
                .insertText(ResultsGrid->item(row, column)->text());
    }
    cursor.movePosition(QTextCursor::End);
    // Drawn at four times its size on screen, so that its words stay sharp on paper.
    const QSize size = FChart->sizeHint().expandedTo(QSize(480, 0));
    // The picture is stored as a resource named "chart", and the image format below refers to it
    // by that name. Setting the width and height to the logical size lays out the dense picture at
    // that size.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("chart")),
                         chartPicture(size, 4));
    QTextImageFormat chart;
    chart.setName(QStringLiteral("chart"));
    chart.setWidth(size.width());
    chart.setHeight(size.height());
    cursor.insertBlock();
    cursor.insertImage(chart);
}

// The document is built before the user is asked for a file or printer, and it is dropped when
// they cancel. The PDF path goes through the same printer and TCaseReport::Print as the paper
// copy.
void TSurveyWindow::printResults(bool toPdf)
{
    QTextDocument document;
    resultsDocument(document);
    QPrinter printer(QPrinter::HighResolution);
    if (toPdf) {
        const QString path =
            QFileDialog::getSaveFileName(this, tr("Save the results as PDF"),
                                         QFileInfo(FFile->Path())
                                             .dir()
                                             .filePath(QFileInfo(FFile->Path()).completeBaseName() +
                                                       QStringLiteral("-results.pdf")),
                                         tr("PDF files (*.pdf)"));
        if (path.isEmpty())
            return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
    } else {
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(tr("Print the results"));
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    try {
        TCaseReport::Print(document, printer, font());
    } catch (const EVelloraError& error) {
        ErrorDlg(error.message());
    }
}

QPushButton* TSurveyWindow::reportButton()
{
    QPushButton* b = button(tr("Case repor&t"), "ReportBn", this);
    b->setToolTip(tr("The case report of the chosen sample or of the whole survey, each hair's "
                     "evidence in words"));
    // Six actions are made: the sample's three outputs, then the survey's three. A separator comes
    // before the survey's print item, the first whole-survey entry.
    auto* menu = new QMenu(b);
    menu->setObjectName(QStringLiteral("ReportMenu"));
    const struct
    {
        QString caption;
        bool wholeSurvey;
        TCaseReport::TOutput output;
    } items[] = {
        {tr("&Print the sample's report..."), false, TCaseReport::roPrint},
        {tr("Save the sample's report as P&DF..."), false, TCaseReport::roPdf},
        {tr("Save the sample's report as &rich text..."), false, TCaseReport::roRtf},
        {tr("Print the &survey's report..."), true, TCaseReport::roPrint},
        {tr("Save the survey's report as PD&F..."), true, TCaseReport::roPdf},
        {tr("Save the survey's report as rich &text..."), true, TCaseReport::roRtf},
    };
    for (const auto& item : items) {
        if (item.wholeSurvey && item.output == TCaseReport::roPrint)
            menu->addSeparator();
        QAction* action = menu->addAction(item.caption);
        // Each object name is "ReportSample" or "ReportSurvey" followed by the output's number.
        // The aboutToShow handler finds the sample items by that prefix.
        action->setObjectName(QStringLiteral("Report%1%2")
                                  .arg(item.wholeSurvey ? "Survey" : "Sample")
                                  .arg(item.output));
        connect(action, &QAction::triggered, this,
                [this, item] { report(item.wholeSurvey, item.output); });
    }
    // The sample's reports are offered while a sample is chosen.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction* action : menu->actions())
            if (action->objectName().startsWith(QLatin1String("ReportSample")))
                action->setEnabled(CurrentSample() != 0);
    });
    b->setMenu(menu);
    return b;
}

// sample 0 tells Build to cover the whole survey. When printing, the function returns after the
// print dialog whether it was accepted or not.
void TSurveyWindow::report(bool wholeSurvey, int output)
{
    const qint64 sample = wholeSurvey ? 0 : CurrentSample();
    if (!wholeSurvey && sample == 0)
        return;
    try {
        QTextDocument document;
        document.setDefaultFont(font());
        TCaseReport(*FFile, FCaseWords).Build(document, sample);
        if (output == TCaseReport::roPrint) {
            QPrinter printer(QPrinter::HighResolution);
            QPrintDialog dialog(&printer, this);
            dialog.setWindowTitle(tr("Print the case report"));
            if (dialog.exec() == QDialog::Accepted)
                TCaseReport::Print(document, printer, font());
            return;
        }
        const bool pdf = output == TCaseReport::roPdf;
        // The name is built from the survey file's base name, the sample's label when there is
        // one, "-report" and the extension. It goes through safeFileName because a label may hold
        // characters a file name cannot.
        const QString name =
            QFileInfo(FFile->Path()).completeBaseName() +
            (sample ? QLatin1Char('-') + TSurveySamples(*FFile).Get(sample).FLabel : QString()) +
            QStringLiteral("-report") + (pdf ? QStringLiteral(".pdf") : QStringLiteral(".rtf"));
        const QString path = QFileDialog::getSaveFileName(
            this, tr("Save the case report"),
            QFileInfo(FFile->Path()).dir().filePath(safeFileName(name)),
            pdf ? tr("PDF files (*.pdf)") : tr("Rich text files (*.rtf)"));
        if (path.isEmpty())
            return;
        if (pdf)
            TCaseReport::SavePdf(document, path, font());
        else
            TCaseReport::SaveRtf(document, path);
    } catch (const EVelloraError& error) {
        ErrorDlg(error.message());
    }
}

// The new file is named after the survey, with characters no file name may hold made "_", plus
// TSurveyFile::Extension, inside folder. The window is shown, belongs to parent, and deletes
// itself when closed.
TSurveyWindow* TSurveyWindow::CreateNew(QWidget* parent, const QString& folder)
{
    TSurveyDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    const TSurveyInfo info = dialog.Info();
    const QString base = safeFileName(info.FName);
    try {
        auto* window = new TSurveyWindow(
            TSurveyFile::Create(QDir(folder).filePath(base + TSurveyFile::Extension()), info),
            parent);
        window->show();
        return window;
    } catch (const EVelloraError& error) {
        ErrorDlg(error.message());
    }
    return nullptr;
}

// Any EVelloraError from opening the file is shown to the user, and no window is made.
TSurveyWindow* TSurveyWindow::OpenFile(QWidget* parent, const QString& path)
{
    try {
        auto* window = new TSurveyWindow(TSurveyFile::Open(path), parent);
        window->show();
        return window;
    } catch (const EVelloraError& error) {
        ErrorDlg(error.message());
    }
    return nullptr;
}
