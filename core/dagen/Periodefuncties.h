#pragma once

#include "core/gegevens/WerknemerJaar.h"

#include <array>

struct TDagRecord;

// Clamping dates and periods into the working year, the year-coverage test and
// the overlaps of date ranges and of time-of-day intervals. The date forms
// work on whole days (the whole part, towards zero), the time forms on the
// fractions. A period whose end is not after its begin is open-ended: that is
// how an appointment or arrangement without an end date is stored.

// First below 0 becomes 0, last above the year's last day number
// becomes that number; true when neither changed.
bool KlemDagnummers(const TWerknemerJaar& jaar, int& eerste, int& laatste);
// Each date is moved into [WerkjaarBegin, WerkjaarEinde] of the year; true when neither
// changed. Both may be the same variable.
bool KlemDatumsInWerkjaar(const TWerknemerJaar& jaar, double& eerste, double& laatste);

bool DatumInBereik(double datum, double van, double tot);
bool DagnummerInBereik(int jaar, int dagnummer, double van, double tot);
// True when the period spans the whole year or its begin or end falls in it.
bool PeriodeRaaktJaar(int jaar, double begin, double eind);
// Clips a period to the year; both outputs 0 when it misses the year. An
// open-ended period runs to 31 December.
void KnipPeriodeOpJaar(int jaar, double& uitBegin, double& uitEind, double begin, double eind);
// Clips the period in place; true when it touches the year.
bool PeriodeInWerkjaar(int jaar, double& begin, double& eind);

// What ZetDatumBereik needs of a date picker: a picker refuses a date outside
// its range and a range whose lowest date is above its highest.
class TDatumBereikKiezer {
public:
    virtual ~TDatumBereikKiezer() = default;
    virtual double MinDatum() const = 0;
    virtual double MaxDatum() const = 0;
    virtual double Datum() const = 0;
    virtual void ZetMinDatum(double datum) = 0;
    virtual void ZetMaxDatum(double datum) = 0;
    virtual void ZetDatum(double datum) = 0;
};

// Gives the picker the range [laagste, hoogste] in an order it accepts and
// leaves its date at one of the two ends.
void ZetDatumBereik(TDatumBereikKiezer& kiezer, double laagste, double hoogste);

// Year coverage: how often each day number of the working year is covered by
// the periods marked since the last WisJaardekking. A common year's missing
// day 365 counts as covered once.
void WisJaardekking(TWerknemerJaar& jaar);
// Marks one period; true when every day is now covered exactly once (a day
// covered twice or three times is not).
bool MarkeerJaardekking(TWerknemerJaar& jaar, double begin, double eind);

// Inclusive count of the days two date ranges share.
int OverlapDagen(double begin1, double eind1, double begin2, double eind2);
// The common days (later begin, earlier end); false and both 0 when there are none.
bool DoorsnedeDatums(double& begin, double& eind, double begin1, double eind1, double begin2,
                     double eind2);
// The common time of two intervals as a fraction of a day, in hours, in whole minutes.
double OverlapTijd(double begin1, double eind1, double begin2, double eind2);
double OverlapUren(double begin1, double eind1, double begin2, double eind2);
int OverlapMinuten(double begin1, double eind1, double begin2, double eind2);
// The common interval; touching intervals do not intersect (false, both 0).
bool DoorsnedeTijden(double& begin, double& eind, double begin1, double eind1, double begin2,
                     double eind2);
// True when one interval is empty or the two touch (exact comparison).
bool RaaktEindpunt(double begin1, double eind1, double begin2, double eind2);
// The span of two touching intervals (or the other one when one is empty);
// both 0 when they do not touch. The result is its length.
double OverspanningIntervallen(double& begin, double& eind, double begin1, double eind1,
                               double begin2, double eind2);

// The length of an interval of the day minus its overlaps with the day's two
// work breaks (whether or not their bits are set), as a fraction of a day.
double NettoDuur(const TDagRecord& dag, double eind, double begin);
