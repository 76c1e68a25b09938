/*
 * Manages one Firebird transaction of an attachment. start() builds a parameter block from the
 * options, and commit, commitRetaining and rollback end the work. Each end runs the callbacks
 * queued by whenEnded() and tells them whether it committed. While no transaction runs the handle
 * is null, and every ending method returns early. The attachment calls attachmentClosing() to roll
 * it back, destruction rolls back too, and TransactionScope rolls back unless its commit() was
 * called.
 */
#include "Transaction.h"

#include "FbClient.h"

#include <ibase.h>

#include <chrono>
#include <future>

namespace fb {

using detail::Status;

Transaction::Transaction(Attachment& attachment, TransactionOptions options)
    : attachment_(attachment)
    , options_(options) {
    attachment_.addDependent(this);
}

Transaction::~Transaction() {
    try {
        rollback();
    } catch (const Error&) {
        // The attachment reports the lost connection where it matters.
    }
    attachment_.removeDependent(this);
}

void Transaction::start() {
    if (handle_ != nullptr) {
        throw Error(QStringLiteral("De transactie is al gestart."));
    }
    if (!attachment_.isConnected()) {
        throw Error(QStringLiteral("Er is geen verbinding met de database."));
    }
    // The parameter block is the version byte followed by access mode, isolation and lock
    // resolution, each taken from the options.
    std::vector<unsigned char> tpb{isc_tpb_version3};
    tpb.push_back(options_.readOnly ? isc_tpb_read : isc_tpb_write);
    switch (options_.isolation) {
    case TransactionOptions::Isolation::Concurrency:
        tpb.push_back(isc_tpb_concurrency);
        break;
    case TransactionOptions::Isolation::ReadCommittedRecVersion:
        tpb.push_back(isc_tpb_read_committed);
        tpb.push_back(isc_tpb_rec_version);
        break;
    case TransactionOptions::Isolation::ReadCommittedNoRecVersion:
        tpb.push_back(isc_tpb_read_committed);
        tpb.push_back(isc_tpb_no_rec_version);
        break;
    }
    tpb.push_back(options_.wait ? isc_tpb_wait : isc_tpb_nowait);
    Status status;
    auto* handle = attachment_.handle()->startTransaction(
        &status, static_cast<unsigned>(tpb.size()), tpb.data());
    status.check();
    // Stored only after a successful start, so a failure leaves the handle null and start() may be
    // tried again.
    handle_ = handle;
}

void Transaction::ensureStarted() {
    if (handle_ == nullptr) {
        start();
    }
}

// With no transaction running, the callback runs at once with committed true; otherwise it waits
// for the next end.
void Transaction::whenEnded(std::function<void(bool committed)> callback) {
    if (handle_ == nullptr) {
        callback(true);
        return;
    }
    endCallbacks_.push_back(std::move(callback));
}

void Transaction::ended(bool committed) {
    // The callbacks are moved out before running, so a callback that calls whenEnded does not
    // change the list being walked.
    auto callbacks = std::move(endCallbacks_);
    endCallbacks_.clear();
    for (auto& callback : callbacks) {
        callback(committed);
    }
}

void Transaction::commit() {
    if (handle_ == nullptr) {
        return;
    }
    Status status;
    handle_->commit(&status);
    status.check(); // a failed commit leaves the transaction active
    handle_ = nullptr;
    ended(true);
}

void Transaction::commit(const std::function<void()>& whileWaiting) {
    if (handle_ == nullptr) {
        return;
    }
    // The client library takes the calls on one attachment one at a time, from any thread;
    // this thread makes none while the helper commits.
    Firebird::ITransaction* handle = handle_;
    // The commit runs on a helper thread while whileWaiting is called here every 100 ms until it
    // finishes; get() rethrows its error.
    std::future<void> done = std::async(std::launch::async, [handle] {
        Status status;
        handle->commit(&status);
        status.check();
    });
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        whileWaiting();
    }
    done.get(); // a failed commit leaves the transaction active, as commit() does
    handle_ = nullptr;
    ended(true);
}

void Transaction::commitRetaining() {
    if (handle_ == nullptr) {
        return;
    }
    Status status;
    handle_->commitRetaining(&status);
    status.check();
    // handle_ is kept, so the transaction goes on, yet the queued callbacks run as they would
    // after a commit.
    ended(true);
}

void Transaction::rollback() {
    if (handle_ == nullptr) {
        return;
    }
    Status status;
    auto* handle = handle_;
    // Cleared before the call, so even a failed rollback ends the transaction here. The callbacks
    // get false; on failure the handle is then released and the error thrown.
    handle_ = nullptr;
    handle->rollback(&status);
    ended(false);
    if (status.failed()) {
        handle->release();
        status.check();
    }
}

void Transaction::attachmentClosing() {
    try {
        rollback();
    } catch (const Error&) {
        // The connection is closing anyway.
    }
}

// Starts the transaction if needed. If commit() was not called, the destructor rolls back and
// swallows any Error.
TransactionScope::TransactionScope(Transaction& transaction)
    : transaction_(transaction) {
    transaction_.ensureStarted();
}

TransactionScope::~TransactionScope() {
    if (!done_) {
        try {
            transaction_.rollback();
        } catch (const Error&) {
        }
    }
}

// done_ is set only after the commit returns, so a failed commit is rolled back by the destructor.
void TransactionScope::commit() {
    transaction_.commit();
    done_ = true;
}

} // namespace fb
