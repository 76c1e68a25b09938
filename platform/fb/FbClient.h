#pragma once

// Internal to the Firebird layer: the client library's entry points and the
// status handling every call goes through.

#include "FbError.h"

#include <firebird/Interface.h>
#include <type_traits>

namespace fb::detail {

Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* provider();

// A status vector for one or more calls; check() turns an error into fb::Error.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &wrapper_; }
    Firebird::CheckStatusWrapper* get() { return &wrapper_; }
    bool failed() const;
    void check();
    Error error() const;
    void clear() { wrapper_.init(); }

private:
    Firebird::IStatus* status_;
    Firebird::CheckStatusWrapper wrapper_;
};

// Releases a reference-counted interface when it goes out of scope.
template <typename T> class Ref {
public:
    Ref() = default;
    explicit Ref(T* p)
        : p_(p) {}
    ~Ref() { reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& o) noexcept
        : p_(o.p_) {
        o.p_ = nullptr;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            reset();
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }
    void reset(T* p = nullptr) {
        if (p_ != nullptr) {
            if constexpr (std::is_base_of_v<Firebird::IReferenceCounted, T>) {
                p_->release();
            } else {
                p_->dispose();
            }
        }
        p_ = p;
    }
    T* release() {
        T* p = p_;
        p_ = nullptr;
        return p;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

} // namespace fb::detail
