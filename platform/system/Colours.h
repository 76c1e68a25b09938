#pragma once

#include <QColor>

// The named colours of the original platform that the forms use, in one table.
namespace sys::colours {

inline const QColor InfoBackground{255, 255, 225}; // clInfoBk: data to read, not to change
inline const QColor Teal{0, 128, 128};             // clTeal
inline const QColor Cream{255, 251, 240};          // clCream

} // namespace sys::colours
