/*
 * Finds what stops a species record from being saved, as a list of problems each tied to a field,
 * a page and a picture index. Known reads the stored species' ids and names, the taxon placements
 * and each level's taxa. Problems then runs the name, taxon, placement, hair and picture checks in
 * that order, all adding to one list. Problems reads that data for each record, passing the
 * record's own id as except. ProblemsOfNew reads it once with 0 and checks each record against the
 * stored data only.
 */
#include "TSpeciesValidator.h"

#include "TSpeciesReader.h"
#include "TSpeciesRecord.h"
#include "core/Common.h"
#include "core/FeatureCode.h"
#include "core/PictureWords.h"
#include "core/TDefn.h"
#include "data/TDefnServer.h"
#include "data/TServer.h"
#include "data/TTableLayouts.h"
#include "data/TTaxonPlaces.h"
#include "platform/TField.h"
#include "platform/TTable.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>

namespace {
// The size of a text field of a layout.
int SizeOf(const TTableLayout& layout, const QString& field)
{
    // Matches the field name whatever its case. Returns 0 when the layout has no such field, so
    // any non-empty text checked against that size counts as too long.
    for (const TFieldDef& def : layout.Fields)
        if (def.Name.compare(field, Qt::CaseInsensitive) == 0)
            return def.Size;
    return 0;
}

QString Lower(const QString& text)
{
    // Lowers only the first character so a long name can sit mid-sentence, as "Sub-class" becomes
    // "sub-class". An empty text is returned as it is, since front() needs a character.
    return text.isEmpty() ? text : text.front().toLower() + text.mid(1);
}

QString LevelWord(TLevelType level)
{
    return level == ltSubClass ? QStringLiteral("sub-class")
           : level == ltOrder  ? QStringLiteral("order")
                               : QStringLiteral("family");
}

TRecordField LevelField(TLevelType level)
{
    return level == ltSubClass ? rfSubClass : level == ltOrder ? rfOrder : rfFamily;
}

// Two names are the same whatever their letter case and surrounding blanks.
bool SameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool IsJpeg(const QByteArray& bytes)
{
    // The reader guesses the format from the bytes themselves. A picture passes only if that guess
    // is JPEG and the whole image decodes, so a JPEG header over damaged data fails.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    return reader.format() == "jpeg" && !reader.read().isNull();
}

// A taxon named in place has no id yet: it stands in a placement as minus its level.
int PlacedId(TLevelType level, const TTaxon& taxon)
{
    return taxon.IsNew() ? -int(level) : taxon.Id;
}

QString PageWord(TDiagFeature page)
{
    return Lower(TDefn::Words().FeatureToLong(page));
}
} // namespace

int TSpeciesValidator::SpeciesNameSize(bool latin)
{
    return SizeOf(TTableLayouts::Species(),
                  latin ? QStringLiteral("Latin") : QStringLiteral("Common"));
}

struct TSpeciesValidator::TKnown
{
    struct TNames
    {
        int Id = 0;
        QString Latin;
        QString Common;
    };
    // Every species, `except` too: its names are its own to keep.
    QList<TNames> Species;
    QHash<int, QList<TTaxon>> Taxa;
    TTaxonPlaces Places;

    // Falls back to "species N" for an id not in the list, so a placement message never shows an
    // empty name.
    QString LatinOf(int id) const
    {
        for (const TNames& names : Species)
            if (names.Id == id)
                return names.Latin.trimmed();
        return QStringLiteral("species %1").arg(id);
    }
};

TSpeciesValidator::TSpeciesValidator(TDefnServer& defnServer) : FDefnServer(defnServer) {}

TSpeciesValidator::TKnown TSpeciesValidator::Known(int except) const
{
    // Opens its own table on the server's session with no joint transaction attached.
    TTable species(FDefnServer.GetServer()->Session(), cHierarchyDb, TTableLayouts::Species().Name);
    species.Open();
    // The placements are read before the rows are walked. The loop below starts again from First,
    // so it does not depend on where Read leaves the cursor.
    TKnown known{{}, {}, TTaxonPlaces::Read(species, except)};
    const TField& id = species.FieldByName(QStringLiteral("id"));
    const TField& latin = species.FieldByName(QStringLiteral("Latin"));
    const TField& common = species.FieldByName(QStringLiteral("Common"));
    for (species.First(); !species.Eof(); species.Next())
        known.Species << TKnown::TNames{id.AsInteger(), latin.AsString(), common.AsString()};
    const TSpeciesReader reader(FDefnServer);
    for (TLevelType level : {ltSubClass, ltOrder, ltFamily})
        known.Taxa[level] = reader.Taxa(level);
    return known;
}

TRecordProblems TSpeciesValidator::Problems(const TSpeciesRecord& record) const
{
    return Problems(record, Known(record.Id));
}

QList<TRecordProblems> TSpeciesValidator::ProblemsOfNew(const QList<TSpeciesRecord>& records) const
{
    // One read serves the whole batch, so records of the batch never see each other's names: two
    // new records with the same name both pass here.
    const TKnown known = Known(0);
    QList<TRecordProblems> problems;
    for (const TSpeciesRecord& record : records)
        problems << Problems(record, known);
    return problems;
}

TRecordProblems TSpeciesValidator::Problems(const TSpeciesRecord& record, const TKnown& known) const
{
    TRecordProblems problems;
    CheckNames(record, known, problems);
    CheckTaxa(record, known, problems);
    CheckPlace(record, known, problems);
    CheckHair(record, problems);
    CheckPictures(record, problems);
    return problems;
}

QString TSpeciesValidator::NameKey(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

namespace {
struct TName
{
    TRecordField Field;
    QString Text;
    const char* Word;
};

// Each name is trimmed once here, so the length, emptiness and duplicate checks all ignore
// surrounding blanks. Word is the spelling used inside messages.
QList<TName> NamesOf(const TSpeciesRecord& record)
{
    return {{rfLatin, record.Latin.trimmed(), "Latin"},
            {rfCommon, record.Common.trimmed(), "common"}};
}
} // namespace

TRecordProblems TSpeciesValidator::NameProblems(const TSpeciesRecord& record)
{
    TRecordProblems problems;
    const TTableLayout layout = TTableLayouts::Species();
    for (const TName& name : NamesOf(record)) {
        const QString word = QLatin1String(name.Word);
        const int size = SizeOf(layout, name.Field == rfLatin ? "Latin" : "Common");
        // Control characters are looked for in the untrimmed name, since trimming would drop a
        // leading or trailing tab or line break before it could be reported.
        const QString control = ControlCharProblem(
            word + QStringLiteral(" name"), name.Field == rfLatin ? record.Latin : record.Common);
        // At most one of these problems is reported per name: the first that applies, in this
        // order.
        if (!control.isEmpty())
            problems << TRecordProblem{name.Field, dfNone, -1, control};
        else if (name.Text.isEmpty())
            problems << TRecordProblem{name.Field, dfNone, -1,
                                       QStringLiteral("Enter the species' %1 name.").arg(word)};
        else if (name.Text.size() > size)
            problems << TRecordProblem{
                name.Field, dfNone, -1,
                QStringLiteral("The %1 name has %2 characters; at most %3 fit.")
                    .arg(word)
                    .arg(name.Text.size())
                    .arg(size)};
    }
    // A genus and a species, and a subspecies where the species has them.
    static const QRegularExpression latinWords(QStringLiteral("^\\S+ \\S+( \\S+)?$"));
    // The pattern needs exactly one space between words, so "Vombatus  ursinus" with two spaces,
    // or a lone genus, fails. An empty name is skipped, as the loop above has already reported it.
    const QString latin = record.Latin.trimmed();
    if (!latin.isEmpty() && !latinWords.match(latin).hasMatch())
        problems << TRecordProblem{rfLatin, dfNone, -1,
                                   QStringLiteral("The Latin name \"%1\" must be the genus and "
                                                  "the species, then the subspecies if there is "
                                                  "one, as in \"Vombatus ursinus\" or "
                                                  "\"Petrogale lateralis hacketti\".")
                                       .arg(ShowControlChars(latin))};
    return problems;
}

void TSpeciesValidator::CheckNames(const TSpeciesRecord& record, const TKnown& known,
                                   TRecordProblems& problems) const
{
    problems << NameProblems(record);
    const QList<TName> names = NamesOf(record);
    for (const TKnown::TNames& species : known.Species) {
        // The record's own stored row is skipped, so an edit that keeps its names does not clash
        // with itself.
        if (species.Id == record.Id)
            continue;
        for (const TName& name : names) {
            const QString& other = name.Field == rfLatin ? species.Latin : species.Common;
            // Each name is compared only with the same kind of name of the other species, trimmed
            // and whatever the case. One species sharing both names gives two problems.
            if (!name.Text.isEmpty() && SameName(name.Text, other))
                problems << TRecordProblem{
                    name.Field, dfNone, -1,
                    QStringLiteral("%1 already has the %2 name \"%3\".")
                        .arg(ShowControlChars(QStringLiteral("%1 (%2)").arg(
                                 species.Latin.trimmed(), species.Common.trimmed())),
                             QLatin1String(name.Word), ShowControlChars(other.trimmed()))};
        }
    }
}

void TSpeciesValidator::CheckTaxa(const TSpeciesRecord& record, const TKnown& taxa,
                                  TRecordProblems& problems) const
{
    const QList<QPair<TLevelType, const TTaxon*>> levels{
        {ltSubClass, &record.SubClass}, {ltOrder, &record.Order}, {ltFamily, &record.Family}};
    for (const auto& [level, taxon] : levels) {
        const QString word = LevelWord(level);
        const TRecordField field = LevelField(level);
        const QList<TTaxon>& known = taxa.Taxa.value(level);
        const auto problem = [&](const QString& message) {
            problems << TRecordProblem{field, dfNone, -1, message};
        };
        // A taxon chosen from the list only has to exist among that level's taxa. The checks after
        // this block apply only to a taxon named in place.
        if (!taxon->IsNew()) {
            const bool found = std::any_of(known.begin(), known.end(),
                                           [&](const TTaxon& t) { return t.Id == taxon->Id; });
            if (!found)
                problem(QStringLiteral("The %1 chosen (id %2) is not in the hierarchy; choose "
                                       "another.")
                            .arg(word)
                            .arg(taxon->Id));
            continue;
        }
        const QString latin = taxon->Latin.trimmed();
        for (const auto& [kind, text] :
             {std::pair{"Latin", &taxon->Latin}, {"common", &taxon->Common}}) {
            const QString control = ControlCharProblem(
                QStringLiteral("new %1's %2 name").arg(word, QLatin1String(kind)), *text);
            if (!control.isEmpty())
                problem(control);
        }
        // Both the Latin and the common name of a new taxon are held to the size of the level
        // table's Latin field.
        const int size = SizeOf(TTableLayouts::Level(level), QStringLiteral("Latin"));
        // Only one of "missing" and "too long" can be reported. Control characters and an existing
        // taxon with the same Latin name add their own problems.
        if (latin.isEmpty())
            problem(QStringLiteral("Choose a %1, or name a new one.").arg(word));
        else if (latin.size() > size || taxon->Common.trimmed().size() > size)
            problem(QStringLiteral("A %1's names hold at most %2 characters.").arg(word).arg(size));
        // The match uses SameName, so a new name that differs from a stored one only in case or
        // blanks is refused, and the user is pointed to the stored taxon.
        for (const TTaxon& other : known)
            if (!latin.isEmpty() && SameName(other.Latin, latin))
                problem(QStringLiteral("There is a %1 named \"%2\" already; choose it from the "
                                       "list.")
                            .arg(word, other.Latin));
    }
}

// A chosen order must lie in the chosen sub-class and a chosen family in the chosen order, as
// the other species place them; a taxon named in place lies where the record puts it.
void TSpeciesValidator::CheckPlace(const TSpeciesRecord& record, const TKnown& known,
                                   TRecordProblems& problems) const
{
    const TTaxonPlaces& places = known.Places;
    const TPlacement placement{record.Id, PlacedId(ltSubClass, record.SubClass),
                               PlacedId(ltOrder, record.Order), PlacedId(ltFamily, record.Family)};
    // Turns a level and id from the placement into a name for messages. It tries, in order: a
    // species through LatinOf, the record's own taxon by its typed Latin name, then a stored
    // taxon, and last "id N".
    const auto name = [&](TLevelType level, int id) -> QString {
        if (level == ltSpecies)
            return known.LatinOf(id);
        const TTaxon& own = level == ltSubClass ? record.SubClass
                            : level == ltOrder  ? record.Order
                                                : record.Family;
        // Matching the record's own placed id first lets a taxon named in place, which no stored
        // list holds, show its typed name.
        if (id == PlacedId(level, own) && !own.Latin.isEmpty())
            return own.Latin.trimmed();
        for (const TTaxon& taxon : known.Taxa.value(level))
            if (taxon.Id == id)
                return taxon.Latin;
        return QStringLiteral("id %1").arg(id);
    };
    TLevelType level = ltNone;
    // Problem reports through level which level broke the rule; an empty message means the
    // placement fits.
    const QString problem = places.Problem(placement, name, &level);
    if (problem.isEmpty())
        return;
    // Any level but order is taken as the family. The advice then names the parent the record
    // chose, so an order clash ends with "Choose an order of the sub-class X, or name a new one."
    const bool order = level == ltOrder;
    problems << TRecordProblem{
        LevelField(level), dfNone, -1,
        problem + QStringLiteral(" Choose %1 of the %2 %3, or name a new "
                                 "one.")
                      .arg(order ? QStringLiteral("an order") : QStringLiteral("a family"),
                           LevelWord(order ? ltSubClass : ltOrder),
                           name(order ? ltSubClass : ltOrder,
                                order ? placement.SubClass : placement.Order))};
}

void TSpeciesValidator::CheckHair(const TSpeciesRecord& record, TRecordProblems& problems) const
{
    const TDefn& words = TDefn::Words();
    // Every feature from cFirstFeature to cLastFeature needs a usual state; Usual is indexed by
    // the feature's value.
    for (int df = TSpeciesRecord::cFirstFeature; df <= TSpeciesRecord::cLastFeature; ++df) {
        const TDiagFeature feature = TDiagFeature(df);
        const std::optional<int>& usual = record.Usual[size_t(df)];
        const QString name = Lower(words.FeatureToLong(feature));
        // Diameter and length hold a measurement, not a state, so they only have to be at least 0,
        // with 0 meaning not known. Every other feature must lie from 0 to its last state: with a
        // last state of 4, a value of 5 is refused.
        const bool measured = feature == dfDiameter || feature == dfLength;
        if (!usual)
            problems << TRecordProblem{
                rfUsualState, feature, -1,
                measured ? QStringLiteral("Enter the %1, or 0 when it is not known.").arg(name)
                         : QStringLiteral("Choose the usual %1, or \"Unknown\".").arg(name)};
        else if (*usual < 0 || (!measured && *usual > LastFeatureState(feature)))
            problems << TRecordProblem{
                rfUsualState, feature, -1,
                QStringLiteral("There is no %1 state %2.").arg(name).arg(*usual)};
    }
}

void TSpeciesValidator::CheckPictures(const TSpeciesRecord& record, TRecordProblems& problems) const
{
    // One caption limit, read from the Label0 field of the dfXct picture table, is applied to
    // every caption on every page.
    const int captionSize = SizeOf(TTableLayouts::ReferenceImage(dfXct), QStringLiteral("Label0"));
    for (TDiagFeature page : TSpeciesRecord::PicturePages()) {
        const QList<TRecordPicture>& pictures = record.PicturesOf(page);
        // An overfull page is reported once, at index cMaxPictures, the first picture that does
        // not fit. Every picture, including that one and later ones, is still checked below.
        if (pictures.size() > TSpeciesRecord::cMaxPictures)
            problems << TRecordProblem{rfPicture, page, TSpeciesRecord::cMaxPictures,
                                       QStringLiteral("The %1 page has %2 pictures; at most %3 "
                                                      "fit.")
                                           .arg(PageWord(page))
                                           .arg(pictures.size())
                                           .arg(TSpeciesRecord::cMaxPictures)};
        for (int i = 0; i < pictures.size(); ++i) {
            if (!IsJpeg(pictures[i].Jpeg))
                problems << TRecordProblem{
                    rfPicture, page, i,
                    NotAPicture(
                        QStringLiteral("Picture %1 of the %2 page").arg(i + 1).arg(PageWord(page)),
                        QStringLiteral("it is not a JPEG"))};
            if (pictures[i].Caption.size() > captionSize)
                problems << TRecordProblem{
                    rfCaption, page, i,
                    QStringLiteral("The caption of picture %1 of the %2 page has %3 characters; "
                                   "at most %4 fit.")
                        .arg(i + 1)
                        .arg(PageWord(page))
                        .arg(pictures[i].Caption.size())
                        .arg(captionSize)};
        }
    }
}
