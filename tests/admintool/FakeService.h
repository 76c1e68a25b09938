#pragma once

#include "fb/FbError.h"
#include "fb/Service.h"

#include <QStringList>

#include <future>
#include <memory>
#include <optional>
#include <vector>

// A service manager that plays a script: the lines each run writes and the error it ends
// with; it records the runs it was asked for. Runs on the tool's worker thread; the test
// reads the record only after the run.
struct FakeScript {
    QStringList lines;
    std::optional<fb::Error> error; // raised when the output has been read
    std::optional<fb::Error> attachError;
    // When set, the run holds after its lines until it is ready: the service still runs.
    std::shared_future<void> holdAfterLines;
    // Written once the hold is let go; then the run holds again on `holdAtEnd`, when set.
    QStringList linesAfterHold;
    std::shared_future<void> holdAtEnd;
    fb::ServerProperties properties;
    std::vector<fb::ServiceRequest> requests;
    std::vector<fb::ServiceLogin> logins;
};

// Lets a held run go on; once is enough.
inline void LaatLos(std::promise<void>& los) {
    try {
        los.set_value();
    } catch (const std::future_error&) {
        // already let go
    }
}

class FakeService final : public fb::Service {
public:
    explicit FakeService(std::shared_ptr<FakeScript> script)
        : script_(std::move(script)) {}

    void attach(const fb::ServiceLogin& login) override {
        script_->logins.push_back(login);
        if (script_->attachError) {
            throw *script_->attachError;
        }
        attached_ = true;
    }
    void detach() override { attached_ = false; }
    bool isAttached() const override { return attached_; }
    void start(const fb::ServiceRequest& request) override {
        script_->requests.push_back(request);
        next_ = 0;
        nextAfterHold_ = 0;
    }
    fb::ServiceOutput readLine() override {
        if (next_ < script_->lines.size()) {
            return {fb::ServiceOutput::Kind::Line, script_->lines[next_++]};
        }
        if (script_->holdAfterLines.valid()) {
            script_->holdAfterLines.wait();
        }
        if (nextAfterHold_ < script_->linesAfterHold.size()) {
            return {fb::ServiceOutput::Kind::Line, script_->linesAfterHold[nextAfterHold_++]};
        }
        if (script_->holdAtEnd.valid()) {
            script_->holdAtEnd.wait();
        }
        if (script_->error) {
            throw *script_->error;
        }
        return {fb::ServiceOutput::Kind::End, {}};
    }
    bool isRunning() override { return false; }
    fb::ServerProperties serverProperties() override { return script_->properties; }

private:
    std::shared_ptr<FakeScript> script_;
    qsizetype next_ = 0;
    qsizetype nextAfterHold_ = 0;
    bool attached_ = false;
};
