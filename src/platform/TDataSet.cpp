/*
 * A table cursor over SQLite that opens, moves by position, reads fields, edits, inserts, deletes
 * and locates records. A scrollable set keeps every record's rowid in FKeys, in the set's order.
 * Row reads records lazily in windows of up to 128 positions when the keys are in rowid order, and
 * one at a time otherwise. A forward-only set instead steps a single statement and reads each
 * field from it on demand. Edits go to FBuffer, with FModified marking the fields to write; Post
 * writes them in a write transaction and puts the rowid back into FKeys. FKeysStamp lets Refresh
 * reload the keys only after a commit.
 */
#include "TDataSet.h"

#include "TDatabase.h"
#include "TField.h"
#include "TSession.h"
#include "TSqliteConnection.h"
#include "TSqliteError.h"
#include "TTableSchema.h"
#include "core/EVelloraError.h"

#include <sqlite3.h>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {
// Records read per statement while walking a table.
constexpr int cWindowSize = 128;
// What a field reads when there is no current record.
const QVariant cNoValue;

QString fieldName(const TTableSchema& layout, int field)
{
    return layout.Fields.at(field).Name;
}

// Primary-key and unique violations and a full disk get readable text; other codes keep SQLite's
// own message.
QString writeFailure(const TSqliteError& error)
{
    switch (error.code()) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return QStringLiteral("a record with this key exists already (%1)").arg(error.message());
    case SQLITE_FULL:
        return QStringLiteral("the disk is full (%1)").arg(error.message());
    default:
        return error.message();
    }
}
} // namespace

TDataSet::TDataSet(TSession& session) : FSession(session) {}

TDataSet::~TDataSet()
{
    // Only the base state is released here; CursorClosed, which Close calls, is not.
    CloseCursorBase();
}

void TDataSet::Fail(const char* operation, const QString& detail) const
{
    // Example: Open with no database named X fails with "<class>.Open: <description>: there is no
    // database "X"".
    throw EVelloraError(QStringLiteral("%1.%2: %3: %4")
                            .arg(ClassName(), QLatin1String(operation), Description(), detail));
}

void TDataSet::SetDatabaseName(const QString& name)
{
    // The name can change only while closed, since an open cursor belongs to the old database.
    if (Active())
        Fail("SetDatabaseName", QStringLiteral("it is open"));
    FDatabaseName = name;
}

void TDataSet::CheckActive(const char* operation) const
{
    if (!Active())
        Fail(operation, QStringLiteral("it is not open"));
}

void TDataSet::CheckScrollable(const char* operation) const
{
    if (FForward)
        Fail(operation, QStringLiteral("it is read forward only"));
}

void TDataSet::Open()
{
    // Opening an open set does nothing.
    if (Active())
        return;
    TDatabase* database = FSession.FindDatabase(FDatabaseName);
    if (!database)
        Fail("Open", QStringLiteral("there is no database \"%1\"").arg(FDatabaseName));
    database->Open();

    // OpenCursor supplies the connection, the forward statement if any, the layout and the schema;
    // everything after depends on them.
    TCursor cursor = OpenCursor(*database);
    FConnection = std::move(cursor.Connection);
    FForward = std::move(cursor.Forward);
    FLayout = std::move(cursor.Layout);
    FSchema = cursor.Schema;
    FTableSql =
        TTableSchema::Quote(FSchema) + QLatin1Char('.') + TTableSchema::Quote(FLayout->Name);
    FReadOnly = cursor.ReadOnly;
    FDatabase = database;
    // The set is registered before the fields are built, so Close in the catch below undoes the
    // registration.
    FDatabase->AddDataSet(this);
    FState = dsBrowse;
    try {
        // Fields are indexed both by exact name and by lower-cased name, so FindField tries the
        // exact spelling first and then ignores case.
        for (int i = 0; i < FLayout->Fields.size(); ++i) {
            FFields.push_back(std::unique_ptr<TField>(new TField(*this, i, FLayout->Fields[i])));
            FFieldIndex.insert(FLayout->Fields[i].Name.toLower(), i);
            FFieldExact.insert(FLayout->Fields[i].Name, i);
            FQuotedNames << TTableSchema::Quote(FLayout->Fields[i].Name);
        }
        // Keys count as sorted when the rowid is a field or there is no primary key, because the
        // order is then the rowid itself. Sorted keys let windows span rowid ranges and let
        // IndexOfKey binary-search.
        FKeysSorted = FLayout->RowIdField >= 0 || FLayout->PrimaryFields.isEmpty();
        // A forward-only set reads its first record now and loads no keys.
        if (FForward) {
            StepForward("Open");
            return;
        }
        LoadKeys();
    } catch (...) {
        Close();
        throw;
    }
    First();
}

void TDataSet::Close()
{
    if (!Active())
        return;
    CloseCursorBase();
    CursorClosed();
}

void TDataSet::CloseCursorBase() noexcept
{
    if (FDatabase)
        FDatabase->RemoveDataSet(this);
    FDatabase = nullptr;
    FState = dsInactive;
    // Every cached statement and position is dropped, so a reopen starts from nothing. FEof and
    // FBof both end true, as for an empty set.
    FFetch.reset();
    FForwardLive = false;
    FForward.reset();
    FConnection.reset();
    FFields.clear();
    FFieldIndex.clear();
    FFieldExact.clear();
    FTableSql.clear();
    FQuotedNames.clear();
    FKeys.clear();
    FKeysStamp.reset();
    FPos = -1;
    FEof = FBof = true;
    FBuffer.clear();
    FModified.clear();
    ClearWindow();
}

// Without sorted keys, records follow the quoted primary-key fields in order, with rowid breaking
// ties.
QString TDataSet::OrderSql() const
{
    if (FKeysSorted)
        return QStringLiteral("rowid");
    QStringList order;
    for (const QString& field : FLayout->PrimaryFields)
        order << TTableSchema::Quote(field);
    return order.join(QStringLiteral(", ")) + QStringLiteral(", rowid");
}

void TDataSet::LoadKeys()
{
    Guard("Open", [&] {
        FKeys.clear();
        // Taken first: a commit that lands while the positions are read makes the next Refresh
        // read them again rather than miss it.
        FKeysStamp = CurrentStamp();
        // When the rowids form one unbroken run, the keys are generated without reading them;
        // otherwise every rowid is read in order.
        if (FKeysSorted && LoadRunOfKeys())
            return;
        TSqliteStatement keys = FConnection->Prepare(
            QStringLiteral("SELECT rowid FROM %1 ORDER BY %2").arg(TableSql(), OrderSql()));
        while (keys.Step())
            FKeys << keys.Int64(0);
    });
    // Any window read for the old positions is stale.
    ClearWindow();
}

bool TDataSet::LoadRunOfKeys()
{
    // SQLite finds the least and greatest key from the structure of the table, without reading
    // its records; counting them walks every page of the table. The count is kept in the session
    // for the other cursors on the table, which the program opens several of at its start.
    // Each in a query of its own: SQLite reads one end of the table only for a lone min or max.
    TSqliteStatement ends = FConnection->Prepare(
        QStringLiteral("SELECT (SELECT min(rowid) FROM %1), (SELECT max(rowid) FROM %1)")
            .arg(TableSql()));
    ends.Step();
    // An empty table gives NULL for both ends, leaving no keys.
    if (ends.Value(0).isNull())
        return true;
    const qint64 first = ends.Int64(0);
    const qint64 last = ends.Int64(1);
    const QString table = FConnection->FileName(FSchema) + QLatin1Char('/') + FLayout->Name;
    // Read while the statement holds the file: no commit can land before the count.
    const QByteArray stamp =
        FConnection->InTransaction() || FConnection->FileName(FSchema).isEmpty()
            ? QByteArray()
            : FConnection->FileStamp(FSchema);
    // Inside a transaction, or for a database with no file name, the stamp is empty, and the
    // shared count is neither used nor kept.
    const std::optional<TSession::TRecordCount> known =
        stamp.isEmpty() ? std::nullopt : FSession.KnownCount(table);
    qint64 count = 0;
    // A remembered count is trusted only with the same file stamp and the same first and last
    // rowids.
    if (known && known->Stamp == stamp && known->First == first && known->Last == last) {
        count = known->Count;
    } else {
        TSqliteStatement counting =
            FConnection->Prepare(QStringLiteral("SELECT count(*) FROM %1").arg(TableSql()));
        counting.Step();
        count = counting.Int64(0);
        if (!stamp.isEmpty())
            FSession.KeepCount(table, {stamp, first, last, count});
    }
    // The run is used only when it has no gaps. Example: rowids 5 to 9 with count 5 give keys 5,
    // 6, 7, 8, 9. With count 4 one is missing, so the caller reads them all.
    if (last - first + 1 != count)
        return false;
    FKeys.resize(count);
    std::iota(FKeys.begin(), FKeys.end(), first);
    return true;
}

std::optional<TDataSet::TKeysStamp> TDataSet::CurrentStamp() const
{
    // Inside a transaction no stamp is taken, so the next Refresh always reads the keys again.
    // SQLite's data version notes commits by other connections, and the total change count covers
    // this one.
    if (FConnection->InTransaction())
        return std::nullopt;
    return TKeysStamp{FConnection->DataVersion(FSchema), FConnection->TotalChanges()};
}

int TDataSet::IndexOfKey(qint64 rowId) const
{
    // Unsorted keys are searched linearly; sorted keys use a binary search.
    if (!FKeysSorted)
        return int(FKeys.indexOf(rowId));
    const auto it = std::lower_bound(FKeys.cbegin(), FKeys.cend(), rowId);
    return it != FKeys.cend() && *it == rowId ? int(it - FKeys.cbegin()) : -1;
}

void TDataSet::ClearWindow() const
{
    FWindowStart = 0;
    FWindow.clear();
    FWindowHas.clear();
}

void TDataSet::FetchWindow(int position) const
{
    // Walking backwards, the window ends at the position; otherwise it starts there.
    const bool backwards = !FWindow.isEmpty() && position < FWindowStart;
    // Only sorted keys make a rowid range match consecutive positions, so unsorted keys fetch one
    // record at a time.
    const int size = FKeysSorted ? cWindowSize : 1;
    // Example: walking back to position 300 gives start 173 and end 301. Going forward from 300
    // gives 300 to 427, clipped to the number of keys.
    const int start = backwards ? std::max(0, position - size + 1) : position;
    const int end = std::min(int(FKeys.size()), start + size);
    // The rows of the last window are overwritten rather than freed: a walk through a large
    // table would otherwise spend much of its time allocating.
    FWindowStart = start;
    FWindow.resize(end - start);
    FWindowHas.fill(false, end - start);

    if (!FFetch) {
        // Fields are read by position: a name in the file need not survive the trip into text.
        auto fetch = std::make_unique<TSqliteStatement>(FConnection->Prepare(
            QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid BETWEEN ?1 AND ?2 ORDER BY rowid")
                .arg(TableSql())));
        // Checked once per prepared statement: the rowid plus one column per field. A table
        // altered since opening fails with SQLITE_SCHEMA rather than shifting values into the
        // wrong fields.
        if (fetch->ColumnCount() != FLayout->Fields.size() + 1)
            throw TSqliteError(SQLITE_SCHEMA, QStringLiteral("the fields of the table changed"));
        FFetch = std::move(fetch);
    }
    // The range from the window's first key to its last returns the window's records plus any
    // added in its gaps, which the loop skips.
    FFetch->Bind(1, FKeys[start]);
    FFetch->Bind(2, FKeys[end - 1]);
    const int columnCount = int(FLayout->Fields.size());
    int k = start;
    try {
        while (k < end && FFetch->Step()) {
            const qint64 rowId = FFetch->Int64(0);
            // Records added by another cursor since the positions were read are not ours yet.
            while (k < end && FKeys[k] < rowId)
                ++k;
            // A key with no row, such as a record deleted elsewhere, stays unmarked in FWindowHas;
            // Row reports it.
            if (k == end || FKeys[k] != rowId)
                continue;
            QVector<QVariant>& row = FWindow[k - start];
            row.resize(columnCount);
            for (int c = 0; c < columnCount; ++c)
                FFetch->ReadValue(c + 1, row[c]);
            FWindowHas[k - start] = true;
            ++k;
        }
    } catch (...) {
        // The statement is reset on both paths, so the next Bind starts clean and the statement
        // holds no read open between fetches.
        FFetch->Reset();
        ClearWindow();
        throw;
    }
    FFetch->Reset();
}

const QVector<QVariant>& TDataSet::Row(int position) const
{
    // Read through const views: the window is mutable, and its non-const accessors would check
    // for sharing on every field of every record.
    const auto& window = std::as_const(FWindow);
    const auto& has = std::as_const(FWindowHas);
    const int offset = position - FWindowStart;
    // A position outside the window, or one the last fetch did not find, triggers a new fetch that
    // starts there, or ends there when walking backwards.
    if (offset < 0 || offset >= window.size() || !has[offset]) {
        Guard("Read", [&] { FetchWindow(position); });
        // Still missing after a fresh fetch means the record is gone from the table.
        if (!has[position - FWindowStart])
            Fail("Read", QStringLiteral("the current record was removed from the table by another "
                                        "part of the program; refresh the table"));
    }
    return window[position - FWindowStart];
}

const QVariant& TDataSet::Value(int field) const
{
    // In edit or insert mode, reads come from the buffer, so a field shows the value just set.
    if (FState == dsEdit || FState == dsInsert)
        return FBuffer[field];
    // Before the first record, or on an empty set, a field reads as a null variant.
    if (FPos < 0)
        return cNoValue;
    if (FForward)
        return ForwardValue(field);
    return Row(FPos)[field];
}

void TDataSet::SetValue(int field, const QVariant& value)
{
    if (FState != dsEdit && FState != dsInsert)
        Fail("SetFieldValue", QStringLiteral("it is not in edit or insert mode (field \"%1\")")
                                  .arg(fieldName(*FLayout, field)));
    // FModified alone decides what WriteRecord writes, so setting a field to the value it already
    // has still writes it.
    FBuffer[field] = value;
    FModified[field] = true;
}

TField* TDataSet::FindField(const QString& name) const
{
    // Callers nearly always spell a name as the table does; that lookup needs no lower-case copy.
    const auto exact = FFieldExact.constFind(name);
    if (exact != FFieldExact.cend())
        return FFields[size_t(*exact)].get();
    const auto it = FFieldIndex.constFind(name.toLower());
    return it == FFieldIndex.cend() ? nullptr : FFields[size_t(*it)].get();
}

TField& TDataSet::FieldByName(const QString& name) const
{
    TField* field = FindField(name);
    if (!field)
        Fail("FieldByName", QStringLiteral("there is no field \"%1\"").arg(name));
    return *field;
}

void TDataSet::CheckBrowseMode()
{
    // Navigation calls this first, so moving away from a pending record posts it.
    if (FState == dsEdit || FState == dsInsert)
        Post();
}

int TDataSet::RecordCount() const
{
    CheckScrollable("RecordCount");
    // The count is the number of positions read, not a fresh COUNT of the table.
    return int(FKeys.size());
}

void TDataSet::StepForward(const char* operation)
{
    bool found = false;
    try {
        found = Guard(operation, [&] { return ReadForward(); });
    } catch (...) {
        // A failed step leaves the statement reset: stepping it again would start over.
        FForwardLive = false;
        FEof = true;
        throw;
    }
    if (!found) {
        FEof = true;
        return;
    }
    ++FPos;
    // FPos counts the records stepped over; FBof is true only on the first.
    FBof = FPos == 0;
    FEof = false;
}

bool TDataSet::ReadForward()
{
    FForwardLive = false;
    if (!FForward->Step())
        return false;
    // The values are read from the statement when asked for; the one window row keeps those
    // read, its variants reused from row to row. A walk that reads its values straight from the
    // statement marks none, and then its rows cost nothing here.
    const qsizetype fields = FLayout->Fields.size();
    if (std::as_const(FWindow).size() != 1 || std::as_const(FWindow)[0].size() != fields) {
        FWindow.resize(1);
        FWindow[0].resize(fields);
        FForwardRead.fill(false, fields);
    } else if (std::as_const(FForwardRead).contains(true)) {
        FForwardRead.fill(false, fields);
    }
    FForwardLive = true;
    return true;
}

const QVariant& TDataSet::ForwardValue(int field) const
{
    // After the end, or after a failed step, every field reads as null.
    if (!FForwardLive)
        return cNoValue;
    QVariant& value = FWindow[0][field];
    // Each field is read from the statement at most once per row; later reads return the kept
    // variant.
    if (!std::as_const(FForwardRead)[field]) {
        FForward->ReadValue(field, value);
        FForwardRead[field] = true;
    }
    return value;
}

void TDataSet::First()
{
    CheckActive("First");
    CheckBrowseMode();
    if (FForward) {
        // Read forward only, the data set can only be on its first record still.
        if (FPos > 0)
            Fail("First", QStringLiteral("it is read forward only and has moved on from its "
                                         "first record; open it again"));
        return;
    }
    // On an empty set there is no position, and both FBof and FEof are set.
    FPos = FKeys.isEmpty() ? -1 : 0;
    FBof = true;
    FEof = FKeys.isEmpty();
}

void TDataSet::Last()
{
    CheckActive("Last");
    CheckScrollable("Last");
    CheckBrowseMode();
    FPos = int(FKeys.size()) - 1;
    // Last also sets FEof, so a loop that tests Eof after Last stops at once.
    FEof = true;
    FBof = FKeys.isEmpty();
}

void TDataSet::Next()
{
    CheckActive("Next");
    CheckBrowseMode();
    if (FForward) {
        // At the end, a forward set stays put rather than stepping a finished statement.
        if (!FEof)
            StepForward("Next");
        return;
    }
    // Moving past the last record only sets FEof, keeping FPos on the last one; Prior does the
    // same at the start with FBof.
    if (FPos + 1 < FKeys.size()) {
        ++FPos;
        FBof = false;
        FEof = false;
    } else {
        FEof = true;
    }
}

void TDataSet::Prior()
{
    CheckActive("Prior");
    CheckScrollable("Prior");
    CheckBrowseMode();
    if (FPos > 0) {
        --FPos;
        FBof = false;
        FEof = false;
    } else {
        FBof = true;
    }
}

bool TDataSet::LocateWhere(const char* operation, const QStringList& fields,
                           const QVariantList& values)
{
    CheckActive(operation);
    CheckScrollable(operation);
    CheckBrowseMode();
    QStringList conditions;
    for (int i = 0; i < fields.size(); ++i) {
        const TField* field = FindField(fields[i]);
        if (!field)
            Fail(operation, QStringLiteral("there is no field \"%1\"").arg(fields[i]));
        const QString& name = FQuotedNames[field->Index()];
        // A null value becomes IS NULL, since = NULL never matches. Its ?n number is skipped, so
        // parameter numbers keep matching value indexes. Example: fields A and B with A null give
        // A IS NULL AND B = ?2.
        conditions << (values.value(i).isNull() ? name + QStringLiteral(" IS NULL")
                                                : name + QStringLiteral(" = ?%1").arg(i + 1));
    }
    const std::optional<qint64> rowId = Guard(operation, [&]() -> std::optional<qint64> {
        // The SQL text is the cache key, so locating on the same fields with other values reuses
        // one statement. ORDER BY the set's order with LIMIT 1 returns the first match in position
        // order.
        const TStatementCache::TLease find = FConnection->Cached(
            QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY %3 LIMIT 1")
                .arg(TableSql(), conditions.join(QStringLiteral(" AND ")), OrderSql()));
        for (int i = 0; i < fields.size(); ++i) {
            if (!values.value(i).isNull())
                find->Bind(i + 1, values[i]);
        }
        if (!find->Step())
            return std::nullopt;
        return find->Int64(0);
    });
    if (!rowId)
        return false;
    int index = IndexOfKey(*rowId);
    if (index < 0) {
        // Added through another cursor since the positions were read.
        LoadKeys();
        index = IndexOfKey(*rowId);
        // A row that matched but is still not among the positions after reloading counts as not
        // found.
        if (index < 0)
            return false;
    }
    FPos = index;
    FEof = FBof = false;
    return true;
}

bool TDataSet::Locate(const QString& fieldName, const QVariant& value)
{
    return LocateWhere("Locate", {fieldName}, {value});
}

void TDataSet::Refresh()
{
    CheckActive("Refresh");
    CheckScrollable("Refresh");
    CheckBrowseMode();
    // An unchanged stamp means nothing was committed since the keys were read, so the position and
    // window stay. Without a stamp, Refresh always resyncs.
    if (FKeysStamp && Guard("Refresh", [&] { return CurrentStamp(); }) == FKeysStamp)
        return;
    Resync();
}

void TDataSet::Resync()
{
    const std::optional<qint64> current =
        FPos >= 0 ? std::optional<qint64>(FKeys[FPos]) : std::nullopt;
    LoadKeys();
    const int index = current ? IndexOfKey(*current) : -1;
    FPos = index >= 0 ? index : std::min(std::max(FPos, 0), int(FKeys.size()) - 1);
    // FEof and FBof are set only for an empty table; otherwise the cursor stays on a record.
    FEof = FBof = FKeys.isEmpty();
}

void TDataSet::CheckWritable(const char* operation) const
{
    CheckActive(operation);
    if (FReadOnly)
        Fail(operation, QStringLiteral("the table is read-only"));
}

void TDataSet::Edit()
{
    CheckWritable("Edit");
    // Calling Edit while editing or inserting keeps the pending buffer.
    if (FState == dsEdit || FState == dsInsert)
        return;
    if (FPos < 0)
        Fail("Edit", QStringLiteral("there is no current record"));
    // The buffer starts as a copy of the stored record, with no field marked as modified.
    FBuffer = Row(FPos);
    FModified.fill(false, FBuffer.size());
    FState = dsEdit;
}

void TDataSet::Insert()
{
    CheckWritable("Insert");
    // A pending edit is posted before the insert starts.
    CheckBrowseMode();
    // All fields start null. Fields left unset are left out of the INSERT, so the table's defaults
    // apply.
    FBuffer = QVector<QVariant>(FLayout->Fields.size());
    FModified.fill(false, FBuffer.size());
    FState = dsInsert;
}

void TDataSet::Cancel() noexcept
{
    if (FState != dsEdit && FState != dsInsert)
        return;
    FBuffer.clear();
    FModified.clear();
    FState = dsBrowse;
}

qint64 TDataSet::WriteRecord()
{
    QStringList names;
    QVariantList values;
    // Only modified fields are written, and their order fixes the ?n parameter numbers.
    for (int i = 0; i < FBuffer.size(); ++i) {
        if (FModified[i]) {
            names << FQuotedNames[i];
            values << FBuffer[i];
        }
    }
    const qint64 oldRowId = FState == dsEdit ? FKeys[FPos] : 0;
    // An edit that changed nothing writes nothing and keeps the rowid.
    if (FState == dsEdit && names.isEmpty())
        return oldRowId;
    QString sql;
    if (FState == dsInsert) {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?%1").arg(i + 1);
        // An insert with no field set uses DEFAULT VALUES. Example with two fields set: INSERT
        // INTO t (A, B) VALUES (?1, ?2).
        sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(TableSql())
                              : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(TableSql(), names.join(QStringLiteral(", ")),
                                         marks.join(QStringLiteral(", ")));
    } else {
        QStringList sets;
        for (int i = 0; i < names.size(); ++i)
            sets << QStringLiteral("%1 = ?%2").arg(names[i]).arg(i + 1);
        // The rowid is the last parameter, numbered after the fields: with two fields set, SET a =
        // ?1, b = ?2 WHERE rowid = ?3.
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                  .arg(TableSql(), sets.join(QStringLiteral(", ")))
                  .arg(names.size() + 1);
    }
    qint64 rowId = oldRowId;
    RunWrite("Post", [&] {
        const TStatementCache::TLease write = FConnection->Cached(sql);
        for (int i = 0; i < values.size(); ++i)
            write->Bind(i + 1, values[i]);
        if (FState == dsEdit)
            write->Bind(int(values.size()) + 1, oldRowId);
        write->Step();
        // A new record's rowid comes from the connection. An edit that changed the field aliasing
        // the rowid moves the record to that value.
        if (FState == dsInsert)
            rowId = FConnection->LastInsertRowId();
        else if (FLayout->RowIdField >= 0 && FModified[FLayout->RowIdField])
            rowId = FBuffer[FLayout->RowIdField].toLongLong();
    });
    return rowId;
}

void TDataSet::Post()
{
    CheckActive("Post");
    if (FState != dsEdit && FState != dsInsert)
        Fail("Post", QStringLiteral("it is not in edit or insert mode"));
    for (int i = 0; i < FBuffer.size(); ++i) {
        // Required fields are checked before any SQL runs, so a missing value fails without
        // touching the table.
        if (FLayout->Fields[i].Required && FBuffer[i].isNull())
            Fail("Post",
                 QStringLiteral("the field \"%1\" must have a value").arg(fieldName(*FLayout, i)));
    }
    // The old rowid is taken before the write, so PlaceRecord can remove the record's old position
    // if its rowid changed.
    const std::optional<qint64> oldRowId =
        FState == dsEdit ? std::optional<qint64>(FKeys[FPos]) : std::nullopt;
    const qint64 rowId = WriteRecord();
    FBuffer.clear();
    FModified.clear();
    FState = dsBrowse;
    PlaceRecord(oldRowId, rowId);
}

void TDataSet::PlaceRecord(std::optional<qint64> oldRowId, qint64 newRowId)
{
    ClearWindow();
    // With sorted keys, the record is moved within FKeys by binary search instead of reading all
    // keys again. A rowid already present is not added twice.
    if (FKeysSorted) {
        if (oldRowId) {
            const auto old = std::lower_bound(FKeys.begin(), FKeys.end(), *oldRowId);
            if (old != FKeys.end() && *old == *oldRowId)
                FKeys.erase(old);
        }
        const auto place = std::lower_bound(FKeys.begin(), FKeys.end(), newRowId);
        const int index = int(place - FKeys.begin());
        if (place == FKeys.end() || *place != newRowId)
            FKeys.insert(index, newRowId);
        FPos = index;
    } else {
        // Unsorted keys follow primary-key values that may just have changed, so they are read
        // again.
        LoadKeys();
        FPos = IndexOfKey(newRowId);
    }
    FEof = FBof = false;
}

void TDataSet::InsertRecord(const QVariantList& leadingValues)
{
    // More values than fields is rejected before anything changes; fewer values set only the
    // leading fields.
    if (leadingValues.size() > FieldCount())
        Fail("InsertRecord",
             QStringLiteral("%1 values for %2 fields").arg(leadingValues.size()).arg(FieldCount()));
    Insert();
    try {
        for (int i = 0; i < leadingValues.size(); ++i)
            Fields(i).SetAsVariant(leadingValues[i]);
        Post();
    } catch (...) {
        Cancel();
        throw;
    }
}

void TDataSet::Delete()
{
    CheckWritable("Delete");
    // Delete discards any pending edit or insert rather than posting it.
    Cancel();
    if (FPos < 0)
        Fail("Delete", QStringLiteral("there is no current record"));
    const qint64 rowId = FKeys[FPos];
    RunWrite("Delete", [&] {
        const TStatementCache::TLease erase =
            FConnection->Cached(QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(TableSql()));
        erase->Bind(1, rowId);
        erase->Step();
    });
    ClearWindow();
    FKeys.remove(FPos);
    // Example: deleting position 4 of 5 keys leaves 4, so position 4 is past the end; FPos moves
    // to 3 and FEof is set. Deleting a middle record leaves FPos on the record that followed it.
    const bool wasLast = FPos >= FKeys.size();
    if (wasLast)
        FPos = int(FKeys.size()) - 1;
    FEof = wasLast || FKeys.isEmpty();
    FBof = FKeys.isEmpty();
}

void TDataSet::RunWrite(const char* operation, const std::function<void()>& work)
{
    // Whether a transaction was already open is noted, so a failure that rolled back the caller's
    // transaction can be told apart from one that failed only this write.
    const bool inTransaction = FConnection->InTransaction();
    try {
        FConnection->WriteTransaction(work);
    } catch (const TSqliteError& error) {
        QString detail = writeFailure(error);
        // The caller's transaction is gone, so the pending edit is dropped and the positions are
        // read again to match the table.
        if (inTransaction && !FConnection->InTransaction()) {
            detail += QStringLiteral("; all changes since the transaction started are undone");
            Cancel();
            Guard(operation, [&] { Resync(); });
        }
        Fail(operation, detail);
    }
}

void TDataSet::ReleaseCache()
{
    if (!FConnection)
        return;
    // A cache that stays is only memory, never a reason to fail the caller.
    try {
        FConnection->Exec(QStringLiteral("PRAGMA shrink_memory"));
    } catch (const TSqliteError&) {
    }
}
