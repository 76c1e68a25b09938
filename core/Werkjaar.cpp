/*
 * Sets the shared working year together with its holiday table, and gives the last day number of a
 * given year or of the shared one.
 */
#include "core/Werkjaar.h"

#include "core/Feestdagen.h"

void ZetWerkjaarGrenzen(std::uint16_t jaar) {
    TWerknemerJaar& gedeeld = HuidigJaar();
    gedeeld.ZetGrenzen(jaar);
    // Uses the year ZetGrenzen stored rather than the argument, because the two can differ.
    VulFeestdagen(gedeeld.Werkjaar);
}

int LaatsteDagnummerWerkjaar(const TWerknemerJaar& jaar) {
    return jaar.LaatsteDagnummer();
}

// ---- Until every caller passes its year

int LaatsteDagnummerWerkjaar() {
    return LaatsteDagnummerWerkjaar(HuidigJaar());
}
