#pragma once

#include "Attachment.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

namespace fb {

// Waits for database events posted by committed transactions. The client
// library calls back on a thread of its own; the counts are handed to the
// thread this object lives on, compared with the previous ones, and every
// event that was posted is reported once through eventAlert().
class EventAlerter final : public QObject, public AttachmentDependent {
    Q_OBJECT
public:
    explicit EventAlerter(Attachment& attachment, QObject* parent = nullptr);
    ~EventAlerter() override;

    void setEvents(const QStringList& names); // at most 15, as the server allows per request
    const QStringList& events() const { return names_; }
    void registerEvents();
    void unregisterEvents();
    bool isRegistered() const { return registered_; }

    void attachmentClosing() override;

Q_SIGNALS:
    // count is how often the event was posted since the last report.
    void eventAlert(const QString& name, int count);

public:
    class Callback; // internal: what the client library calls

private:
    void queue();
    void delivered(const std::vector<unsigned char>& updated);

    Attachment& attachment_;
    QStringList names_;
    std::vector<unsigned char> block_; // the counts as last seen
    std::shared_ptr<Callback> callback_;
    void* events_ = nullptr; // Firebird::IEvents of the queued request
    bool registered_ = false;
    bool first_ = true;
};

} // namespace fb
