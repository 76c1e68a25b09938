#pragma once

#include <QColor>

// The named colours the forms use, in one table.
namespace sys::colours {

inline const QColor InfoBackground{255, 255, 225}; // pale yellow: data to read, not to change
inline const QColor Teal{0, 128, 128};
inline const QColor Cream{255, 251, 240};

} // namespace sys::colours
