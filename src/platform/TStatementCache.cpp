#include "TStatementCache.h"

#include <algorithm>

TStatementCache::TLease::~TLease()
{
    if (FStatement)
        FCache->GiveBack(FSql, std::move(FStatement));
}

TStatementCache::TLease TStatementCache::Lend(const QString& sql)
{
    // A statement on loan leaves its place empty, so that giving it back allocates nothing.
    const auto kept = FKept.find(sql);
    if (kept == FKept.end() || !kept->second.Statement)
        return TLease(*this, sql, std::make_unique<TSqliteStatement>(FDb, sql));
    return TLease(*this, sql, std::move(kept->second.Statement));
}

void TStatementCache::GiveBack(const QString& sql,
                               std::unique_ptr<TSqliteStatement> statement) noexcept
{
    // A statement left on a row would keep its read lock, and its values would be bound into
    // the next use that binds fewer.
    statement->Reset();
    statement->ClearBindings();
    auto kept = FKept.find(sql);
    if (kept == FKept.end()) {
        if (FKept.size() >= size_t(cLimit))
            DropLeastRecentlyUsed();
        kept = FKept.emplace(sql, TKept()).first;
    }
    // Of a text lent out twice at once, the statement given back second is finalized.
    if (kept->second.Statement)
        return;
    kept->second.Statement = std::move(statement);
    kept->second.LastUse = ++FUses;
}

void TStatementCache::DropLeastRecentlyUsed()
{
    const auto oldest =
        std::min_element(FKept.begin(), FKept.end(), [](const auto& a, const auto& b) {
            return a.second.LastUse < b.second.LastUse;
        });
    FKept.erase(oldest);
}
