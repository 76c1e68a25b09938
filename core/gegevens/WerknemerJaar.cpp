/*
 * Sets the working year and its first and last dates, with any year before 2000 raised to 2000,
 * and gives the day number of its last day.
 */
#include "core/gegevens/WerknemerJaar.h"

#include "core/basis/Datumfuncties.h"

TWerknemerJaar::TWerknemerJaar(std::uint16_t jaar) {
    ZetGrenzen(jaar);
}

void TWerknemerJaar::ZetGrenzen(std::uint16_t jaar) {
    if (jaar < 2000) {
        jaar = 2000;
    }
    Werkjaar = jaar;
    WerkjaarBegin = DatumVanJMD(jaar, 1, 1);
    WerkjaarEinde = DatumVanJMD(jaar, 12, 31);
}

int TWerknemerJaar::LaatsteDagnummer() const {
    return DagenInJaar(Werkjaar) - 1;
}
