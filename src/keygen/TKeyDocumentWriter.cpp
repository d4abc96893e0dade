#include "TKeyDocumentWriter.h"

#include "TAcceptedStates.h"
#include "TKeyTextWriter.h"
#include "TKeyWords.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

QTextCharFormat textFormat(qreal points, bool bold = false, bool italic = false)
{
    QTextCharFormat format;
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    format.setForeground(Qt::black);
    return format;
}

QTextCharFormat linkFormat(const QString& href)
{
    QTextCharFormat format = textFormat(11);
    format.setAnchor(true);
    format.setAnchorHref(href);
    format.setForeground(Qt::blue);
    format.setFontUnderline(true);
    return format;
}

// A hanging indent keeps the tag of each lead alone in its column; the tab after the tag
// reaches the indent.
QTextBlockFormat leadFormat()
{
    constexpr qreal cTagWidth = 36;
    QTextBlockFormat format;
    format.setLeftMargin(cTagWidth);
    format.setTextIndent(-cTagWidth);
    format.setTabPositions({QTextOption::Tab(cTagWidth, QTextOption::LeftTab)});
    format.setTopMargin(2);
    return format;
}

class Writer
{
public:
    Writer(QTextDocument& document, const TDichotomousKey& key, const TAcceptedStates& states,
           const TKeyWords& words)
        : FCursor(&document), FKey(key), FStates(states), FWords(words)
    {
    }

    void Write(const QString& title)
    {
        FCursor.insertText(title, textFormat(16, true));
        paragraph(TKeyTextWriter::Summary(FKey, FStates), textFormat(10));
        if (FKey.FCouplets.empty())
            paragraph(FKey.FRoot.empty() ? QStringLiteral("No species.")
                                         : TKeyTextWriter::LeafWords(FStates, FKey.FRoot),
                      textFormat(11, true, true));
        for (size_t c = 0; c < FKey.FCouplets.size(); ++c)
            couplet(c);
        index();
        if (!FKey.FCouplets.empty())
            paragraph(TKeyTextWriter::Note(), textFormat(9));
    }

private:
    void paragraph(const QString& text, const QTextCharFormat& format,
                   const QTextBlockFormat& block = QTextBlockFormat())
    {
        FCursor.insertBlock(block, format);
        FCursor.insertText(text, format);
    }

    void couplet(size_t c)
    {
        const TKeyCouplet& couplet = FKey.FCouplets[c];
        for (int lead = 0; lead < 2; ++lead) {
            const TKeyLead& l = couplet.FLeads[lead];
            QTextCharFormat tag = textFormat(11, true);
            if (lead == 0) {
                tag.setAnchor(true);
                tag.setAnchorNames({QStringLiteral("c%1").arg(c + 1)});
            }
            FCursor.insertBlock(leadFormat(), tag);
            FCursor.insertText(TKeyTextWriter::Tag(c, lead) + QLatin1Char('\t'), tag);
            FCursor.insertText(TKeyTextWriter::Question(FWords, FStates, couplet, lead) +
                                   QStringLiteral(" \u2192 "),
                               textFormat(11));
            if (l.FCouplet != 0)
                FCursor.insertText(QStringLiteral("go to %1").arg(l.FCouplet),
                                   linkFormat(QStringLiteral("#c%1").arg(l.FCouplet)));
            else
                FCursor.insertText(TKeyTextWriter::LeafWords(FStates, l.FSpecies),
                                   textFormat(11, true, true));
        }
    }

    void index()
    {
        if (FKey.FCouplets.empty())
            return;
        QTextBlockFormat heading;
        heading.setTopMargin(12);
        paragraph(QStringLiteral("Species"), textFormat(13, true), heading);
        const TDichotomousKey::TFirstLeaves first = FKey.FirstLeaves();
        for (int s = 0; s < FStates.SpeciesCount(); ++s) {
            const auto at = first.find(s);
            FCursor.insertBlock(QTextBlockFormat(), textFormat(11));
            FCursor.insertText(TKeyWords::SpeciesName(FStates.Species(s)),
                               textFormat(11, false, true));
            if (at == first.end())
                continue;
            FCursor.insertText(QStringLiteral("  "), textFormat(11));
            FCursor.insertText(TKeyTextWriter::Tag(at->second.first, at->second.second),
                               linkFormat(QStringLiteral("#c%1").arg(at->second.first + 1)));
        }
    }

    QTextCursor FCursor;
    const TDichotomousKey& FKey;
    const TAcceptedStates& FStates;
    const TKeyWords& FWords;
};

} // namespace

void TKeyDocumentWriter::Write(QTextDocument& document, const TDichotomousKey& key,
                               const TAcceptedStates& states, const TKeyWords& words,
                               const QString& title)
{
    document.clear();
    Writer(document, key, states, words).Write(title);
}
