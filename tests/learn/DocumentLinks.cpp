/*
 * Parses an HTML page with QTextDocument's reader and gathers the links it makes, the anchors it
 * defines, the pictures it embeds with their declared sizes, and its title. ReadText supplies the
 * raw text. ReadDocumentLinks walks every block and every fragment inside it. ResolveLink turns
 * one of the gathered hrefs into an absolute local path and a fragment, measured from the page's
 * own file.
 */
#include "DocumentLinks.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

QString ReadText(const QString& file)
{
    QFile f(file);
    // A missing or unreadable file gives an empty string, which setHtml reads as an empty page, so
    // the caller sees no links and no title rather than an error.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

TDocumentLinks ReadDocumentLinks(const QString& file)
{
    QTextDocument doc;
    doc.setHtml(ReadText(file));
    TDocumentLinks links;
    links.title = doc.metaInformation(QTextDocument::DocumentTitle);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // Anchors are taken from three places: the block's character format, the block format's
        // AnchorName property and each fragment's format. The lists are appended, so the same name
        // can appear more than once.
        links.anchors += block.charFormat().anchorNames();
        links.anchors += block.blockFormat().property(QTextFormat::AnchorName).toStringList();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            links.anchors += format.anchorNames();
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                // Sizes are rounded to whole pixels. A picture with no width or height attribute
                // reports 0, which gives the empty QSize the header describes.
                links.pictures.append(
                    {image.name(), QSize(qRound(image.width()), qRound(image.height()))});
            } else if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                // Hrefs are kept once each, in the order first met, unlike anchors.
                if (!links.hrefs.contains(format.anchorHref()))
                    links.hrefs.append(format.anchorHref());
            }
        }
    }
    return links;
}

TLinkTarget ResolveLink(const QString& fromFile, const QString& href)
{
    // Resolving against the page's own file URL removes dot segments. For example,
    // "Skin/Roots.html#x" from /a/page.htm gives /a/Skin/Roots.html with fragment "x", and a bare
    // "#x" gives /a/page.htm with fragment "x".
    const QUrl url =
        QUrl::fromLocalFile(QFileInfo(fromFile).absoluteFilePath()).resolved(QUrl(href));
    // mailto: and web hrefs keep their own scheme, so they come back as an empty file and an empty
    // fragment.
    if (!url.isLocalFile())
        return {};
    return {QFileInfo(url.toLocalFile()).absoluteFilePath(), url.fragment()};
}
