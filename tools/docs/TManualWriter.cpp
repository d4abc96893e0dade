/*
 * Builds a PDF manual from a title, an SVG cover and a list of HTML files. The cover is rendered
 * into an image and placed on a cover page written as HTML, and each file's body follows after a
 * page break. A QTextDocument lays out the whole text and prints it to an A4 portrait PDF at 300
 * dpi. An unreadable cover or HTML file throws std::runtime_error.
 */
#include "TManualWriter.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QUrl>
#include <stdexcept>

namespace {
const char* const cStyle = "body { font-family: 'DejaVu Serif'; font-size: 10.5pt; }"
                           "h1 { font-family: 'DejaVu Sans'; color: #1f4d14; }"
                           "h2 { font-family: 'DejaVu Sans'; color: #1f4d14; }"
                           "h3 { font-family: 'DejaVu Sans'; }"
                           "td, th { padding: 3px; }";

} // namespace

QString TManualWriter::bodyOf(const QString& htmlFile)
{
    QFile file(htmlFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("TManualWriter.Write: cannot read " + htmlFile.toStdString());
    const QString html = QString::fromUtf8(file.readAll());
    // The pattern is compiled once. Its greedy group, with dot matching newlines, takes everything
    // from the first body tag to the last closing one.
    static const QRegularExpression body("<body[^>]*>(.*)</body>",
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = body.match(html);
    // Text with no body tags is returned whole.
    return m.hasMatch() ? m.captured(1) : html;
}

void TManualWriter::Write(const QString& pdfFile, const QString& title, const QString& coverSvg,
                          const QStringList& htmlFiles)
{
    QSvgRenderer cover(coverSvg);
    if (!cover.isValid())
        throw std::runtime_error("TManualWriter.Write: cannot read " + coverSvg.toStdString());
    // The image is rendered at three times the SVG's own size while the img tag keeps that size,
    // so the cover has three times the pixels of the space it fills.
    QImage coverImage(cover.defaultSize() * 3, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are not initialised, so it is cleared before the SVG is drawn over it.
    coverImage.fill(Qt::transparent);
    {
        // The painter is scoped so that it ends before the image is used.
        QPainter painter(&coverImage);
        painter.setRenderHint(QPainter::Antialiasing);
        cover.render(&painter);
    }

    // The title is escaped so that markup in it shows as text, and %2 and %3 give the cover's
    // drawn size.
    QString html = QString("<html><body>"
                           "<p style=\"margin-top: 120px\" align=\"center\">"
                           "<img src=\"cover.png\" width=\"%2\" height=\"%3\"></p>"
                           "<p style=\"margin-top: 30px\" align=\"center\">"
                           "<span style=\"font-family: 'DejaVu Serif'; font-size: 40pt; "
                           "font-weight: bold; color: #1f4d14\">Vellora</span></p>"
                           "<p align=\"center\" style=\"font-size: 16pt\">%1</p>"
                           "<p align=\"center\">Identifying Australian mammals from their hair</p>")
                       .arg(title.toHtmlEscaped())
                       .arg(cover.defaultSize().width())
                       .arg(cover.defaultSize().height());
    // Each document starts on a new page.
    for (const QString& file : htmlFiles)
        html += "<div style=\"page-break-before: always\">" + bodyOf(file) + "</div>";
    html += "</body></html>";

    QPdfWriter writer(pdfFile);
    writer.setTitle("Vellora " + title);
    writer.setCreator("Vellora");
    // 300 dpi is the device resolution against which the pages are laid out.
    writer.setResolution(300);
    // The document itself keeps a 2 cm margin on every side when it is printed.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QTextDocument doc;
    // The image is registered under the name the img tag uses, so the document finds the cover
    // without reading any file.
    doc.addResource(QTextDocument::ImageResource, QUrl("cover.png"), coverImage);
    // The default style sheet applies only to HTML set after it, so it must come before setHtml.
    doc.setDefaultStyleSheet(cStyle);
    doc.setHtml(html);
    doc.print(&writer);
}
