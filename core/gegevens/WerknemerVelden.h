#pragma once

#include "fb/Value.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace data {
class DataSet;
}

// One-field readers over the current rows of the employee data: the
// calculations ask for a birth date or an arrangement's full-time hours
// through these, never through a data set, so that the same calculation runs
// on the central data module and on the reports module. A reader gets the
// current row as a field reader (names compare without regard to case; a
// null field reads as 0 or an empty text). The forms at the end of this
// header read the current rows of the data sets that KiesDatabron chose.
using TVeldLezer = std::function<fb::Value(const QString& veldnaam)>;

struct TZiekteData {
    double Ziekmelding = 0.0;
    double Betermelding = 0.0;
    double BeginZwangerschapsverlof = 0.0;
    double EindeBevallingsverlof = 0.0;
};

// Hours.
struct TVerlofSaldi {
    double Verloftoeslag = 0.0;
    double TegoedVerlofuren = 0.0;
    double UitbetaaldVerlof = 0.0;
    double UitbetaaldeATV = 0.0;
};

// One rounding rule of an arrangement: a window of weekly hours, the kind of
// rounding and its step. The entitlement applies them.
struct TAfrondRegel {
    double VanWt = 0.0;
    double TotWt = 0.0;
    std::int32_t Soort = 0;
    double Op = 0.0;
};

struct TAfrondRegels {
    TAfrondRegel Verlof1;
    TAfrondRegel Verlof2;
    TAfrondRegel ATV1;
    TAfrondRegel ATV2;
};

// Employee row.
QString WerknemerNaam(const TVeldLezer& werknemer);
double Geboortedatum(const TVeldLezer& werknemer);

// Leave row of the employee and year.
std::int32_t ZiektedagenTot1Jan(const TVeldLezer& verlof);
std::int32_t LeesGrondslag(const TVeldLezer& verlof);
void LeesVerlofSaldi(const TVeldLezer& verlof, TVerlofSaldi& saldi);
// WET_VERLOFTEGOED: statutory leave hours carried into the year, valid until 1 July.
double WettelijkVerlofTegoed(const TVeldLezer& verlof);

// Sickness row.
void LeesZiekteData(const TVeldLezer& ziek, TZiekteData& data);

// Leave arrangement row (positioned on the work period's arrangement first).
double FulltimeUren(const TVeldLezer& cao);
double BasisUrenVerlof(const TVeldLezer& cao);
double BasisUrenATV(const TVeldLezer& cao);
double WetVerlof(const TVeldLezer& cao); // a negative value gives 0
std::int32_t WerkperiodeAfronden(const TVeldLezer& cao);
std::int32_t WerkperiodeAfrondenATV(const TVeldLezer& cao);
double ZiekteverlofUren(const TVeldLezer& cao, int n);        // n = 1..5
std::int32_t SoortZiekteverlof(const TVeldLezer& cao, int n); // n = 1..5

// The extra leave hours of the arrangement's age bands for an age in whole
// years: the lowest-numbered band that holds the age. LVGELDIG 1 grants them
// only to an employee who entered service before the arrangement's date; any
// value above 1 grants none.
double LeeftijdsVerhoging(const TVeldLezer& cao, const TVeldLezer& werknemer, int leeftijd);

// The two leave rules (Verlof1, Verlof2) or the two ATV rules (ATV1, ATV2);
// the other two are left as they are.
void LeesVerlofAfronding(const TVeldLezer& cao, TAfrondRegels& regels);
void LeesATVAfronding(const TVeldLezer& cao, TAfrondRegels& regels);

// ---- Over the data sets KiesDatabron chose --------------------------------------------

// A field reader over the current row of a data set: null without a data set,
// while it is closed or without a current row; a field the data set does not
// have is an error.
TVeldLezer HuidigeRij(const data::DataSet* ds);

// BronWerknemer.
QString WerknemerNaam();
double Geboortedatum();

// BronVerlof.
std::int32_t ZiektedagenTot1Jan();
std::int32_t LeesGrondslag();
void LeesVerlofSaldi(TVerlofSaldi& saldi);
double WettelijkVerlofTegoed();
// Positions BronVerlof on the row of the employee and year ("WerknemerNummer;Jaar",
// exact); false when there is none.
bool ZoekVerlofJaar(std::int32_t werknemer, int jaar);

// BronZiek.
void LeesZiekteData(TZiekteData& data);

// BronCao, positioned on the work period's arrangement first (ZoekCao).
double FulltimeUren();
double BasisUrenVerlof();
double BasisUrenATV();
double WetVerlof();
std::int32_t WerkperiodeAfronden();
std::int32_t WerkperiodeAfrondenATV();
double ZiekteverlofUren(int n);
std::int32_t SoortZiekteverlof(int n);
// With the current employee of BronWerknemer.
double LeeftijdsVerhoging(int leeftijd);
void LeesVerlofAfronding(TAfrondRegels& regels);
void LeesATVAfronding(TAfrondRegels& regels);
