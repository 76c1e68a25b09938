#pragma once

#include <QString>

#include <stdexcept>

namespace report {

// The one error of the report engine. The message is the Dutch text for the
// user and names the file it is about.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message);

    QString message() const { return message_; }

private:
    QString message_;
};

} // namespace report
