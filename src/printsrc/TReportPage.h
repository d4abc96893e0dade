#pragma once

#include <QPageLayout>
#include <QPageSize>

// The page a species report is laid out on: portrait, with the report's margins, on the paper
// of the default printer, else on the paper the user's locale names, else on A4.
class TReportPage
{
public:
    static QPageLayout Default();
    static QPageLayout OnPaper(const QPageSize& paper);
    // The paper of the locale's paper settings (LC_PAPER); A4 when they name none.
    static QPageSize LocalePaper();
    // The standard paper a size in whole millimetres stands for (locales round them: Letter is
    // 216 x 279), else a paper of that size; A4 for no size.
    static QPageSize PaperOfSize(int widthMm, int heightMm);
};
