#include "TDocumentClipboard.h"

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
    data->setHtml(document.toHtml());
    data->setText(document.toPlainText());
    return data;
}

void TDocumentClipboard::Copy(const QTextDocument& document)
{
    QGuiApplication::clipboard()->setMimeData(MimeData(document));
}
