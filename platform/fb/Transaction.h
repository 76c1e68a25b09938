#pragma once

#include "Attachment.h"

#include <functional>
#include <vector>

namespace Firebird {
class ITransaction;
}

namespace fb {

struct TransactionOptions {
    enum class Isolation { Concurrency, ReadCommittedRecVersion, ReadCommittedNoRecVersion };
    Isolation isolation = Isolation::Concurrency;
    bool wait = true;
    bool readOnly = false;

    // The server's defaults: snapshot, wait, read-write.
    static TransactionOptions serverDefaults() { return {}; }
    // "read_committed", "rec_version", "nowait".
    static TransactionOptions readCommittedNoWait() {
        return {Isolation::ReadCommittedRecVersion, false, false};
    }
};

// A transaction on one attachment. It exists before it is started and after
// it ended, as a reusable component; while active it rolls back when
// destroyed or when its attachment closes, so nothing is committed by accident.
class Transaction final : public AttachmentDependent {
public:
    explicit Transaction(Attachment& attachment,
                         TransactionOptions options = TransactionOptions::serverDefaults());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void start();
    void commit();
    // Commits while `whileWaiting` is called on this thread about every tenth of a second: the
    // engine's work (with forced writes, every changed page to disk; over a network, the wait
    // for the server's answer) runs on a helper thread, so a window can stay responsive. Nothing
    // else may use the attachment meanwhile.
    void commit(const std::function<void()>& whileWaiting);
    void commitRetaining();
    void rollback();
    bool inTransaction() const { return handle_ != nullptr; }
    // Starts the transaction when it is not active yet.
    void ensureStarted();

    // Runs the callback once when the work done so far ends: with true after commit() or
    // commitRetaining(), with false after a rollback (also the one on destruction or when the
    // attachment closes). Cached data sets use it to take applied changes as saved only
    // once they are committed. A transaction that is not active calls back at once with true:
    // nothing is pending in it.
    void whenEnded(std::function<void(bool committed)> callback);

    Attachment& attachment() const { return attachment_; }
    const TransactionOptions& options() const { return options_; }
    Firebird::ITransaction* handle() const { return handle_; }

    void attachmentClosing() override;

private:
    void ended(bool committed);

    Attachment& attachment_;
    TransactionOptions options_;
    Firebird::ITransaction* handle_ = nullptr;
    std::vector<std::function<void(bool)>> endCallbacks_;
};

// Rolls the transaction back at the end of a scope unless commit() ran.
class TransactionScope {
public:
    explicit TransactionScope(Transaction& transaction);
    ~TransactionScope();
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;
    void commit();

private:
    Transaction& transaction_;
    bool done_ = false;
};

} // namespace fb
