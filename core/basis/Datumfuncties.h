#pragma once

#include <QString>

#include <cstdint>

// Calendar arithmetic, day numbers, DDMM codes, HHMM values and time texts.
//
// A date is a day serial: days since 30 December 1899 in the whole part
// (1 January 2000 = 36526), the time of day in the fraction. A day number is
// the 0-based day of a year (0 = 1 January). A DDMM code is day * 100 + month
// (3112 = 31 December); an HHMM value hours * 100 + minutes (930 = 09:30).
// Integer division and remainder truncate towards zero throughout. Dutch names
// and the "dd-mm-yyyy" date text are fixed here, never taken from the locale.
//
// The routines that build a date from a year raise sys::ConvertError for a
// year outside 1..9999 or a day that the year does not have.

bool IsSchrikkeljaar(int jaar);
int DagenInMaand(int jaar, int maand); // month 0 (or any other non-month) gives 0
int DagenInJaar(int jaar);             // 365 or 366

bool IsGeldigeDDMM(int jaar, int ddmm);
bool IsGeldigeDatum(int jaar, int maand, int dag);

// No validation: 2902 in a common year gives 59, the number of 1 March.
int DagnummerVanDDMM(int jaar, int ddmm);
int DagnummerVanDagMaand(int jaar, int maand, int dag);
double DatumVanDDMM(int jaar, int ddmm);
int DDMMVanDagnummer(int jaar, int dagnummer);
double DatumVanDagnummer(int jaar, int dagnummer);

double DatumVanJMD(int jaar, int maand, int dag);
void JMDVanDatum(double datum, int& jaar, int& maand, int& dag);
int JaarVanDatum(double datum);
int DagVanDeWeek(double datum); // 1 = Monday .. 7 = Sunday
bool IsZaterdagOfZondag(double datum);

// "Maandag" .. "Zondag" for 1..7; any other weekday leaves the text as it was.
void Dagnaam(int weekdag, QString& tekst);
QString LangeDagnaam(int weekdag);     // "maandag" .. "zondag" for 1..7, else empty
QString LangeMaandnaam(int maand);     // "januari" .. "december" for 1..12, else empty
QString KorteDatumTekst(double datum); // "dd-mm-yyyy"

// 930 gives "09:30", 5 gives "00:05", 2400 gives "24:00".
QString UurMinTekst(int uurMin);
// "09:30" gives 930, "7:05" 705; a text that is no whole number gives 0.
int UurMinUitTekst(const QString& tekst);
// 90 gives "01:30", 6000 gives "100:00"; the hours keep at most four characters.
QString MinutenTekst(int minuten);
// The times below are fractions of a day. Every time text has one rounding rule: a time or
// length counts in whole minutes, to the nearest minute (binary fractions of a minute-exact
// time land just beside it).
std::int32_t TijdInMinuten(double tijd);
// A time of day as "HH:mm": the whole days dropped, a negative time shown as its distance from
// midnight.
QString TijdTekst(double tijd);
// A time of day as a roster writes it, "HH:mm": a time past midnight (or before it) shows the
// time of day it falls on.
QString RoostertijdTekst(double tijd);
int MinutenNaarUurMin(int minuten);
int UurMinNaarMinuten(int uurMin);
