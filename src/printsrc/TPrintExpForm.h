#pragma once

#include "TDocumentPrinter.h"

#include <QPrinter>
#include <QString>
#include <memory>

class QTextDocument;
class QWidget;
class TIniFiler;

// The printed report of species descriptions, or of another document of species (SetNames):
// A4 portrait pages with the page number in the footer, printed after the print dialog or
// shown in a print preview. Printed to a file, it goes to the export folder unless the user
// names another.
class TPrintExpForm
{
public:
    explicit TPrintExpForm(QWidget* parent);
    ~TPrintExpForm();
    TPrintExpForm(const TPrintExpForm&) = delete;
    TPrintExpForm& operator=(const TPrintExpForm&) = delete;

    void initialise(TIniFiler* iniFiler);
    // The report's name (the printed document's, followed by the date and time) and the print
    // dialog's title, for a report other than the species descriptions.
    void SetNames(const QString& reportName, const QString& printTitle);
    // What the printed copy learns of its pages before it is printed.
    void SetPaging(TDocumentPrinter::TPaging paging) { FPaging = std::move(paging); }
    // Asks for the printer and prints a copy of the document, with progress shown; nothing
    // when the user cancels the print dialog. A PDF file that cannot be written whole is left
    // as it was, and EVelloraError says why.
    void Print(const QTextDocument& richEdit);
    // The pages of a copy of the document in a print preview window with that title.
    void Preview(const QTextDocument& richEdit, const QString& title);

    // The printer the report goes to; the print dialog changes it.
    QPrinter& Printer() { return FPrinter; }
    // Whether the last Print sent pages to the printer.
    bool Printed() const { return FPrinted; }

private:
    void TakeDocument(const QTextDocument& richEdit);
    int PrintPages(QPrinter& printer, bool showProgress) const;

    QWidget* FParent = nullptr; // not owned
    TIniFiler* FIniFiler = nullptr;
    bool FPrinted = false;
    QPrinter FPrinter;
    std::unique_ptr<QTextDocument> FRichEdit;
    TDocumentPrinter::TPaging FPaging;
    QString FTitle = QStringLiteral("Vellora species report");
    QString FReportName = QStringLiteral("Vellora Species Report");
    QString FPrintTitle = QStringLiteral("Print species descriptions");
};
