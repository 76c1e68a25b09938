#pragma once

#include "core/dagen/JaarDagen.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

struct TOptiesRecord;
namespace data {
class DataSet;
}

// The changes that the year calendar's commands make to a year buffer: the registration of
// sickness and pregnancy/childbirth leave, free days over a period, and the erasing of kinds
// of time. Plain functions over a TJaarDagen; day numbers count from the WerkjaarBegin of the
// year passed, whose bounds also clip the day numbers; dates are serial days. Today is always
// passed in.

// ---- Rights --------------------------------------------------------------------------------

// The sickness registration reads and writes the sickness row and changes days.
bool MagZiekteRegistreren(std::uint16_t lees, std::uint16_t schrijf, bool alleenLezen);
// Free days and erasing change days only.
bool MagDagenWijzigen(std::uint16_t schrijf, bool alleenLezen);

// The kinds of time (bits 1 << kind) a user may change: none for a reading user or without
// the right to change days, otherwise the kinds of the role in the role table (Rollen.h),
// which the database checks as well. The leave and the sickness administrators change only
// the kinds of their own rows, as in the day editor; a role outside the table changes none.
std::uint32_t WijzigbareTijdsoorten(const QString& rol, std::uint16_t schrijf, bool alleenLezen);
// For the logged-on user (without a data module nobody is logged on and nothing limits).
std::uint32_t WijzigbareTijdsoortenGebruiker();
bool MagTijdsoortWijzigen(int soort);
// Raises the Dutch refusal when the logged-on user may not change the kind.
void ControleerWijzigrecht(int soort);
QString GeenWijzigrechtTekst(int soort);

// ---- Sickness and pregnancy/childbirth leave ----------------------------------------------

// Whether leave and ATV are given back on the days that become sick (kind 1) or pregnancy/
// childbirth leave (kind 11), as the options say.
struct TTerugboeken {
    bool Verlof = false;
    bool ATV = false;
};
TTerugboeken TerugboekenVoor(int soort, const TOptiesRecord& opties);

// The routines below that change a kind of time first check the user's right to change it
// (ControleerWijzigrecht) and change nothing when it is missing.

// Marks the days eerste..laatste (clipped to the working year) with the kind: its bit, and
// its times the span of the day's work and flex (0-0 without them); leave and ATV go as
// `terug` says (a collective ATV day keeps its own bit).
void BoekZiektedagen(const TWerknemerJaar& jaar, TJaarDagen& dagen, int soort, int eerste,
                     int laatste, TTerugboeken terug);
// Clears the kind and its times on the days eerste..laatste (clipped to the working year).
void WisZiektedagen(const TWerknemerJaar& jaar, TJaarDagen& dagen, int soort, int eerste,
                    int laatste);
// Applies a registration: p the start as it stood before (0: none), n the start entered, e
// the last day entered (0: open, marked up to today). A moved start grows or shrinks the
// period at its start; the days after e that still carry the kind lose it.
void VerwerkZiekmelding(const TWerknemerJaar& jaar, TJaarDagen& dagen, int soort, double p,
                        double n, double e, double vandaag, TTerugboeken terug);
// Clears the kind from date van up to date tot.
void WisZiekteperiode(const TWerknemerJaar& jaar, TJaarDagen& dagen, int soort, double van,
                      double tot);

// How the registration dialog opens on a day.
enum class TZiekteSituatie {
    Nieuw,     // no period holds the day
    Open,      // a period holds the day and has no end yet (or its end is today or later)
    Beeindigd, // the day lies in a run of marked days that ended before today
};
struct TZiekteBegin {
    TZiekteSituatie Situatie = TZiekteSituatie::Nieuw;
    double P = 0.0; // the start of the period as it stands (0: none)
    double E = 0.0; // the end of an ended run (0: none)
    bool Ziekmelding = false;
    bool Betermelding = false;
    double DatumZiekmelding = 0.0;
    double DatumBetermelding = 0.0;
};
// d: the calendar's day; s, b: the start and end of the sickness row for the kind (0: not
// set); tot1Jan: the sick days before 1 January. A cell that is no day never comes here.
TZiekteBegin BepaalZiekteBegin(const TWerknemerJaar& jaar, const TJaarDagen& dagen, int soort,
                               double d, double s, double b, std::int32_t tot1Jan, double vandaag);

// What OK of the dialog does: n and e for VerwerkZiekmelding (n 0: no marking), and whether
// and how the sickness row is written (not in the situation Beeindigd).
struct TZiekmeldingOk {
    double P = 0.0;
    double N = 0.0;
    double E = 0.0;
    bool RijSchrijven = false;
    bool StartSchrijven = false; // the start date is written only when it was ticked
    double RijStart = 0.0;
    double RijEind = 0.0; // 0 when the end was not ticked
};
TZiekmeldingOk ZiekmeldingNaOk(const TWerknemerJaar& jaar, const TZiekteBegin& begin, bool ziek,
                               double start, bool beter, double eind);

// OK of the dialog: an end before the start is refused (both ticked).
bool ZiekmeldingGeldig(bool ziek, double start, bool beter, double eind);
// "Wissen": both ticked and the start not after the end.
bool ZiekteWissenGeldig(bool ziek, double start, bool beter, double eind);

// ---- Free days over a period ---------------------------------------------------------------

// The kinds of the dialog's radio groups, by item index: leave, ATV, collective ATV, holiday.
int VrijeDagSoort(int itemIndex);

// Takes a partial booking of the kind at the start or end of the span (b, e) out of the
// span; a booking in the middle is removed.
void PasTijdsoortAan(TDagRecord& dag, TTijdsoort soort, double& b, double& e);
void PasVerlofAan(TDagRecord& dag, double& b, double& e);
void PasATVAan(TDagRecord& dag, double& b, double& e);
void PasBijzonderVerlofAan(TDagRecord& dag, double& b, double& e);

// Books the days eerste..laatste (clipped) whole as the kind (2 leave, 3 ATV, 4 collective
// ATV, 5 holiday) around the partial bookings at the edges of their work span; days that
// cannot take the kind are passed by. `getoond` is told each day number. A booking that would
// also change a kind the user may not change (special leave it trims) is refused whole in
// Dutch, naming the day, before any day changes.
void RoosterVrijeDagen(const TWerknemerJaar& jaar, TJaarDagen& dagen, int soort, int eerste,
                       int laatste, const std::function<void(int)>& getoond = {});

// ---- Erasing -------------------------------------------------------------------------------

// Clears the kind (WisTijdsoort) on the days eerste..laatste (clipped to the working year);
// `gewist` is told each day number.
void WisTijdsoortReeks(const TWerknemerJaar& jaar, TJaarDagen& dagen, int soort, int eerste,
                       int laatste, const std::function<void(int)>& gewist = {});

// The erase dialog's check boxes in their order, with the bits each adds to the mask.
struct TWisKeuze {
    const char* Naam;
    const char* Tekst;
    std::uint32_t Bits;
};
const std::vector<TWisKeuze>& WisKeuzes();

// The kinds the erase command removes for a mask, in the order it removes them: holiday and
// collective ATV first (they give work back to days that keep work times), then the others
// from 0 to 12.
std::vector<int> WisVolgorde(std::uint32_t masker);

// ---- One change for all employees ----------------------------------------------------------

struct TWerknemerRef {
    std::int32_t Nummer = 0;
    QString Naam;
};

// The services the loop needs: loading an employee's year into the year's JaarDagen, saving it
// whole (true when stored; false when refused, and then nothing of that employee was stored), and
// the progress (done, total): false stops before the next employee.
struct TAlleWerknemersDiensten {
    std::function<void(std::int32_t)> Laad;
    // Shows nothing: a failure's message goes into the summary.
    std::function<TOpslagResultaat()> Bewaar;
    std::function<bool(int, int)> Voortgang;
};

struct TAlleWerknemersUitkomst {
    int Opgeslagen = 0;
    QStringList Mislukt; // "Naam: reason"
    bool Afgebroken = false;
};

// For each employee: load the year, apply the change to the year's JaarDagen, save it whole. An
// error of one employee is listed and the loop goes on with the next.
TAlleWerknemersUitkomst VoerUitBijAlleWerknemers(TWerknemerJaar& jaar,
                                                 const std::vector<TWerknemerRef>& werknemers,
                                                 const std::function<void(TJaarDagen&)>& bewerking,
                                                 const TAlleWerknemersDiensten& diensten);

// The report after the loop; empty when every employee was stored.
QString AlleWerknemersMelding(const TAlleWerknemersUitkomst& uitkomst, int totaal);

// The employees of the data set in the order shown (number "WERKNEMERNUMMER", name "NAAM,
// VOORNAAM"), read without moving its cursor.
std::vector<TWerknemerRef> WerknemersVan(const data::DataSet& werknemers);
