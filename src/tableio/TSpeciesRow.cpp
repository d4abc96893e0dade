/*
 * Turns a species record into the strings of one spreadsheet row, and a row's strings back into a
 * record, in the field order of TTableColumns. Cells writes the names, the taxa, one cell per
 * feature from FeatureCell, four place cells from PlacesCell and the notes as plain text. Record
 * reverses this through ReadTaxon, ReadFeature (with ReadMeasure for diameter and length) and
 * ReadPlaces. Each of these adds a TProblem for a part it cannot read and carries on rather than
 * stopping. State and place words come from the TTableWords held by reference, which must outlive
 * the row object.
 */
#include "TSpeciesRow.h"

#include "TTableWords.h"
#include "core/FeatureCode.h"
#include "core/TDefn.h"
#include "platform/TRtfReader.h"
#include "platform/TRtfWriter.h"

#include <QRegularExpression>
#include <QTextDocument>

namespace {
// Lowers only the first letter, so a long feature name can sit inside a sentence. An empty text is
// returned as it is, because front() needs a character.
QString Lower(const QString& text)
{
    return text.isEmpty() ? text : text.front().toLower() + text.mid(1);
}

// The measurements are named by what they measure: the cell holds their largest value.
QString FeatureWord(TDiagFeature df)
{
    // Diameter and length get a fixed word instead of their long feature name, because the
    // messages that use it speak of "the largest diameter" or "the largest length".
    if (df == dfDiameter || df == dfLength)
        return df == dfDiameter ? QStringLiteral("diameter") : QStringLiteral("length");
    return Lower(TDefn::Words().FeatureToLong(df));
}

QString NotesText(const QByteArray& notes)
{
    // Empty notes give an empty cell without parsing any RTF.
    if (notes.isEmpty())
        return {};
    QTextDocument document;
    TRtfReader::Read(notes, document);
    return document.toPlainText().trimmed();
}

QByteArray NotesRtf(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    TRtfWriter writer;
    // Each line of the trimmed cell becomes one paragraph. The "\r" is removed so that "\r\n" line
    // ends leave no stray character. A blank cell gives empty notes rather than an empty RTF
    // document.
    for (const QString& line : text.trimmed().split(QLatin1Char('\n')))
        writer.AddParagraph(QString(line).remove(QLatin1Char('\r')));
    return writer.ToRtf();
}
} // namespace

TSpeciesRow::TSpeciesRow(const TTableWords& words) : FWords(words) {}

QStringList TSpeciesRow::Cells(const TSpeciesRecord& record) const
{
    QStringList cells;
    cells << record.Latin << record.Common << record.SubClass.Latin << record.SubClass.Common
          << record.Order.Latin << record.Order.Common << record.Family.Latin
          << record.Family.Common;
    // One cell per feature from dfXct to dfProfile, which lines up with tfFirstFeature to
    // tfLastFeature.
    for (int df = dfXct; df <= dfProfile; ++df)
        cells << FeatureCell(record, TDiagFeature(df));
    // The same coded set is written twice: once through the state names (stateMap true) and once
    // through the region names.
    cells << PlacesCell(record.Location, true) << PlacesCell(record.Location, false)
          << PlacesCell(record.LocationVariations, true)
          << PlacesCell(record.LocationVariations, false) << NotesText(record.Notes);
    return cells;
}

QString TSpeciesRow::FeatureCell(const TSpeciesRecord& record, TDiagFeature df) const
{
    // A usual state that has no value is written through state 0.
    const int usual = record.Usual[size_t(df)].value_or(0);
    const bool measured = df == dfDiameter || df == dfLength;
    // For diameter and length, a positive usual value is written as the number itself, for example
    // "120". A value of 0 is written as the word for state 0, as any other feature's state would
    // be.
    QStringList parts{measured && usual > 0 ? QString::number(usual) : FWords.StateName(df, usual)};
    const TByteSet variations = DecodeFeatureSet(df, record.Variations[size_t(df)]);
    // Variations follow the usual state in ascending state order, from 1 to the feature's last
    // state. A usual state 2 with variations {3, 1} gives "two|one|three" in those states' words.
    for (int state = 1; state <= LastFeatureState(df); ++state)
        if (variations.contains(state))
            parts << FWords.StateName(df, state);
    return parts.join(QLatin1Char('|'));
}

QString TSpeciesRow::PlacesCell(int32_t coded, bool stateMap) const
{
    // Code 1, the code ReadPlaces gives for lsAust, and LocationEverywhere() both mean the whole
    // set. The state cell then shows the lsAust name alone and the region cell stays empty.
    if (coded == 1 || coded == LocationEverywhere())
        return stateMap ? TTableWords::PlaceName(lsAust) : QString();
    const TByteSet set = DecodeFeatureSet(dfLocation, coded);
    QStringList names;
    // lsAust is skipped here because it is only ever written as code 1, never as a bit of the
    // decoded set.
    for (TLocation place : TTableWords::Places(stateMap))
        if (place != lsAust && set.contains(place))
            names << TTableWords::PlaceName(place);
    return names.join(QLatin1Char('|'));
}

TTaxon TSpeciesRow::ReadTaxon(const QString& latin, const QString& common,
                              const QList<TTaxon>& known)
{
    // A taxon is matched by its Latin name alone, ignoring case and surrounding blanks. The first
    // match wins and keeps its stored common name, so the cell's common name is not used. With no
    // match, a taxon is built from the trimmed cells with 0 as its first member.
    for (const TTaxon& taxon : known)
        if (taxon.Latin.trimmed().compare(latin.trimmed(), Qt::CaseInsensitive) == 0)
            return taxon;
    return TTaxon{0, latin.trimmed(), common.trimmed()};
}

TSpeciesRecord TSpeciesRow::Record(const QStringList& cells, const TKnownTaxa& known,
                                   QList<TProblem>& problems) const
{
    // cells.value() gives an empty string for a field past the end of the list, so a short row
    // reads as empty cells.
    const auto cell = [&](TTableField field) { return cells.value(field); };
    TSpeciesRecord record;
    record.Latin = cell(tfLatin).trimmed();
    record.Common = cell(tfCommon).trimmed();
    // A level missing from known gives an empty list, so every taxon at that level comes out new.
    record.SubClass = ReadTaxon(cell(tfSubClass), cell(tfSubClassCommon), known.value(ltSubClass));
    record.Order = ReadTaxon(cell(tfOrder), cell(tfOrderCommon), known.value(ltOrder));
    record.Family = ReadTaxon(cell(tfFamily), cell(tfFamilyCommon), known.value(ltFamily));
    for (int df = dfXct; df <= dfProfile; ++df)
        ReadFeature(cell(TTableColumns::OfFeature(TDiagFeature(df))), TDiagFeature(df), record,
                    problems);
    const int32_t states = ReadPlaces(cell(tfStates), tfStates, problems);
    // A state cell naming only lsAust gives exactly 1, and then the region cell is not read at
    // all. With lsAust and another state the value is 1 plus that state's bit, which is not 1, so
    // regions are joined in. The now-and-then pair has no such rule.
    record.Location = states == 1 ? 1 : states | ReadPlaces(cell(tfRegions), tfRegions, problems);
    const int32_t now = ReadPlaces(cell(tfStatesNowAndThen), tfStatesNowAndThen, problems);
    record.LocationVariations =
        now | ReadPlaces(cell(tfRegionsNowAndThen), tfRegionsNowAndThen, problems);
    record.Notes = NotesRtf(cell(tfNotes));
    return record;
}

void TSpeciesRow::ReadFeature(const QString& cell, TDiagFeature df, TSpeciesRecord& record,
                              QList<TProblem>& problems) const
{
    const TTableField field = TTableColumns::OfFeature(df);
    const QStringList parts = TTableWords::Split(cell);
    const QString text = cell.trimmed();
    // A cell such as "|Round" has variations but no usual state. It is refused whole, before
    // anything is stored, so the record keeps its default Usual and Variations for this feature.
    if (!parts.isEmpty() &&
        (text.startsWith(QLatin1Char('|')) || text.startsWith(QLatin1Char('/')))) {
        problems << TProblem{field, QStringLiteral("\"%1\" begins with a separator: write the "
                                                   "usual %2 first, then its variations.")
                                        .arg(text, FeatureWord(df))};
        return;
    }
    const bool measured = df == dfDiameter || df == dfLength;
    // An empty cell stands for state 0 with no problem. An unknown word, or a measure ReadMeasure
    // refuses, leaves usual without a value. Only non-measured features report the problem here,
    // because ReadMeasure has already added its own.
    std::optional<int> usual = 0;
    if (!parts.isEmpty())
        usual = measured ? ReadMeasure(parts.first(), df, problems)
                         : FWords.FindState(df, parts.first());
    if (!usual && !measured)
        problems << TProblem{field, QStringLiteral("\"%1\" is not a %2 state; the states are: %3.")
                                        .arg(parts.first(), FeatureWord(df),
                                             FWords.StateNames(df).join(QStringLiteral(", ")))};
    // Stored even when it has no value, so the record shows that the usual state was not given.
    record.Usual[size_t(df)] = usual;
    int32_t variations = 0;
    // Every part after the first is a variation, including for diameter and length, where the
    // parts are size-class words. Each word found sets its bit; each word not found is reported
    // and skipped.
    for (const QString& part : parts.mid(1)) {
        const std::optional<int> state = FWords.FindState(df, part);
        if (state)
            variations |= EncodeFeatureInt(df, *state);
        else
            problems << TProblem{
                field, QStringLiteral("\"%1\" is not a %2 %3; they are: %4.")
                           .arg(part, FeatureWord(df),
                                measured ? QStringLiteral("size class") : QStringLiteral("state"),
                                FWords.StateNames(df).join(QStringLiteral(", ")))};
    }
    record.Variations[size_t(df)] = variations;
}

std::optional<int> TSpeciesRow::ReadMeasure(const QString& text, TDiagFeature df,
                                            QList<TProblem>& problems) const
{
    const TTableField field = TTableColumns::OfFeature(df);
    const QString unit =
        df == dfDiameter ? QStringLiteral("microns") : QStringLiteral("millimetres");
    // Two numbers, with optional decimals, joined by "-", "–" or "to". For example, "80-120" is
    // refused, and the message suggests 120, the second number.
    static const QRegularExpression range(
        QStringLiteral("^\\s*(\\d+(?:[.,]\\d+)?)\\s*(?:-|–|to)\\s*(\\d+(?:[.,]\\d+)?)\\s*$"));
    const QRegularExpressionMatch isRange = range.match(text);
    if (isRange.hasMatch()) {
        problems << TProblem{field, QStringLiteral("\"%1\" is a range; a species holds only the "
                                                   "largest %2, in whole %3: write %4.")
                                        .arg(text, FeatureWord(df), unit, isRange.captured(2))};
        return std::nullopt;
    }
    // The word for state 0 reads as 0, like an empty cell, unless it begins with a digit, in which
    // case it is parsed as a number below.
    if (FWords.FindState(df, text) == 0 && !text.front().isDigit())
        return 0;
    bool ok = false;
    // toInt takes only a whole number, so "12.5" or "120 µm" fall through to the problem below,
    // and so does any negative value.
    const int value = text.toInt(&ok);
    if (ok && value >= 0)
        return value;
    problems << TProblem{field, QStringLiteral("\"%1\" is not a %2: write the largest %2 in whole "
                                               "%3, or leave the cell empty when it is not known.")
                                    .arg(text, FeatureWord(df), unit)};
    return std::nullopt;
}

int32_t TSpeciesRow::ReadPlaces(const QString& cell, TTableField field,
                                QList<TProblem>& problems) const
{
    // The two state fields are read against state names, the two region fields against region
    // names.
    const bool stateMap = field == tfStates || field == tfStatesNowAndThen;
    int32_t coded = 0;
    for (const QString& part : TTableWords::Split(cell)) {
        const std::optional<TLocation> place = TTableWords::FindPlace(stateMap, part);
        if (!place) {
            QStringList names;
            for (TLocation known : TTableWords::Places(stateMap))
                names << TTableWords::PlaceName(known);
            problems << TProblem{
                field, QStringLiteral("\"%1\" is not a %2; they are: %3.")
                           .arg(part, stateMap ? QStringLiteral("state") : QStringLiteral("region"),
                                names.join(QStringLiteral(", ")))};
            // An unknown name is reported with the full list of names for that map. The remaining
            // names in the cell still count.
            continue;
        }
        // lsAust adds bit 1, matching PlacesCell. Any other place adds its encoded bit, so a name
        // repeated in a cell only sets the same bit again.
        coded |= *place == lsAust ? 1 : EncodeFeatureInt(dfLocation, *place);
    }
    return coded;
}
