#include "EventAlerter.h"

#include "FbClient.h"
#include "FbError.h"

#include <QMetaObject>
#include <QPointer>

#include <atomic>
#include <ibase.h>
#include <mutex>

namespace fb {

using detail::Status;

// The object the client library calls. It outlives the alerter when a
// delivery races with cancellation; the alerter detaches it first.
class EventAlerter::Callback final
    : public Firebird::IEventCallbackImpl<Callback, Firebird::CheckStatusWrapper> {
public:
    explicit Callback(EventAlerter* owner)
        : owner_(owner) {}

    void detach() {
        std::lock_guard lock(mutex_);
        owner_ = nullptr;
    }

    void eventCallbackFunction(unsigned length, const unsigned char* events) override {
        std::lock_guard lock(mutex_);
        if (owner_ == nullptr || events == nullptr || length == 0) {
            return;
        }
        std::vector<unsigned char> copy(events, events + length);
        QPointer<EventAlerter> target(owner_.load());
        QMetaObject::invokeMethod(
            owner_.load(),
            [target, copy] {
                if (target) {
                    target->delivered(copy);
                }
            },
            Qt::QueuedConnection);
    }

    // Lifetime is kept by the alerter's shared pointer, not by the library.
    void addRef() override {}
    int release() override { return 1; }

private:
    std::mutex mutex_;
    std::atomic<EventAlerter*> owner_;
};

namespace {

constexpr unsigned char kEventBlockVersion = 1;

// Event parameter block: version byte, then per event its name's length,
// the name and a 4-byte count.
std::vector<unsigned char> eventBlock(const QStringList& names) {
    std::vector<unsigned char> block{kEventBlockVersion};
    for (const QString& name : names) {
        const QByteArray bytes = name.toLatin1();
        block.push_back(static_cast<unsigned char>(bytes.size()));
        block.insert(block.end(), bytes.begin(), bytes.end());
        block.insert(block.end(), 4, 0);
    }
    return block;
}

std::uint32_t countAt(const std::vector<unsigned char>& block, std::size_t pos) {
    return static_cast<std::uint32_t>(block[pos]) |
           (static_cast<std::uint32_t>(block[pos + 1]) << 8) |
           (static_cast<std::uint32_t>(block[pos + 2]) << 16) |
           (static_cast<std::uint32_t>(block[pos + 3]) << 24);
}

// A cancelled request may still be answered once by the client library's
// event thread; its callback object is therefore kept until the process ends.
// Each is a few bytes and only made when events are registered again.
void retire(std::shared_ptr<EventAlerter::Callback> callback) {
    static std::mutex mutex;
    static std::vector<std::shared_ptr<EventAlerter::Callback>> retired;
    std::lock_guard lock(mutex);
    retired.push_back(std::move(callback));
}

} // namespace

EventAlerter::EventAlerter(Attachment& attachment, QObject* parent)
    : QObject(parent)
    , attachment_(attachment) {
    attachment_.addDependent(this);
}

EventAlerter::~EventAlerter() {
    unregisterEvents();
    attachment_.removeDependent(this);
}

void EventAlerter::setEvents(const QStringList& names) {
    if (names.size() > 15) {
        throw Error(
            QStringLiteral("Er kunnen hoogstens 15 gebeurtenissen tegelijk worden gevolgd."));
    }
    const bool wasRegistered = registered_;
    unregisterEvents();
    names_ = names;
    if (wasRegistered) {
        registerEvents();
    }
}

void EventAlerter::registerEvents() {
    if (registered_ || names_.isEmpty()) {
        return;
    }
    if (!attachment_.isConnected()) {
        throw Error(QStringLiteral("Er is geen verbinding met de database."));
    }
    block_ = eventBlock(names_);
    callback_ = std::make_shared<Callback>(this);
    first_ = true;
    registered_ = true;
    queue();
}

void EventAlerter::queue() {
    if (!attachment_.isConnected()) {
        registered_ = false; // a delivery that came after the connection closed
        return;
    }
    Status status;
    auto* events = attachment_.handle()->queEvents(
        &status, callback_.get(), static_cast<unsigned>(block_.size()), block_.data());
    if (status.failed()) {
        registered_ = false;
        status.check();
    }
    events_ = events;
}

void EventAlerter::delivered(const std::vector<unsigned char>& updated) {
    if (!registered_ || updated.size() != block_.size()) {
        return;
    }
    if (auto* events = static_cast<Firebird::IEvents*>(events_)) {
        events->release(); // the request has fired and is done
        events_ = nullptr;
    }
    // The first delivery only tells the counts as they stand.
    std::vector<std::pair<QString, int>> fired;
    if (!first_) {
        std::size_t pos = 1;
        for (const QString& name : names_) {
            pos += 1 + static_cast<std::size_t>(name.toLatin1().size());
            const auto before = countAt(block_, pos);
            const auto after = countAt(updated, pos);
            if (after > before) {
                fired.emplace_back(name, static_cast<int>(after - before));
            }
            pos += 4;
        }
    }
    first_ = false;
    block_ = updated;
    try {
        queue();
    } catch (const Error&) {
        // The connection is gone; nothing more will arrive.
    }
    for (const auto& [name, count] : fired) {
        Q_EMIT eventAlert(name, count);
    }
}

void EventAlerter::unregisterEvents() {
    if (!registered_) {
        return;
    }
    registered_ = false;
    if (callback_) {
        callback_->detach();
    }
    if (auto* events = static_cast<Firebird::IEvents*>(events_)) {
        events_ = nullptr;
        Status status;
        events->cancel(&status);
        if (status.failed()) {
            events->release();
        }
    }
    retire(std::move(callback_));
}

void EventAlerter::attachmentClosing() {
    unregisterEvents();
}

} // namespace fb
