#pragma once

#include "TSqliteStatement.h"

#include <QString>
#include <memory>
#include <unordered_map>

struct sqlite3;

// The prepared statements of one connection, kept by their SQL text so that a statement run for
// every record is prepared once: preparing costs far more than running. A statement is lent out
// while in use, so that the same text asked for meanwhile gets a statement of its own; a lent
// statement comes back reset and unbound, holding no lock. The least recently used statements
// are finalized beyond cLimit, which bounds the memory of a connection that runs many texts.
class TStatementCache
{
public:
    static constexpr int cLimit = 32;

    // A statement on loan, given back when the lease ends; it must end before the cache does.
    class TLease
    {
    public:
        TLease(TStatementCache& cache, QString sql, std::unique_ptr<TSqliteStatement> statement)
            : FCache(&cache), FSql(std::move(sql)), FStatement(std::move(statement))
        {
        }
        ~TLease();
        TLease(TLease&& other) noexcept = default;
        TLease& operator=(TLease&&) = delete;
        TLease(const TLease&) = delete;
        TLease& operator=(const TLease&) = delete;

        TSqliteStatement& operator*() const { return *FStatement; }
        TSqliteStatement* operator->() const { return FStatement.get(); }

    private:
        TStatementCache* FCache;
        QString FSql;
        std::unique_ptr<TSqliteStatement> FStatement;
    };

    explicit TStatementCache(sqlite3* db) : FDb(db) {}
    TStatementCache(const TStatementCache&) = delete;
    TStatementCache& operator=(const TStatementCache&) = delete;

    // The kept statement of the text, or a newly prepared one; a failure to prepare is thrown.
    TLease Lend(const QString& sql);
    // Finalizes every statement that is not on loan.
    void Clear() noexcept { FKept.clear(); }
    // The texts whose statements are kept or on loan.
    int KeptCount() const { return int(FKept.size()); }

private:
    struct TKept
    {
        std::unique_ptr<TSqliteStatement> Statement; // null while on loan
        quint64 LastUse = 0;
    };

    void GiveBack(const QString& sql, std::unique_ptr<TSqliteStatement> statement) noexcept;
    void DropLeastRecentlyUsed();

    sqlite3* FDb;
    std::unordered_map<QString, TKept> FKept;
    quint64 FUses = 0;
};
