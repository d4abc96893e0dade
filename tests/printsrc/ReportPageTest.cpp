/*
 * Tests how TReportPage chooses the paper for reports. PaperOfSize maps a paper size in whole
 * millimetres to a standard page size, and Default falls back to the LC_PAPER locale's paper when
 * there is no default printer. PaperLocale builds a Letter-sized locale with localedef under the
 * test home so that fallback can be seen. The tests skip when a printer exists or the locale
 * cannot be made.
 */
#include "TestFiles.h"
#include "TestMain.h"
#include "printsrc/TReportPage.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <clocale>
#include <gtest/gtest.h>

namespace {

// A locale of the test run's own whose paper is widthMm x heightMm, made with the C library's
// localedef; its name, or empty when it cannot be made.
QString PaperLocale(int widthMm, int heightMm)
{
    // Without localedef no locale can be made, so the function returns empty and the caller skips.
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty())
        return {};
    const QString folder = QDir(testHome()).filePath(QStringLiteral("locales"));
    const QString source = QDir(folder).filePath(QStringLiteral("paper.src"));
    // The source holds only an LC_PAPER section, height first. For Letter it reads height 279,
    // width 216.
    writeFile(source, QStringLiteral("LC_PAPER\nheight %1\nwidth %2\nEND LC_PAPER\n")
                          .arg(heightMm)
                          .arg(widthMm)
                          .toLatin1());
    // Only the paper is defined: localedef warns about the rest and says so in its status.
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // -c makes localedef write the locale despite the warnings about the categories that are not
    // defined.
    process.start(localedef, {"-c", "-i", source, "-f", "UTF-8",
                              QDir(folder).filePath(QStringLiteral("paper.UTF-8"))});
    // The exit status is not checked. Whether the locale was made is judged by setlocale below.
    process.waitForFinished(60000);
    // LOCPATH is set only around setlocale so the locale is looked up in folder. As a side effect,
    // LC_PAPER stays switched to the new locale, and the caller restores it.
    qputenv("LOCPATH", QFile::encodeName(folder));
    const bool made = std::setlocale(LC_PAPER, "paper.UTF-8") != nullptr;
    qunsetenv("LOCPATH");
    return made ? QStringLiteral("paper.UTF-8") : QString();
}

} // namespace

// Locales give their paper in whole millimetres.
TEST(ReportPage, ALocalesPaperSizeStandsForTheStandardPaperNearIt)
{
    const struct
    {
        int width, height;
        QPageSize::PageSizeId paper;
    } cases[] = {
        {210, 297, QPageSize::A4},     {216, 279, QPageSize::Letter}, {216, 356, QPageSize::Legal},
        {148, 210, QPageSize::A5},     {0, 0, QPageSize::A4},         {-1, 297, QPageSize::A4},
        {100, 150, QPageSize::Custom},
    };
    for (const auto& c : cases) {
        // Exact standard sizes map to their ids, zero or negative sizes give A4, and 100 x 150
        // matches no standard size, so it is Custom with exactly that size.
        const QPageSize paper = TReportPage::PaperOfSize(c.width, c.height);
        EXPECT_EQ(paper.id(), c.paper) << c.width << " x " << c.height;
        if (c.paper == QPageSize::Custom) {
            EXPECT_EQ(paper.size(QPageSize::Millimeter), QSizeF(c.width, c.height));
        }
    }
}

TEST(ReportPage, WithoutAPrinterTheReportIsOnTheLocalesPaper)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer, whose paper comes first";
    // Copied into a QByteArray because the string setlocale returns can be overwritten by the next
    // call.
    const QByteArray before = std::setlocale(LC_PAPER, nullptr);
    std::setlocale(LC_PAPER, "C");
    EXPECT_EQ(TReportPage::Default().pageSize().id(), QPageSize::A4);
    // PaperLocale leaves LC_PAPER on the Letter locale, so LocalePaper and Default are read before
    // the old locale is restored.
    const bool letter = !PaperLocale(216, 279).isEmpty();
    const QPageSize localePaper = TReportPage::LocalePaper();
    const QPageLayout page = TReportPage::Default();
    std::setlocale(LC_PAPER, before.constData());
    if (!letter)
        GTEST_SKIP() << "no locale of Letter paper can be made here (localedef)";
    EXPECT_EQ(localePaper.id(), QPageSize::Letter);
    EXPECT_EQ(page.pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(page.orientation(), QPageLayout::Portrait);
    // The default page is portrait, with margins of 20 mm on the left, top and right and 15 mm at
    // the bottom.
    EXPECT_EQ(page.margins(QPageLayout::Millimeter), QMarginsF(20, 20, 20, 15));
}
