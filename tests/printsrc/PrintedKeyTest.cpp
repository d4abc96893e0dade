#include "SampleServices.h"
#include "ToolOutput.h"
#include "data/TTreeDefnServer.h"
#include "keyprint/TKeyPrintForm.h"

#include <QHash>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The key to every species of the sample data, saved as PDF from the key dialog on A4: it runs
// over many pages, and pdftotext reads back on which page each lead stands.
namespace {

class PrintedKeyTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FServices.Start(mdSearch));
        FServices.FIniFiler.FExactMatch = GetParam() ? 0 : 1;
        FTree.initialise(&FServices.FMainForm, &FServices.FIniFiler, &FServices.FDefnServer);
    }
    void TearDown() override { FTree.CloseDataSets(); }

    TSampleServices FServices;
    TTreeDefnServer FTree;
    QTemporaryDir FTemp;
};

// The page of each lead, by its tag ("12a"), from the lines that start with one: the index
// names tags too, but after a species.
QHash<QString, int> LeadPages(const QString& pdf, int pages)
{
    static const QRegularExpression lead(QStringLiteral("^(\\d+[ab]) "));
    QHash<QString, int> found;
    for (int page = 1; page <= pages; ++page)
        for (const QString& line : Words(PdfLines(pdf, page)))
            if (const auto match = lead.match(line); match.hasMatch())
                found.insert(match.captured(1), page);
    return found;
}

TEST_P(PrintedKeyTest, NoPageEndSplitsACouplet)
{
    TKeyPrintForm form(nullptr);
    form.Initialise(&FServices.FIniFiler, &FTree);
    ASSERT_TRUE(form.GroupRb->isChecked());
    const int couplets = form.StatusLbl->text().section(' ', 2, 2).toInt();
    ASSERT_GT(couplets, 50) << form.StatusLbl->text().toStdString();
    const QString pdf = FTemp.filePath(QStringLiteral("key.pdf"));
    form.SavePdf(pdf);
    const int pages = PdfPages(pdf);
    ASSERT_GT(pages, 3);

    const QHash<QString, int> found = LeadPages(pdf, pages);
    EXPECT_EQ(found.size(), 2 * couplets) << "every lead is printed and read back";
    for (int c = 1; c <= couplets; ++c)
        EXPECT_EQ(found.value(QStringLiteral("%1a").arg(c)),
                  found.value(QStringLiteral("%1b").arg(c)))
            << "couplet " << c;
    EXPECT_GT(found.value(QStringLiteral("%1a").arg(couplets)), 1)
        << "the key runs on over the pages";
}

INSTANTIATE_TEST_SUITE_P(Matching, PrintedKeyTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "fuzzy" : "exact"; });

} // namespace
