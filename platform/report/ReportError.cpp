/*
 * Builds the error, keeping the message for both what() and message().
 */
#include "report/ReportError.h"

namespace report {

Error::Error(const QString& message)
    : std::runtime_error(message.toStdString())
    , message_(message) {}

} // namespace report
