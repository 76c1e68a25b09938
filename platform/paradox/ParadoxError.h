#pragma once

#include <QString>

#include <stdexcept>

namespace paradox {

// A Paradox table that cannot be opened, read or written, with a Dutch text for the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

} // namespace paradox
