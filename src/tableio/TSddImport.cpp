/*
 * Turns the taxa of an SDD document into species for the spreadsheet import. Read loads the
 * document through TSddReader, remembers its folder for pictures and proposes a mapping from
 * character ids to features in FFeatures, which SetFeature and Apply may then change. Table builds
 * one row per coded description in the spreadsheet layout, and Preview hands that table to
 * TTableImport with a row finisher that adds each row's pictures. Write passes the checked preview
 * on to a fresh TTableImport. Each Table and Preview refills the lists of areas and pictures that
 * fit nowhere.
 */
#include "TSddImport.h"

#include "TSddReader.h"
#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "refdata/TSpeciesRecord.h"
#include "sdd/TSddIds.h"
#include "tableio/TTableColumns.h"
#include "tableio/TTableImport.h"
#include "tableio/TTableMapping.h"
#include "tableio/TTableWords.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <cmath>

namespace {
QByteArray ReadAll(const QString& fileName)
{
    QFile file(fileName);
    // Qt's error string gives the cause, such as a missing file.
    if (!file.open(QIODevice::ReadOnly))
        throw EVelloraError(
            QStringLiteral("%1 cannot be read: %2.").arg(fileName, file.errorString()));
    return file.readAll();
}

bool IsMeasured(TDiagFeature df)
{
    // Only these two features take measured characters; Propose and SetFeature both check against
    // it.
    return df == dfDiameter || df == dfLength;
}

// The picture as the tables hold pictures: JPEG. Another format is converted; empty when the
// bytes are no picture.
QByteArray AsJpeg(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // Bytes already in JPEG are returned as they are, so they are not compressed a second time.
    if (reader.format() == "jpeg")
        return bytes;
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return {};
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    // A picture in any other format Qt can read is converted at quality 90.
    image.save(&out, "JPEG", 90);
    return jpeg;
}

// The level a rank names, letter case and punctuation aside; ltNone for another.
TLevelType LevelOfRank(const QString& rank)
{
    QString plain;
    // Only letters count, so "Sub-class", "SUBCLASS" and "sub class" all give ltSubClass, while
    // "Suborder" gives ltNone.
    for (QChar c : rank.toLower())
        if (c.isLetter())
            plain += c;
    return plain == QLatin1String("subclass") ? ltSubClass
           : plain == QLatin1String("order")  ? ltOrder
           : plain == QLatin1String("family") ? ltFamily
                                              : ltNone;
}
} // namespace

TSddImport::TSddImport(TDefnServer& defnServer, TIniFiler& iniFiler)
    : FDefnServer(defnServer), FIniFiler(iniFiler)
{
}

void TSddImport::Read(const QString& fileName)
{
    FData = TSddReader::Read(ReadAll(fileName));
    FFolder = QFileInfo(fileName).absolutePath();
    if (FData.Descriptions.isEmpty())
        throw EVelloraError(
            QStringLiteral("%1 describes no taxa: it holds no coded descriptions.").arg(fileName));
    Propose();
}

void TSddImport::Propose()
{
    FFeatures.clear();
    QList<TDiagFeature> taken;
    for (const TSddDataset::TCharacter& character : FData.Characters) {
        TDiagFeature df = dfNone;
        // An id equal to TSddIds' id for one of the features dfXct to dfProfile is matched first;
        // the label is guessed only when none is.
        for (int own = dfXct; own <= dfProfile && df == dfNone; ++own)
            if (character.Id == TSddIds::Character(TDiagFeature(own)))
                df = TDiagFeature(own);
        const TTableField field = TTableColumns::Guess(character.Label);
        if (df == dfNone && TTableColumns::IsFeature(field))
            df = TTableColumns::Feature(field);
        // A feature goes to the first character, in document order, that maps to it. Later ones
        // stay unmapped, and so do characters of the wrong kind, such as a categorical one for
        // length. Feature reports all of these as dfNone.
        if (df == dfNone || taken.contains(df) || IsMeasured(df) != character.Quantitative)
            continue;
        taken << df;
        FFeatures.insert(character.Id, df);
    }
}

void TSddImport::SetFeature(const QString& characterId, TDiagFeature df)
{
    for (const TSddDataset::TCharacter& character : FData.Characters) {
        if (character.Id != characterId)
            continue;
        // The kind is checked before anything changes, so a refused call leaves the mapping as it
        // was; dfNone passes the check.
        if (df != dfNone && IsMeasured(df) != character.Quantitative)
            throw EVelloraError(QStringLiteral("The character \"%1\" is %2; the %3 takes a %4 one.")
                                    .arg(character.Label,
                                         character.Quantitative ? QStringLiteral("measured")
                                                                : QStringLiteral("one of states"),
                                         TDefn::Words().FeatureToLong(df).toLower(),
                                         IsMeasured(df) ? QStringLiteral("measured")
                                                        : QStringLiteral("one of states")));
        // A feature takes one character: the one it had is skipped.
        for (auto other = FFeatures.begin(); other != FFeatures.end(); ++other)
            if (other.value() == df)
                other.value() = dfNone;
        // For example, with c1 on dfLength, SetFeature("c2", dfLength) leaves c1 on dfNone and c2
        // on dfLength.
        FFeatures.insert(characterId, df);
        return;
    }
    // Reached only when no character has this id.
    throw EVelloraError(QStringLiteral("The document has no character \"%1\".").arg(characterId));
}

void TSddImport::Apply(const QString& text)
{
    for (const QString& pair : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // The last "=" splits, so "a=b=length" names character "a=b" and feature "length".
        const qsizetype equals = pair.lastIndexOf(QLatin1Char('='));
        const QString name = pair.left(equals).trimmed();
        const QString target = pair.mid(equals + 1).trimmed();
        if (equals < 0)
            throw EVelloraError(QStringLiteral("\"%1\" does not say which feature a character "
                                               "is: write it as CHARACTER=FEATURE.")
                                    .arg(pair.trimmed()));
        QString id;
        // An id, or a label in any letter case, matches, and when several do the last wins. With
        // no match the name goes on as an id, and SetFeature then raises its error.
        for (const TSddDataset::TCharacter& character : FData.Characters)
            if (character.Id == name || character.Label.compare(name, Qt::CaseInsensitive) == 0)
                id = character.Id;
        const TTableField field = TTableColumns::ByKey(target);
        // "-" is no feature key but the word to skip, so it is let through here.
        if (target != QLatin1String("-") && !TTableColumns::IsFeature(field))
            throw EVelloraError(QStringLiteral("There is no feature \"%1\".").arg(target));
        SetFeature(id.isEmpty() ? name : id,
                   target == QLatin1String("-") ? dfNone : TTableColumns::Feature(field));
    }
}

QStringList TSddImport::SkippedCharacters() const
{
    // Reads the mapping as it stands, so the list changes after SetFeature or Apply.
    QStringList skipped;
    for (const TSddDataset::TCharacter& character : FData.Characters)
        if (Feature(character.Id) == dfNone)
            skipped << QStringLiteral("%1 (%2)").arg(character.Label, character.Id);
    return skipped;
}

TCsvTable TSddImport::Table()
{
    FSkippedAreas.clear();
    const TTableWords words(FDefnServer.GetServer()->Session());
    TCsvTable table;
    table.Encoding = QStringLiteral("UTF-8");
    table.Rows << TTableColumns::Headings();
    // These rows come from no file, so every row's line is 0.
    table.Lines << 0;
    for (const TSddDataset::TDescription& description : FData.Descriptions) {
        table.Rows << Row(description, words);
        table.Lines << 0;
    }
    // The same area may fail for many descriptions; it is listed once.
    FSkippedAreas.removeDuplicates();
    return table;
}

QStringList TSddImport::Row(const TSddDataset::TDescription& description, const TTableWords& words)
{
    QStringList cells(tfCount);
    // An unknown taxon id gives an empty name, and the description's own label and detail then
    // stand in as the Latin and common names.
    const TSddDataset::TTaxonName taxon = FData.Taxa.value(description.Taxon);
    cells[tfLatin] = taxon.Latin.isEmpty() ? description.Label : taxon.Latin;
    cells[tfCommon] = taxon.Common.isEmpty() ? description.Detail : taxon.Common;
    AddTaxa(description, cells);
    for (const TSddDataset::TCharacter& character : FData.Characters) {
        const TDiagFeature df = Feature(character.Id);
        if (df != dfNone)
            cells[TTableColumns::OfFeature(df)] = FeatureCell(description, character, df, words);
    }
    AddPlaces(description, cells);
    return cells;
}

// The sub-class, order and family of the description's taxon: by their ranks where the
// document gives them, else the nearest above the taxon is its family, the next its order and
// the next its sub-class.
void TSddImport::AddTaxa(const TSddDataset::TDescription& description, QStringList& cells) const
{
    QStringList above;
    // The walk stops after 16 levels, so a cycle in Parents cannot loop forever.
    for (QString id = FData.Parents.value(description.Taxon); !id.isEmpty() && above.size() < 16;
         id = FData.Parents.value(id))
        above << id;
    bool ranked = false;
    for (const QString& id : above)
        ranked = ranked || LevelOfRank(FData.Taxa.value(id).Rank) != ltNone;
    const TLevelType byPlace[] = {ltFamily, ltOrder, ltSubClass};
    for (int i = 0; i < above.size(); ++i) {
        const TSddDataset::TTaxonName taxon = FData.Taxa.value(above.at(i));
        const TLevelType level = ranked ? LevelOfRank(taxon.Rank) : i < 3 ? byPlace[i] : ltNone;
        const TTableField latin = level == ltSubClass ? tfSubClass
                                  : level == ltOrder  ? tfOrder
                                  : level == ltFamily ? tfFamily
                                                      : tfNone;
        if (latin == tfNone)
            continue;
        // Each Latin column is followed by its common-name column, which latin + 1 relies on. A
        // farther ancestor of the same rank overwrites a nearer one.
        cells[latin] = taxon.Latin;
        cells[latin + 1] = taxon.Common;
    }
}

QString TSddImport::FeatureCell(const TSddDataset::TDescription& description,
                                const TSddDataset::TCharacter& character, TDiagFeature df,
                                const TTableWords& words) const
{
    if (character.Quantitative) {
        const QHash<QString, double> measures = description.Measures.value(character.Id);
        if (measures.isEmpty())
            return {};
        // The key keeps the largest value: the maximum where given, else the largest measure.
        double largest = measures.value(QStringLiteral("Max"), -1);
        // With Max present every pass keeps it; otherwise each measure competes, starting from -1.
        for (double value : measures)
            largest = measures.contains(QStringLiteral("Max")) ? largest : std::max(largest, value);
        // For example, Min 2 and Max 5.6 give "6"; Min 2 and Mean 3.4, with no Max, give "3".
        return QString::number(qRound(largest));
    }
    QList<TSddDataset::TCoded> coded = description.Categorical.value(character.Id);
    // The usual state first: the first without a modifier.
    std::stable_partition(coded.begin(), coded.end(),
                          [](const TSddDataset::TCoded& c) { return !c.Modified; });
    QStringList parts;
    // Each state id becomes its defined label, or stays as the id when the character defines no
    // such state. The label is then replaced by the key's own state name when TTableWords finds
    // it.
    for (const TSddDataset::TCoded& state : coded) {
        QString label = state.State;
        for (const TSddDataset::TState& defined : character.States)
            if (defined.Id == state.State)
                label = defined.Label;
        const std::optional<int> own = words.FindState(df, label);
        parts << (own ? words.StateName(df, *own) : label);
    }
    // For example, A with a modifier then B gives "B|A"; stable_partition keeps document order
    // within each group.
    return parts.join(QLatin1Char('|'));
}

void TSddImport::AddPlaces(const TSddDataset::TDescription& description, QStringList& cells)
{
    QStringList states;
    QStringList regions;
    for (const QString& id : description.Areas) {
        const TSddDataset::TArea area = FData.Areas.value(id);
        std::optional<TLocation> place;
        // An id equal to TSddIds' id for a place is taken first; the label is tried only after.
        for (int own = lsAust; own <= lsXTas && !place; ++own)
            if (id == TSddIds::Area(TLocation(own)))
                place = TLocation(own);
        // An area whose Detail reads "Region", in any letter case, is looked up with FindPlace's
        // first argument false only; any other area tries true, then false.
        const bool region = area.Detail.compare(QStringLiteral("Region"), Qt::CaseInsensitive) == 0;
        if (!place)
            place = TTableWords::FindPlace(!region, area.Label);
        if (!place && !region)
            place = TTableWords::FindPlace(false, area.Label);
        if (!place) {
            // Unmatched areas are listed by label, or by id when they have no label, and left out
            // of the row.
            FSkippedAreas << (area.Label.isEmpty() ? id : area.Label);
            continue;
        }
        (*place >= lsNECoast ? regions : states) << TTableWords::PlaceName(*place);
    }
    // The split above follows TLocation order: places from lsNECoast on are regions, those before
    // it are states.
    cells[tfStates] = states.join(QLatin1Char('|'));
    cells[tfRegions] = regions.join(QLatin1Char('|'));
}

TDiagFeature TSddImport::PageOf(const QString& mediaId, const QString& label) const
{
    // dfLocation is matched here by id only; in labels it is found by the words "map" and
    // "distribution".
    QList<TDiagFeature> pages = TSpeciesRecord::PicturePages();
    pages << dfLocation;
    const TDefn& words = TDefn::Words();
    // An id of exactly four dash-separated parts, "m" first and a page's short feature name
    // second, names that page directly.
    const QStringList parts = mediaId.split(QLatin1Char('-'));
    for (TDiagFeature page : pages)
        if (parts.size() == 4 && parts.at(0) == QLatin1String("m") &&
            parts.at(1) == words.FeatureToName(page))
            return page;
    // Otherwise the lower-case label is searched for each picture page's long or short name, and
    // the first page in PicturePages order wins. After that, "map" or "distribution" gives the
    // location map and "scale" the cuticle page.
    const QString text = label.toLower();
    for (TDiagFeature page : TSpeciesRecord::PicturePages())
        if (text.contains(words.FeatureToLong(page).toLower()) ||
            text.contains(words.FeatureToName(page).toLower()))
            return page;
    if (text.contains(QStringLiteral("map")) || text.contains(QStringLiteral("distribution")))
        return dfLocation;
    if (text.contains(QStringLiteral("scale")))
        return dfCuticle;
    return dfNone;
}

void TSddImport::AddPictures(const TSddDataset::TDescription& description, TSpeciesRecord& record,
                             QStringList& problems)
{
    for (const QString& id : description.Media) {
        const TSddDataset::TMedia media = FData.Media.value(id);
        const TDiagFeature page = PageOf(id, media.Label);
        if (page == dfNone) {
            // A picture that fits no page is only listed for the user, not reported as a problem
            // of the row.
            FSkippedPictures << QStringLiteral("%1 (%2)").arg(media.Href, record.Latin);
            continue;
        }
        // Hrefs are resolved against the document's folder, which Read sets; QDir::filePath keeps
        // an absolute href as it is.
        QFile file(QDir(FFolder).filePath(media.Href));
        const QByteArray jpeg =
            file.open(QIODevice::ReadOnly) ? AsJpeg(file.readAll()) : QByteArray();
        // A missing file, or one that is no picture, becomes a problem for this row in the
        // preview.
        if (jpeg.isEmpty()) {
            problems << QStringLiteral("The picture \"%1\" is not there beside the document, or "
                                       "is no picture.")
                            .arg(media.Href);
            continue;
        }
        // A later map replaces an earlier one; other pages collect every picture with its label.
        if (page == dfLocation)
            record.Map = jpeg;
        else
            record.PicturesOf(page) << TRecordPicture{jpeg, media.Label};
    }
}

TTablePreview TSddImport::Preview(const std::function<void(int, int)>& progress)
{
    // Cleared here, since pictures are only looked at while the preview runs.
    FSkippedPictures.clear();
    const TCsvTable table = Table();
    TTableImport import(FDefnServer, FIniFiler);
    import.SetRowFinisher([this](int row, TSpeciesRecord& record, QStringList& problems) {
        // Row 0 of the table is the headings, so table row r belongs to description r - 1.
        AddPictures(FData.Descriptions.at(row - 1), record, problems);
});
// The column mapping is proposed from the headings that Table wrote.
return import.Preview(table, TTableMapping::Propose(table.Rows.first()), progress);
}

QList<int> TSddImport::Write(const TTablePreview& preview, bool createTaxa,
                             const std::function<void(int, int)>& progress)
{
    // A fresh TTableImport writes the preview, with no row finisher set.
    return TTableImport(FDefnServer, FIniFiler).Write(preview, createTaxa, progress);
}
