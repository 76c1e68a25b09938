/*
 * Stores the read-only flag and the user role in the shared globals.
 */
#include "Rechten.h"

#include "core/CDU_SA.h"

void ZetRechten(bool alleenLezen, const QString& rol) {
    AlleenLezen = alleenLezen;
    Gebruikersrol = rol;
}
