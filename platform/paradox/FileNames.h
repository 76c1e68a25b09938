#pragma once

#include <QString>

namespace paradox {

// The path of the entry `name` in `folder`, found without regard to case as the
// older edition's platform did: the exact name when it exists, otherwise the first
// entry (in name order) that differs from it in case only. Empty when there is none.
QString findIgnoringCase(const QString& folder, const QString& name);

} // namespace paradox
