#include "TManualWriter.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <stdexcept>

namespace {
const char* const cStyle = "body { font-family: 'DejaVu Serif'; font-size: 10.5pt; }"
                           "h1 { font-family: 'DejaVu Sans'; color: #1f4d14; }"
                           "h2 { font-family: 'DejaVu Sans'; color: #1f4d14; }"
                           "h3 { font-family: 'DejaVu Sans'; }"
                           "td, th { padding: 3px; }";

// Page breaks between documents come from this property of the element that starts them.
const char* const cBreak = "<div style=\"page-break-before: always\"></div>";
} // namespace

QString TManualWriter::bodyOf(const QString& htmlFile)
{
    QFile file(htmlFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("TManualWriter.Write: cannot read " + htmlFile.toStdString());
    const QString html = QString::fromUtf8(file.readAll());
    static const QRegularExpression body("<body[^>]*>(.*)</body>",
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = body.match(html);
    return m.hasMatch() ? m.captured(1) : html;
}

void TManualWriter::Write(const QString& pdfFile, const QString& title,
                          const QStringList& htmlFiles)
{
    QString html = QString("<html><body>"
                           "<p style=\"margin-top: 180px\" align=\"center\">"
                           "<span style=\"font-family: 'DejaVu Serif'; font-size: 40pt; "
                           "font-weight: bold; color: #1f4d14\">Vellora</span></p>"
                           "<p align=\"center\" style=\"font-size: 16pt\">%1</p>"
                           "<p align=\"center\">Identifying Australian mammals from their hair</p>")
                       .arg(title.toHtmlEscaped());
    for (const QString& file : htmlFiles)
        html += cBreak + bodyOf(file);
    html += "</body></html>";

    QPdfWriter writer(pdfFile);
    writer.setTitle("Vellora " + title);
    writer.setCreator("Vellora");
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    QTextDocument doc;
    doc.setDefaultStyleSheet(cStyle);
    doc.setHtml(html);
    doc.print(&writer);
}
