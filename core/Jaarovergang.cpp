#include "core/Jaarovergang.h"

#include "core/Algemenefuncties.h"
#include "core/Datumfuncties.h"
#include "core/Periodefuncties.h"
#include "core/Werkjaar.h"

namespace {

std::size_t Index(int d) {
    return static_cast<std::size_t>(d);
}

} // namespace

void JaarTotalen(const TJaarDagen& dagen, TJaarTotalen& T) {
    T = {};
    const int juli = DagnummerVanDagMaand(Werkjaar, 7, 1);
    for (int d = 0; d <= LaatsteDagnummerWerkjaar(); ++d) {
        const TDagRecord& D = dagen[Index(d)];
        if (D.Heeft(tsVerlof)) {
            const double x = NettoDuur(D, D.Verlof.Eind, D.Verlof.Begin);
            ++T.VerlofDagen;
            T.VerlofTotaal += x;
            if (d < juli) {
                ++T.VerlofDagenVoor1Juli;
                T.VerlofVoor1Juli += x;
            }
        }
        for (const TTijdsoort atv : {tsATV, tsCollectieveATV}) {
            if (D.Heeft(atv)) {
                ++T.ATVDagen;
                T.ATVTotaal += NettoDuur(D, D.ATV.Eind, D.ATV.Begin);
            }
        }
    }
}

std::int32_t ZiektedagenTot1Jan(const TJaarDagen& dagen, std::int32_t vorigeZiektedagen) {
    const int n = LaatsteDagnummerWerkjaar() + 1;
    std::int32_t z = 0;
    for (int d = n - 1; d >= 0 && dagen[Index(d)].Heeft(tsZiekte); --d) {
        ++z;
    }
    if (z == n) {
        z += vorigeZiektedagen;
    }
    return z;
}

TVerlofOverdracht BerekenOverdracht(double meegenomen, double verlofVoor1Juli, double verlofTotaal,
                                    std::int32_t wettelijkRecht, std::int32_t totaalRecht) {
    // Leave charged to the year: what the leave before 1 July left of the carried statutory
    // leave is gone; leave after 1 July always counts.
    const double naJuli = verlofTotaal - verlofVoor1Juli;
    std::int64_t A = RondAf(verlofVoor1Juli - meegenomen);
    if (A < 0) {
        A = RondAf(naJuli);
    } else {
        A += RondAf(naJuli);
    }
    std::int64_t TV = totaalRecht - RondAf(meegenomen);
    A -= wettelijkRecht;
    std::int64_t U = 0;
    if (A < 0) {
        U = -A;
        A = 0;
    }
    TV -= wettelijkRecht;
    return {static_cast<std::int32_t>(U), static_cast<std::int32_t>(TV - A)};
}

double MinutenNaarUren2(std::int32_t minuten) {
    return static_cast<double>(RondAf(minuten / 60.0 / 0.01)) * 0.01;
}

QString JaarovergangVraag(int jaar, bool ziekmeldingenBijwerken) {
    QString tekst = QStringLiteral("Jaarovergang van %1 naar %2.\nAlle gegevens van %2 worden "
                                   "(opnieuw) geinitialiseerd.\n\n")
                        .arg(jaar)
                        .arg(jaar + 1);
    if (ziekmeldingenBijwerken) {
        tekst += QStringLiteral("LET OP: Openstaande ziekmeldingen worden bijgewerkt tot en met "
                                "31-12\n\n");
    }
    return tekst + QStringLiteral("Raadpleeg zonodig help. Doorgaan?");
}

QString JaarovergangGeluktTekst(int nieuwJaar) {
    return QStringLiteral("Jaarovergang naar %1\nsuccesvol afgerond.").arg(nieuwJaar);
}

QString JaarovergangMisluktTekst(int nieuwJaar) {
    return QStringLiteral("Jaarovergang naar %1\nniet succesvol. Neem contact op met uw "
                          "leverancier.")
        .arg(nieuwJaar);
}
