#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace fb {

// The one error of the Firebird layer: the server's message text, its SQLCODE
// and the GDS codes of the status vector, in order.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message, int sqlCode = 0,
                   std::vector<std::intptr_t> gdsCodes = {});

    QString message() const { return message_; }
    int sqlCode() const { return sqlCode_; }
    const std::vector<std::intptr_t>& gdsCodes() const { return gdsCodes_; }
    bool hasCode(std::intptr_t gdsCode) const;

    // Another transaction changed or locked the row first.
    bool isUpdateConflict() const;
    bool isLockConflict() const;
    bool isConflict() const { return isUpdateConflict() || isLockConflict(); }
    bool isUniqueViolation() const;
    bool isForeignKeyViolation() const;
    bool isPermissionDenied() const;
    // A validation or repair service ended with its "Summary of validation
    // errors": the findings, not a failure of the service.
    bool isValidationSummary() const;

private:
    QString message_;
    int sqlCode_ = 0;
    std::vector<std::intptr_t> gdsCodes_;
};

} // namespace fb
