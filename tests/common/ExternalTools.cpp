/*
 * Wraps the outside programs the tests use to check what the program writes. RunToolBytes starts a
 * QProcess, waits for it and hands back its standard output, and RunTool decodes that output as
 * UTF-8. The LibreOffice, Chromium and pdfinfo helpers build their command lines on top of these
 * two. Each office or browser run gets a profile folder under testHome, so it never reads or
 * writes a real user's settings.
 */
#include "ExternalTools.h"

#include "TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

QString RunTool(const QString& program, const QStringList& arguments, int seconds)
{
    return QString::fromUtf8(RunToolBytes(program, arguments, seconds));
}

QByteArray RunToolBytes(const QString& program, const QStringList& arguments, int seconds)
{
    QProcess process;
    process.start(program, arguments);
    // The output is returned even after a failure or a time-out, so the caller still gets whatever
    // the program printed before the test was marked failed.
    if (!process.waitForFinished(seconds * 1000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << process.errorString().toStdString()
                      << "\n"
                      << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

QString LibreOffice()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

QStringList LibreOfficePdfs(const QStringList& files, const QString& folder)
{
    // soffice takes its user installation as a file URL, not a plain path, so the profile folder
    // is converted first.
    const QString profile =
        QUrl::fromLocalFile(QDir(testHome()).filePath(QStringLiteral("libreoffice"))).toString();
    // Its first start in a new profile takes a while, more so on a busy machine.
    RunTool(LibreOffice(),
            QStringList{"-env:UserInstallation=" + profile, "--headless", "--convert-to", "pdf",
                        "--outdir", folder} +
                files,
            300);
    QStringList pdfs;
    // Each path comes from the input's name with its last suffix replaced, so "a.b.odt" gives
    // "a.b.pdf" in folder; it is listed whether or not LibreOffice wrote it.
    for (const QString& file : files)
        pdfs << QDir(folder).filePath(QFileInfo(file).completeBaseName() + ".pdf");
    return pdfs;
}

QString Chromium()
{
    return QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

// Without a sandbox, since the tests may run as root; with a profile of the test run's own;
// the virtual time budget lets the page's timers and frames finish before the dump.
QString BrowserDom(const QString& file)
{
    const QString profile = QDir(testHome()).filePath(QStringLiteral("chromium"));
    return RunTool(Chromium(),
                   {"--headless", "--no-sandbox", "--disable-gpu", "--allow-file-access-from-files",
                    "--user-data-dir=" + profile, "--virtual-time-budget=10000", "--dump-dom",
                    QUrl::fromLocalFile(file).toString()},
                   120);
}

QSizeF PdfPageSize(const QString& pdf)
{
    // Static, so the pattern is compiled once; it picks the two numbers out of pdfinfo's "Page
    // size: W x H pts" line.
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
    const QRegularExpressionMatch match = size.match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    EXPECT_TRUE(match.hasMatch()) << "pdfinfo shows no page size for " << pdf.toStdString();
    return {match.captured(1).toDouble(), match.captured(2).toDouble()};
}
