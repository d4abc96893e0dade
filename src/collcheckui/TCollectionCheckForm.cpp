/*
 * A dialog that runs the collection check when initialised, shows the findings as a tree under a
 * bold heading per kind, and opens a species in the editor through a callback. After the editor
 * returns, the check runs again and the tree is rebuilt from fresh findings. Each line keeps its
 * species id, or for a finding of several species the finding's index, as item data on the
 * severity column, which ties the tree back to FFindings. Copy and Save render the same findings
 * as text.
 */
#include "TCollectionCheckForm.h"

#include "collcheck/TCheckKinds.h"
#include "collcheck/TCheckReport.h"
#include "collcheck/TCollectionCheck.h"
#include "core/AtomicWrite.h"
#include "core/ErrorDlg.h"
#include "core/HelpContexts.h"
#include "globalsrc/TOverrideCursor.h"
#include "platform/THelpViewer.h"
#include "settings/TIniFiler.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Column order of the tree; the header labels set in the constructor follow it.
enum TColumn : int
{
    colSeverity = 0,
    colSpecies,
    colMessage
};

// The id of the one species a line names, kept on the line.
constexpr int cSpeciesRole = Qt::UserRole;
// The index of the finding a line of several species shows, kept until its species are listed.
constexpr int cFindingRole = Qt::UserRole + 1;

// A check of a few hundred species ends before the progress window would show.
constexpr int cShowProgressAfterMs = 500;
// How often the progress window and its Cancel button are let run while the check works.
constexpr qint64 cEventsEveryMs = 50;
} // namespace

// Only builds the window; nothing is checked until Initialise.
TCollectionCheckForm::TCollectionCheckForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("CollectionCheckForm");
    setWindowTitle(QStringLiteral("Check the collection"));
    setProperty("helpContext", cHelpCheckCollection);

    HeadingLbl = new QLabel(this);
    HeadingLbl->setObjectName("HeadingLbl");
    QFont bold = HeadingLbl->font();
    bold.setBold(true);
    HeadingLbl->setFont(bold);
    auto* hint = new QLabel(QStringLiteral("Press Enter or double-click a line that names a "
                                           "species to open it in the species editor."),
                            this);
    hint->setWordWrap(true);
    ReportTree = new QTreeWidget(this);
    ReportTree->setObjectName("ReportTree");
    ReportTree->setHeaderLabels(
        {QStringLiteral("Severity"), QStringLiteral("Species"), QStringLiteral("Finding")});
    ReportTree->setRootIsDecorated(true);
    ReportTree->setUniformRowHeights(false);
    ReportTree->setWordWrap(true);
    ReportTree->setAllColumnsShowFocus(true);
    ReportTree->header()->setStretchLastSection(true);
    // Room for two names of a species; the findings take the rest.
    ReportTree->setColumnWidth(colSpecies, ReportTree->fontMetrics().averageCharWidth() * 40);
    HeadingLbl->setBuddy(ReportTree);
    StatusLbl = new QLabel(this);
    StatusLbl->setObjectName("StatusLbl");
    StatusLbl->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    HelpBn = AddButton("HelpBn", QStringLiteral("&Help"));
    OpenBn = AddButton("OpenBn", QStringLiteral("&Open in the editor"));
    CopyBn = AddButton("CopyBn", QStringLiteral("Co&py"));
    SaveBn = AddButton("SaveBn", QStringLiteral("&Save as text..."));
    CloseBn = AddButton("CloseBn", QStringLiteral("&Close"));
    // No default button: Enter on a line opens its species, and must not close the window.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpBn);
    buttons->addWidget(StatusLbl, 1);
    for (QPushButton* button : {OpenBn, CopyBn, SaveBn, CloseBn})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HeadingLbl);
    layout->addWidget(hint);
    layout->addWidget(ReportTree, 1);
    layout->addLayout(buttons);
    resize(860, 560);

    // Tab moves from the tree through the buttons and ends on Help, though Help sits leftmost.
    const QList<QWidget*> order = {ReportTree, OpenBn, CopyBn, SaveBn, CloseBn, HelpBn};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(ReportTree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { ActivateItem(item); });
    connect(ReportTree, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { ListSpecies(item); });
    // Open is enabled only on a line that carries a species id, so headings and multi-species
    // lines disable it.
    connect(ReportTree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { OpenBn->setEnabled(SpeciesOf(item) != 0); });
    connect(OpenBn, &QPushButton::clicked, this, &TCollectionCheckForm::OpenCurrent);
    connect(CopyBn, &QPushButton::clicked, this, &TCollectionCheckForm::CopyBnClick);
    connect(SaveBn, &QPushButton::clicked, this, &TCollectionCheckForm::SaveBnClick);
    connect(HelpBn, &QPushButton::clicked, this,
            [this] { THelpViewer::ShowHelp(cHelpCheckCollection, this); });
    connect(CloseBn, &QPushButton::clicked, this, &QDialog::accept);
}

QPushButton* TCollectionCheckForm::AddButton(const char* name, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    // Without this a focused push button would become the dialog's default and take the Enter
    // meant for the tree.
    button->setAutoDefault(false);
    return button;
}

// Both pointers are dereferenced by the check and the save dialog, so they must be non-null and
// outlive the window; the check runs before this returns.
void TCollectionCheckForm::Initialise(TDefnServer* defnServer, TIniFiler* iniFiler,
                                      TOpenSpecies openSpecies)
{
    FDefnServer = defnServer;
    FIniFiler = iniFiler;
    FOpenSpecies = std::move(openSpecies);
    RunCheck();
}

void TCollectionCheckForm::RunCheck()
{
    // If the check throws, Guarded shows the error and FFindings and FSpeciesCount keep the values
    // of the last run that finished.
    FStopped = false;
    Guarded("RunCheck", [this] {
        const TOverrideCursor wait(Qt::WaitCursor);
        // The range 0 to 1 stands until the first callback sets the check's real total.
        QProgressDialog progress(QStringLiteral("Checking the collection..."),
                                 QStringLiteral("Cancel"), 0, 1, this);
        progress.setObjectName("CheckProgress");
        progress.setWindowTitle(windowTitle());
        progress.setWindowModality(Qt::WindowModal);
        // The window appears only if the check is still running after this delay.
        progress.setMinimumDuration(cShowProgressAfterMs);
        progress.setProperty("helpContext", cHelpCheckCollection);
        progress.setValue(0);
        // Escape rejects the window without cancelling it.
        connect(&progress, &QDialog::rejected, &progress, &QProgressDialog::cancel);
        // A modal progress window lets events run at each value it is given: it is given one
        // only now and then, so that tens of thousands of species do not wait on the screen.
        QElapsedTimer sinceEvents;
        sinceEvents.start();
        TCollectionCheck check(*FDefnServer);
        // Callbacks within cEventsEveryMs of the last event pass return at once, so Cancel is
        // noticed only at the first callback after that interval.
        check.SetProgress([&](int done, int total) {
            if (sinceEvents.elapsed() < cEventsEveryMs)
                return true;
            progress.setMaximum(total);
            progress.setValue(done);
            QApplication::processEvents();
            sinceEvents.restart();
            return !progress.wasCanceled();
        });
        // Whether exact matching looks at states or regions comes from the settings.
        FFindings = check.Run(FIniFiler->FLocStateMap);
        FSpeciesCount = check.SpeciesCount();
        FStopped = check.Stopped();
    });
    // Runs even after an error or a cancel, so the window shows whatever FFindings now holds.
    ShowFindings();
}

void TCollectionCheckForm::ShowFindings()
{
    ReportTree->clear();
    HeadingLbl->setText(FStopped ? QStringLiteral("The check was cancelled before its end, so it "
                                                  "lists nothing. Close the window and check "
                                                  "again to see the report.")
                                 : TCheckReport::Summary(FSpeciesCount, FFindings));
    // Findings are grouped by walking the kinds in TCheckKinds order and scanning the whole list
    // for each; a heading is made only when its first finding turns up, so kinds without findings
    // show nothing.
    for (TCheckKind kind : TCheckKinds::All()) {
        QTreeWidgetItem* heading = nullptr;
        for (qsizetype index = 0; index < FFindings.size(); ++index) {
            const TCheckFinding& finding = FFindings[index];
            if (finding.Kind != kind)
                continue;
            if (!heading) {
                heading =
                    new QTreeWidgetItem(ReportTree, {TCheckReport::KindHeading(kind, FFindings)});
                heading->setFirstColumnSpanned(true);
                QFont font = heading->font(colSeverity);
                font.setBold(true);
                heading->setFont(colSeverity, font);
            }
            // The index, not the finding, is passed so the line can find its species again in
            // FFindings.
            AddFinding(heading, index);
        }
        if (heading)
            heading->setExpanded(true);
    }
    ReportTree->resizeColumnToContents(colSeverity);
    // The first heading becomes current, or none when the tree is empty; headings carry no
    // species, so Open starts disabled.
    ReportTree->setCurrentItem(ReportTree->topLevelItem(0));
    OpenBn->setEnabled(SpeciesOf(ReportTree->currentItem()) != 0);
    // A cancelled run has no findings, so nothing can be copied or saved.
    CopyBn->setEnabled(!FFindings.isEmpty());
    SaveBn->setEnabled(!FFindings.isEmpty());
}

// A finding of several species lists them below it, each a line of its own to open, once it is
// expanded: a large collection's sets name millions of species.
void TCollectionCheckForm::AddFinding(QTreeWidgetItem* heading, qsizetype index)
{
    const TCheckFinding& finding = FFindings[index];
    const bool error = finding.Severity == csError;
    auto* line = new QTreeWidgetItem(
        heading, {error ? QStringLiteral("Error") : QStringLiteral("Warning"),
                  TCheckReport::SpeciesWords(finding.Species), finding.Message});
    line->setIcon(colSeverity, style()->standardIcon(error ? QStyle::SP_MessageBoxCritical
                                                           : QStyle::SP_MessageBoxWarning));
    line->setToolTip(colSpecies, line->text(colSpecies));
    line->setToolTip(colMessage, finding.Message);
    // A single species is opened from the line itself, which gets no children.
    if (finding.Species.size() == 1) {
        line->setData(colSeverity, cSpeciesRole, finding.Species.front().Id);
        return;
    }
    line->setData(colSeverity, cFindingRole, index);
    // The arrow shows before any child exists; expanding the line calls ListSpecies.
    line->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void TCollectionCheckForm::ListSpecies(QTreeWidgetItem* line)
{
    const QVariant index = line->data(colSeverity, cFindingRole);
    // Only finding lines are filled, and only on their first expansion; later expansions keep the
    // children made then.
    if (!index.isValid() || line->childCount() > 0)
        return;
    for (const TCheckSpecies& species : FFindings[index.value<qsizetype>()].Species) {
        auto* one = new QTreeWidgetItem(line, {QString(), TCheckReport::SpeciesWords({species})});
        // Each child holds its own id so it opens like a single-species line.
        one->setData(colSeverity, cSpeciesRole, species.Id);
    }
}

int TCollectionCheckForm::SpeciesOf(const QTreeWidgetItem* item)
{
    // 0 for no item and for items without a species id, since an unset role converts to 0.
    return item ? item->data(colSeverity, cSpeciesRole).toInt() : 0;
}

void TCollectionCheckForm::ActivateItem(QTreeWidgetItem* item)
{
    if (SpeciesOf(item) != 0) {
        OpenCurrent();
        return;
    }
    // Headings and multi-species lines toggle instead; expanding a finding line fills it through
    // itemExpanded.
    if (item && (item->childCount() > 0 || item->data(colSeverity, cFindingRole).isValid()))
        item->setExpanded(!item->isExpanded());
}

void TCollectionCheckForm::OpenCurrent()
{
    const int id = SpeciesOf(ReportTree->currentItem());
    if (id == 0 || !FOpenSpecies)
        return;
    // The check reruns whether the editor call succeeded or threw, rebuilding the tree and making
    // the first heading current again.
    Guarded("OpenCurrent", [this, id] { FOpenSpecies(id); });
    RunCheck();
}

QString TCollectionCheckForm::ReportText() const
{
    return TCheckReport::Text(FSpeciesCount, FFindings);
}

void TCollectionCheckForm::SaveText(const QString& fileName) const
{
    // Written as UTF-8, the same text the clipboard copy gets.
    WriteFileAtomic(fileName, ReportText().toUtf8(),
                    QStringLiteral("TCollectionCheckForm.SaveText"));
}

void TCollectionCheckForm::CopyBnClick()
{
    QGuiApplication::clipboard()->setText(ReportText());
    StatusLbl->setText(QStringLiteral("The report is on the clipboard."));
}

void TCollectionCheckForm::SaveBnClick()
{
    // Starts in the export directory; the default suffix adds .txt when the typed name has none.
    QFileDialog dialog(this, QStringLiteral("Save the report"), FIniFiler->GetExportDir());
    dialog.setObjectName("SaveReportDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilter(QStringLiteral("Text files (*.txt)"));
    dialog.selectFile(QStringLiteral("Collection report.txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString fileName = dialog.selectedFiles().constFirst();
    // The status is set only when the save did not throw, since a throw skips the rest of the
    // lambda.
    Guarded("SaveText", [&] {
        SaveText(fileName);
        StatusLbl->setText(QStringLiteral("Saved to %1").arg(fileName));
        StatusLbl->setToolTip(StatusLbl->text());
    });
}

// Catches only std::exception, showing the operation's name and the exception text; anything else
// propagates.
template <class Action> void TCollectionCheckForm::Guarded(const char* operation, Action action)
{
    try {
        action();
    } catch (const std::exception& e) {
        ErrorDlg(QStringLiteral("TCollectionCheckForm.") + QLatin1String(operation) +
                     QStringLiteral("\r\n") + QString::fromUtf8(e.what()),
                 cHelpCheckCollection);
    }
}
