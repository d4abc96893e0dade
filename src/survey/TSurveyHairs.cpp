/*
 * Keeps a survey's hairs across three tables: the hair row holds the criteria as compact JSON, the
 * in-play ids as space-separated text and the conclusion's columns, while its species go to
 * hair_species and its images to hair_image. The read method rebuilds records from three queries
 * that share one condition and joins them in memory by hair id. Record and EditConclusion check
 * their input before opening a change, then do every write inside FFile.Write, so a failure keeps
 * none of it. EditConclusion also stores the earlier and the new conclusion in conclusion_change,
 * which History reads back.
 */
#include "TSurveyHairs.h"

#include "TSurveyFile.h"
#include "TSurveySamples.h"
#include "TSurveyText.h"
#include "core/EVelloraError.h"
#include "platform/TSqliteConnection.h"

#include <QHash>
#include <QJsonDocument>

namespace {
QString jsonText(const QJsonObject& json)
{
    // Compact output keeps the stored JSON on one line with no spacing.
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

QJsonObject jsonObject(const QString& text)
{
    // Text that is not a JSON object gives an empty object, because a null or non-object document
    // yields an empty object().
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QString idsText(const QList<int>& ids)
{
    // The ids {3, 17} become "3 17", and an empty list becomes empty text, which idsOf turns back
    // into an empty list because empty parts are skipped.
    QStringList texts;
    for (int id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(' '));
}

QList<int> idsOf(const QString& text)
{
    QList<int> ids;
    for (const QString& id : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        ids << id.toInt();
    return ids;
}

QString whenText(const QDateTime& when)
{
    // Converting to UTC first makes every stored time comparable whatever the local zone was, and
    // milliseconds are kept so two close changes stay apart.
    return when.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime whenOf(const QString& text)
{
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

// Every text of the hair, and each image's name and measurements, must pass its check before
// anything is written.
void checkHair(const THairRecord& hair)
{
    hair.FConclusion.Check();
    TSurveyText::Check(QStringLiteral("species group"), hair.FGroup);
    TSurveyText::Check(QStringLiteral("data folder"), hair.FDataFolder);
    for (const THairImage& image : hair.FImages) {
        TSurveyText::Check(QStringLiteral("image's name"), image.FPath);
        TSurveyText::Check(QStringLiteral("image's measurements"), image.FMeasurements);
    }
}

// Binds the six conclusion columns from placeholder first onward: kind, reason, qualifier,
// examiner, time, remark. Record passes 7 (placeholders 7 to 12), and EditConclusion passes 1 and
// binds the hair id at 7. The species are not bound here; writeSpecies keeps them.
void bindConclusion(TSqliteStatement& write, int first, const THairConclusion& conclusion)
{
    write.Bind(first, int(conclusion.FKind));
    write.Bind(first + 1, conclusion.FReason);
    write.Bind(first + 2, int(conclusion.FQualifier));
    write.Bind(first + 3, conclusion.FExaminer);
    write.Bind(first + 4, whenText(conclusion.FWhen));
    write.Bind(first + 5, conclusion.FRemark);
}
} // namespace

// where is an SQL condition on the alias h with ?1 bound to id. The same condition is pasted into
// all three queries, so the species and image rows belong to exactly the hairs read first.
QList<THairRecord> TSurveyHairs::read(const QString& where, qint64 id) const
{
    TSqliteConnection& db = FFile.Connection();
    TSqliteStatement rows = db.Prepare(
        QStringLiteral("SELECT id, sample, number, criteria, grp, data_folder, fingerprint, "
                       "in_play, conclusion, reason, qualifier, examiner, identified, remark "
                       "FROM hair h WHERE %1 ORDER BY sample, number")
            .arg(where));
    rows.Bind(1, id);
    QList<THairRecord> hairs;
    QHash<qint64, qsizetype> index;
    while (rows.Step()) {
        THairRecord hair;
        hair.FId = rows.Int64(0);
        hair.FSample = rows.Int64(1);
        hair.FNumber = int(rows.Int64(2));
        hair.FCriteria = THairCriteria::FromJson(jsonObject(rows.Value(3).toString()));
        hair.FGroup = rows.Value(4).toString();
        hair.FDataFolder = rows.Value(5).toString();
        hair.FFingerprint = rows.Value(6).toString();
        hair.FInPlay = idsOf(rows.Value(7).toString());
        THairConclusion& c = hair.FConclusion;
        c.FKind = THairConclusion::KindFrom(rows.Int64(8));
        c.FReason = rows.Value(9).toString();
        c.FQualifier = THairConclusion::QualifierFrom(rows.Int64(10));
        c.FExaminer = rows.Value(11).toString();
        c.FWhen = whenOf(rows.Value(12).toString());
        c.FRemark = rows.Value(13).toString();
        // The position of each hair by id lets the later species and image rows be attached
        // without searching the list.
        index.insert(hair.FId, hairs.size());
        hairs << hair;
    }
    TSqliteStatement species = db.Prepare(
        QStringLiteral("SELECT hair, species, scientific, vernacular FROM hair_species WHERE "
                       "hair IN (SELECT id FROM hair h WHERE %1) ORDER BY hair, species")
            .arg(where));
    species.Bind(1, id);
    // Species come back ordered by species id, which is the order SortSpecies gives before a
    // write.
    while (species.Step())
        hairs[index.value(species.Int64(0))].FConclusion.FSpecies.append(
            {int(species.Int64(1)), species.Value(2).toString(), species.Value(3).toString()});
    TSqliteStatement images = db.Prepare(
        QStringLiteral("SELECT hair, path, measurements FROM hair_image WHERE hair IN (SELECT id "
                       "FROM hair h WHERE %1) ORDER BY hair, position")
            .arg(where));
    images.Bind(1, id);
    // Ordering by position restores the images in the order Record stored them.
    while (images.Step())
        hairs[index.value(images.Int64(0))].FImages.append(
            {images.Value(1).toString(), images.Value(2).toString()});
    return hairs;
}

QList<THairRecord> TSurveyHairs::Of(qint64 sample) const
{
    // With sample 0 the condition becomes "?1 = 0", which is true for every hair because ?1 is
    // bound to that same 0. Both forms therefore take one parameter.
    return read(sample ? QStringLiteral("h.sample = ?1") : QStringLiteral("?1 = 0"), sample);
}

THairRecord TSurveyHairs::Get(qint64 id) const
{
    const QList<THairRecord> one = read(QStringLiteral("h.id = ?1"), id);
    // An empty list means no hair has this id.
    if (one.isEmpty())
        throw EVelloraError(QStringLiteral("The survey has no hair %1; its sample may have been "
                                           "deleted.")
                                .arg(id));
    return one.first();
}

// Replaces the hair's species: it deletes all of the hair's rows, then inserts one row for each
// taxon. It must run inside FFile.Write so the delete and the inserts are kept or lost together.
void TSurveyHairs::writeSpecies(qint64 hair, const THairConclusion& conclusion)
{
    TSqliteConnection& db = FFile.Connection();
    TSqliteStatement clear = db.Prepare(QStringLiteral("DELETE FROM hair_species WHERE hair = ?1"));
    clear.Bind(1, hair);
    clear.Step();
    const TStatementCache::TLease add = db.Cached(QStringLiteral(
        "INSERT INTO hair_species(hair, species, scientific, vernacular) VALUES (?1, ?2, ?3, ?4)"));
    for (const TSurveyTaxon& taxon : conclusion.FSpecies) {
        // The cached statement is reused for each taxon, so it is reset before each new set of
        // bindings.
        add->Reset();
        add->Bind(1, hair);
        add->Bind(2, taxon.FId);
        add->Bind(3, taxon.FScientific);
        add->Bind(4, taxon.FVernacular);
        add->Step();
    }
}

qint64 TSurveyHairs::Record(THairRecord hair)
{
    // Sorting first makes the stored order of species the one read returns and the one
    // EditConclusion compares against.
    hair.FConclusion.SortSpecies();
    checkHair(hair);
    // The sample is checked before the change is opened, so a missing sample raises with nothing
    // written.
    if (!TSurveySamples(FFile).Has(hair.FSample))
        throw EVelloraError(QStringLiteral("The hair was not saved: its sample is no longer in "
                                           "the survey; it may have been deleted."));
    qint64 id = 0;
    FFile.Write(QStringLiteral("The hair"), [&] {
        TSqliteConnection& db = FFile.Connection();
        // The number is worked out in SQL from ?1, the sample, within the same change as the
        // insert: a sample whose hairs are numbered 1, 2 and 5 gives the new hair 6, and a sample
        // with no hairs gives 1.
        const TStatementCache::TLease write = db.Cached(QStringLiteral(
            "INSERT INTO hair(sample, number, criteria, grp, data_folder, fingerprint, in_play, "
            "conclusion, reason, qualifier, examiner, identified, remark) VALUES (?1, "
            "(SELECT coalesce(max(number), 0) + 1 FROM hair WHERE sample = ?1), ?2, ?3, ?4, ?5, "
            "?6, ?7, ?8, ?9, ?10, ?11, ?12)"));
        write->Reset();
        write->Bind(1, hair.FSample);
        write->Bind(2, jsonText(hair.FCriteria.ToJson()));
        write->Bind(3, hair.FGroup);
        write->Bind(4, hair.FDataFolder);
        write->Bind(5, hair.FFingerprint);
        write->Bind(6, idsText(hair.FInPlay));
        bindConclusion(*write, 7, hair.FConclusion);
        write->Step();
        // The new row's id keys the species and image rows and is returned. When Write raises, the
        // exception leaves Record before the return.
        id = db.LastInsertRowId();
        writeSpecies(id, hair.FConclusion);
        const TStatementCache::TLease image = db.Cached(QStringLiteral(
            "INSERT INTO hair_image(hair, position, path, measurements) VALUES (?1, ?2, ?3, ?4)"));
        for (qsizetype i = 0; i < hair.FImages.size(); ++i) {
            image->Reset();
            image->Bind(1, id);
            // Positions count from 0 in list order, so the images read back in the order given.
            image->Bind(2, qint64(i));
            image->Bind(3, hair.FImages.at(i).FPath);
            image->Bind(4, hair.FImages.at(i).FMeasurements);
            image->Step();
        }
    });
    return id;
}

void TSurveyHairs::EditConclusion(qint64 hair, THairConclusion now, const QString& by)
{
    // Sorting the species before the comparison keeps a mere reordering from counting as a change.
    // When nothing differs, the method returns without a write or a history entry.
    now.SortSpecies();
    now.Check();
    TSurveyText::Check(QStringLiteral("examiner"), by);
    // Get raises for an unknown hair before any change is opened.
    const THairConclusion was = Get(hair).FConclusion;
    if (was == now)
        return;
    FFile.Write(QStringLiteral("The changed conclusion"), [&] {
        TSqliteConnection& db = FFile.Connection();
        TSqliteStatement update = db.Prepare(
            QStringLiteral("UPDATE hair SET conclusion = ?1, reason = ?2, qualifier = ?3, "
                           "examiner = ?4, identified = ?5, remark = ?6 WHERE id = ?7"));
        bindConclusion(update, 1, now);
        update.Bind(7, hair);
        update.Step();
        writeSpecies(hair, now);
        TSqliteStatement history = db.Prepare(
            QStringLiteral("INSERT INTO conclusion_change(hair, changed, by, was, now) VALUES "
                           "(?1, ?2, ?3, ?4, ?5)"));
        history.Bind(1, hair);
        // The time of the change is now, in UTC, and is kept apart from the conclusion's own time
        // (FWhen).
        history.Bind(2, whenText(QDateTime::currentDateTimeUtc()));
        history.Bind(3, by);
        // Both conclusions are stored whole as JSON, so History can rebuild them with FromJson.
        history.Bind(4, jsonText(was.ToJson()));
        history.Bind(5, jsonText(now.ToJson()));
        history.Step();
    });
}

QList<TConclusionChange> TSurveyHairs::History(qint64 hair) const
{
    TSqliteStatement rows = FFile.Connection().Prepare(QStringLiteral(
        "SELECT changed, by, was, now FROM conclusion_change WHERE hair = ?1 ORDER BY id"));
    rows.Bind(1, hair);
    QList<TConclusionChange> changes;
    while (rows.Step())
        changes.append({whenOf(rows.Value(0).toString()), rows.Value(1).toString(),
                        THairConclusion::FromJson(jsonObject(rows.Value(2).toString())),
                        THairConclusion::FromJson(jsonObject(rows.Value(3).toString()))});
    return changes;
}
