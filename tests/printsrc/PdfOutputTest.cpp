#include "ChildProcess.h"
#include "PrivateMounts.h"
#include "TestFiles.h"
#include "ToolOutput.h"

#include "printsrc/TPdfOutput.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

// PDF files saved through TPdfOutput while the save is killed, or while the temporary folder is
// full: real PDF files read back by poppler's tools.
namespace {
constexpr int cPages = 12;

// Saves pages numbered for the save into file.
void SavePdf(const QString& file, int save)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    TPdfOutput::Print(
        printer,
        [save](QPrinter& p) {
            QPainter painter(&p);
            for (int page = 1; page <= cPages; ++page) {
                if (page > 1)
                    p.newPage();
                for (int line = 0; line < 60; ++line)
                    painter.drawText(
                        100, 200 + line * 150,
                        QStringLiteral("Save %1 page %2 line %3").arg(save).arg(page).arg(line));
            }
        },
        QStringLiteral("PdfOutputTest"));
}

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

// Points the temporary folder at dir for the object's lifetime.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const QString& dir) : FOld(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(dir));
    }
    ~TemporaryFolder() { qputenv("TMPDIR", FOld); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

private:
    QByteArray FOld;
};
} // namespace

// A save killed at any moment leaves the old file or the whole new one, and scratch beside it
// at most, never in the temporary folder; the next save clears that away.
TEST(PdfOutput, AKilledSaveLeavesTheOldFileOrTheNewOneAndTheNextSaveClearsUp)
{
    QTemporaryDir temp;
    const QString dir = temp.filePath(QStringLiteral("reports"));
    const QString tmp = temp.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(dir) && QDir().mkpath(tmp));
    const TemporaryFolder temporary(tmp);
    const QString file = dir + QStringLiteral("/report.pdf");
    writeFile(dir + QStringLiteral("/notes.txt"), "the user's own");
    int save = 1;
    SavePdf(file, save);
    const qint64 wholeUs = TimeWholeRunInChild([] {}, [&] { SavePdf(file, 0); });
    ASSERT_GT(wholeUs, 0);
    SavePdf(file, ++save);

    constexpr int cKills = 60;
    int oldLeft = 0;
    int scratchLeft = 0;
    KillAtRandomMoments(
        cKills, 23, wholeUs, [] {}, [&] { SavePdf(file, save + 1); },
        [&](qint64 delay) {
            const QStringList lines = PdfLines(file, cPages);
            const bool old =
                !lines.isEmpty() &&
                lines.first() == QStringLiteral("Save %1 page %2 line 0").arg(save).arg(cPages);
            const bool whole =
                !lines.isEmpty() &&
                lines.first() == QStringLiteral("Save %1 page %2 line 0").arg(save + 1).arg(cPages);
            EXPECT_TRUE(old || whole) << "killed after " << delay << " of " << wholeUs
                                      << " us: " << lines.value(0).toStdString();
            oldLeft += old;
            scratchLeft += Entries(dir).size() > 2;
            EXPECT_EQ(Entries(tmp).join(' ').toStdString(), "");
            save += 2;
            SavePdf(file, save);
            EXPECT_EQ(Entries(dir).join(' ').toStdString(), "notes.txt report.pdf")
                << "killed after " << delay << " us";
            EXPECT_EQ(Entries(tmp).join(' ').toStdString(), "");
        },
        0.5);
    std::cout << cKills << " kills left the old file " << oldLeft << " times, the new one "
              << cKills - oldLeft << " times; scratch beside it " << scratchLeft << " times\n";
    EXPECT_EQ(PdfPages(file), cPages);
    EXPECT_EQ(readFile(dir + QStringLiteral("/notes.txt")), "the user's own");
}

// The temporary folder is full, the folder of the file has room: the file is saved.
TEST(PdfOutput, AFullTemporaryFolderDoesNotStopASave)
{
    QTemporaryDir temp;
    const QString tmp = temp.filePath(QStringLiteral("tmp"));
    const QString file = temp.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(QDir().mkpath(tmp));
    const QByteArray outcome = InPrivateMounts([&]() -> QByteArray {
        if (!MountSmallDisk(tmp, 64))
            return "skip";
        FillDisk(tmp);
        const TemporaryFolder temporary(tmp);
        SavePdf(file, 1);
        return "ok";
    });
    if (outcome == "skip")
        GTEST_SKIP() << "mounting is not allowed here";
    EXPECT_EQ(outcome.toStdString(), "ok");
    EXPECT_EQ(PdfPages(file), cPages);
    EXPECT_EQ(Entries(temp.path()).join(' ').toStdString(), "report.pdf tmp");
}
