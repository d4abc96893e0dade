/*
 * Finds web addresses in each block of a text document with one regular expression, and gives each
 * match a link format pointing at the address.
 */
#include "platform/TWebAddressLinker.h"

#include <QColor>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Trailing punctuation belongs to the sentence, not to the address.
const QRegularExpression
    cAddress(QStringLiteral(R"((?:https?://|www\.)[^\s<>"]*[^\s<>".,;:!?')\]])"),
             QRegularExpression::CaseInsensitiveOption);

QString Href(const QString& address)
{
    if (address.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QStringLiteral("http://") + address;
    return address;
}

} // namespace

void TWebAddressLinker::Link(QTextDocument& document)
{
    // Only formats change, never the text, so the positions found in a block stay valid.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        auto matches = cAddress.globalMatch(block.text());
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            QTextCursor cursor(&document);
            // Match offsets are relative to the block's text, so the block's start position is
            // added to reach document positions. mergeCharFormat keeps the run's other formatting.
            cursor.setPosition(block.position() + match.capturedStart());
            cursor.setPosition(block.position() + match.capturedEnd(), QTextCursor::KeepAnchor);
            QTextCharFormat link;
            link.setAnchor(true);
            link.setAnchorHref(Href(match.captured()));
            link.setForeground(QColor(Qt::blue));
            link.setFontUnderline(true);
            cursor.mergeCharFormat(link);
        }
    }
}
