/*
 * Chooses the page layout for reports: portrait with fixed millimetre margins, on the paper of the
 * default printer, else of the locale, else A4.
 */
#include "TReportPage.h"

#include <QPrinterInfo>

#include <cstring>
#include <langinfo.h>

namespace {

// Left, top, right and bottom, so the bottom margin is the narrower one.
const QMarginsF cMargins(20, 20, 20, 15); // millimetres

// A number of the locale's data, which the C library hands out in the place of a string.
int LocaleNumber(nl_item item)
{
    const char* value = nl_langinfo(item);
    unsigned int number = 0;
    // The pointer nl_langinfo returns is itself the number, so its own first bytes are copied out
    // rather than read through.
    std::memcpy(&number, &value, sizeof number);
    return int(number);
}

} // namespace

QPageLayout TReportPage::Default()
{
    // Invalid when there is no default printer or it reports no size.
    const QPageSize printerPaper = QPrinterInfo::defaultPrinter().defaultPageSize();
    return OnPaper(printerPaper.isValid() ? printerPaper : LocalePaper());
}

QPageLayout TReportPage::OnPaper(const QPageSize& paper)
{
    return QPageLayout(paper, QPageLayout::Portrait, cMargins, QPageLayout::Millimeter);
}

QPageSize TReportPage::LocalePaper()
{
    return PaperOfSize(LocaleNumber(_NL_PAPER_WIDTH), LocaleNumber(_NL_PAPER_HEIGHT));
}

QPageSize TReportPage::PaperOfSize(int widthMm, int heightMm)
{
    // Covers a locale that gives no paper size.
    if (widthMm <= 0 || heightMm <= 0)
        return QPageSize(QPageSize::A4);
    return QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter, QString(),
                     QPageSize::FuzzyMatch);
}
