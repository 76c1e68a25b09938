#pragma once

#include <QDate>
#include <QDateTime>

namespace sys {

// The program's idea of "now". Tests fix it so that dates in results are
// repeatable; the program itself never sets it.
QDateTime now();
QDate today();
void setFixedNow(const QDateTime& moment); // an invalid moment returns to the real clock

} // namespace sys
