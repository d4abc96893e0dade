/*
 * Runs SQL text against the tables of the query's bound database. Prepare parses the text with
 * TSqlRewriter and checks each table name it finds. Opening attaches each named table's file to a
 * fresh connection as schema t0, t1 and so on, rewrites each table reference to its schema and
 * stored name, and binds the named parameters. A uni-directional open steps the statement live.
 * Any other open copies the rows once into a "result" table, in a scratch file where one can be
 * made, detaches the tables and reads that copy. ExecSQL runs a changing statement on a connection
 * of its own. The text, parameters and direction can change only while the query is closed.
 */
#include "TQuery.h"

#include "TDatabase.h"
#include "TSession.h"
#include "TSqlRewriter.h"
#include "TSqliteConnection.h"
#include "TTableFiles.h"
#include "TTableSchema.h"
#include "core/EVelloraError.h"

#include <QSet>
#include <QTemporaryFile>

namespace {
const QString cResultTable = QStringLiteral("result");

QString paramKey(const QString& name)
{
    // One leading ':', '@' or '$' is stripped and the rest is lowercased, so ":Name", "@name" and
    // "name" address one parameter.
    QString key = name;
    if (key.startsWith(QLatin1Char(':')) || key.startsWith(QLatin1Char('@')) ||
        key.startsWith(QLatin1Char('$')))
        key.remove(0, 1);
    return key.toLower();
}

QString attachedSchema(int index)
{
    // For example, index 0 gives "t0".
    return QStringLiteral("t%1").arg(index);
}

// Column names of the result table: as the statement gives them, made unique.
QStringList uniqueNames(const QStringList& names)
{
    // Names are compared without case; for example "id", "ID" and an empty name give "id", "ID_1"
    // and "column".
    QStringList result;
    QSet<QString> used;
    for (const QString& name : names) {
        QString candidate = name.isEmpty() ? QStringLiteral("column") : name;
        for (int n = 1; used.contains(candidate.toLower()); ++n)
            candidate = name + QStringLiteral("_%1").arg(n);
        used.insert(candidate.toLower());
        result << candidate;
    }
    return result;
}

// The fields of a statement's result, typed from our own list, never from the text of a file.
QList<TFieldDef> resultFields(const TSqliteStatement& select)
{
    // A statement with no columns, or one that writes, is refused, so opening never changes data.
    if (select.ColumnCount() == 0 || !select.ReadOnly())
        throw TSqliteError(0, QStringLiteral("the statement returns no rows; run it with ExecSQL"));
    QStringList names;
    for (int c = 0; c < select.ColumnCount(); ++c)
        names << select.ColumnName(c);
    names = uniqueNames(names);
    QList<TFieldDef> fields;
    for (int c = 0; c < select.ColumnCount(); ++c)
        fields << TTableSchema::FieldFromDecl(names[c], select.ColumnDeclType(c), false);
    return fields;
}
} // namespace

TQuery::TQuery(TSession& session) : TDataSet(session) {}

TQuery::~TQuery()
{
    // Closing here releases the cursor and the scratch file with the query.
    Close();
}

QString TQuery::Description() const
{
    return QStringLiteral("query \"%1\" on database \"%2\"").arg(FSql.simplified(), DatabaseName());
}

void TQuery::CheckClosed(const char* operation) const
{
    if (Active())
        Fail(operation, QStringLiteral("it is open"));
}

void TQuery::SetSQL(const QString& sql)
{
    CheckClosed("SetSQL");
    FSql = sql;
    // New text drops the parsed form, so the next Prepare parses it again.
    UnPrepare();
}

void TQuery::SetParam(const QString& name, const QVariant& value)
{
    CheckClosed("SetParam");
    const QString key = paramKey(name);
    // Keys are compared after paramKey, so ":a" and then "A" set one value, and it keeps its first
    // place.
    for (auto& param : FParams) {
        if (param.first == key) {
            param.second = value;
            return;
        }
    }
    FParams.append({key, value});
}

void TQuery::ClearParams()
{
    CheckClosed("ClearParams");
    FParams.clear();
}

void TQuery::SetStatement(const TSqlStatement& statement)
{
    SetSQL(statement.Text);
    // Values given before are cleared, so only the statement's own parameters remain.
    ClearParams();
    for (const auto& [name, value] : statement.Params)
        SetParam(name, value);
}

void TQuery::SetUniDirectional(bool forwardOnly)
{
    CheckClosed("SetUniDirectional");
    FUniDirectional = forwardOnly;
}

void TQuery::Prepare()
{
    // The parsed text is kept until SetSQL or UnPrepare drops it.
    if (Prepared())
        return;
    if (FSql.trimmed().isEmpty())
        Fail("Prepare", QStringLiteral("there is no SQL text"));
    auto rewriter = std::make_unique<TSqlRewriter>(FSql);
    for (const QString& table : rewriter->Tables()) {
        if (!TTableFiles::ValidTableName(table))
            Fail("Prepare", QStringLiteral("\"%1\" is not a valid table name").arg(table));
    }
    // The rewriter is kept only once every name passes, so a failed Prepare leaves the query
    // unprepared.
    FRewriter = std::move(rewriter);
}

void TQuery::UnPrepare()
{
    CheckClosed("UnPrepare");
    FRewriter.reset();
}

TDatabase& TQuery::BoundDatabase(const char* operation)
{
    // The database is looked up by name on each call and opened before use.
    TDatabase* database = Session().FindDatabase(DatabaseName());
    if (!database)
        Fail(operation, QStringLiteral("there is no database \"%1\"").arg(DatabaseName()));
    database->Open();
    return *database;
}

QList<TQuery::TAttached> TQuery::AttachTables(TSqliteConnection& connection,
                                              const TDatabase& database, const char* operation)
{
    const QStringList& tables = FRewriter->Tables();
    // The limit is checked before anything is attached, because each table takes one schema.
    if (tables.size() > connection.AttachLimit())
        Fail(operation, QStringLiteral("the statement names %1 tables; at most %2 can be used "
                                       "in one statement")
                            .arg(tables.size())
                            .arg(connection.AttachLimit()));
    QList<TAttached> attached;
    for (int i = 0; i < tables.size(); ++i) {
        const QString file = TTableFiles::FindTableFile(database.Directory(), tables[i]);
        if (file.isEmpty())
            Fail(operation, QStringLiteral("the database has no table \"%1\" (directory \"%2\")")
                                .arg(tables[i], database.Directory()));
        // A file held exclusively, such as by a joint transaction, is refused rather than opened
        // through a second connection.
        if (Session().HeldExclusively(TSession::ClaimKey(file)))
            Fail(operation, QStringLiteral("the table \"%1\" is open exclusively elsewhere in "
                                           "the program")
                                .arg(tables[i]));
        // A writable table is attached writable even to be read: after a crash during a write
        // only a writable connection can roll back the journal left beside it.
        const auto mode = TTableFiles::OpenModeFor(file);
        const QString schema = attachedSchema(i);
        std::optional<QString> stored;
        Guard(operation, [&] {
            // The SQLite error is rewrapped with the file and table names and keeps its code.
            try {
                connection.Attach(schema, TSqliteConnection::Uri(file, mode));
                stored = TTableSchema::StoredName(connection, schema, tables[i]);
            } catch (const TSqliteError& error) {
                throw TSqliteError(error.code(),
                                   QStringLiteral("the file \"%1\" cannot be read as the table "
                                                  "\"%2\": %3")
                                       .arg(file, tables[i], error.message()));
            }
        });
        // The file attached, but it holds no table of that name.
        if (!stored)
            Fail(operation, QStringLiteral("the file \"%1\" does not hold the table \"%2\"")
                                .arg(file, tables[i]));
        // Entry i of the result matches entry i of Tables, and RewrittenSql relies on that.
        attached << TAttached{schema, *stored};
    }
    return attached;
}

QString TQuery::RewrittenSql(const QList<TAttached>& attached) const
{
    const QStringList& tables = FRewriter->Tables();
    // Each reference, matched without case, becomes the table's schema and stored name, each
    // quoted and joined by a dot.
    return FRewriter->Rewrite([&](const QString& table) {
        for (int i = 0; i < tables.size(); ++i) {
            if (tables[i].compare(table, Qt::CaseInsensitive) == 0)
                return TTableSchema::Quote(attached[i].Schema) + QLatin1Char('.') +
                       TTableSchema::Quote(attached[i].Table);
        }
        return TTableSchema::Quote(table);
    });
}

void TQuery::BindParams(TSqliteStatement& statement, const char* operation) const
{
    QSet<QString> used;
    // SQLite numbers parameters from 1; positional ones ("?", "?3") and unnamed ones are refused.
    for (int i = 1; i <= statement.ParameterCount(); ++i) {
        const QString name = statement.ParameterName(i);
        if (name.isEmpty() || name.startsWith(QLatin1Char('?')))
            Fail(operation, QStringLiteral("parameters must be named (\":name\")"));
        const QString key = paramKey(name);
        const auto it = std::find_if(FParams.cbegin(), FParams.cend(),
                                     [&](const auto& param) { return param.first == key; });
        if (it == FParams.cend())
            Fail(operation, QStringLiteral("no value is given for the parameter %1").arg(name));
        // A name used twice in the text is bound to the same value each time.
        statement.Bind(i, it->second);
        used.insert(key);
    }
    // Every value given must be used, so a misspelt SetParam name fails instead of being ignored.
    for (const auto& param : FParams) {
        if (!used.contains(param.first))
            Fail(operation, QStringLiteral("the statement has no parameter :%1").arg(param.first));
    }
}

TDataSet::TCursor TQuery::OpenForwardCursor(TDatabase& database)
{
    TCursor cursor;
    // The statement stays on this connection with its tables attached, so the cursor reads rows as
    // it steps.
    cursor.Schema = QStringLiteral("main");
    cursor.ReadOnly = true;
    Guard("Open", [&] {
        cursor.Connection =
            std::make_unique<TSqliteConnection>(QString(), TSqliteConnection::omCreate);
    });
    const QList<TAttached> attached = AttachTables(*cursor.Connection, database, "Open");
    Guard("Open", [&] {
        auto select =
            std::make_unique<TSqliteStatement>(cursor.Connection->Prepare(RewrittenSql(attached)));
        auto layout = std::make_unique<TTableSchema>();
        layout->Name = cResultTable;
        layout->Fields = resultFields(*select);
        // Binding follows resultFields, so a statement that writes is refused before any value is
        // bound.
        BindParams(*select, "Open");
        cursor.Layout = std::move(layout);
        cursor.Forward = std::move(select);
    });
    return cursor;
}

TDataSet::TCursor TQuery::OpenCursor(TDatabase& database)
{
    Prepare();
    if (FUniDirectional)
        return OpenForwardCursor(database);
    TCursor cursor;
    cursor.Schema = QStringLiteral("main");
    cursor.ReadOnly = true;
    try {
        // An empty path means no scratch file could be made, and the connection is then opened
        // with that empty path.
        const QString scratchPath = MakeScratchFile();
        Guard("Open", [&] {
            // Without a scratch file SQLite keeps the rows in a temporary file of its own.
            cursor.Connection =
                std::make_unique<TSqliteConnection>(scratchPath, TSqliteConnection::omCreate);
            // The copy needs no crash safety, so its journal stays in memory and writes are not
            // synced.
            cursor.Connection->Exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
            cursor.Connection->Exec(QStringLiteral("PRAGMA synchronous = OFF"));
        });
        TSqliteConnection& connection = *cursor.Connection;
        const QList<TAttached> attached = AttachTables(connection, database, "Open");
        const QString sql = RewrittenSql(attached);
        Guard("Open", [&] {
            QStringList columns;
            // The SELECT is prepared once here only for its column types; it runs inside the
            // INSERT below.
            for (const TFieldDef& field : resultFields(connection.Prepare(sql)))
                columns << TTableSchema::Quote(field.Name) + QLatin1Char(' ') +
                               TTableSchema::DeclType(field);
            connection.Exec(
                QStringLiteral("CREATE TABLE main.%1 (%2)")
                    .arg(TTableSchema::Quote(cResultTable), columns.join(QStringLiteral(", "))));
            TSqliteStatement fill = connection.Prepare(
                QStringLiteral("INSERT INTO main.%1 ").arg(TTableSchema::Quote(cResultTable)) +
                sql);
            BindParams(fill, "Open");
            // One step runs the whole INSERT ... SELECT, so every row is copied before the cursor
            // reads any.
            fill.Step();
        });
        Guard("Open", [&] {
            // Detaching leaves the cursor tied to no table file; the layout is read back from the
            // table just made.
            for (const TAttached& table : attached)
                connection.Detach(table.Schema);
            cursor.Layout = std::make_unique<TTableSchema>(
                *TTableSchema::Read(connection, cursor.Schema, cResultTable));
        });
    } catch (...) {
        // On failure the connection is dropped and the scratch file deleted before the error is
        // rethrown.
        cursor.Connection.reset();
        CursorClosed();
        throw;
    }
    return cursor;
}

// Reading never depends on the private directory: where it cannot take a file (a read-only or
// vanished user folder) the result goes to SQLite's own temporary file instead.
QString TQuery::MakeScratchFile()
{
    QString dir;
    try {
        dir = Session().ScratchDir();
    } catch (const EVelloraError&) {
        return QString();
    }
    if (dir.isEmpty())
        return QString();
    // QTemporaryFile replaces the X's to make a unique name.
    auto scratch = std::make_unique<QTemporaryFile>(dir + QStringLiteral("/query-XXXXXX.tmp"));
    if (!scratch->open())
        return QString();
    // Closing keeps the file on disk, so SQLite can open it by name; it is removed when FScratch
    // is reset.
    scratch->close();
    FScratch = std::move(scratch);
    return FScratch->fileName();
}

void TQuery::CursorClosed()
{
    // Destroying the QTemporaryFile removes its file.
    FScratch.reset();
}

int TQuery::ExecSQL()
{
    CheckClosed("ExecSQL");
    TDatabase& database = BoundDatabase("ExecSQL");
    Prepare();
    int changed = 0;
    Guard("ExecSQL", [&] {
        // The connection lasts only for this call; tables are attached writable where their files
        // allow it.
        TSqliteConnection connection(QString(), TSqliteConnection::omCreate);
        const QList<TAttached> attached = AttachTables(connection, database, "ExecSQL");
        TSqliteStatement statement = connection.Prepare(RewrittenSql(attached));
        BindParams(statement, "ExecSQL");
        // One statement is one transaction: it changes all the records it names or none.
        while (statement.Step()) {
        }
        // The count is of the rows changed by the last statement run on this connection.
        changed = connection.Changes();
    });
    return changed;
}
