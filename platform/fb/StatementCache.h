#pragma once

#include "Statement.h"

#include <QString>

#include <map>
#include <memory>

namespace fb {

class Transaction;

// Statements of fixed texts, prepared once per connection and kept for every later use: a
// statement run many times (a save's lock and checks) does not pay the prepare each time.
// A statement whose attachment closed is prepared again when next asked for.
class StatementCache {
public:
    explicit StatementCache(std::size_t limit = 64)
        : limit_(limit) {}
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The statement of that text, prepared when it is not kept yet, set to run in the
    // transaction. Its cursor from an earlier use is closed. The reference holds until the
    // next call or clear(). Errors of the prepare reach the caller; nothing is kept then.
    Statement& get(Transaction& transaction, const QString& sql);
    // Frees every kept statement.
    void clear() { statements_.clear(); }
    std::size_t size() const { return statements_.size(); }

private:
    std::size_t limit_;
    std::map<QString, std::unique_ptr<Statement>> statements_;
};

} // namespace fb
