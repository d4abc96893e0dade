#include "ToolOutput.h"

#include "ExternalTools.h"

#include <QRegularExpression>

QStringList PdfLines(const QString& pdf, int page)
{
    QStringList arguments;
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    arguments << "-layout" << pdf << "-";
    QString text = RunTool("pdftotext", arguments);
    // A font may draw "fi" and the like as one glyph, which pdftotext gives as the one
    // character of the ligature.
    for (char16_t ligature = 0xFB00; ligature <= 0xFB06; ++ligature)
        text.replace(QChar(ligature),
                     QString(QChar(ligature)).normalized(QString::NormalizationForm_KC));
    return text.split(u'\n');
}

int PdfPages(const QString& pdf)
{
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                   QRegularExpression::MultilineOption);
    return pages.match(RunTool("pdfinfo", {pdf})).captured(1).toInt();
}

int PdfImages(const QString& pdf)
{
    // Two heading lines, then one line per picture.
    return int(Words(RunTool("pdfimages", {"-list", pdf}).split(u'\n')).size()) - 2;
}

QStringList UnrtfLines(const QString& rtf)
{
    QStringList lines;
    // unrtf writes the text in the document's code page, which for the reports is 1252: the same
    // as Latin-1 for every letter they hold.
    const QString text = QString::fromLatin1(RunToolBytes("unrtf", {"--text", rtf}));
    for (const QString& line : text.split(u'\n')) {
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
