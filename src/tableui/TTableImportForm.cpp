/*
 * A two-page import window over any TImportSource: page 0 maps each item to a choice, page 1 shows
 * the preview with every problem cell marked and listed. Next goes from the mapping to the preview
 * only when the mapping has no problems and the preview has run to its end; on the preview page
 * the same button becomes Import, which asks about new taxa, saves, and closes the window only
 * when the save succeeds. Preview and save run under WithProgress, whose Cancel throws ECancelled
 * from within the source's progress report to stop the work.
 */
#include "TTableImportForm.h"

#include "TImportSource.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "platform/THelpViewer.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Thrown from a progress report when the user pressed Cancel: the work stops where it stands,
// and a save rolls back.
struct ECancelled
{
};

// The background of every cell that has a problem.
const QColor cProblemColour(255, 205, 205);

QString LevelWord(TLevelType level)
{
    // Any level other than sub-class or order is called a family.
    return level == ltSubClass ? QObject::tr("sub-class")
           : level == ltOrder  ? QObject::tr("order")
                               : QObject::tr("family");
}
} // namespace

TTableImportForm::TTableImportForm(QWidget* parent, std::unique_ptr<TImportSource> source,
                                   const QString& title, int helpContext, const QString& helpFile)
    : QDialog(parent), FSource(std::move(source)), FHelpFile(helpFile), FHelpContext(helpContext)
{
    setObjectName("TableImportForm");
    setWindowTitle(title);
    setProperty("helpContext", helpContext);
    auto* layout = new QVBoxLayout(this);
    // Page 0 is added first and page 1 second; NextBnClick and BackBnClick go by those indexes.
    Pages = new QStackedWidget(this);
    layout->addWidget(Pages);

    auto* mapping = new QWidget(Pages);
    auto* mappingLayout = new QVBoxLayout(mapping);
    mappingLayout->setContentsMargins(0, 0, 0, 0);
    auto* intro = new QLabel(tr("Check what each %1 holds, and change it where the proposal is "
                                "wrong.")
                                 .arg(FSource->ItemWord().toLower()),
                             mapping);
    intro->setWordWrap(true);
    mappingLayout->addWidget(intro);
    // One row per item, in three columns: its name, an example, and the box of what it holds.
    MappingGrid = new QTableWidget(FSource->Count(), 3, mapping);
    MappingGrid->setObjectName("MappingGrid");
    MappingGrid->setHorizontalHeaderLabels({FSource->ItemWord(), tr("For example"), tr("Holds")});
    MappingGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    MappingGrid->verticalHeader()->hide();
    // With tab navigation off, Tab leaves the grid rather than stepping through its cells.
    MappingGrid->setTabKeyNavigation(false);
    // Tab goes from choice to choice; the grid itself has nothing to do.
    MappingGrid->setFocusPolicy(Qt::NoFocus);
    MappingGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mappingLayout->addWidget(MappingGrid);
    MappingLb = new QLabel(mapping);
    MappingLb->setObjectName("MappingLb");
    MappingLb->setWordWrap(true);
    mappingLayout->addWidget(MappingLb);
    Pages->addWidget(mapping);

    auto* preview = new QWidget(Pages);
    auto* previewLayout = new QVBoxLayout(preview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    PreviewLb = new QLabel(preview);
    PreviewLb->setObjectName("PreviewLb");
    PreviewLb->setWordWrap(true);
    previewLayout->addWidget(PreviewLb);
    PreviewGrid = new QTableWidget(preview);
    PreviewGrid->setObjectName("PreviewGrid");
    PreviewGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PreviewGrid->setTabKeyNavigation(false);
    // The table takes three parts of the height, the problem list one.
    previewLayout->addWidget(PreviewGrid, 3);
    ProblemLb = new QListWidget(preview);
    ProblemLb->setObjectName("ProblemLb");
    ProblemLb->setWordWrap(true);
    previewLayout->addWidget(ProblemLb, 1);
    Pages->addWidget(preview);

    // Back before Next, as in every step-by-step window; Help at the far end.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BackBn = new QPushButton(tr("< &Back"), this);
    BackBn->setObjectName("BackBn");
    NextBn = new QPushButton(tr("&Next >"), this);
    NextBn->setObjectName("NextBn");
    CancelBn = new QPushButton(tr("Cancel"), this);
    CancelBn->setObjectName("CancelBn");
    HelpBn = new QPushButton(tr("&Help"), this);
    HelpBn->setObjectName("HelpBn");
    for (QPushButton* button : {BackBn, NextBn, CancelBn, HelpBn})
        buttons->addWidget(button);
    layout->addLayout(buttons);
    NextBn->setDefault(true);
    // Back has nowhere to go from the first page.
    BackBn->setEnabled(false);

    connect(NextBn, &QPushButton::clicked, this, &TTableImportForm::NextBnClick);
    connect(BackBn, &QPushButton::clicked, this, &TTableImportForm::BackBnClick);
    connect(CancelBn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBn, &QPushButton::clicked, this,
            [this] { THelpViewer::ShowTopic(FHelpFile, FHelpContext, this); });
    // Choosing a problem in the list selects its cell; activating it also moves the focus into the
    // table.
    connect(ProblemLb, &QListWidget::currentRowChanged, this, &TTableImportForm::ShowProblemCell);
    connect(ProblemLb, &QListWidget::itemActivated, this,
            [this] { PreviewGrid->setFocus(Qt::OtherFocusReason); });
    // The boxes must exist before SetTabOrder chains them and before the first one takes the
    // focus.
    FillMapping();
    SetTabOrder();
    // With no items there is no first box: cellWidget would give null.
    if (MappingGrid->rowCount() > 0)
        MappingGrid->cellWidget(0, 2)->setFocus();
    resize(760, 520);
}

TTableImportForm::~TTableImportForm() = default;

// The mapping's choices, the preview's table and list, then the buttons: a hidden page's
// controls are passed over.
void TTableImportForm::SetTabOrder()
{
    QList<QWidget*> chain;
    for (int item = 0; item < MappingGrid->rowCount(); ++item)
        chain << MappingGrid->cellWidget(item, 2);
    chain << PreviewGrid << ProblemLb << BackBn << NextBn << CancelBn << HelpBn;
    // Each control is chained to the one before it, giving the order of the list.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}

void TTableImportForm::FillMapping()
{
    const QStringList choices = FSource->Choices();
    for (int item = 0; item < FSource->Count(); ++item) {
        MappingGrid->setItem(item, 0, new QTableWidgetItem(FSource->Name(item)));
        MappingGrid->setItem(item, 1, new QTableWidgetItem(FSource->Example(item)));
        auto* choice = new QComboBox(MappingGrid);
        choice->setObjectName(QStringLiteral("HoldsCb%1").arg(item));
        // Only the allowed choices go in the box, each with its index in Choices as data, so a
        // box's own index need not match the choice; findData turns one into the other.
        for (int allowed : FSource->Allowed(item))
            choice->addItem(choices.at(allowed), allowed);
        choice->setCurrentIndex(choice->findData(FSource->Choice(item)));
        choice->setAccessibleName(tr("What %1 holds").arg(FSource->Name(item)));
        // activated comes only from the user, so setting the other boxes below does not run this
        // again.
        connect(choice, &QComboBox::activated, this, [this, item, choice](int index) {
            try {
                FSource->SetChoice(item, choice->itemData(index).toInt());
            } catch (const EVelloraError& error) {
                // The error takes the place of the problem text, and the other boxes are left as
                // they were.
                MappingLb->setText(error.message());
                return;
            }
            // A choice may move a field from another item: every box shows the mapping again.
            for (int other = 0; other < FSource->Count(); ++other)
                if (auto* box = qobject_cast<QComboBox*>(MappingGrid->cellWidget(other, 2)))
                    box->setCurrentIndex(box->findData(FSource->Choice(other)));
            ShowMappingProblems();
        });
        MappingGrid->setCellWidget(item, 2, choice);
    }
    ShowMappingProblems();
}

void TTableImportForm::ShowMappingProblems()
{
    const QStringList problems = FSource->MappingProblems();
    // No problems means the mapping can go to the preview.
    MappingLb->setText(problems.isEmpty() ? tr("Press Next to check every row.")
                                          : problems.join(QLatin1Char('\n')));
}

void TTableImportForm::BackBnClick()
{
    Pages->setCurrentIndex(0);
    BackBn->setEnabled(false);
    // Next may have been disabled by a preview with problems, and it showed "Import"; both are
    // undone here.
    NextBn->setEnabled(true);
    NextBn->setText(tr("&Next >"));
    MappingGrid->setFocus();
}

void TTableImportForm::NextBnClick()
{
    if (Pages->currentIndex() == 1) {
        ImportBnClick();
        return;
    }
    // A mapping with problems never reaches the preview: the reasons are shown again and the
    // window beeps.
    if (!FSource->MappingProblems().isEmpty()) {
        ShowMappingProblems();
        QApplication::beep();
        return;
    }
    // On cancel or error the window stays on the mapping page.
    if (!RunPreview())
        return;
    FillPreview();
    Pages->setCurrentIndex(1);
    BackBn->setEnabled(true);
    NextBn->setText(tr("&Import"));
    // Import stays disabled while the preview has problems; the focus goes to the list of them
    // instead.
    NextBn->setEnabled(FPreview.Ready());
    (FPreview.Ready() ? static_cast<QWidget*>(NextBn) : ProblemLb)->setFocus();
}

bool TTableImportForm::WithProgress(
    const QString& what, const std::function<void(const std::function<void(int, int)>&)>& work)
{
    // The range starts at 0 to 100 and takes its maximum from each report; the dialog appears only
    // when the work lasts beyond half a second.
    QProgressDialog progress(what, tr("Cancel"), 0, 100, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    try {
        work([&](int done, int total) {
            progress.setMaximum(total);
            progress.setValue(done);
            // Cancel is checked on each report, so work that reports nothing cannot be stopped.
            if (progress.wasCanceled())
                throw ECancelled();
        });
    } catch (const ECancelled&) {
        return false;
    } catch (const std::exception& error) {
        // Any other failure is shown to the user and the work counts as not done; true comes only
        // when the work ran to its end.
        ErrorDlg(QString::fromUtf8(error.what()), FHelpContext);
        return false;
    }
    return true;
}

bool TTableImportForm::RunPreview()
{
    // FPreview is set only when Preview returns, so a cancelled or failed check leaves the last
    // preview in place.
    return WithProgress(tr("Checking every row..."),
                        [this](const auto& progress) { FPreview = FSource->Preview(progress); });
}

void TTableImportForm::FillPreview()
{
    const TCsvTable table = FSource->Table();
    // Table row 0 holds the headings, so grid row r shows table row r + 1.
    const int rows = int(table.Rows.size()) - 1;
    int columns = 0;
    for (const QStringList& row : table.Rows)
        columns = std::max(columns, int(row.size()));
    PreviewGrid->clear();
    PreviewGrid->setRowCount(rows);
    PreviewGrid->setColumnCount(columns);
    PreviewGrid->setHorizontalHeaderLabels(table.Rows.first());
    // Numbered as the spreadsheet numbers its rows, the headings being row 1.
    QStringList numbers;
    // Grid row 0 is spreadsheet row 2, the headings being row 1.
    for (int row = 0; row < rows; ++row)
        numbers << QString::number(row + 2);
    PreviewGrid->setVerticalHeaderLabels(numbers);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < table.Rows.at(row + 1).size(); ++column)
            PreviewGrid->setItem(
                row, column, new QTableWidgetItem(table.Rows.at(row + 1).at(column).simplified()));
    ProblemLb->clear();
    for (const TTablePreview::TProblem& problem : FPreview.Problems) {
        // Problem.Row + 1 is the spreadsheet's number for the row, as in the grid's row labels; a
        // problem of the whole row names no column.
        const QString where = problem.Row == 0 ? tr("Headings")
                              : problem.Column < 0
                                  ? tr("Row %1").arg(problem.Row + 1)
                                  : tr("Row %1, %2")
                                        .arg(problem.Row + 1)
                                        .arg(table.Rows.first().value(problem.Column));
        ProblemLb->addItem(where + QStringLiteral(": ") + problem.Reason);
        // A problem of the whole row is marked on its first cell; row 0, the headings, has no grid
        // row and is only listed.
        QTableWidgetItem* cell = PreviewGrid->item(problem.Row - 1, std::max(problem.Column, 0));
        // A cell beyond the end of a short row has no item yet, so one is made to carry the mark.
        if (!cell && problem.Row > 0) {
            cell = new QTableWidgetItem;
            PreviewGrid->setItem(problem.Row - 1, std::max(problem.Column, 0), cell);
        }
        if (!cell)
            continue;
        cell->setBackground(cProblemColour);
        const QString tip = cell->toolTip();
        // A cell with several problems lists all their reasons in its tip, one per line.
        cell->setToolTip(tip.isEmpty() ? problem.Reason : tip + QLatin1Char('\n') + problem.Reason);
    }
    QStringList summary;
    // When ready, the count is of species; otherwise it is of problems, one per entry in the list.
    const int count = int(FPreview.Ready() ? FPreview.Records.size() : FPreview.Problems.size());
    summary << (FPreview.Ready()
                    ? tr("%1 species can be imported. Press Import to save them all.").arg(count)
                    : tr("%1 %2, marked in the table and listed below: nothing will be imported "
                         "until the file is put right.")
                          .arg(count)
                          .arg(count == 1 ? tr("problem cell") : tr("problem cells")));
    // What the source leaves out follows the summary, one line each.
    summary << FSource->LeftOut();
    PreviewLb->setText(summary.join(QLatin1Char('\n')));
}

void TTableImportForm::ShowProblemCell(int index)
{
    // Clearing the list reports row -1, which is passed over.
    if (index < 0 || index >= FPreview.Problems.size())
        return;
    const TTablePreview::TProblem& problem = FPreview.Problems.at(index);
    // Problems of the headings have no cell in the grid to go to.
    if (problem.Row < 1)
        return;
    PreviewGrid->setCurrentCell(problem.Row - 1, std::max(problem.Column, 0));
    PreviewGrid->scrollToItem(PreviewGrid->currentItem());
}

bool TTableImportForm::ConfirmNewTaxa()
{
    if (FPreview.NewTaxa.isEmpty())
        return true;
    QStringList names;
    for (const TTablePreview::TNewTaxon& taxon : FPreview.NewTaxa)
        names << QStringLiteral("%1 %2").arg(LevelWord(taxon.Level), taxon.Latin);
    // Each taxon is named by its level and Latin name, such as "order" and then its name; Yes is
    // the default, and No leaves the window on the preview with nothing written.
    return QMessageBox::question(
               this, windowTitle(),
               tr("The data has no %1. Create them?").arg(names.join(QStringLiteral(", "))),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

void TTableImportForm::ImportBnClick()
{
    // A preview with problems never gets here through the button, which is disabled, but the check
    // holds the rule on any path.
    if (!FPreview.Ready() || !ConfirmNewTaxa())
        return;
    const bool saved = WithProgress(tr("Saving the species..."), [this](const auto& progress) {
        FIds = FSource->Write(FPreview, progress);
    });
    // On cancel or failure the window stays open on the preview; only a finished save closes it,
    // with the ids in FIds.
    if (saved)
        accept();
}
