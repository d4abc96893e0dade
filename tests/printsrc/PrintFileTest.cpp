/*
 * Tests TPrintFile's naming. SafeName turns characters that file names cannot hold into dashes and
 * keeps every other letter. Suggest sets a printer's output file from a folder and a name only
 * when no file has been chosen yet.
 */
#include "printsrc/TPrintFile.h"

#include <QPrinter>
#include <gtest/gtest.h>

namespace {

TEST(PrintFile, AwkwardCharactersOfANameBecomeDashes)
{
    const struct
    {
        QString name;
        QString safe;
    } cases[] = {
        {"Vellora species differences 13/12/2026 3:53 pm",
         "Vellora species differences 13-12-2026 3-53 pm"},
        {"a\\b*c?d\"e<f>g|h", "a-b-c-d-e-f-g-h"},
        {"tab\there\nand there", "tab-here-and there"},
        {QString::fromUtf8("Säugetiere – Übersicht (2026-12-13 1553)"),
         QString::fromUtf8("Säugetiere – Übersicht (2026-12-13 1553)")},
    };
    // Slashes, colons, backslashes, wildcards, quotes, angle brackets, pipes, tabs and newlines
    // become "-". Umlauts, the en dash and brackets stay as they are.
    for (const auto& c : cases)
        EXPECT_EQ(TPrintFile::SafeName(c.name).toStdString(), c.safe.toStdString());
}

TEST(PrintFile, AFileAlreadyChosenIsKept)
{
    QPrinter printer;
    // Suggest passes the name through SafeName and adds ".pdf", so "Report 12:00" becomes
    // "/export/Report 12-00.pdf".
    TPrintFile::Suggest(printer, "/export", "Report 12:00");
    EXPECT_EQ(printer.outputFileName(), "/export/Report 12-00.pdf");
    printer.setOutputFileName("/elsewhere/mine.pdf");
    TPrintFile::Suggest(printer, "/export", "Report 12:05");
    EXPECT_EQ(printer.outputFileName(), "/elsewhere/mine.pdf");
}

} // namespace
