/*
 * Keeps prepared statements keyed by exact SQL text. An entry whose attachment closed is prepared
 * anew. Reaching the limit clears every entry first, which voids earlier references. A kept
 * statement moves to the caller's transaction, closing its cursor.
 */
#include "StatementCache.h"

#include "Transaction.h"

namespace fb {

Statement& StatementCache::get(Transaction& transaction, const QString& sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end() && !it->second->isPrepared()) {
        statements_.erase(it);
        it = statements_.end();
    }
    if (it == statements_.end()) {
        if (statements_.size() >= limit_) {
            statements_.clear(); // texts built from data would otherwise pile up
        }
        it = statements_.emplace(sql, std::make_unique<Statement>(transaction, sql)).first;
    } else {
        it->second->setTransaction(transaction);
    }
    return *it->second;
}

} // namespace fb
