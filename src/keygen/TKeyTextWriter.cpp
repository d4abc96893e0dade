/*
 * Writes the plain-text key and supplies wording that the HTML writer reuses. WriteParts hands its
 * callback one list of lines per part: the head (title, summary, a blank line, and for a key
 * without couplets its single leaf), one part per couplet holding two leader lines and a blank,
 * and the note when there are couplets. Write gathers those parts and joins them with newlines,
 * ending with one more. Each lead line is padded with dots to a fixed column before its target, so
 * the targets line up.
 */
#include "TKeyTextWriter.h"

#include "TAcceptedStates.h"
#include "TKeyWords.h"
#include "core/Common.h"

namespace {

// The column the dots pad each lead line to, before the target is added.
constexpr int cDotsTo = 64;

QString leaderLine(const QString& tag, const QString& question, const QString& target)
{
    // The -4 width left-aligns the tag in four characters: "1a" becomes "1a  ". A line shorter
    // than 64 characters is padded with dots up to 64; for example, 30 characters gain 34 dots. A
    // longer line gets only its " ..." before the target.
    QString line = QStringLiteral("%1  %2 ...").arg(tag, -4).arg(question);
    if (line.size() < cDotsTo)
        line += QString(cDotsTo - line.size(), QLatin1Char('.'));
    return line + QStringLiteral(" ") + target;
}

} // namespace

QString TKeyTextWriter::Tag(size_t couplet, int lead)
{
    // The couplet index is 0-based, so 1 is added; lead 0 gives 'a' and lead 1 gives 'b'. Tag(2,
    // 1) is "3b".
    return QStringLiteral("%1%2").arg(couplet + 1).arg(QChar(u'a' + lead));
}

QString TKeyTextWriter::Question(const TKeyWords& words, const TAcceptedStates& states,
                                 const TKeyCouplet& couplet, int lead)
{
    const TDiagFeature df = states.Feature(couplet.FFeature);
    return words.Feature(df) + QStringLiteral(": ") +
           words.StateLabels(df, couplet.FLeads[lead].FStates).join(QStringLiteral(" or "));
}

QString TKeyTextWriter::LeafWords(const TAcceptedStates& states, const std::vector<int>& species,
                                  bool shortened)
{
    QStringList names;
    for (int s : species)
        names << ShowControlChars(TKeyWords::SpeciesName(states.Species(s)));
    QString text = names.join(QStringLiteral(", "));
    // A leaf of one species is just its name. An empty list gives empty text.
    if (species.size() > 1)
        text += QLatin1Char(' ') + LeafNote(int(species.size()), shortened);
    return text;
}

QString TKeyTextWriter::LeafWords(const TAcceptedStates& states, const TKeyLead& lead)
{
    return LeafWords(states, lead.FSpecies, lead.FShortened);
}

QString TKeyTextWriter::Summary(const TDichotomousKey& key, const TAcceptedStates& states)
{
    // The mean depth is written with one decimal, so 5.24 reads "5.2".
    const TDichotomousKey::TDepths depths = key.Depths(states.SpeciesCount());
    const QString summary =
        QStringLiteral("%1 species, %2 couplets; a species is reached after %3 couplets on "
                       "average and at most %4.")
            .arg(states.SpeciesCount())
            .arg(key.FCouplets.size())
            .arg(depths.FMean, 0, 'f', 1)
            .arg(depths.FMax);
    const TDichotomousKey::TLeaves leaves = key.Leaves();
    // The sentence about leaves is left out when the key reports no leaves.
    const QString counted =
        leaves.FCount == 0 ? summary : summary + QLatin1Char(' ') + LeavesWords(leaves);
    // The shortened sentence is added only when at least one leaf was left whole. One such leaf
    // reads "1 leaf" and three read "3 leaves".
    if (leaves.FShortened == 0)
        return counted;
    return counted +
           QStringLiteral(" %1 not split further to keep the key short (the largest holds %2 "
                          "species); the multi-access key separates their species.")
               .arg(leaves.FShortened == 1 ? QStringLiteral("1 leaf")
                                           : QStringLiteral("%1 leaves").arg(leaves.FShortened))
               .arg(leaves.FLargestShortened);
}

QString TKeyTextWriter::LeavesWords(const TDichotomousKey::TLeaves& leaves)
{
    // With a single leaf, there are no counts to compare, so only its size is given.
    if (leaves.FCount == 1)
        return QStringLiteral("1 leaf, of %1 species.").arg(leaves.FLargest);
    return QStringLiteral("%1 leaves, %2 of one species; the largest holds %3.")
        .arg(leaves.FCount)
        .arg(leaves.FSingle)
        .arg(leaves.FLargest);
}

QString TKeyTextWriter::LeafNote(int species, bool shortened)
{
    if (!shortened)
        return QStringLiteral("(not told apart further)");
    return QStringLiteral("(not split further to keep the key short: %1 species; the "
                          "multi-access key separates them)")
        .arg(species);
}

QString TKeyTextWriter::Note()
{
    return QStringLiteral("A hair that may show the states of both leads of a couplet can be "
                          "followed down either; where a state is not listed, the species in "
                          "play have no record of it.");
}

QString TKeyTextWriter::Write(const TDichotomousKey& key, const TAcceptedStates& states,
                              const TKeyWords& words, const QString& title)
{
    QStringList lines;
    // The callback appends each part's lines in order, so Write returns exactly what WriteParts
    // produces.
    WriteParts(key, states, words, title, [&lines](const QStringList& part) { lines << part; });
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TKeyTextWriter::WriteParts(const TDichotomousKey& key, const TAcceptedStates& states,
                                const TKeyWords& words, const QString& title, const TPart& part)
{
    QStringList head{title, Summary(key, states), QString()};
    // A key without couplets shows its root as the one leaf, or "No species." when the root is
    // empty.
    if (key.FCouplets.empty())
        head << (key.FRoot.empty() ? QStringLiteral("No species.") : LeafWords(states, key.FRoot));
    part(head);
    for (size_t c = 0; c < key.FCouplets.size(); ++c) {
        const TKeyCouplet& couplet = key.FCouplets[c];
        QStringList lines;
        for (int lead = 0; lead < 2; ++lead) {
            const TKeyLead& l = couplet.FLeads[lead];
            const QString target =
                l.FCouplet != 0 ? QString::number(l.FCouplet) : LeafWords(states, l);
            lines << leaderLine(Tag(c, lead), Question(words, states, couplet, lead), target);
        }
        // Each couplet ends with an empty line, which separates couplets in the text.
        part(lines << QString());
    }
    if (!key.FCouplets.empty())
        part({Note()});
}
