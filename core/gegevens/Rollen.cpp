#include "core/gegevens/Rollen.h"

namespace {

constexpr TDagdeel V = TDagdeel::Verlof;
constexpr TDagdeel Z = TDagdeel::Ziekte;
constexpr TDagdeel A = TDagdeel::Alle;

// clang-format off
// Name, read mask, write mask, Beheerder, KalenderAlleenLezen, Dagdeel, RapporteertInroostering,
// WijzigtInroostering.
constexpr TRol kRollen[] = {
    {"Rapporteur NAW-gegevens",             1,  0,  false, false, A, false, false},
    {"Rapporteur Aanstellingen",            3,  0,  false, false, A, false, false},
    {"Rapporteur Verlofdagen",              23, 0,  false, true,  V, false, false},
    {"Rapporteur Ziektedagen",              31, 0,  false, true,  Z, false, false},
    {"Rapporteur Inroostering",             31, 0,  false, true,  A, true,  false},
    {"Administrateur NAW-gegevens",         1,  1,  false, false, A, false, false},
    {"Administrateur Verlofdagen",          23, 11, false, false, V, false, false},
    {"Administrateur Ziektedagen",          31, 15, false, false, Z, false, false},
    {"Administrateur Inroostering",         31, 15, false, false, A, false, true},
    {"Administrateur Aanstellingsgegevens", 31, 31, false, false, A, false, true},
    {"Databasebeheerder",                   31, 31, true,  false, A, false, false},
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
    return kGeenRol;
}

QString BeheerdersRol() {
    for (const TRol& rol : kRollen) {
        if (rol.Beheerder) {
            return QLatin1String(rol.Naam);
        }
    }
    return {};
}
