/*
 * Holds the fixed table of the eleven roles and looks roles up in it. RolVan finds a role by its
 * exact name and otherwise returns a role with no rights. BeheerdersRol gives the name of the
 * first role marked Beheerder. Every returned reference or span points into static tables, so it
 * stays valid for the whole run.
 */
#include "core/gegevens/Rollen.h"

namespace {

constexpr TDagdeel V = TDagdeel::Verlof;
constexpr TDagdeel Z = TDagdeel::Ziekte;
// Short names for the day parts used in the table's Dagdeel column, so that each row fits on one
// line.
constexpr TDagdeel A = TDagdeel::Alle;

// The kinds of time of the leave part, of the sickness part and of the whole day administration.
constexpr std::uint32_t kVerlof = Vlag(tsVerlof) | Vlag(tsATV) | Vlag(tsCollectieveATV);
constexpr std::uint32_t kZiekte =
    Vlag(tsZiekte) | Vlag(tsBevallingsverlof) | Vlag(tsOuderschapsverlof);
// kAlle is the union of the leave and sickness kinds with the other kinds of time; five roles get
// a nonzero Tijdsoorten, the other six change no kind of time.
constexpr std::uint32_t kAlle = kVerlof | kZiekte | Vlag(tsWerk) | Vlag(tsFeestdag) | Vlag(tsFlex) |
                                Vlag(tsOverwerk) | Vlag(tsBijzonderVerlof) |
                                Vlag(tsWerkonderbreking) | Vlag(tsWerkonderbreking2);

// clang-format off
// Name, read mask, write mask, Beheerder, KalenderAlleenLezen, Dagdeel, RapporteertInroostering,
// WijzigtInroostering, Tijdsoorten.
constexpr TRol kRollen[] = {
    {"Rapporteur NAW-gegevens",             1,  0,  false, false, A, false, false, 0},
    {"Rapporteur Aanstellingen",            3,  0,  false, false, A, false, false, 0},
    {"Rapporteur Verlofdagen",              23, 0,  false, true,  V, false, false, 0},
    {"Rapporteur Ziektedagen",              31, 0,  false, true,  Z, false, false, 0},
    {"Rapporteur Inroostering",             31, 0,  false, true,  A, true,  false, 0},
    {"Administrateur NAW-gegevens",         1,  1,  false, false, A, false, false, 0},
    {"Administrateur Verlofdagen",          23, 11, false, false, V, false, false, kVerlof},
    {"Administrateur Ziektedagen",          31, 15, false, false, Z, false, false, kZiekte},
    {"Administrateur Inroostering",         31, 15, false, false, A, false, true,  kAlle},
    {"Administrateur Aanstellingsgegevens", 31, 31, false, false, A, false, true,  kAlle},
    {"Databasebeheerder",                   31, 31, true,  false, A, false, false, kAlle},
};
// clang-format on

constexpr TRol kGeenRol{"", 0, 0};

} // namespace

std::span<const TRol> Rollen() {
    return kRollen;
}

const TRol& RolVan(const QString& naam) {
    for (const TRol& rol : kRollen) {
        if (naam == QLatin1String(rol.Naam)) {
            return rol;
        }
    }
    // kGeenRol takes the member defaults: not Beheerder, not calendar read-only, Dagdeel Alle and
    // no kinds of time.
    return kGeenRol;
}

QString BeheerdersRol() {
    for (const TRol& rol : kRollen) {
        if (rol.Beheerder) {
            return QLatin1String(rol.Naam);
        }
    }
    // Empty only when no role has Beheerder set; in this table that role is Databasebeheerder.
    return {};
}
