#pragma once

#include "Attachment.h"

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
    void commitRetaining();
    void rollback();
    bool inTransaction() const { return handle_ != nullptr; }
    // Starts the transaction when it is not active yet.
    void ensureStarted();

    Attachment& attachment() const { return attachment_; }
    const TransactionOptions& options() const { return options_; }
    Firebird::ITransaction* handle() const { return handle_; }

    void attachmentClosing() override;

private:
    Attachment& attachment_;
    TransactionOptions options_;
    Firebird::ITransaction* handle_ = nullptr;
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
