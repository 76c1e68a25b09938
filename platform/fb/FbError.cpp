#include "FbError.h"

#include <algorithm>
#include <ibase.h>
#include <iberror.h>

namespace fb {

Error::Error(const QString& message, int sqlCode, std::vector<std::intptr_t> gdsCodes)
    : std::runtime_error(message.toStdString())
    , message_(message)
    , sqlCode_(sqlCode)
    , gdsCodes_(std::move(gdsCodes)) {}

bool Error::hasCode(std::intptr_t gdsCode) const {
    return std::find(gdsCodes_.begin(), gdsCodes_.end(), gdsCode) != gdsCodes_.end();
}

bool Error::isUpdateConflict() const {
    return hasCode(isc_update_conflict);
}

bool Error::isLockConflict() const {
    return hasCode(isc_lock_conflict) || hasCode(isc_deadlock);
}

bool Error::isUniqueViolation() const {
    return hasCode(isc_unique_key_violation) || hasCode(isc_no_dup);
}

bool Error::isForeignKeyViolation() const {
    return hasCode(isc_foreign_key);
}

bool Error::isValidationSummary() const {
    // The validation utility's message 24, "Summary of validation errors"; the
    // client headers name no constant for it.
    constexpr std::intptr_t kValidationSummary = 335740952;
    return hasCode(kValidationSummary);
}

bool Error::isPermissionDenied() const {
    return hasCode(isc_no_priv);
}

} // namespace fb
