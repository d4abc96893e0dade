/*
 * Prints a QTextDocument by cloning it and laying the clone out for the printer as one column of
 * page-high slices. Each slice in the printer's range is then painted, followed by DrawFooter. The
 * optional TPaging hook sees the laid-out clone before the page count is read, so what it changes
 * shows in the printed pages.
 */
#include "TDocumentPrinter.h"

#include "core/EVelloraError.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <utility>

TDocumentPrinter::TDocumentPrinter(const QFont& footerFont, TPaging paging)
    : FFooterFont(footerFont), FPaging(std::move(paging))
{
}

int TDocumentPrinter::Print(const QTextDocument& document, QPrinter& printer,
                            const TProgress& progress) const
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw EVelloraError(QStringLiteral("TDocumentPrinter.Print: The printer could not be "
                                           "started") +
                            (printer.outputFileName().isEmpty()
                                 ? QString()
                                 : QStringLiteral(" (") + printer.outputFileName() + ')'));
    const QRectF page(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size());
    // The footer takes 2.5 lines of its font from the bottom. For example, a 40-pixel line on a
    // 3300-pixel page leaves a 3200-pixel body.
    const qreal footerHeight = 2.5 * QFontMetricsF(FFooterFont, &printer).height();
    const QRectF body(page.topLeft(), QSizeF(page.width(), page.height() - footerHeight));
    const QRectF footer(body.bottomLeft(), page.bottomRight());

    // Laid out again for the printer's resolution and page size; the caller's document keeps
    // its screen layout.
    const std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(&printer);
    copy->setDocumentMargin(0);
    copy->setPageSize(body.size());
    if (FPaging)
        FPaging(*copy, body.height());
    const int pages = std::max(copy->pageCount(), 1);
    // A from or to page of 0 means no range; otherwise both are clamped to the page count. A range
    // of 3 to 10 on a 5-page document therefore prints pages 3 to 5.
    const int first = printer.fromPage() > 0 ? std::min(printer.fromPage(), pages) : 1;
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), pages) : pages;

    for (int number = first; number <= last; ++number) {
        if (progress)
            progress(number, last);
        if (number > first)
            printer.newPage();
        // For page 3 with a 3200-pixel body, the slice shown runs from 6400 to 9600 and is moved
        // up to the top of the sheet.
        const QRectF shown = body.translated(0, (number - 1) * body.height());
        painter.save();
        painter.translate(0, -shown.top());
        // A line moved to the next page starts where this one ends: a view that touched it
        // would write it, clipped out of sight, into this page's text as well.
        copy->drawContents(&painter, shown.adjusted(0, 1, 0, -1));
        painter.restore();
        DrawFooter(painter, footer, number);
    }
    painter.end();
    return pages;
}

void TDocumentPrinter::DrawFooter(QPainter& painter, const QRectF& footer, int page) const
{
    const qreal rule = footer.top() + footer.height() / 5;
    // The pen is one 96-per-inch pixel wide at any resolution, for example 6.25 device pixels at
    // 600 dpi.
    painter.setPen(QPen(Qt::black, painter.device()->logicalDpiY() / 96.0));
    painter.drawLine(QPointF(footer.left(), rule), QPointF(footer.right(), rule));
    painter.setFont(FFooterFont);
    const QRectF text(footer.left(), rule, footer.width(), footer.bottom() - rule);
    painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Page  ") + QString::number(page));
}
