/*
 * Reads single fields of the employee, leave, sickness and leave-arrangement rows and converts
 * each to a number or a text. The first form of each function takes a field reader, so a
 * calculation can be fed from any source. Except for ZoekVerlofJaar, each parameterless form
 * builds that reader with HuidigeRij over the data set its Bron function returns and passes it on.
 * Numbered fields such as the age bands, sick-leave kinds and rounding rules are found by adding
 * the number to the base field name.
 */
#include "core/gegevens/WerknemerVelden.h"

#include "core/gegevens/Databronnen.h"
#include "data/DataSet.h"

namespace {

double Getal(const TVeldLezer& rij, const QString& veld) {
    return rij(veld).toDouble();
}

std::int32_t Geheel(const TVeldLezer& rij, const QString& veld) {
    return rij(veld).toInt();
}

// The four field names are the kind prefix, a fixed part and the rule number: kind "ATV" and n 2
// read ATVafrondenVanWt2, ATVafrondenTotWt2, ATVAfrondenSoort2 and ATVafrondenOp2. The braces fill
// TAfrondRegel in member order, so they must stay in the order VanWt, TotWt, Soort, Op.
TAfrondRegel LeesAfrondRegel(const TVeldLezer& cao, const QString& soort, int n) {
    const QString nummer = QString::number(n);
    return {Getal(cao, soort + QStringLiteral("afrondenVanWt") + nummer),
            Getal(cao, soort + QStringLiteral("afrondenTotWt") + nummer),
            Geheel(cao, soort + QStringLiteral("AfrondenSoort") + nummer),
            Getal(cao, soort + QStringLiteral("afrondenOp") + nummer)};
}

} // namespace

QString WerknemerNaam(const TVeldLezer& werknemer) {
    return werknemer(QStringLiteral("Naam")).toString();
}

double Geboortedatum(const TVeldLezer& werknemer) {
    return Getal(werknemer, QStringLiteral("GeboorteDatum"));
}

std::int32_t ZiektedagenTot1Jan(const TVeldLezer& verlof) {
    return Geheel(verlof, QStringLiteral("Ziektedagentot1jan"));
}

std::int32_t LeesGrondslag(const TVeldLezer& verlof) {
    return Geheel(verlof, QStringLiteral("Grondslag"));
}

void LeesVerlofSaldi(const TVeldLezer& verlof, TVerlofSaldi& saldi) {
    saldi.Verloftoeslag = Getal(verlof, QStringLiteral("Verloftoeslag"));
    saldi.TegoedVerlofuren = Getal(verlof, QStringLiteral("TegoedVerlofuren"));
    saldi.UitbetaaldVerlof = Getal(verlof, QStringLiteral("UitbetaaldVerlof"));
    saldi.UitbetaaldeATV = Getal(verlof, QStringLiteral("UitbetaaldeATV"));
}

double WettelijkVerlofTegoed(const TVeldLezer& verlof) {
    return Getal(verlof, QStringLiteral("Wet_Verloftegoed"));
}

void LeesZiekteData(const TVeldLezer& ziek, TZiekteData& data) {
    data.Ziekmelding = Getal(ziek, QStringLiteral("Ziekmelding"));
    data.Betermelding = Getal(ziek, QStringLiteral("Betermelding"));
    data.BeginZwangerschapsverlof = Getal(ziek, QStringLiteral("BEGINZWANGERSCHAPSVERLOF"));
    data.EindeBevallingsverlof = Getal(ziek, QStringLiteral("EINDEBEVALLINGSVERLOF"));
}

double FulltimeUren(const TVeldLezer& cao) {
    return Getal(cao, QStringLiteral("FulltimeUren"));
}

double BasisUrenVerlof(const TVeldLezer& cao) {
    return Getal(cao, QStringLiteral("BasisUrenVerlof"));
}

double BasisUrenATV(const TVeldLezer& cao) {
    return Getal(cao, QStringLiteral("BasisUrenATV"));
}

double WetVerlof(const TVeldLezer& cao) {
    const double uren = Getal(cao, QStringLiteral("Wet_Verlof"));
    return uren < 0.0 ? 0.0 : uren;
}

std::int32_t WerkperiodeAfronden(const TVeldLezer& cao) {
    return Geheel(cao, QStringLiteral("Werkperiodeafronden"));
}

std::int32_t WerkperiodeAfrondenATV(const TVeldLezer& cao) {
    return Geheel(cao, QStringLiteral("WerkperiodeafrondenATV"));
}

double ZiekteverlofUren(const TVeldLezer& cao, int n) {
    return Getal(cao, QStringLiteral("Ziekteverlof") + QString::number(n));
}

std::int32_t SoortZiekteverlof(const TVeldLezer& cao, int n) {
    return Geheel(cao, QStringLiteral("SoortZV") + QString::number(n));
}

double LeeftijdsVerhoging(const TVeldLezer& cao, const TVeldLezer& werknemer, int leeftijd) {
    const fb::Value geldig = cao(QStringLiteral("LVGeldig"));
    // A null LVGeldig becomes -1, so it skips the service-date condition just as 0 does and goes
    // straight to the age bands.
    const std::int32_t lvGeldig = geldig.isNull() ? -1 : geldig.toInt();
    if (lvGeldig > 0) {
        if (lvGeldig != 1) {
            return 0.0;
        }
        // Only for an employee who entered service before the arrangement's date.
        if (Getal(cao, QStringLiteral("Indienstvoor")) <=
            Getal(werknemer, QStringLiteral("Indiensttreding"))) {
            return 0.0;
        }
    }
    // Bands 1 to 12 are tried in turn, each with both bounds inclusive, and the first that holds
    // the age returns its hours. An age in no band gives 0.
    for (int i = 1; i <= 12; ++i) {
        const QString nummer = QString::number(i);
        if (Geheel(cao, QStringLiteral("Verhogingleeftijdvan") + nummer) <= leeftijd &&
            leeftijd <= Geheel(cao, QStringLiteral("Verhogingleeftijdtot") + nummer)) {
            return Getal(cao, QStringLiteral("verhogingUren") + nummer);
        }
    }
    return 0.0;
}

void LeesVerlofAfronding(const TVeldLezer& cao, TAfrondRegels& regels) {
    regels.Verlof1 = LeesAfrondRegel(cao, QStringLiteral("Verlof"), 1);
    regels.Verlof2 = LeesAfrondRegel(cao, QStringLiteral("Verlof"), 2);
}

void LeesATVAfronding(const TVeldLezer& cao, TAfrondRegels& regels) {
    regels.ATV1 = LeesAfrondRegel(cao, QStringLiteral("ATV"), 1);
    regels.ATV2 = LeesAfrondRegel(cao, QStringLiteral("ATV"), 2);
}

// ---- Over the data sets KiesDatabron chose --------------------------------------------

TVeldLezer HuidigeRij(const data::DataSet* ds) {
    // The lambda keeps the pointer, not a row, so each call reads the row the data set is on at
    // that moment. A reader made before a locate therefore sees the row found by it. The data set
    // must outlive the reader.
    return [ds](const QString& veld) {
        // This test runs on every call, so a reader over a missing or closed data set gives a null
        // value instead of failing.
        if (ds == nullptr || !ds->isActive()) {
            return fb::Value();
        }
        return ds->fieldByName(veld).value();
    };
}

QString WerknemerNaam() {
    return WerknemerNaam(HuidigeRij(BronWerknemer()));
}

double Geboortedatum() {
    return Geboortedatum(HuidigeRij(BronWerknemer()));
}

std::int32_t ZiektedagenTot1Jan() {
    return ZiektedagenTot1Jan(HuidigeRij(BronVerlof()));
}

std::int32_t LeesGrondslag() {
    return LeesGrondslag(HuidigeRij(BronVerlof()));
}

void LeesVerlofSaldi(TVerlofSaldi& saldi) {
    LeesVerlofSaldi(HuidigeRij(BronVerlof()), saldi);
}

double WettelijkVerlofTegoed() {
    return WettelijkVerlofTegoed(HuidigeRij(BronVerlof()));
}

bool ZoekVerlofJaar(std::int32_t werknemer, int jaar) {
    // Gives false before any locate is tried when there is no data set or it is closed. After a
    // successful locate, the other BronVerlof forms read the row that was found.
    data::DataSet* verlof = BronVerlof();
    return verlof != nullptr && verlof->isActive() &&
           verlof->locate(QStringLiteral("WerknemerNummer;Jaar"), {werknemer, jaar});
}

void LeesZiekteData(TZiekteData& data) {
    LeesZiekteData(HuidigeRij(BronZiek()), data);
}

double FulltimeUren() {
    return FulltimeUren(HuidigeRij(BronCao()));
}

double BasisUrenVerlof() {
    return BasisUrenVerlof(HuidigeRij(BronCao()));
}

double BasisUrenATV() {
    return BasisUrenATV(HuidigeRij(BronCao()));
}

double WetVerlof() {
    return WetVerlof(HuidigeRij(BronCao()));
}

std::int32_t WerkperiodeAfronden() {
    return WerkperiodeAfronden(HuidigeRij(BronCao()));
}

std::int32_t WerkperiodeAfrondenATV() {
    return WerkperiodeAfrondenATV(HuidigeRij(BronCao()));
}

double ZiekteverlofUren(int n) {
    return ZiekteverlofUren(HuidigeRij(BronCao()), n);
}

std::int32_t SoortZiekteverlof(int n) {
    return SoortZiekteverlof(HuidigeRij(BronCao()), n);
}

double LeeftijdsVerhoging(int leeftijd) {
    // Both readers are built here, so the arrangement row and the employee row must already be
    // current when this is called.
    return LeeftijdsVerhoging(HuidigeRij(BronCao()), HuidigeRij(BronWerknemer()), leeftijd);
}

void LeesVerlofAfronding(TAfrondRegels& regels) {
    LeesVerlofAfronding(HuidigeRij(BronCao()), regels);
}

void LeesATVAfronding(TAfrondRegels& regels) {
    LeesATVAfronding(HuidigeRij(BronCao()), regels);
}
