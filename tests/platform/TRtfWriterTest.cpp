/*
 * Tests TRtfWriter, which gathers headings and paragraphs in the order they are added and gives
 * the whole document from ToRtf, and its static Escape, which turns one string into RTF text.
 * Clear empties the writer, so a later ToRtf holds only what was added after it.
 */
#include "platform/TRtfWriter.h"

#include <gtest/gtest.h>

TEST(RtfWriter, DocumentIsOneGroupWithBoldHeadingsAndParagraphs)
{
    TRtfWriter rtf;
    rtf.AddHeading(QStringLiteral("Koala (Phascolarctos cinereus)"));
    rtf.AddParagraph(QStringLiteral("Eats eucalypt leaves."));
    const QByteArray text = rtf.ToRtf();
    EXPECT_TRUE(text.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(text.endsWith("}"));
    EXPECT_TRUE(text.contains("\\b\\fs24 Koala (Phascolarctos cinereus)\\b0"));
    EXPECT_TRUE(text.contains(" Eats eucalypt leaves.\\par"));
    EXPECT_LT(text.indexOf("Koala"), text.indexOf("Eats"));
    // Braces balance, so the document is a single group.
    int depth = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        depth += text[i] == '{' ? 1 : text[i] == '}' ? -1 : 0;
        ASSERT_GE(depth, 0);
        // The depth must stay above zero until the last character, so the outermost group closes
        // only at the very end.
        if (i < text.size() - 1) {
            ASSERT_GT(depth, 0) << "the document closes before its end";
        }
    }
    EXPECT_EQ(depth, 0);
}

TEST(RtfWriter, EscapesEveryCharacterThatRtfGivesAMeaning)
{
    const struct
    {
        const char16_t* text;
        const char* rtf;
    } cases[] = {
        {u"plain", "plain"},
        {u"a\\b", "a\\\\b"},
        {u"{group}", "\\{group\\}"},
        {u"line\nbreak", "line\\line break"},
        {u"tab\there", "tab\\tab here"},
        {u"crlf\r\n", "crlf\\line "},
        // Readers without Unicode show the character of the code page, or a question mark.
        {u"70 \u00B5m", "70 \\u181\\'b5m"},
        {u"\u00FF\u00A0", "\\u255\\'ff\\u160\\'a0"},
        {u"\u2013\u20AC\u0178", "\\u8211\\'96\\u8364\\'80\\u376\\'9f"},
        {u"\u4E2D\u6587", "\\u20013\\'3f\\u25991\\'3f"},
        {u"\U0001F600", "\\u-10179\\'3f\\u-8704\\'3f"},
        {u"\u0081\uFFFD", "\\u129\\'3f\\u-3\\'3f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TRtfWriter::Escape(QString::fromUtf16(c.text)), QByteArray(c.rtf))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(RtfWriter, ClearStartsANewDocument)
{
    TRtfWriter rtf;
    rtf.AddParagraph(QStringLiteral("first"));
    rtf.Clear();
    rtf.AddParagraph(QStringLiteral("second"));
    // Nothing added before Clear may survive into the next document.
    EXPECT_FALSE(rtf.ToRtf().contains("first"));
    EXPECT_TRUE(rtf.ToRtf().contains("second"));
}
