/*
 * Builds a single HTML page for a dichotomous key by streaming it through a QXmlStreamWriter into
 * a byte array. The private Writer holds references to the key, states and words for one call, and
 * Write emits a fixed order: doctype, head with the inline style, heading and summary, each
 * couplet, the species index, then the closing note. The first-leaf map, computed once at
 * construction, is shared by leaf, which anchors a species only where it is first reached, and by
 * index, which links to those anchors. The tags, summary and notes come from TKeyTextWriter, so
 * the HTML uses the same wording as the plain text.
 */
#include "TKeyHtmlWriter.h"

#include "TAcceptedStates.h"
#include "TKeyTextWriter.h"
#include "TKeyWords.h"
#include "core/TSpeciesItem.h"

#include <QXmlStreamWriter>
#include <limits>

namespace {

// A lead's left margin and equal negative text-indent hang its wrapped lines under the question,
// while the 3em tag sits in the gutter. page-break-inside keeps a couplet on one printed page.
// :target highlights the couplet or species a link has just jumped to.
const char* const cStyle =
    "body{font-family:sans-serif;max-width:60em;margin:1em auto;color:#004000;"
    "background:#fff}"
    ".couplet{border-top:1px solid #ccc;padding:.3em 0;page-break-inside:avoid}"
    ".lead{margin:.2em 0 .2em 3em;text-indent:-3em}"
    ".tag{display:inline-block;width:3em;text-indent:0;font-weight:bold}"
    ".state{white-space:nowrap}"
    ".state img{height:3em;vertical-align:middle;margin:0 .2em}"
    ".leaf{font-style:italic;font-weight:bold}"
    ".note{font-size:smaller}"
    ":target{background:#ffffc0}";

// The couplet index passed for the root leaf of a key without couplets. A species is anchored
// there only if the first-leaf map records this same pair.
constexpr size_t cNoCouplet = std::numeric_limits<size_t>::max();

class Writer
{
public:
    // FBytes is declared before FXml, so the byte array already exists when the stream writer is
    // attached to it. FFirst is computed once, here, for every leaf written later.
    Writer(const TDichotomousKey& key, const TAcceptedStates& states, const TKeyWords& words)
        : FKey(key), FStates(states), FWords(words), FXml(&FBytes), FFirst(key.FirstLeaves())
    {
    }

    QByteArray Write(const QString& title)
    {
        FXml.writeDTD(QStringLiteral("<!DOCTYPE html>"));
        // Indented after the first line, which must be the document type.
        FXml.setAutoFormatting(true);
        FXml.writeStartElement(QStringLiteral("html"));
        FXml.writeAttribute(QStringLiteral("lang"), QStringLiteral("en"));
        FXml.writeStartElement(QStringLiteral("head"));
        FXml.writeEmptyElement(QStringLiteral("meta"));
        FXml.writeAttribute(QStringLiteral("charset"), QStringLiteral("utf-8"));
        FXml.writeTextElement(QStringLiteral("title"), title);
        FXml.writeTextElement(QStringLiteral("style"), QString::fromLatin1(cStyle));
        FXml.writeEndElement();
        FXml.writeStartElement(QStringLiteral("body"));
        FXml.writeTextElement(QStringLiteral("h1"), title);
        FXml.writeTextElement(QStringLiteral("p"), TKeyTextWriter::Summary(FKey, FStates));
        // With no couplets, the root is the only leaf and is written as the whole body with lead
        // 0. index() then writes nothing.
        if (FKey.FCouplets.empty())
            leaf(FKey.FRoot, false, cNoCouplet, 0);
        for (size_t c = 0; c < FKey.FCouplets.size(); ++c)
            couplet(c);
        index();
        element(QStringLiteral("p"), QStringLiteral("note"), TKeyTextWriter::Note());
        FXml.writeEndDocument();
        // writeEndDocument closes the body and html elements that are still open, so they are not
        // ended by hand.
        return FBytes;
    }

private:
    // The text goes through writeCharacters, so any markup characters in a name or note are
    // escaped.
    void element(const QString& name, const QString& cls, const QString& text)
    {
        FXml.writeStartElement(name);
        FXml.writeAttribute(QStringLiteral("class"), cls);
        FXml.writeCharacters(text);
        FXml.writeEndElement();
    }

    // The div's id is c<index + 1>, because a lead's FCouplet is a couplet number from 1, with 0
    // meaning a leaf. A lead's "#c3" therefore reaches index 2.
    void couplet(size_t c)
    {
        const TKeyCouplet& couplet = FKey.FCouplets[c];
        FXml.writeStartElement(QStringLiteral("div"));
        FXml.writeAttribute(QStringLiteral("class"), QStringLiteral("couplet"));
        FXml.writeAttribute(QStringLiteral("id"), QStringLiteral("c%1").arg(c + 1));
        // Each lead is one paragraph: the tag span, the question, an arrow, then either a link
        // onward or the species of the leaf.
        for (int lead = 0; lead < 2; ++lead) {
            const TKeyLead& l = couplet.FLeads[lead];
            FXml.writeStartElement(QStringLiteral("p"));
            FXml.writeAttribute(QStringLiteral("class"), QStringLiteral("lead"));
            element(QStringLiteral("span"), QStringLiteral("tag"), TKeyTextWriter::Tag(c, lead));
            question(FStates.Feature(couplet.FFeature), l.FStates);
            FXml.writeCharacters(QStringLiteral(" \u2192 "));
            if (l.FCouplet != 0) {
                FXml.writeStartElement(QStringLiteral("a"));
                FXml.writeAttribute(QStringLiteral("href"), QStringLiteral("#c%1").arg(l.FCouplet));
                FXml.writeCharacters(QStringLiteral("go to %1").arg(l.FCouplet));
                FXml.writeEndElement();
            } else {
                leaf(l.FSpecies, l.FShortened, c, lead);
            }
            FXml.writeEndElement();
        }
        FXml.writeEndElement();
    }

    // The bit set is decoded into state numbers from 1, lowest first, and joined with " or ". Each
    // state is a span holding its drawing, if one was set, embedded as a base64 data address,
    // followed by its label. The alt text is empty because the label follows as text.
    void question(TDiagFeature df, uint32_t bits)
    {
        FXml.writeCharacters(FWords.Feature(df) + QStringLiteral(": "));
        const QList<int> states = TKeyWords::States(bits);
        for (qsizetype i = 0; i < states.size(); ++i) {
            if (i > 0)
                FXml.writeCharacters(QStringLiteral(" or "));
            FXml.writeStartElement(QStringLiteral("span"));
            FXml.writeAttribute(QStringLiteral("class"), QStringLiteral("state"));
            const QByteArray drawing = FWords.Drawing(df, states[i]);
            if (!drawing.isEmpty()) {
                FXml.writeEmptyElement(QStringLiteral("img"));
                FXml.writeAttribute(QStringLiteral("src"),
                                    QStringLiteral("data:image/jpeg;base64,") +
                                        QString::fromLatin1(drawing.toBase64()));
                FXml.writeAttribute(QStringLiteral("alt"), QString());
            }
            FXml.writeCharacters(FWords.State(df, states[i]));
            FXml.writeEndElement();
        }
    }

    // A species is anchored at the leaf where it is first reached, so that the index leads
    // there.
    void leaf(const std::vector<int>& species, bool shortened, size_t c, int lead)
    {
        FXml.writeStartElement(QStringLiteral("span"));
        FXml.writeAttribute(QStringLiteral("class"), QStringLiteral("leaf"));
        for (size_t i = 0; i < species.size(); ++i) {
            if (i > 0)
                FXml.writeCharacters(QStringLiteral(", "));
            FXml.writeStartElement(QStringLiteral("span"));
            // The match needs both the couplet index and the lead, so a species reached at several
            // leaves gets its id only at the one FFirst records, and the id appears once.
            const auto first = FFirst.find(species[i]);
            if (first != FFirst.end() && first->second == std::make_pair(c, lead))
                FXml.writeAttribute(QStringLiteral("id"), speciesAnchor(species[i]));
            FXml.writeCharacters(TKeyWords::SpeciesName(FStates.Species(species[i])));
            FXml.writeEndElement();
        }
        FXml.writeEndElement();
        // Only a leaf of several species gains the note. The leading space separates it from the
        // last name.
        if (species.size() > 1)
            element(QStringLiteral("span"), QStringLiteral("note"),
                    QLatin1Char(' ') + TKeyTextWriter::LeafNote(int(species.size()), shortened));
    }

    // The anchor uses the species' FId, while index() walks species by position. Both go through
    // this method, so each link matches its target.
    QString speciesAnchor(int species) const
    {
        return QStringLiteral("s%1").arg(FStates.Species(species).FId);
    }

    void index()
    {
        // A key without couplets gets no index, because its one leaf is already the whole key.
        if (FKey.FCouplets.empty())
            return;
        FXml.writeTextElement(QStringLiteral("h2"), QStringLiteral("Species"));
        FXml.writeStartElement(QStringLiteral("ul"));
        for (int s = 0; s < FStates.SpeciesCount(); ++s) {
            FXml.writeStartElement(QStringLiteral("li"));
            FXml.writeStartElement(QStringLiteral("a"));
            FXml.writeAttribute(QStringLiteral("href"), QLatin1Char('#') + speciesAnchor(s));
            FXml.writeCharacters(TKeyWords::SpeciesName(FStates.Species(s)));
            FXml.writeEndElement();
            FXml.writeEndElement();
        }
        FXml.writeEndElement();
    }

    const TDichotomousKey& FKey;
    const TAcceptedStates& FStates;
    const TKeyWords& FWords;
    QByteArray FBytes;
    QXmlStreamWriter FXml;
    TDichotomousKey::TFirstLeaves FFirst;
};

} // namespace

// A Writer is built for each call and holds its references only while the call runs.
QByteArray TKeyHtmlWriter::Write(const TDichotomousKey& key, const TAcceptedStates& states,
                                 const TKeyWords& words, const QString& title)
{
    return Writer(key, states, words).Write(title);
}
