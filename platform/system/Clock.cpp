/*
 * now() returns the fixed moment when it is valid and the real time otherwise; today() takes the
 * date from it.
 */
#include "Clock.h"

namespace sys {
namespace {

QDateTime g_fixed;

} // namespace

QDateTime now() {
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}

QDate today() {
    return now().date();
}

void setFixedNow(const QDateTime& moment) {
    g_fixed = moment;
}

} // namespace sys
