#pragma once

#include "core/gegevens/DagRecord.h"

#include <QString>

#include <cstdint>
#include <span>

// The part of the day administration a role works in.
enum class TDagdeel : std::uint8_t { Alle, Verlof, Ziekte };

// What a role (TOEGANG.ROL) gives. This table is the one statement of the roles' rights: the
// data module takes the masks from it, the windows ask it what the role is for, and the
// database's own masks (KV_LEESMASKER, KV_SCHRIJFMASKER, KV_TIJDSOORTMASKER in
// schema/Toegangsrechten.sql) are held against it by the tests.
struct TRol {
    const char* Naam;
    std::uint16_t Lees;    // read mask (LeesrechtNAW ...)
    std::uint16_t Schrijf; // write mask (SchrijfNAW ...)
    // Purge, backup and restore, a new database file; not limited at the database.
    bool Beheerder = false;
    // The year calendar and the day editor show only.
    bool KalenderAlleenLezen = false;
    // Menus and reports of the other parts are hidden; a role that changes days changes only
    // this part's rows.
    TDagdeel Dagdeel = TDagdeel::Alle;
    // The access-rights text names the rostering among what the role reports on or changes.
    bool RapporteertInroostering = false;
    bool WijzigtInroostering = false;
    // The kinds of time (flag bits, Vlag) the role changes in the day administration.
    std::uint32_t Tijdsoorten = 0;
};

// The eleven roles.
std::span<const TRol> Rollen();

// The role whose name is exactly `naam` (case and blanks included); for any other text a role
// without rights (both masks 0).
const TRol& RolVan(const QString& naam);

// The role of the built-in administrator accounts.
QString BeheerdersRol();
