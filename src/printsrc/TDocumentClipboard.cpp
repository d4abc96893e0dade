#include "TDocumentClipboard.h"

#include "platform/TDocumentImages.h"
#include "platform/TRtfDocumentWriter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextDocument>

QMimeData* TDocumentClipboard::MimeData(const QTextDocument& document)
{
    auto* data = new QMimeData;
    const QByteArray rtf = TRtfDocumentWriter::Write(document);
    // Word processors differ in the name they look for.
    data->setData(QStringLiteral("text/rtf"), rtf);
    data->setData(QStringLiteral("application/rtf"), rtf);
    data->setHtml(TDocumentImages::HtmlWithPictures(document));
    // Plain text has no pictures: the marks that stand in for them in the document go.
    data->setText(document.toPlainText().remove(QChar::ObjectReplacementCharacter));
    return data;
}

void TDocumentClipboard::Copy(const QTextDocument& document)
{
    QGuiApplication::clipboard()->setMimeData(MimeData(document));
}
