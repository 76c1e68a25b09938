#pragma once

#include <QString>

#include <stdexcept>

namespace data {

// An error of the data layer (a field that does not exist, a value that does not fit, a
// filter that cannot be parsed, a change that is not allowed). The message is Dutch and meant
// for the user; database errors keep their own type (fb::Error).
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message) {}

    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace data
