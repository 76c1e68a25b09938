#pragma once

#include <QString>

#include <stdexcept>

namespace sys {

// A text or number that cannot be turned into the value asked for (a text that
// is no whole number, a date that does not exist). The message is the Dutch
// text the user sees when nobody catches it.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message) {}

    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace sys
