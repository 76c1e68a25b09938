#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The public holidays of one year, chosen by the holiday selection mask of the
// user's options (Opties.DefaultFeestdagen). Bit, slot and date (E = Easter Sunday):
//   0x0001  0  1 January            "&Nieuwjaar"
//   0x0002  1  the royal holiday    "&Koningsdag" (see DatumKoninginnedag)
//   0x0004  2  5 May                "&Bevrijdingsdag"
//   0x0008  3  E - 48 (Monday)      "Carnaval&maandag"
//   0x0010  4  E - 47 (Tuesday)     "Carnaval&dinsdag"
//   0x0020  5  E - 2                "&Goede Vrijdag"
//   0x0040  6  E                    "&Eerste Paasdag"
//   0x0080  7  E + 1                "&Tweede Paasdag"
//   0x0100  8  E + 39               "&Hemelvaart"
//   0x0200  9  E + 49               "Eerste &Pinksterdag"
//   0x0400 10  E + 50               "Tweede P&inksterdag"
//   0x0800 11  25 December          "Eerste Ke&rstdag"
//   0x1000 12  26 December          "T&weede Kerstdag"
// Bits 0x2000 and above are ignored.

inline constexpr std::uint16_t kFeestdagenBits = 0x1FFF;

// The table last built, kept by year and selection: slot i holds the date of holiday i when
// the mask selected it, else 0 (an empty slot, which matches no date); slots 13 to 19 stay 0.
const std::array<double, 20>& Feestdagentabel();
std::uint16_t FeestdagenJaar();   // the year the table was built for
std::uint16_t FeestdagenMasker(); // the selection it was built with

// Easter Sunday (anonymous Gregorian algorithm).
void PaasZondag(int jaar, int& maand, int& dag);

// 30 April up to 2013 (29 April when the 30th is a Sunday, from 1980);
// from 2014 27 April (26 April when the 27th is a Sunday).
double DatumKoninginnedag(int jaar);

// Rebuilds the table for the year with the current selection of the options.
void VulFeestdagen(int jaar);

// True when the date is one of the holidays of its own year. The table is
// rebuilt first when it was built for another year or another selection. A
// date with a time of day is never a holiday.
bool IsFeestdag(double datum);

// Creates the folder with every missing parent; the result is not reported.
void MaakMappen(const QString& pad);
