/*
 * Tests TWebAddressLinker::Link, which turns the web addresses in a document's text into anchors
 * and leaves the text itself unchanged. Links collects each anchored fragment as its text and
 * href, and checks on the way that it is blue and underlined. The defaulted comparison and PrintTo
 * let gtest compare lists of Link and print them when a check fails.
 */
#include "platform/TWebAddressLinker.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

struct Link
{
    QString text;
    QString href;
    // The defaulted equality compares text and href, so EXPECT_EQ can compare whole lists of Link.
    bool operator==(const Link&) const = default;
};

// gtest finds this function by name to print a Link in failure messages.
void PrintTo(const Link& link, std::ostream* os)
{
    *os << link.text.toStdString() << " -> " << link.href.toStdString();
}

// The runs of the document that became links, in order.
QList<Link> Links(const QTextDocument& document)
{
    QList<Link> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isAnchor())
                continue;
            // A failed check inside this helper counts against the test that called it.
            EXPECT_EQ(format.foreground().color(), QColor(Qt::blue));
            EXPECT_TRUE(format.fontUnderline());
            links << Link{it.fragment().text(), format.anchorHref()};
        }
    return links;
}

TEST(WebAddressLinker, PlainAddressesBecomeLinksWithoutTheirSentencesPunctuation)
{
    const struct
    {
        const char* text;
        QList<Link> links;
    } cases[] = {
        {"No address here.", {}},
        {"See https://example.org/hair?id=3.",
         {{"https://example.org/hair?id=3", "https://example.org/hair?id=3"}}},
        {"(www.example.org), then http://a.example/x_y!",
         {{"www.example.org", "http://www.example.org"},
          {"http://a.example/x_y", "http://a.example/x_y"}}},
        {"Two lines: www.one.example\nand www.two.example;",
         {{"www.one.example", "http://www.one.example"},
          {"www.two.example", "http://www.two.example"}}},
        {"Not a link: ftp://example.org or example.org", {}},
    };
    for (const auto& c : cases) {
        QTextDocument document;
        document.setPlainText(QString::fromUtf8(c.text));
        TWebAddressLinker::Link(document);
        EXPECT_EQ(Links(document), c.links) << c.text;
        // Linking changes only the formatting, never the characters.
        EXPECT_EQ(document.toPlainText(), QString::fromUtf8(c.text)) << "text unchanged";
    }
}

TEST(WebAddressLinker, LinkingTwiceGivesTheSameLinks)
{
    QTextDocument document;
    document.setPlainText("Read www.example.org first.");
    TWebAddressLinker::Link(document);
    // A second pass over text that is already linked must not nest or duplicate the anchor.
    TWebAddressLinker::Link(document);
    EXPECT_EQ(Links(document), (QList<Link>{{"www.example.org", "http://www.example.org"}}));
}

} // namespace
