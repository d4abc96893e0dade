#pragma once

#include <QFont>
#include <functional>

class QPainter;
class QPrinter;
class QTextDocument;

// Prints a text document in pages, each closed by a footer: a rule across the page and the
// page number, "Page  " and the number, on the right. Lines are never cut between pages.
class TDocumentPrinter
{
public:
    // Told before each page is printed: the page and the last page of the run.
    using TProgress = std::function<void(int page, int lastPage)>;
    // Given the copy laid out in pages of that height before it is printed, so that it can
    // keep parts together on a page and name the pages where its parts fell. Whatever it adds
    // after naming must not move what it names.
    using TPaging = std::function<void(QTextDocument& laidOut, qreal pageHeight)>;

    explicit TDocumentPrinter(const QFont& footerFont, TPaging paging = {});

    // Prints the printer's page range (all pages when it has none); the number of pages of the
    // whole document. The document itself is left as it was. Raises EVelloraError when the
    // printer cannot be started.
    int Print(const QTextDocument& document, QPrinter& printer,
              const TProgress& progress = {}) const;

private:
    void DrawFooter(QPainter& painter, const QRectF& footer, int page) const;

    QFont FFooterFont;
    TPaging FPaging;
};
