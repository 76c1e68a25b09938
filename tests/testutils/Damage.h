#pragma once

#include <QString>

namespace testutils {

// Damages a database file on purpose for tests of validation and repair: the
// record slots of the first data page of a user table point past the page's
// end. The file must not be open.
void damageDataPage(const QString& file);

} // namespace testutils
