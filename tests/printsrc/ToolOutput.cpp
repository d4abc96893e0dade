#include "ToolOutput.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
QString runTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

QStringList PdfLines(const QString& pdf, int page)
{
    QStringList arguments;
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    arguments << "-layout" << pdf << "-";
    // The print engine sets "fi" and its kin as ligatures, which pdftotext gives as such.
    QString text = runTool("pdftotext", arguments);
    const struct
    {
        char16_t ligature;
        const char* letters;
    } ligatures[] = {{u'\uFB00', "ff"},  {u'\uFB01', "fi"},  {u'\uFB02', "fl"},
                     {u'\uFB03', "ffi"}, {u'\uFB04', "ffl"}, {u'\uFB06', "st"}};
    for (const auto& l : ligatures)
        text.replace(QChar(l.ligature), QLatin1String(l.letters));
    return text.split(u'\n');
}

int PdfPages(const QString& pdf)
{
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                   QRegularExpression::MultilineOption);
    return pages.match(runTool("pdfinfo", {pdf})).captured(1).toInt();
}

int PdfImages(const QString& pdf)
{
    // Two heading lines, then one line per picture.
    return int(Words(runTool("pdfimages", {"-list", pdf}).split(u'\n')).size()) - 2;
}

QStringList UnrtfLines(const QString& rtf)
{
    QStringList lines;
    for (const QString& line : runTool("unrtf", {"--text", rtf}).split(u'\n')) {
        // unrtf starts with a banner of its own, in comment lines.
        if (!line.startsWith(QStringLiteral("###")) && !line.startsWith(QStringLiteral("-----")))
            lines << line;
    }
    return lines;
}

QStringList Words(const QStringList& lines)
{
    QStringList words;
    for (const QString& line : lines) {
        const QString simple = line.simplified();
        if (!simple.isEmpty())
            words << simple;
    }
    return words;
}
