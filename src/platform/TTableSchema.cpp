#include "TTableSchema.h"

#include "TDeclScanner.h"
#include "TSqliteConnection.h"

#include <QSet>

namespace {
// The position of the first field whose name matches without regard to case, -1 when none does.
int fieldIndex(const QList<TFieldDef>& fields, const QString& name)
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << TTableSchema::Quote(name);
    return quoted.join(QStringLiteral(", "));
}

// The name given by "CONSTRAINT name PRIMARY KEY", empty when the key has none.
QString primaryConstraintName(const QString& createSql)
{
    // Every occurrence of the word is tried, since it may also stand before a column constraint or
    // inside a name; the first one the scanner reads on as a name followed by PRIMARY KEY gives
    // the result.
    const QLatin1StringView constraint("CONSTRAINT");
    for (qsizetype at = createSql.indexOf(constraint, 0, Qt::CaseInsensitive); at >= 0;
         at = createSql.indexOf(constraint, at + 1, Qt::CaseInsensitive)) {
        TDeclScanner scan(createSql, at + constraint.size());
        if (!scan.Spaces())
            continue;
        const std::optional<QString> name = scan.Name();
        if (name && scan.Spaces() && scan.Keyword(QLatin1StringView("PRIMARY")) && scan.Spaces() &&
            scan.Keyword(QLatin1StringView("KEY")))
            return *name;
    }
    return QString();
}

// The size in the first "(n)" of a declared type, 0 when there is none.
int declaredSize(const QString& type)
{
    // Each "(" is tried in turn until one holds only digits, padded with optional spaces, before
    // ")": "VARCHAR( 50 )" gives 50, while "DECIMAL(10, 2)" matches none and gives 0, as does a
    // digit run too long for toInt.
    for (qsizetype open = type.indexOf(u'('); open >= 0; open = type.indexOf(u'(', open + 1)) {
        TDeclScanner scan(type, open + 1);
        scan.Spaces();
        const QStringView digits = scan.Digits();
        scan.Spaces();
        if (!digits.isEmpty() && scan.Char(')'))
            return digits.toInt();
    }
    return 0;
}

struct TStoredTable
{
    QString Name;
    QString CreateSql;
};

std::optional<TStoredTable> storedTable(TSqliteConnection& connection, const QString& schema,
                                        const QString& table)
{
    // COLLATE NOCASE ignores only ASCII case; the row gives the name as spelled in the file, and
    // only the first matching row is used.
    TSqliteStatement master = connection.Prepare(
        QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = 'table' AND "
                       "name = ?1 COLLATE NOCASE")
            .arg(TTableSchema::Quote(schema)));
    master.Bind(1, table);
    if (!master.Step())
        return std::nullopt;
    return TStoredTable{master.Value(0).toString(), master.Value(1).toString()};
}

// The plain PRAGMA statements, not their table-valued forms: each of those declares a virtual
// table when prepared, which cost several times as much, and every table opened pays for them.
TSqliteStatement pragma(TSqliteConnection& connection, const QString& schema, const char* name,
                        const QString& argument)
{
    return connection.Prepare(
        QStringLiteral("PRAGMA %1.%2(%3)")
            .arg(TTableSchema::Quote(schema), QLatin1String(name), TTableSchema::Quote(argument)));
}

// The fields of an index in the index's order, which is the order the PRAGMA gives them in; an
// expression has no name.
QStringList indexColumns(TSqliteConnection& connection, const QString& schema, const QString& index)
{
    QStringList columns;
    TSqliteStatement info = pragma(connection, schema, "index_info", index);
    // Value(2) is the column name; for an expression it is null, and toString makes it an empty
    // string.
    while (info.Step())
        columns << info.Value(2).toString();
    return columns;
}

// The indexes made by CREATE INDEX, in the byte order of their names as SQLite sorts them.
QList<TIndexDef> secondaryIndexes(TSqliteConnection& connection, const QString& schema,
                                  const QString& table)
{
    QList<QPair<QByteArray, TIndexDef>> named;
    TSqliteStatement list = pragma(connection, schema, "index_list", table);
    while (list.Step()) {
        // Origin "c" marks CREATE INDEX; the automatic indexes for the primary key ("pk") and
        // UNIQUE constraints ("u") are skipped, the primary index being built from the key itself.
        if (list.Value(3).toString() != QLatin1String("c"))
            continue;
        const QString name = list.Value(1).toString();
        // Column 1 is the index name, column 2 its unique flag; the fields are read only after
        // sorting.
        named.append({name.toUtf8(), TIndexDef{name, {}, false, list.Int64(2) != 0}});
    }
    // Comparing UTF-8 bytes rather than QString's UTF-16 units gives SQLite's binary order, which
    // differs for some characters outside the basic plane.
    std::sort(named.begin(), named.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<TIndexDef> indexes;
    for (auto& [key, index] : named) {
        index.Fields = indexColumns(connection, schema, index.Name);
        indexes << std::move(index);
    }
    return indexes;
}
} // namespace

QString TTableSchema::Quote(const QString& identifier)
{
    QString quoted = identifier;
    // A doubled quote is SQL's escape inside a quoted identifier, so a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString TTableSchema::DeclType(const TFieldDef& field)
{
    switch (field.DataType) {
    case ftInteger:
        return QStringLiteral("INTEGER");
    case ftString:
        // A string without a positive size becomes TEXT, which Problem rejects for new tables;
        // FieldFromDecl reads TEXT back as a string of size 0.
        return field.Size > 0 ? QStringLiteral("VARCHAR(%1)").arg(field.Size)
                              : QStringLiteral("TEXT");
    case ftMemo:
        return QStringLiteral("CLOB");
    case ftBlob:
        return QStringLiteral("BLOB");
    // ftUnknown, like any value the switch does not list, gives an empty declared type.
    case ftUnknown:
        break;
    }
    return QString();
}

TFieldDef TTableSchema::FieldFromDecl(const QString& name, const QString& declType, bool required)
{
    TFieldDef field{name, ftUnknown, 0, required};
    // The tests run in this order on the upper-cased text, so "BIGINT" is an integer,
    // "NVARCHAR(20)" a string of size 20, "MEMO" a memo, and "DOUBLE", matching none, stays
    // ftUnknown.
    const QString type = declType.toUpper();
    if (type.contains(QLatin1String("INT"))) {
        field.DataType = ftInteger;
    } else if (type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("MEMO"))) {
        field.DataType = ftMemo;
    } else if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT"))) {
        field.DataType = ftString;
        field.Size = declaredSize(type);
    } else if (type.contains(QLatin1String("BLOB"))) {
        field.DataType = ftBlob;
    }
    return field;
}

std::optional<QString> TTableSchema::StoredName(TSqliteConnection& connection,
                                                const QString& schema, const QString& table)
{
    const std::optional<TStoredTable> stored = storedTable(connection, schema, table);
    if (!stored)
        return std::nullopt;
    return stored->Name;
}

std::optional<TTableSchema> TTableSchema::Read(TSqliteConnection& connection, const QString& schema,
                                               const QString& table)
{
    const std::optional<TStoredTable> stored = storedTable(connection, schema, table);
    if (!stored)
        return std::nullopt;
    TTableSchema result;
    result.Name = stored->Name;

    // Pairs of key position and name, so the key can be put back in its declared order whatever
    // the column order.
    QList<QPair<int, QString>> primary;
    QStringList declTypes;
    // The columns "SELECT *" gives, in its order: generated columns too, hidden ones not. The
    // rows come in column order: cid, name, type, notnull, dflt_value, pk, hidden.
    TSqliteStatement columns = pragma(connection, schema, "table_xinfo", result.Name);
    while (columns.Step()) {
        // hidden is 1 for the hidden columns of a virtual table; generated columns report 2 or 3
        // and are kept.
        if (columns.Int64(6) == 1)
            continue;
        const QString name = columns.Value(1).toString();
        declTypes << columns.Value(2).toString();
        result.Fields << FieldFromDecl(name, declTypes.last(), columns.Int64(3) != 0);
        // pk is the column's 1-based position in the primary key, 0 for a column outside it.
        if (columns.Int64(5) > 0)
            primary << qMakePair(int(columns.Int64(5)), name);
    }
    std::sort(primary.begin(), primary.end());
    for (const auto& [position, name] : primary)
        result.PrimaryFields << name;

    if (!result.PrimaryFields.isEmpty()) {
        const QString& createSql = stored->CreateSql;
        // The primary index goes first in Indexes, unique and primary, named by its constraint or
        // left empty.
        result.Indexes << TIndexDef{primaryConstraintName(createSql), result.PrimaryFields, true,
                                    true};
        // For "id INTEGER PRIMARY KEY", RowIdField becomes id's position; "id INT PRIMARY KEY" or
        // a key of two fields leaves it -1.
        const int first = fieldIndex(result.Fields, result.PrimaryFields.first());
        // SQLite makes a single primary key column declared exactly "INTEGER" the rowid.
        if (result.PrimaryFields.size() == 1 && first >= 0 &&
            !createSql.contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive) &&
            declTypes[first].compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
            result.RowIdField = first;
    }
    // Secondary indexes follow the primary one.
    result.Indexes << secondaryIndexes(connection, schema, result.Name);
    return result;
}

QString TTableSchema::Problem(const QList<TFieldDef>& fields, const QList<TIndexDef>& indexes)
{
    // The checks run in order and return the first problem found, so a definition with several
    // problems reports only one.
    if (fields.isEmpty())
        return QStringLiteral("the table has no fields");
    QSet<QString> names;
    for (const TFieldDef& field : fields) {
        if (field.Name.trimmed().isEmpty())
            return QStringLiteral("a field has no name");
        // Names are compared lower-cased, so "Id" and "ID" count as the same field, in line with
        // the case-insensitive lookups.
        if (names.contains(field.Name.toLower()))
            return QStringLiteral("the field \"%1\" is defined twice").arg(field.Name);
        names.insert(field.Name.toLower());
        if (field.DataType == ftUnknown)
            return QStringLiteral("the field \"%1\" has no type").arg(field.Name);
        if (field.DataType == ftString && field.Size <= 0)
            return QStringLiteral("the text field \"%1\" has no size").arg(field.Name);
    }
    int primaries = 0;
    for (const TIndexDef& index : indexes) {
        if (index.Fields.isEmpty())
            return QStringLiteral("the index \"%1\" has no fields").arg(index.Name);
        for (const QString& name : index.Fields) {
            if (fieldIndex(fields, name) < 0)
                return QStringLiteral("the index \"%1\" names the unknown field \"%2\"")
                    .arg(index.Name, name);
        }
        // Short-circuiting means only primary indexes are counted.
        if (index.Primary && ++primaries > 1)
            return QStringLiteral("the table has more than one primary index");
        // A primary index may stay unnamed: CreateStatements then leaves out the CONSTRAINT
        // clause.
        if (!index.Primary && index.Name.trimmed().isEmpty())
            return QStringLiteral("a secondary index has no name");
    }
    return QString();
}

QStringList TTableSchema::CreateStatements(const QString& table, const QList<TFieldDef>& fields,
                                           const QList<TIndexDef>& indexes)
{
    QStringList columns;
    for (const TFieldDef& field : fields) {
        columns << Quote(field.Name) + QLatin1Char(' ') + DeclType(field) +
                       (field.Required ? QStringLiteral(" NOT NULL") : QString());
    }
    QStringList statements;
    for (const TIndexDef& index : indexes) {
        // The primary index becomes a table constraint after the columns; every other index
        // becomes its own CREATE INDEX statement, and Unique is used only for those.
        if (index.Primary) {
            const QString name = index.Name.isEmpty()
                                     ? QString()
                                     : QStringLiteral("CONSTRAINT %1 ").arg(Quote(index.Name));
            columns << name + QStringLiteral("PRIMARY KEY (%1)").arg(quotedList(index.Fields));
        } else {
            statements << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                              .arg(index.Unique ? QStringLiteral("UNIQUE ") : QString(),
                                   Quote(index.Name), Quote(table), quotedList(index.Fields));
        }
    }
    // Prepended so the table exists before its indexes are created: table T with fields a INTEGER
    // and b of size 20 and a primary index on a gives CREATE TABLE "T" ("a" INTEGER, "b"
    // VARCHAR(20), PRIMARY KEY ("a")).
    statements.prepend(QStringLiteral("CREATE TABLE %1 (%2)")
                           .arg(Quote(table), columns.join(QStringLiteral(", "))));
    return statements;
}
