#pragma once

#include "report/Template.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

namespace report {

// Text is laid out and drawn in hundredths of a millimetre, so that the
// layout and every output device break lines at the same places.
inline constexpr double kUnitsPerMm = 100.0;
// Room between a box's edge and its text, left and right, top and bottom.
inline constexpr double kTextPadMm = 0.5;
inline constexpr double kTextPadTopMm = 0.2;

// The font of a style, sized in hundredths of a millimetre.
QFont makeFont(const FontSpec& style);

// Breaks a text into the lines drawn in a box of the given inner width (in
// hundredths of a millimetre): at line breaks, and between words when wrap
// is on (a word longer than the width is broken inside).
QStringList layoutLines(const QString& text, const QFontMetricsF& metrics, double width,
                        bool wordWrap);

} // namespace report
