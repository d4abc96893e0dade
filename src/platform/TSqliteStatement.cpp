#include "TSqliteStatement.h"

#include "TSqliteError.h"
#include "TVectorRegisters.h"

#include <sqlite3.h>

namespace {
[[noreturn]] void fail(sqlite3* db)
{
    throw TSqliteError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)));
}

bool onlyBlank(const char* tail)
{
    // A tail may still hold a comment; preparing it yields no statement.
    while (tail && *tail &&
           (*tail == ' ' || *tail == '\t' || *tail == '\r' || *tail == '\n' || *tail == ';'))
        ++tail;
    return !tail || !*tail;
}

QString text(sqlite3_value* value)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(value));
}
} // namespace

TSqliteStatement::TSqliteStatement(sqlite3* db, const QString& sql) : FDb(db)
{
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &FStmt, &tail) != SQLITE_OK)
        fail(db);
    if (!FStmt)
        throw TSqliteError(SQLITE_MISUSE, QStringLiteral("the statement is empty"));
    if (!onlyBlank(tail)) {
        // What follows may still be only a comment, which prepares to no statement.
        sqlite3_stmt* rest = nullptr;
        const bool more = sqlite3_prepare_v2(db, tail, -1, &rest, nullptr) != SQLITE_OK || rest;
        sqlite3_finalize(rest);
        if (more) {
            sqlite3_finalize(FStmt);
            throw TSqliteError(SQLITE_MISUSE,
                               QStringLiteral("the text holds more than one statement"));
        }
    }
}

TSqliteStatement::~TSqliteStatement()
{
    sqlite3_finalize(FStmt);
}

TSqliteStatement::TSqliteStatement(TSqliteStatement&& other) noexcept
    : FDb(other.FDb), FStmt(other.FStmt)
{
    other.FStmt = nullptr;
}

void TSqliteStatement::Bind(int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(FStmt, index);
    } else {
        switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(FStmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(FStmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(FStmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(FStmt, index, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(FDb);
}

int TSqliteStatement::ParameterCount() const
{
    return sqlite3_bind_parameter_count(FStmt);
}

QString TSqliteStatement::ParameterName(int index) const
{
    return QString::fromUtf8(sqlite3_bind_parameter_name(FStmt, index));
}

bool TSqliteStatement::Step()
{
    // The records of a walk are read between its steps, by SSE code that a hash of a string
    // anywhere before may have slowed down.
    TVectorRegisters::ClearUpperHalves();
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The error of a failed step is kept by the statement until it is reset.
    const TSqliteError error(sqlite3_extended_errcode(FDb), QString::fromUtf8(sqlite3_errmsg(FDb)));
    sqlite3_reset(FStmt);
    throw error;
}

void TSqliteStatement::Reset()
{
    sqlite3_reset(FStmt);
}

void TSqliteStatement::ClearBindings()
{
    sqlite3_clear_bindings(FStmt);
}

int TSqliteStatement::ColumnCount() const
{
    return sqlite3_column_count(FStmt);
}

QString TSqliteStatement::ColumnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(FStmt, column));
}

QString TSqliteStatement::ColumnDeclType(int column) const
{
    return QString::fromUtf8(sqlite3_column_decltype(FStmt, column));
}

QVariant TSqliteStatement::Value(int column) const
{
    QVariant value;
    ReadValue(column, value);
    return value;
}

void TSqliteStatement::ReadValue(int column, QVariant& into) const
{
    // One look-up of the column, then the cheap value accessors: each column accessor repeats
    // the look-up, which dominates walks through large tables. A connection is only ever used
    // from one thread, so the unprotected value is safe to read. setValue reuses what the
    // variant holds when the type stays the same, as it does from record to record.
    sqlite3_value* value = sqlite3_column_value(FStmt, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        into.setValue(qlonglong(sqlite3_value_int64(value)));
        return;
    case SQLITE_FLOAT:
        into.setValue(sqlite3_value_double(value));
        return;
    case SQLITE_TEXT:
        into.setValue(text(value));
        return;
    case SQLITE_BLOB: {
        const auto* data = static_cast<const char*>(sqlite3_value_blob(value));
        into.setValue(QByteArray(data, sqlite3_value_bytes(value)));
        return;
    }
    default:
        into = QVariant();
    }
}

qint64 TSqliteStatement::Int64(int column) const
{
    return sqlite3_column_int64(FStmt, column);
}

bool TSqliteStatement::IntegerValue(int column, qint64& into) const
{
    sqlite3_value* value = sqlite3_column_value(FStmt, column);
    if (sqlite3_value_type(value) != SQLITE_INTEGER)
        return false;
    into = sqlite3_value_int64(value);
    return true;
}

bool TSqliteStatement::TextValue(int column, QString& into) const
{
    // The type is asked first: asking a number for its text would convert it in place.
    sqlite3_value* value = sqlite3_column_value(FStmt, column);
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return false;
    into = text(value);
    return true;
}

bool TSqliteStatement::ReadOnly() const
{
    return sqlite3_stmt_readonly(FStmt) != 0;
}
