/*
 * Turns the pictures of a text document into self-contained data: Resource looks a picture up by
 * the name the document uses, Png encodes it, and HtmlWithPictures puts the encoded picture into a
 * clone's image formats before writing the clone as HTML.
 */
#include "TDocumentImages.h"

#include <QBuffer>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <QVariant>

#include <memory>

QImage TDocumentImages::Resource(const QTextDocument& document, const QString& name)
{
    // Resources may be stored as an image, a pixmap or encoded bytes; each is turned into a
    // QImage.
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.canConvert<QImage>() && resource.typeId() == QMetaType::QImage)
        return resource.value<QImage>();
    if (resource.typeId() == QMetaType::QPixmap)
        return resource.value<QPixmap>().toImage();
    if (resource.typeId() == QMetaType::QByteArray)
        return QImage::fromData(resource.toByteArray());
    // Not held as a resource: the name is tried as a file path, giving a null image when nothing
    // can be read there.
    return QImage(name);
}

QByteArray TDocumentImages::Png(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QString TDocumentImages::HtmlWithPictures(const QTextDocument& document)
{
    const std::unique_ptr<QTextDocument> copy(document.clone());
    // The pictures are found in the original, which stays as it is, and changed in the copy at
    // the same places.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QImage image = Resource(document, format.name());
            if (image.isNull())
                continue;
            format.setName(QStringLiteral("data:image/png;base64,") +
                           QString::fromLatin1(Png(image).toBase64()));
            // The copy is a clone and only formats change, so the fragment's positions in the
            // original select the same text in the copy.
            QTextCursor cursor(copy.get());
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    return copy->toHtml();
}
