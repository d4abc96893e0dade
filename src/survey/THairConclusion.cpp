/*
 * Turns a hair's conclusion into words, checks it before it is kept, and writes it to and reads it
 * from JSON. The kind and qualifier are stored as words and found again by their place in the
 * fixed name arrays, so those arrays must follow the order of TKind and TQualifier. FromJson
 * reverses ToJson field by field. It raises EVelloraError only for a kind or qualifier word it
 * does not know, and leaves other missing fields empty or zero for Check to judge.
 */
#include "THairConclusion.h"

#include "TSurveyText.h"
#include "core/EVelloraError.h"

#include <QJsonArray>
#include <algorithm>

namespace {
const QString cKind = QStringLiteral("kind");
const QString cSpecies = QStringLiteral("species");
const QString cId = QStringLiteral("id");
const QString cScientific = QStringLiteral("scientificName");
const QString cVernacular = QStringLiteral("vernacularName");
const QString cReason = QStringLiteral("reason");
const QString cQualifier = QStringLiteral("qualifier");
const QString cExaminer = QStringLiteral("examiner");
const QString cWhen = QStringLiteral("when");
const QString cRemark = QStringLiteral("remark");

// Entry i names the TKind enumerator of value i; KindName and fromName both rely on that order.
const QString cKindNames[] = {QStringLiteral("one"), QStringLiteral("one of"),
                              QStringLiteral("not identified")};
// Ordered like TQualifier, as cKindNames is ordered like TKind.
const QString cQualifierNames[] = {QStringLiteral("certain"), QStringLiteral("probable"),
                                   QStringLiteral("possible")};

// Finds a stored word's enumerator by its index; for example "one of" is at index 1 and gives
// ckOneOf. A word not in the array raises EVelloraError rather than falling back to a default.
template <typename E, size_t N> E fromName(const QString (&names)[N], const QString& name)
{
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name)
            return E(i);
    throw EVelloraError(QStringLiteral("The hair's conclusion is damaged: \"%1\" is not one of "
                                       "the words kept for it.")
                            .arg(name));
}
} // namespace

QString THairConclusion::KindName(TKind kind)
{
    return cKindNames[kind];
}

QString THairConclusion::QualifierName(TQualifier qualifier)
{
    return cQualifierNames[qualifier];
}

// A not-identified conclusion reads as its kind name alone. Otherwise the scientific names are
// joined in list order, so ckOneOf with A then B gives "one of A | B", and ckOne with one taxon
// gives just its name.
QString THairConclusion::Words(TKind kind, const QList<TSurveyTaxon>& species)
{
    if (kind == ckNotIdentified)
        return KindName(ckNotIdentified);
    QStringList names;
    for (const TSurveyTaxon& taxon : species)
        names << taxon.FScientific;
    const QString joined = names.join(QStringLiteral(" | "));
    return kind == ckOneOf ? QStringLiteral("one of ") + joined : joined;
}

// Rules are tested in turn, and the first one broken raises its own message, so the user mends one
// thing at a time. The kind must agree with the species count: exactly one for ckOne, two or more
// for ckOneOf, none for ckNotIdentified, which also needs a reason that is not blank once trimmed.
void THairConclusion::Check() const
{
    if (FKind == ckOne && FSpecies.size() != 1)
        throw EVelloraError(QStringLiteral("Choose the one species the hair is, or conclude "
                                           "\"one of\" a set."));
    if (FKind == ckOneOf && FSpecies.size() < 2)
        throw EVelloraError(QStringLiteral("\"One of\" needs at least two species; with one, "
                                           "conclude that species."));
    if (FKind == ckNotIdentified && !FSpecies.isEmpty())
        throw EVelloraError(QStringLiteral("A hair not identified names no species."));
    if (FKind == ckNotIdentified && FReason.trimmed().isEmpty())
        throw EVelloraError(QStringLiteral("Say why the hair was not identified."));
    if (!FWhen.isValid())
        throw EVelloraError(QStringLiteral("The conclusion needs the date and time it was made."));
    TSurveyText::Check(QStringLiteral("reason"), FReason);
    TSurveyText::Check(QStringLiteral("examiner"), FExaminer);
    TSurveyText::Check(QStringLiteral("remark"), FRemark);
    for (const TSurveyTaxon& taxon : FSpecies) {
        TSurveyText::Check(QStringLiteral("scientific name"), taxon.FScientific);
        TSurveyText::Check(QStringLiteral("common name"), taxon.FVernacular);
    }
}

// Orders by id alone, so a set entered as B, A and one entered as A, B become equal lists and give
// the same words.
void THairConclusion::SortSpecies()
{
    std::sort(FSpecies.begin(), FSpecies.end(),
              [](const TSurveyTaxon& a, const TSurveyTaxon& b) { return a.FId < b.FId; });
}

// The time goes out in UTC with milliseconds, so FromJson gets back the same instant.
QJsonObject THairConclusion::ToJson() const
{
    QJsonArray species;
    for (const TSurveyTaxon& taxon : FSpecies)
        species.append(QJsonObject{
            {cId, taxon.FId}, {cScientific, taxon.FScientific}, {cVernacular, taxon.FVernacular}});
    return {{cKind, KindName(FKind)}, {cSpecies, species},
            {cReason, FReason},       {cQualifier, QualifierName(FQualifier)},
            {cExaminer, FExaminer},   {cWhen, FWhen.toUTC().toString(Qt::ISODateWithMs)},
            {cRemark, FRemark}};
}

THairConclusion THairConclusion::FromJson(const QJsonObject& json)
{
    THairConclusion conclusion;
    conclusion.FKind = fromName<TKind>(cKindNames, json.value(cKind).toString());
    // Species are read in stored order, unsorted and unchecked; a missing array gives an empty
    // list.
    for (const QJsonValue& taxon : json.value(cSpecies).toArray())
        conclusion.FSpecies.append(
            {taxon[cId].toInt(), taxon[cScientific].toString(), taxon[cVernacular].toString()});
    conclusion.FReason = json.value(cReason).toString();
    conclusion.FQualifier =
        fromName<TQualifier>(cQualifierNames, json.value(cQualifier).toString());
    conclusion.FExaminer = json.value(cExaminer).toString();
    // An absent or unreadable time gives an invalid QDateTime, which Check rejects.
    conclusion.FWhen = QDateTime::fromString(json.value(cWhen).toString(), Qt::ISODateWithMs);
    conclusion.FRemark = json.value(cRemark).toString();
    return conclusion;
}
