/*
 * Puts a TLearnBrowser into Learn mode and feeds it pages. The browser's file server calls
 * LoadFromStream, which looks the full name up in the Learn table by its LearnKey and leaves the
 * browser to read the disk when no record is found or an error occurs. initialise must come first:
 * it makes the table, sets the base directory, takes Back and Forward from the toolbar and loads
 * the first page. History changes update the tree pane and those two actions, and WriteIniFiler
 * stores the page and the finder's state.
 */
#include "TLearnForm.h"

#include "LearnKey.h"
#include "TLearnBrowser.h"
#include "TLearnFindForm.h"
#include "TLearnTreeForm.h"
#include "TLearnTreeView.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/Vocabulary.h"
#include "platform/TField.h"
#include "platform/TTable.h"
#include "printsrc/TPdfOutput.h"
#include "printsrc/TPrintFile.h"
#include "settings/TIniFiler.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QVBoxLayout>

TLearnForm::TLearnForm(QWidget* parent) : QWidget(parent)
{
    setObjectName("LearnForm");
    setProperty("helpContext", cHelpLearn);
    WebBrowser = new TLearnBrowser(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser);
    setFocusProxy(WebBrowser);
    WebBrowser->SetFileServer([this](const QString& src) { return LoadFromStream(src); });
    connect(WebBrowser, &TLearnBrowser::HistoryChange, this, &TLearnForm::WebBrowserHistoryChange);
    connect(WebBrowser, &TLearnBrowser::HotSpotTargetClick, this,
            &TLearnForm::WebBrowserHotSpotTargetClick);
}

TLearnForm::~TLearnForm() = default;

void TLearnForm::initialise(TMainFormLink* mainForm, TIniFiler* iniFiler, QToolBar* learnTBar,
                            TLearnTreeForm* learnTree, TSession& session)
{
    FOndrelMainForm = mainForm;
    FIniFiler = iniFiler;
    FLearnTBar = learnTBar;
    FLearnTree = learnTree;
    // The keyboard goes from the tree pane on to the page.
    setTabOrder(FLearnTree->TreeView(), WebBrowser);
    FTable = std::make_unique<TTable>(session, cLearnDataDb, QStringLiteral("Learn"));
    // The base directory must be set before any page loads, since IsInside refuses every name
    // while it is empty.
    WebBrowser->SetBaseDir(FIniFiler->GetLearnDataPath());
    const QList<QAction*> buttons = FLearnTBar->actions();
    // The toolbar's first two actions serve as Back and Forward; value() gives null when one is
    // missing, which WebBrowserHistoryChange allows for.
    FBackBn = buttons.value(0);
    FFwdBn = buttons.value(1);
    const QString location = FIniFiler->GetLocationURL();
    // The stored location is used only when it is set, names an existing file and lies inside the
    // base directory; otherwise the default page loads.
    const bool stored = !FIniFiler->FLocationURL.isEmpty() && QFileInfo(location).isFile() &&
                        WebBrowser->IsInside(location);
    WebBrowser->LoadFile(stored ? location : FIniFiler->GetDefaultURL());
    FCurrentName = WebBrowser->CurrentFile();
    UpdateLearnTree();
}

// The table holds a page or picture under its key; without a record the viewer reads the file.
std::optional<QByteArray> TLearnForm::LoadFromStream(const QString& src)
{
    if (!FServeFromTable || !FTable)
        return std::nullopt;
    try {
        // The table opens on the first lookup after initialise or after CloseDataSets has closed
        // it.
        if (!FTable->Active())
            FTable->Open();
        if (!FTable->FindKey({LearnKey(src, WebBrowser->BaseDir())}))
            return std::nullopt;
        return FTable->FieldByName(QStringLiteral("html")).AsBytes();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void TLearnForm::UpdateLearnTree()
{
    const QString current = WebBrowser->CurrentFile();
    if (current.isEmpty())
        return;
    FCurrentName = current;
    FLearnTree->ChangeLearn(current, current);
}

// The newest page is at index 0 of the history.
void TLearnForm::WebBrowserHistoryChange()
{
    UpdateLearnTree();
    if (FFwdBn)
        FFwdBn->setEnabled(WebBrowser->HistoryIndex() > 0);
    if (FBackBn)
        FBackBn->setEnabled(WebBrowser->HistoryIndex() < WebBrowser->HistoryCount() - 1);
}

void TLearnForm::WebBrowserHotSpotTargetClick(const QUrl& url, bool& handled)
{
    const bool mail = url.toString().contains(QStringLiteral("mailto"), Qt::CaseInsensitive);
    // Web addresses go to the desktop's browser too: this viewer shows local pages only.
    if (!mail && (url.scheme().isEmpty() || url.isLocalFile()))
        return;
    handled = true;
    if (!QDesktopServices::openUrl(url))
        ErrorDlg("TLearnForm.WebBrowserHotSpotTargetClick\r\nCannot open " + url.toString(), 0);
}

void TLearnForm::BackBn()
{
    // Back moves to a higher, older index; past the oldest entry SetHistoryIndex does nothing.
    WebBrowser->SetHistoryIndex(WebBrowser->HistoryIndex() + 1);
}

void TLearnForm::FwdBn()
{
    WebBrowser->SetHistoryIndex(WebBrowser->HistoryIndex() - 1);
}

void TLearnForm::HomeBn()
{
    WebBrowser->LoadFile(FIniFiler->GetDefaultURL());
}

void TLearnForm::PrintBn()
{
    QPrinter printer(QPrinter::HighResolution);
    TPrintFile::Suggest(printer, TPrintFile::Folder(*FIniFiler), PageTitle());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, 9999);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintSelection |
                      QAbstractPrintDialog::PrintPageRange);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (printer.printRange() == QPrinter::AllPages)
        printer.setFromTo(1, 9999);
    try {
        TPdfOutput::Print(
            printer, [this](QPrinter& to) { PrintPages(to); },
            QStringLiteral("TLearnForm.PrintBn"));
    } catch (const EVelloraError& error) {
        ErrorDlg(error.message(), cHelpLearn);
    }
}

// A page without a title is named after its file.
QString TLearnForm::PageTitle() const
{
    const QString title = WebBrowser->documentTitle().simplified();
    if (!title.isEmpty())
        return title;
    return QFileInfo(WebBrowser->CurrentFile()).completeBaseName();
}

// Text prints black whatever its colour on screen; table backgrounds print as shown.
void TLearnForm::PrintPages(QPrinter& printer) const
{
    const QTextCursor selection = WebBrowser->textCursor();
    std::unique_ptr<QTextDocument> copy;
    // The selection is printed only when the dialog chose Selection and text is selected;
    // otherwise the whole page is cloned.
    if (printer.printRange() == QPrinter::Selection && selection.hasSelection()) {
        copy = std::make_unique<QTextDocument>(WebBrowser);
        // A new document does not take the browser's font, so the default font is copied.
        copy->setDefaultFont(WebBrowser->document()->defaultFont());
        QTextCursor(copy.get()).insertFragment(selection.selection());
    } else {
        copy.reset(WebBrowser->document()->clone(WebBrowser));
    }
    // The change goes to the copy only, so the page on screen keeps its colours.
    QTextCursor all(copy.get());
    all.select(QTextCursor::Document);
    QTextCharFormat black;
    black.setForeground(Qt::black);
    all.mergeCharFormat(black);
    copy->print(&printer);
}

bool TLearnForm::Find(const QString& text)
{
    return WebBrowser->FindForward(text);
}

void TLearnForm::EnterMode()
{
    ReadIniFiler();
    // During startup the settings are read but the form stays hidden.
    if (!FIniFiler->FStartup)
        show();
}

bool TLearnForm::ExitMode()
{
    hide();
    return WriteIniFiler();
}

bool TLearnForm::WriteIniFiler()
{
    const QString current = WebBrowser->CurrentFile();
    if (WebBrowser->IsInside(current))
        FIniFiler->FLocationURL = current.mid(WebBrowser->BaseDir().size() + 1);
    // The finder's state is saved only when the tree pane has a finder.
    if (TLearnFindForm* finder = FLearnTree->FindLearn()) {
        FIniFiler->FFindTopic = finder->TopicRb->isChecked();
        FIniFiler->FFindString = finder->GetFindString();
    }
    return true;
}

void TLearnForm::LearnChanged()
{
    WebBrowser->LoadFile(FIniFiler->GetLocationURL());
}

void TLearnForm::ForceToRoot()
{
    WebBrowser->LoadFile(FIniFiler->GetDefaultURL());
    // Clearing after the load leaves the default page as the only history entry.
    WebBrowser->ClearHistory();
    UpdateLearnTree();
}

void TLearnForm::CloseDataSets()
{
    // The default page is read from disk before the table closes; the flag then comes back on, so
    // the next lookup reopens the table.
    FServeFromTable = false;
    WebBrowser->LoadFile(FIniFiler->GetDefaultURL());
    FServeFromTable = true;
    if (FTable)
        FTable->Close();
    WebBrowser->ClearHistory();
}
