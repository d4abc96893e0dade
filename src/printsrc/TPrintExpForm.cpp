#include "TPrintExpForm.h"

#include "TDocumentPrinter.h"
#include "TPrintFile.h"
#include "TReportPage.h"
#include "settings/TIniFiler.h"

#include <QDateTime>
#include <QLocale>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QProgressDialog>
#include <QTextDocument>

TPrintExpForm::TPrintExpForm(QWidget* parent) : FParent(parent), FPrinter(QPrinter::HighResolution)
{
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
    FTitle = FReportName + ' ' + QLocale().toString(now, QLocale::ShortFormat);
    FPrinter.setDocName(FTitle);
    TPrintFile::Suggest(FPrinter, TPrintFile::Folder(*FIniFiler),
                        FReportName + ' ' + now.toString(QStringLiteral("yyyy-MM-dd HHmm")));
}

int TPrintExpForm::PrintPages(QPrinter& printer, bool showProgress) const
{
    QFont footerFont = FIniFiler->FStdFont;
    footerFont.setPointSizeF(10);
    const TDocumentPrinter pages(footerFont, FPaging);
    if (!showProgress)
        return pages.Print(*FRichEdit, printer);
    QProgressDialog progress(QStringLiteral("Printing..."), QString(), 0, 1, FParent);
    progress.setWindowTitle(FTitle);
    progress.setMinimumDuration(500);
    return pages.Print(*FRichEdit, printer, [&progress](int page, int lastPage) {
        progress.setMaximum(lastPage);
        progress.setLabelText(QStringLiteral("Printing page %1 of %2").arg(page).arg(lastPage));
        progress.setValue(page - 1);
    });
}

void TPrintExpForm::Print(const QTextDocument& richEdit)
{
    FPrinted = false;
    TakeDocument(richEdit);
    QPrintDialog dialog(&FPrinter, FParent);
    dialog.setWindowTitle(FPrintTitle);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintPages(FPrinter, true);
    FPrinted = true;
}

void TPrintExpForm::Preview(const QTextDocument& richEdit)
{
    TakeDocument(richEdit);
    QPrintPreviewDialog dialog(&FPrinter, FParent);
    dialog.setWindowTitle(QStringLiteral("Export species data"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this](QPrinter* printer) { PrintPages(*printer, false); });
    dialog.resize(900, 1000);
    dialog.exec();
}
