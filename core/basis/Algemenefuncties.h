#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <optional>

// General text and number helpers shared by the calculations and the screens.

// The value in fixed-point notation with the given decimals, right-aligned in at
// least `breedte` characters; always a "." as decimal point, no thousands separators.
QString FloatTekst(int breedte, int decimalen, double waarde);

// Blanks trimmed; an empty text gives 0; a text that is no whole number raises
// sys::ConvertError.
std::int32_t TekstNaarInt(const QString& tekst);

// A number written the Dutch way (decimal comma, optional exponent, blanks
// around it allowed); a text that is no number gives 0.
double TekstNaarFloat(const QString& tekst);
// The same number, or nothing when the text is no number.
std::optional<double> LeesKommagetal(const QString& tekst);

// True when the first `lengte` bytes of the two blocks are equal (0 bytes: true).
bool GelijkGeheugen(const void* a, const void* b, std::size_t lengte);

// A whole decimal number (leading blanks and a sign allowed) that fits 32 bits.
std::optional<std::int32_t> LeesGeheelGetal(QStringView tekst);

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2).
std::int64_t RondAf(double waarde);

// The whole part, towards zero (-1.5 -> -1), in 32 bits: day counts and minute totals.
std::int32_t Trunc(double waarde);

// Minutes truncated towards zero to whole minutes. The value gets a tiny guard
// so that minutes computed from binary fractions just below a whole minute count
// that minute (8.2 h * 60 is 492 minutes, not 491); real fractions are cut.
std::int32_t HeleMinuten(double minuten);

// Hours to whole minutes, truncated towards zero with the guard of HeleMinuten
// (32.8 h is 1968 minutes, not 1967).
std::int32_t UrenNaarMinuten(double uren);
