/*
 * Prints, or previews, a private copy of a rich-text document as report pages with a page-numbered
 * footer. TakeDocument clones the document, stamps the title with the date and time, and offers a
 * PDF file name. Print and Preview then hand that copy to TDocumentPrinter through PrintPages.
 * initialise must come before either, since PrintPages and TakeDocument read the settings it
 * stores. FPrinted tells the caller whether the last Print got past its dialog.
 */
#include "TPrintExpForm.h"

#include "TDocumentPrinter.h"
#include "TPdfOutput.h"
#include "TPrintFile.h"
#include "TReportPage.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "settings/TIniFiler.h"

#include <QDateTime>
#include <QLocale>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProgressDialog>
#include <QTextDocument>

TPrintExpForm::TPrintExpForm(QWidget* parent) : FParent(parent), FPrinter(QPrinter::HighResolution)
{
    // A4 whatever the default printer is, portrait with the report margins; the print dialog may
    // change it later.
    FPrinter.setPageLayout(TReportPage::OnPaper(QPageSize(QPageSize::A4)));
    FPrinter.setDocName(FTitle);
}

TPrintExpForm::~TPrintExpForm() = default;

void TPrintExpForm::initialise(TIniFiler* iniFiler)
{
    FIniFiler = iniFiler;
}

void TPrintExpForm::SetNames(const QString& reportName, const QString& printTitle)
{
    FReportName = reportName;
    FPrintTitle = printTitle;
}

// A copy, so that nothing the dialog does to its own document changes the pages underway.
void TPrintExpForm::TakeDocument(const QTextDocument& richEdit)
{
    FRichEdit.reset(richEdit.clone());
    const QDateTime now = QDateTime::currentDateTime();
    // The document name shown in the printer queue: the report name, a space, then the moment in
    // the user's locale short format.
    FTitle = FReportName + ' ' + QLocale().toString(now, QLocale::ShortFormat);
    FPrinter.setDocName(FTitle);
    // The file name uses a fixed, sortable stamp rather than the locale's. Suggest changes nothing
    // once the printer already has a file, so a file the user chose is kept for later prints.
    TPrintFile::Suggest(FPrinter, TPrintFile::Folder(*FIniFiler),
                        FReportName + ' ' + now.toString(QStringLiteral("yyyy-MM-dd HHmm")));
}

int TPrintExpForm::PrintPages(QPrinter& printer, bool showProgress) const
{
    // The footer is the program's standard font at 10 points; FIniFiler must have been set by
    // initialise.
    QFont footerFont = FIniFiler->FStdFont;
    footerFont.setPointSizeF(10);
    const TDocumentPrinter pages(footerFont, FPaging);
    if (!showProgress)
        return pages.Print(*FRichEdit, printer);
    // The null cancel text hides the cancel button. The range 0 to 1 only holds until the callback
    // learns the page count.
    QProgressDialog progress(QStringLiteral("Printing..."), QString(), 0, 1, FParent);
    progress.setWindowTitle(FTitle);
    // Shown only when printing takes longer than half a second.
    progress.setMinimumDuration(500);
    return pages.Print(*FRichEdit, printer, [&progress](int page, int lastPage) {
        progress.setMaximum(lastPage);
        progress.setLabelText(QStringLiteral("Printing page %1 of %2").arg(page).arg(lastPage));
        // Counts finished pages: page 3 of 5 shows 2 of 5.
        progress.setValue(page - 1);
    });
}

void TPrintExpForm::Print(const QTextDocument& richEdit)
{
    // Cleared first, so a cancelled dialog or a thrown error leaves it false.
    FPrinted = false;
    TakeDocument(richEdit);
    QPrintDialog dialog(&FPrinter, FParent);
    dialog.setWindowTitle(FPrintTitle);
    if (dialog.exec() != QDialog::Accepted)
        return;
    TPdfOutput::Print(
        FPrinter, [this](QPrinter& printer) { PrintPages(printer, true); },
        QStringLiteral("TPrintExpForm.Print"));
    // Reached only when TPdfOutput::Print returns without throwing.
    FPrinted = true;
}

void TPrintExpForm::Preview(const QTextDocument& richEdit, const QString& title)
{
    TakeDocument(richEdit);
    QPrintPreviewDialog dialog(&FPrinter, FParent);
    dialog.setWindowTitle(title);
    // Asked for the pages of the preview, and for those of a print from it: an error cannot
    // leave the preview's own event handling, so it is told here.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this](QPrinter* printer) {
                         try {
                             TPdfOutput::Print(
                                 *printer, [this](QPrinter& to) { PrintPages(to, false); },
                                 QStringLiteral("TPrintExpForm.Preview"));
                         } catch (const EVelloraError& error) {
                             ErrorDlg(error.message());
                         }
                     });
    dialog.resize(900, 1000);
    dialog.exec();
}
