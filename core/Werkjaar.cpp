#include "core/Werkjaar.h"

#include "core/Datumfuncties.h"
#include "core/Feestdagen.h"

void ZetWerkjaarGrenzen(std::uint16_t jaar) {
    if (jaar < 2000) {
        jaar = 2000;
    }
    Werkjaar = jaar;
    WerkjaarBegin = DatumVanJMD(jaar, 1, 1);
    WerkjaarEinde = DatumVanJMD(jaar, 12, 31);
    VulFeestdagen(jaar);
}

int LaatsteDagnummerWerkjaar() {
    return DagenInJaar(Werkjaar) - 1;
}
