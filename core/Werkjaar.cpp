#include "core/Werkjaar.h"

#include "core/CDU_SA.h"
#include "core/Datumfuncties.h"
#include "core/Feestdagen.h"
#include "core/HoofdvensterKoppeling.h"
#include "system/Clock.h"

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

void LaadStartOpties() {
    data::DataSet& opties = *CDU->TbOpties;
    opties.setFiltered(false);
    opties.open();
    int jaar = sys::today().year();
    if (opties.locate(
            QStringLiteral("WERKNEMERNUMMER;CATEGORIE;OPTIELABEL"),
            {EigenWerknemernummer, QStringLiteral("Algemeen"), QStringLiteral("Werkjaar")})) {
        bool getal = false;
        const int opgeslagen =
            opties.fieldByName(QStringLiteral("OPTIEWAARDE")).asString().trimmed().toInt(&getal);
        // A value that is no year would make no dates: the current year stands.
        if (getal && opgeslagen >= 0 && opgeslagen <= 9999) {
            jaar = opgeslagen;
        }
    }
    ZetWerkjaarGrenzen(static_cast<std::uint16_t>(jaar));
}

void ZetWerkjaar(std::uint16_t jaar) {
    if (!Ingelogd) {
        return;
    }
    ZetWerkjaarGrenzen(jaar);
    if (CDU && CDU->TbVerlof) {
        CDU->TbVerlof->setFilter(QStringLiteral("Jaar =") + QString::number(Werkjaar));
        CDU->TbVerlof->setFiltered(true);
    }
    if (KoppelDatasetsRapporten) {
        KoppelDatasetsRapporten();
    }
    THoofdvensterKoppeling* hv = HoofdvensterKoppeling;
    if (hv == nullptr) {
        return;
    }
    const QString y = QString::number(Werkjaar);
    const QString d = KorteDatumTekst(WerkjaarBegin);
    hv->ZetTitel(QStringLiteral("Kervamo SA Werknemergegevens ") + y);
    hv->ZetLabeltekst(QStringLiteral("Lverloftoeslag"),
                      QStringLiteral("&Verloftoeslag in uren ") + y);
    hv->ZetLabeltekst(QStringLiteral("LWet_tegoed"),
                      QStringLiteral("&Wettelijk tegoed verlofuren per ") + d +
                          QStringLiteral(" (geldig tot 1 juli) "));
    hv->ZetLabeltekst(QStringLiteral("Ltegoedverlofuren"),
                      QStringLiteral("Bovenwettelijk &tegoed verlofuren per ") + d);
    hv->ZetLabeltekst(QStringLiteral("Luitbetaaldeverlofuren"),
                      QStringLiteral("&Uitbetaalde verlofuren ") + y);
    hv->ZetLabeltekst(QStringLiteral("LuitbetaaldeATV"),
                      QStringLiteral("&Uitbetaalde ATV-uren ") + y);
    hv->ZetLabeltekst(QStringLiteral("LZiekte1jan"),
                      QStringLiteral("&Aantal aaneengesloten ziektedagen vòòr 1 jan ") + y);
}
