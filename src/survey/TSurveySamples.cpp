/*
 * Reads and writes a survey's samples in the sample table. Each read adds the sample's hair count
 * through a subquery and the species found through speciesFound, matched by sample id. Every write
 * first runs checkLabelFree, which needs the label unused by any other sample, and then does its
 * work inside FFile.Write, so a raise there keeps nothing.
 */
#include "TSurveySamples.h"

#include "TSurveyFile.h"
#include "core/EVelloraError.h"
#include "platform/TSqliteConnection.h"

#include <QHash>

namespace {
// The last column counts the sample's hairs and becomes FHairCount.
const QString cColumns = QStringLiteral(
    "s.id, s.label, s.kind, s.collected, s.state_map, s.place, s.place_name, s.latitude, "
    "s.longitude, s.collector, s.notes, s.planned, (SELECT count(*) FROM hair h WHERE "
    "h.sample = s.id)");

// An invalid value is read as a missing coordinate.
std::optional<double> optionalNumber(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    return value.toDouble();
}

QVariant optionalValue(const std::optional<double>& value)
{
    return value ? QVariant(*value) : QVariant();
}

TSurveySample sampleOf(const TSqliteStatement& row)
{
    TSurveySample sample;
    sample.FId = row.Int64(0);
    sample.FLabel = row.Value(1).toString();
    sample.FKind = row.Value(2).toString();
    // The date is stored as ISO text, the form bindSample writes.
    sample.FCollected = QDate::fromString(row.Value(3).toString(), Qt::ISODate);
    sample.FStateMap = row.Int64(4) != 0;
    sample.FPlace = int(row.Int64(5));
    sample.FPlaceName = row.Value(6).toString();
    sample.FLatitude = optionalNumber(row.Value(7));
    sample.FLongitude = optionalNumber(row.Value(8));
    sample.FCollector = row.Value(9).toString();
    sample.FNotes = row.Value(10).toString();
    sample.FPlannedHairs = int(row.Int64(11));
    sample.FHairCount = int(row.Int64(12));
    return sample;
}

// The species each sample's hairs were concluded to be, a "one of" set as one entry.
QHash<qint64, QStringList> speciesFound(TSqliteConnection& db, qint64 onlyId)
{
    // One sample's hairs are found by the index on the sample; "?1 = 0 OR" would read them all.
    TSqliteStatement rows = db.Prepare(
        QStringLiteral("SELECT DISTINCT h.sample, (SELECT group_concat(scientific, ' | ') FROM "
                       "(SELECT scientific FROM hair_species x WHERE x.hair = h.id ORDER BY "
                       "x.species)) AS found FROM hair h WHERE h.conclusion <> 2 AND %1 ORDER BY "
                       "found")
            .arg(onlyId ? QStringLiteral("h.sample = ?1") : QStringLiteral("?1 = 0")));
    // ?1 is bound even when onlyId is 0, so the "?1 = 0" condition holds for all rows.
    rows.Bind(1, onlyId);
    QHash<qint64, QStringList> found;
    while (rows.Step())
        found[rows.Int64(0)] << rows.Value(1).toString();
    return found;
}

// Binds placeholders 1 to 11 in the column order shared by the insert and the update; Update binds
// the id at 12.
void bindSample(TSqliteStatement& write, const TSurveySample& sample)
{
    write.Bind(1, sample.FLabel);
    write.Bind(2, sample.FKind);
    write.Bind(3, sample.FCollected.toString(Qt::ISODate));
    write.Bind(4, sample.FStateMap ? 1 : 0);
    write.Bind(5, sample.FPlace);
    write.Bind(6, sample.FPlaceName);
    write.Bind(7, optionalValue(sample.FLatitude));
    write.Bind(8, optionalValue(sample.FLongitude));
    write.Bind(9, sample.FCollector);
    write.Bind(10, sample.FNotes);
    write.Bind(11, sample.FPlannedHairs);
}
} // namespace

QList<TSurveySample> TSurveySamples::read(qint64 onlyId) const
{
    TSqliteConnection& db = FFile.Connection();
    TSqliteStatement rows = db.Prepare(
        QStringLiteral("SELECT %1 FROM sample s WHERE %2 ORDER BY s.label")
            .arg(cColumns, onlyId ? QStringLiteral("s.id = ?1") : QStringLiteral("?1 = 0")));
    rows.Bind(1, onlyId);
    const QHash<qint64, QStringList> found = speciesFound(db, onlyId);
    QList<TSurveySample> samples;
    while (rows.Step()) {
        samples << sampleOf(rows);
        samples.last().FSpeciesFound = found.value(samples.last().FId);
    }
    return samples;
}

QList<TSurveySample> TSurveySamples::All() const
{
    return read(0);
}

TSurveySample TSurveySamples::Get(qint64 id) const
{
    // An id of zero or below raises without a query.
    const QList<TSurveySample> one = id > 0 ? read(id) : QList<TSurveySample>();
    if (one.isEmpty())
        throw EVelloraError(QStringLiteral("The survey has no sample %1; it may have been "
                                           "deleted.")
                                .arg(id));
    return one.first();
}

bool TSurveySamples::Has(qint64 id) const
{
    TSqliteStatement row =
        FFile.Connection().Prepare(QStringLiteral("SELECT 1 FROM sample WHERE id = ?1"));
    row.Bind(1, id);
    return row.Step();
}

qint64 TSurveySamples::FindLabel(const QString& label) const
{
    TSqliteStatement row =
        FFile.Connection().Prepare(QStringLiteral("SELECT id FROM sample WHERE label = ?1"));
    row.Bind(1, label);
    // Gives 0 when no sample has exactly this label.
    return row.Step() ? row.Int64(0) : 0;
}

void TSurveySamples::checkLabelFree(const TSurveySample& sample) const
{
    sample.Check();
    const qint64 holder = FindLabel(sample.FLabel);
    // The sample's own label is allowed on update because the holder is the sample itself.
    if (holder != 0 && holder != sample.FId)
        throw EVelloraError(QStringLiteral("Another sample of the survey has the label \"%1\"; "
                                           "give this one a label of its own.")
                                .arg(sample.FLabel));
}

qint64 TSurveySamples::Add(const TSurveySample& sample)
{
    checkLabelFree(sample);
    qint64 id = 0;
    FFile.Write(QStringLiteral("The sample \"%1\"").arg(sample.FLabel), [&] {
        TSqliteStatement write = FFile.Connection().Prepare(QStringLiteral(
            "INSERT INTO sample(label, kind, collected, state_map, place, place_name, latitude, "
            "longitude, collector, notes, planned) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, "
            "?10, ?11)"));
        bindSample(write, sample);
        write.Step();
        // The new row's id is returned to the caller.
        id = FFile.Connection().LastInsertRowId();
    });
    return id;
}

void TSurveySamples::Update(const TSurveySample& sample)
{
    checkLabelFree(sample);
    FFile.Write(QStringLiteral("The sample \"%1\"").arg(sample.FLabel), [&] {
        TSqliteStatement write = FFile.Connection().Prepare(QStringLiteral(
            "UPDATE sample SET label = ?1, kind = ?2, collected = ?3, state_map = ?4, place = ?5, "
            "place_name = ?6, latitude = ?7, longitude = ?8, collector = ?9, notes = ?10, "
            "planned = ?11 WHERE id = ?12"));
        bindSample(write, sample);
        write.Bind(12, sample.FId);
        write.Step();
        // No row changed means no sample has this id; raising inside Write undoes the change.
        if (FFile.Connection().Changes() != 1)
            throw EVelloraError(QStringLiteral("The sample \"%1\" is no longer in the survey; it "
                                               "may have been deleted.")
                                    .arg(sample.FLabel));
    });
}

void TSurveySamples::Remove(qint64 id)
{
    // Get raises for an unknown id before the change opens, and it gives the label the failure
    // message names.
    const TSurveySample sample = Get(id);
    FFile.Write(QStringLiteral("The deletion of sample \"%1\"").arg(sample.FLabel), [&] {
        TSqliteStatement remove =
            FFile.Connection().Prepare(QStringLiteral("DELETE FROM sample WHERE id = ?1"));
        remove.Bind(1, id);
        remove.Step();
    });
}
