/*
 * The key-printing dialog: two pairs of radio buttons pick the species and the matching, and
 * taking a choice builds a TGroupKey under a progress window that can cancel it. A built key is
 * written into a QTextDocument, a short one at once, a long one first as a page of its first parts
 * while a zero-interval timer writes the rest in time slices. The finished key and its document
 * become FKey and FDocument, which printing, preview, PDF, RTF and copy use; HTML is taken from
 * the key itself. A build that gives no key, or a cancelled writing, puts back the key and choices
 * shown before.
 */
#include "TKeyPrintForm.h"

#include "core/AtomicWrite.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/HelpContexts.h"
#include "core/TSpeciesList.h"
#include "data/TServer.h"
#include "data/TTreeDefnServer.h"
#include "globalsrc/TOverrideCursor.h"
#include "keygen/TGroupKey.h"
#include "keygen/TKeyDocumentWriter.h"
#include "platform/THelpViewer.h"
#include "platform/TRtfDocumentWriter.h"
#include "printsrc/TDocumentClipboard.h"
#include "printsrc/TDocumentPrinter.h"
#include "printsrc/TPdfOutput.h"
#include "printsrc/TPrintExpForm.h"
#include "printsrc/TPrintFile.h"
#include "printsrc/TReportPage.h"
#include "settings/TIniFiler.h"

#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// A key that takes longer than this to build shows its progress, with Cancel.
constexpr int cShowProgressAfterMs = 500;
// How often a build lets the window system's events run: often enough for Cancel to answer
// at once, seldom enough to cost the build nothing.
constexpr qint64 cEventsEveryMs = 50;
// A key of more parts (couplets and entries of the index) is shown from its first page and
// written on between events, in slices short enough for the window to answer at once.
constexpr int cPartsAtOnce = 2000;
// Each timer tick writes steps of 50 parts until a 30 ms slice is used up; the slice is checked
// only between steps, so the last step may overrun it. A key of 5000 parts shows its first 200 at
// once and is written on over many ticks.
constexpr int cFirstParts = 200;
constexpr int cPartsPerStep = 50;
constexpr qint64 cSliceMs = 30;

QTextDocument* newDocument(QObject* owner)
{
    // Undo is off: the view only selects text and follows links, so the document is written only
    // by code, and undo steps for a whole key would cost memory for nothing.
    auto* document = new QTextDocument(owner);
    document->setUndoRedoEnabled(false);
    return document;
}
} // namespace

// The whole key is written apart from the view, which would lay out every part as it came;
// meanwhile the view shows the key's first parts from a document of their own.
struct TKeyPrintForm::TWriting
{
    std::unique_ptr<TGroupKey> FKey;
    // The choices this key was built for, moved to FKeyInPlay and FKeyFuzzy once the key is whole.
    bool FInPlay = false;
    bool FFuzzy = false;
    // FDocument receives the whole key; FFirstPage is made only for a long key and stays null
    // otherwise. Both are parented to the dialog and deleted by hand when the writing finishes or
    // is dropped.
    QTextDocument* FDocument = nullptr;
    QTextDocument* FFirstPage = nullptr;
    // Reads FKey, so goes before it.
    std::unique_ptr<TKeyDocumentWriter> FWriter;
};

TKeyPrintForm::TKeyPrintForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("KeyPrintForm");
    setWindowTitle("Print a key");
    setProperty("helpContext", cHelpPrintKey);

    // These two labels carry counts of species, so their text is set in Initialise.
    GroupRb = new QRadioButton(this);
    GroupRb->setObjectName("GroupRb");
    InPlayRb = new QRadioButton(this);
    InPlayRb->setObjectName("InPlayRb");
    ExactRb = new QRadioButton(QStringLiteral("E&xact: the usual state of each feature"), this);
    ExactRb->setObjectName("ExactRb");
    FuzzyRb = new QRadioButton(QStringLiteral("F&uzzy: the usual state and its variations"), this);
    FuzzyRb->setObjectName("FuzzyRb");
    auto* choices = new QHBoxLayout;
    choices->addWidget(AddChoice(QStringLiteral("Species"), FChoice, GroupRb, InPlayRb), 1);
    choices->addWidget(AddChoice(QStringLiteral("Matching"), FMatching, ExactRb, FuzzyRb), 1);
    KeyView = new QTextBrowser(this);
    KeyView->setObjectName("KeyView");
    // The key's "go to" links move the view to their couplet when clicked; Tab leaves the view
    // rather than stepping through a hundred links.
    KeyView->setOpenLinks(true);
    KeyView->setTabChangesFocus(true);
    KeyView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    // The view starts on an empty document of its own; FDocument tracks it, and FinishWriting
    // deletes it when a key takes its place.
    FDocument = newDocument(this);
    KeyView->setDocument(FDocument);
    FWriteTimer = new QTimer(this);
    StatusLbl = new QLabel(this);
    StatusLbl->setObjectName("StatusLbl");
    // A long path saved to must not widen the dialog: the line takes the room there is, and its
    // tooltip holds the whole of it.
    StatusLbl->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    HelpBn = AddButton("HelpBn", "&Help");
    CancelBn = AddButton("CancelBn", "Ca&ncel");
    // Cancel shows only while a long key is being written.
    CancelBn->hide();
    PrintBn = AddButton("PrintBn", "&Print...");
    PreviewBn = AddButton("PreviewBn", "Pre&view...");
    PdfBn = AddButton("PdfBn", "P&DF...");
    RtfBn = AddButton("RtfBn", "&RTF...");
    CopyBn = AddButton("CopyBn", "C&opy");
    HtmlBn = AddButton("HtmlBn", "Save as H&TML...");
    CloseBn = AddButton("CloseBn", "&Close");
    CloseBn->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(HelpBn);
    buttons->addWidget(StatusLbl, 1);
    for (QPushButton* button :
         {CancelBn, PrintBn, PreviewBn, PdfBn, RtfBn, CopyBn, HtmlBn, CloseBn})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(KeyView, 1);
    layout->addLayout(buttons);
    resize(900, 600);

    const QList<QWidget*> order = {GroupRb, InPlayRb,  ExactRb, FuzzyRb, KeyView, HelpBn, CancelBn,
                                   PrintBn, PreviewBn, PdfBn,   RtfBn,   CopyBn,  HtmlBn, CloseBn};
    // setTabOrder chains each widget to the next, so the list gives the whole order from the
    // species choice to Close.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Print, Preview and the timer's writing run under Guarded here; the saves are guarded inside
    // SaveAs; Copy, Help and Cancel are connected bare.
    connect(PrintBn, &QPushButton::clicked, this,
            [this] { Guarded("Print", [this] { PrintOrPreview(false); }); });
    connect(PreviewBn, &QPushButton::clicked, this,
            [this] { Guarded("Preview", [this] { PrintOrPreview(true); }); });
    connect(PdfBn, &QPushButton::clicked, this, [this] {
        SaveAs(QStringLiteral("pdf"), QStringLiteral("PDF files (*.pdf)"), &TKeyPrintForm::SavePdf);
    });
    connect(RtfBn, &QPushButton::clicked, this, [this] {
        SaveAs(QStringLiteral("rtf"), QStringLiteral("Rich Text Format (*.rtf *.RTF)"),
               &TKeyPrintForm::SaveRtf);
    });
    connect(HtmlBn, &QPushButton::clicked, this, [this] {
        SaveAs(QStringLiteral("html"), QStringLiteral("Web pages (*.html *.htm)"),
               &TKeyPrintForm::SaveHtml);
    });
    connect(CancelBn, &QPushButton::clicked, this, &TKeyPrintForm::CancelWriting);
    // A timer of zero interval fires each time the event loop has no other events waiting, so the
    // writing yields to the window between slices.
    connect(FWriteTimer, &QTimer::timeout, this,
            [this] { Guarded("WriteKey", [this] { WriteMore(); }); });
    connect(CopyBn, &QPushButton::clicked, this, &TKeyPrintForm::CopyBnClick);
    connect(HelpBn, &QPushButton::clicked, this, &TKeyPrintForm::HelpBnClick);
    connect(CloseBn, &QPushButton::clicked, this, &QDialog::accept);
}

TKeyPrintForm::~TKeyPrintForm() = default;

QGroupBox* TKeyPrintForm::AddChoice(const QString& title, QButtonGroup*& group, QRadioButton* first,
                                    QRadioButton* second)
{
    auto* box = new QGroupBox(title, this);
    auto* column = new QVBoxLayout(box);
    column->addWidget(first);
    column->addWidget(second);
    group = new QButtonGroup(this);
    group->addButton(first);
    group->addButton(second);
    // An exclusive group toggles both buttons on a change, one off and one on; only the one turned
    // on counts, so a click builds once.
    connect(group, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        // Until both choices are taken there is no key to build.
        if (on && FChoice->checkedButton() && FMatching->checkedButton())
            Guarded("BuildKey", [this] { BuildKey(); });
    });
    return box;
}

// Enter presses the button that has the focus, and Close from anywhere else.
QPushButton* TKeyPrintForm::AddButton(const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

void TKeyPrintForm::Initialise(TIniFiler* iniFiler, TTreeDefnServer* treeDefnServer)
{
    FIniFiler = iniFiler;
    FTreeDefnServer = treeDefnServer;
    const TSpeciesList& group = *treeDefnServer->GetSpeciesList();
    // The count of species the search leaves labels the second choice and picks the one to start
    // on.
    const size_t inPlay = TGroupKey::Species(group, true).size();
    GroupRb->setText(QStringLiteral("Every species of the &group (%1)").arg(group.Count()));
    InPlayRb->setText(QStringLiteral("Only the species the &search leaves (%1)").arg(inPlay));
    // The matching is checked first and builds nothing, since no species choice is checked yet;
    // the species choice checked next builds the key. A group of 40 with 12 left starts on the
    // species in play; with 0 or all 40 left, on the whole group.
    InPlayRb->setEnabled(inPlay > 0);
    (iniFiler->FExactMatch == 0 ? FuzzyRb : ExactRb)->setChecked(true);
    // Checking the choice of species builds the key.
    (inPlay > 0 && int(inPlay) < group.Count() ? InPlayRb : GroupRb)->setChecked(true);
}

void TKeyPrintForm::BuildKey()
{
    const bool inPlayOnly = InPlayRb->isChecked();
    const bool fuzzy = FuzzyRb->isChecked();
    // A key still being written is dropped first, so its timer stops and its documents go before
    // the new build.
    DropWriting();
    std::unique_ptr<TGroupKey> key = MakeKey(inPlayOnly, fuzzy);
    // With no key back, KeepLastKey puts the last key and its choices back.
    if (!key) {
        KeepLastKey();
        return;
    }
    StartWriting(std::move(key), inPlayOnly, fuzzy);
}

std::unique_ptr<TGroupKey> TKeyPrintForm::MakeKey(bool inPlayOnly, bool fuzzy)
{
    const TOverrideCursor wait(Qt::WaitCursor);
    QProgressDialog progress(QStringLiteral("Building the key..."), QStringLiteral("Cancel"), 0,
                             100, this);
    progress.setObjectName("KeyProgress");
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    // The progress window stays hidden until the build has run 500 ms, so a quick build never
    // shows it.
    progress.setMinimumDuration(cShowProgressAfterMs);
    progress.setProperty("helpContext", cHelpPrintKey);
    progress.setValue(0);
    // Escape rejects the window without cancelling it.
    connect(&progress, &QDialog::rejected, &progress, &QProgressDialog::cancel);
    // The progress window shows, and Cancel is heard, only while events run. Until the window
    // shows and shuts this dialog off, the user's clicks and keys wait for the key.
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    // told(100) sets 99 of 100, and however often it is called, events run at most once per 50 ms.
    const auto told = [&](int percent) {
        // Held short of the end, where the window would close itself before the key is shown.
        progress.setValue(std::min(percent, progress.maximum() - 1));
        if (sinceEvents.elapsed() >= cEventsEveryMs) {
            QApplication::processEvents(progress.isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
            sinceEvents.restart();
        }
        // The result turns false once Cancel is clicked or Escape pressed, and stays false.
        return !progress.wasCanceled();
    };
    TServer& server = *FTreeDefnServer->GetServer();
    return TGroupKey::Make(server.Session(), *FTreeDefnServer->GetDefn(),
                           *FTreeDefnServer->GetSpeciesList(), inPlayOnly, fuzzy, told);
}

// Without a key shown before, neither choice of species stays taken, so that either builds
// the key.
void TKeyPrintForm::KeepLastKey()
{
    // Signals are blocked so that putting the checks back does not build the key again.
    const QSignalBlocker quiet(FChoice);
    const QSignalBlocker quietMatching(FMatching);
    if (FKey) {
        (FKeyInPlay ? InPlayRb : GroupRb)->setChecked(true);
        (FKeyFuzzy ? FuzzyRb : ExactRb)->setChecked(true);
        ShowKeyStatus();
        return;
    }
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while both are cleared.
    FChoice->setExclusive(false);
    GroupRb->setChecked(false);
    InPlayRb->setChecked(false);
    FChoice->setExclusive(true);
    KeyView->clear();
    StatusLbl->setText(QStringLiteral("The key was not built: choose the species to key."));
    EnableOutput(false);
}

void TKeyPrintForm::StartWriting(std::unique_ptr<TGroupKey> key, bool inPlayOnly, bool fuzzy)
{
    // The TWriting starts with no first page and no writer; the writer is made next, from the key,
    // for the new document.
    FWriting.reset(
        new TWriting{std::move(key), inPlayOnly, fuzzy, newDocument(this), nullptr, nullptr});
    FWriting->FWriter = FWriting->FKey->Writer(*FWriting->FDocument);
    // A key of 1500 parts is written whole here and shown at once; one of 5000 gets a first page
    // and leaves the rest to the timer.
    if (FWriting->FWriter->Parts() <= cPartsAtOnce) {
        FWriting->FWriter->WriteSome(cPartsAtOnce);
        FinishWriting();
        return;
    }
    FWriting->FFirstPage = newDocument(this);
    // A second, temporary writer fills the first page and is destroyed at the end of the
    // statement, while FWriter goes on with the whole document.
    FWriting->FKey->Writer(*FWriting->FFirstPage)->WriteSome(cFirstParts);
    KeyView->setDocument(FWriting->FFirstPage);
    KeyView->moveCursor(QTextCursor::Start);
    // Output stays off while the view shows only the first page, so nothing prints or saves a part
    // of the key.
    EnableOutput(false);
    StatusLbl->setText(QStringLiteral("Writing the key..."));
    CancelBn->show();
    FWriteTimer->start(0);
}

void TKeyPrintForm::WriteMore()
{
    QElapsedTimer slice;
    slice.start();
    TKeyDocumentWriter& writer = *FWriting->FWriter;
    // The loop ends, and the writing finishes, only when WriteSome returns false; until then each
    // slice returns after at least 30 ms.
    while (writer.WriteSome(cPartsPerStep)) {
        if (slice.elapsed() >= cSliceMs) {
            StatusLbl->setText(QStringLiteral("Writing the key: %1 % done")
                                   .arg(qint64(writer.Written()) * 100 / writer.Parts()));
            return;
        }
    }
    FinishWriting();
}

void TKeyPrintForm::FinishWriting()
{
    FWriteTimer->stop();
    CancelBn->hide();
    // FWriting is emptied before the documents change hands, so the form no longer counts as
    // writing; the TWriting is destroyed on return.
    const std::unique_ptr<TWriting> done = std::move(FWriting);
    // The writer goes before the key and the document it writes to.
    done->FWriter.reset();
    // ShowWhole reads where the reader is from the first page, so that page is deleted only after
    // it.
    ShowWhole(done->FDocument, done->FFirstPage != nullptr);
    delete done->FFirstPage;
    // The document of the key before goes once the view shows the new one.
    delete FDocument;
    FDocument = done->FDocument;
    FKey = std::move(done->FKey);
    FKeyInPlay = done->FInPlay;
    FKeyFuzzy = done->FFuzzy;
    ShowKeyStatus();
}

void TKeyPrintForm::DropWriting()
{
    if (!FWriting)
        return;
    FWriteTimer->stop();
    CancelBn->hide();
    // The view goes back to the last whole key's document before the documents it may be showing
    // are deleted.
    KeyView->setDocument(FDocument);
    const std::unique_ptr<TWriting> dropped = std::move(FWriting);
    dropped->FWriter.reset();
    delete dropped->FFirstPage;
    delete dropped->FDocument;
}

// The whole key begins as its first parts did, so the view stays on the lines being read: at the
// couplet at its top (whose anchor lays the whole key out that far), then at the same offset.
void TKeyPrintForm::ShowWhole(QTextDocument* whole, bool afterFirstPage)
{
    if (!afterFirstPage) {
        KeyView->setDocument(whole);
        KeyView->moveCursor(QTextCursor::Start);
        return;
    }
    // The offset and the anchor are read from the first page before the document is swapped.
    const int offset = KeyView->verticalScrollBar()->value();
    QString anchor;
    // One pixel inside the document margin, so the point falls on text rather than on the margin.
    const int margin = int(KeyView->document()->documentMargin()) + 1;
    // Walks up from the block at the top of the view to the nearest one whose first fragment names
    // an anchor, passing over empty blocks; only the first name of that fragment is taken.
    for (QTextBlock block = KeyView->cursorForPosition(QPoint(margin, margin)).block();
         block.isValid() && anchor.isEmpty(); block = block.previous())
        if (!block.begin().atEnd())
            anchor = block.begin().fragment().charFormat().anchorNames().value(0);
    KeyView->setDocument(whole);
    if (!anchor.isEmpty())
        KeyView->scrollToAnchor(anchor);
    KeyView->verticalScrollBar()->setValue(offset);
}

void TKeyPrintForm::CancelWriting()
{
    DropWriting();
    KeepLastKey();
}

void TKeyPrintForm::reject()
{
    // Escape, or closing the window, while a key is being written cancels the writing and keeps
    // the dialog open.
    if (FWriting) {
        CancelWriting();
        return;
    }
    QDialog::reject();
}

void TKeyPrintForm::ShowKeyStatus()
{
    StatusLbl->setText(QStringLiteral("%1 species, %2 couplets")
                           .arg(FKey->SpeciesCount())
                           .arg(FKey->CoupletCount()));
    // A key of no species still shows its counts, but offers no output.
    EnableOutput(FKey->SpeciesCount() > 0);
}

void TKeyPrintForm::EnableOutput(bool on)
{
    for (QPushButton* button : {PrintBn, PreviewBn, PdfBn, RtfBn, CopyBn, HtmlBn})
        button->setEnabled(on);
}

const QTextDocument& TKeyPrintForm::Document() const
{
    // The view's document: the whole key's whenever output is on, since output is off while only a
    // first page shows.
    return *KeyView->document();
}

template <class Action> void TKeyPrintForm::Guarded(const char* operation, Action action)
{
    try {
        action();
    } catch (const std::exception& e) {
        // The message names the operation after the class, then gives the exception's text on the
        // next line; only std::exception is caught.
        ErrorDlg(QStringLiteral("TKeyPrintForm.") + QLatin1String(operation) +
                     QStringLiteral("\r\n") + QString::fromUtf8(e.what()),
                 cHelpPrintKey);
    }
}

void TKeyPrintForm::PrintOrPreview(bool preview)
{
    TPrintExpForm report(this);
    report.initialise(FIniFiler);
    report.SetNames(QStringLiteral("Vellora key"), QStringLiteral("Print the key"));
    report.SetPaging(TKeyDocumentWriter::AddPages);
    if (preview)
        report.Preview(Document(), QStringLiteral("Key preview - ") + FKey->Title());
    else
        report.Print(Document());
}

void TKeyPrintForm::SavePdf(const QString& fileName) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    printer.setPageLayout(TReportPage::Default());
    printer.setDocName(FKey ? FKey->Title() : QString());
    QFont footer = FIniFiler->FStdFont;
    // The footer is the settings' standard font at 10 points.
    footer.setPointSizeF(10);
    TPdfOutput::Print(
        printer,
        [&](QPrinter& to) {
            TDocumentPrinter(footer, TKeyDocumentWriter::AddPages).Print(Document(), to);
        },
        QStringLiteral("TKeyPrintForm.SavePdf"));
}

void TKeyPrintForm::SaveRtf(const QString& fileName) const
{
    WriteFileAtomic(fileName, TRtfDocumentWriter::Write(Document(), TReportPage::Default()),
                    QStringLiteral("TKeyPrintForm.SaveRtf"));
}

void TKeyPrintForm::SaveHtml(const QString& fileName) const
{
    // The HTML is the key's own, not the view's document; with no key nothing is written.
    if (FKey)
        WriteFileAtomic(fileName, FKey->Html(), QStringLiteral("TKeyPrintForm.SaveHtml"));
}

void TKeyPrintForm::SaveAs(const QString& suffix, const QString& filter,
                           void (TKeyPrintForm::*save)(const QString&) const)
{
    QFileDialog dialog(this, QStringLiteral("Save the key"), FIniFiler->GetExportDir());
    dialog.setObjectName("SaveKeyDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    dialog.setNameFilter(filter);
    // The name offered is the key's title made fit for a file name, or that of "Vellora key" when
    // there is no key, with the suffix added.
    dialog.selectFile(TPrintFile::SafeName(FKey ? FKey->Title() : QStringLiteral("Vellora key")) +
                      '.' + suffix);
    // A cancelled dialog, or one that returns no file, saves nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The status line is set only after the save returns, so a failed save shows its error and
    // leaves the line as it was.
    Guarded("SaveAs", [&] {
        const TOverrideCursor wait(Qt::WaitCursor);
        (this->*save)(dialog.selectedFiles().constFirst());
        StatusLbl->setText(QStringLiteral("Saved to %1").arg(dialog.selectedFiles().constFirst()));
        StatusLbl->setToolTip(StatusLbl->text());
    });
}

void TKeyPrintForm::CopyBnClick()
{
    TDocumentClipboard::Copy(Document());
    StatusLbl->setText(QStringLiteral("The key is on the clipboard."));
}

void TKeyPrintForm::HelpBnClick()
{
    THelpViewer::ShowHelp(cHelpPrintKey, this);
}
