#include "core/Jaarovergang.h"

#include "core/Algemenefuncties.h"
#include "core/BerekenWerknemer.h"
#include "core/CDU_SA.h"
#include "core/CheckRooster.h"
#include "core/DagRijen.h"
#include "core/Datumfuncties.h"
#include "core/Opslaan.h"
#include "core/Periodefuncties.h"
#include "core/Roostercyclus.h"
#include "core/Roosterlogica.h"
#include "core/Werkjaar.h"
#include "core/WerknemerData.h"
#include "data/ControlsDisabled.h"
#include "data/DataSet.h"
#include "data/Error.h"
#include "data/FbProvider.h"
#include "fb/Statement.h"
#include "system/ShowException.h"

#include <optional>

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

// ---- The run over all employees ------------------------------------------------------------

namespace {

const QString kNr = QStringLiteral("WERKNEMERNUMMER");

// One employee's part of the transition, worked out before anything is written.
struct TWerknemerOvergang {
    std::int32_t Werknemer = 0;
    bool Aanstelling = false; // an appointment runs on 31 December of Y
    bool Doorgerold = false;  // the days of Y + 1 come from the roster
    std::uint8_t Soorten = 0;
    int Weken = 0;
    TRoosterbuffer Rooster;
    TNieuwVerlof Verlof;
};

// The employee's leave row of a year, read from the nested leave rows; null values read as 0.
struct TVerlofRij {
    bool Gevonden = false;
    double WettelijkTegoed = 0;
    std::int32_t Ziektedagen = 0;
    std::int32_t Grondslag = 260;
    double Verloftoeslag = 0;
};

TVerlofRij LeesVerlofRij(int jaar) {
    TVerlofRij rij;
    data::DataSet* verlof = CDU->TbVerlof.get();
    if (verlof == nullptr || !verlof->locate(QStringLiteral("JAAR"), {jaar})) {
        return rij;
    }
    const auto getal = [verlof](const char* veld) {
        const data::Field& f = verlof->fieldByName(QLatin1String(veld));
        return f.isNull() ? 0.0 : f.asFloat();
    };
    rij.Gevonden = true;
    rij.WettelijkTegoed = getal("WET_VERLOFTEGOED");
    rij.Ziektedagen = static_cast<std::int32_t>(getal("ZIEKTEDAGENTOT1JAN"));
    rij.Grondslag = static_cast<std::int32_t>(getal("GRONDSLAG"));
    rij.Verloftoeslag = getal("VERLOFTOESLAG");
    return rij;
}

// The days and appointments of the current employee in the working year.
void LaadWerknemerJaar(std::int32_t werknemer) {
    LaadJaarDagen(werknemer, Werkjaar, JaarDagen);
    LaadJaarAanstellingen(Werkjaar);
}

// Steps of Y: the roster at the end of the year and the leave left over.
TWerknemerOvergang BerekenWerknemer(std::int32_t werknemer, int jaar) {
    TWerknemerOvergang o;
    o.Werknemer = werknemer;
    ZetWerkjaarGrenzen(static_cast<std::uint16_t>(jaar));
    LaadWerknemerJaar(werknemer);
    const std::int32_t k = JaarAanstellingVanDatum(WerkjaarEinde);
    if (k == 0) {
        return o;
    }
    o.Aanstelling = true;
    const TAanstellingRecord& a = JaarAanstellingTabel[k];
    o.Weken = a.Roosterduur;
    int eerste = 0;
    int laatste = 0;
    std::int32_t werk = 0;
    std::int32_t flex = 0;
    if (o.Weken >= 1 && o.Weken <= MaxRoosterweken &&
        LaatsteVolledigeCyclus(static_cast<std::uint16_t>(o.Weken), eerste, laatste, a.Einddatum,
                               a.Begindatum) &&
        VulRoosterUitDagen(werk, flex, eerste, laatste, o.Weken, o.Rooster)) {
        GeroosterdeTijdsoorten(o.Rooster, o.Weken, o.Soorten);
        o.Doorgerold = true;
    }

    const TVerlofRij vorig = LeesVerlofRij(jaar);
    std::int16_t wijze = 0;
    std::int16_t tweede = 0;
    DecodeerGrondslag(static_cast<std::uint16_t>(vorig.Grondslag), wijze, tweede);
    AantalWerkperioden = BouwWerkperioden(Werkperioden);
    TVerlofrechtRecord V;
    const QString fout = BerekenVerlofrecht(V, Werkperioden, AantalWerkperioden, wijze, true);
    if (!fout.isEmpty()) {
        // The leave carried over would be wrong: the employee is listed with the reason.
        throw std::runtime_error(fout.toStdString());
    }

    TJaarTotalen T;
    JaarTotalen(JaarDagen, T);
    const double W = vorig.WettelijkTegoed * 60;
    const TVerlofOverdracht over =
        BerekenOverdracht(W, T.VerlofVoor1Juli * 24 * 60, T.VerlofTotaal * 24 * 60,
                          V.WettelijkVerlofMinuten, V.TotaalVerlofMinuten);
    o.Verlof = {MinutenNaarUren2(over.Wettelijk), MinutenNaarUren2(over.Bovenwettelijk),
                ZiektedagenTot1Jan(JaarDagen, vorig.Ziektedagen),
                vorig.Gevonden ? vorig.Grondslag : 260, vorig.Verloftoeslag};
    return o;
}

// Stores one employee's year Y + 1 (the working year now) in one transaction: the leave row,
// and the days rolled forward or removed. Throws nothing; the result says how it went.
TOpslagResultaat BewaarWerknemer(const TWerknemerOvergang& o) {
    data::DataSet& dag = *CDU->TbDag;
    fb::Transaction& t = *CDU->TranDag;
    std::optional<TJaarDagenOpslag> opslag;
    bool rooster = false;
    if (o.Aanstelling && o.Doorgerold) {
        LaadWerknemerJaar(o.Werknemer);
        rooster = AantalJaarAanstellingen > 0;
    }
    TOpslagOpdracht opdracht;
    opdracht.Dataset = &dag;
    opdracht.Transactie = &t;
    opdracht.Gegevens = QStringLiteral("het nieuwe jaar");
    opdracht.Geheel = true;
    opdracht.MaxFouten = 0;
    opdracht.ConflictMelding = DagConflictMelding();
    opdracht.Voorbereid = [&] {
        const data::ControlsDisabled stil(&dag);
        // Like every save of an employee's days: the lock first, then the rows as they are now.
        VergrendelDagen(t, o.Werknemer, JaarDagenConflictMelding(o.Werknemer, {}));
        CDU->LaadDagRijen(o.Werknemer, true);
        const double stempel = CDU->GetTijdstempel(t);
        if (o.Aanstelling) {
            fb::execute(
                t,
                QStringLiteral("update or insert into VERLOF (WERKNEMERNUMMER, JAAR, "
                               "WET_VERLOFTEGOED, TEGOEDVERLOFUREN, ZIEKTEDAGENTOT1JAN, "
                               "UITBETAALDVERLOF, UITBETAALDEATV, GRONDSLAG, VERLOFTOESLAG) "
                               "values (?, ?, ?, ?, ?, 0, 0, ?, ?) matching "
                               "(WERKNEMERNUMMER, JAAR)"),
                {o.Werknemer, static_cast<int>(Werkjaar), o.Verlof.WettelijkTegoed, o.Verlof.Tegoed,
                 o.Verlof.Ziektedagen, o.Verlof.Grondslag, o.Verlof.Verloftoeslag});
        }
        if (rooster) {
            JaarDagen = TJaarDagen{};
            InitJaarVlaggen();
            for (int i = 1; i <= AantalJaarAanstellingen; ++i) {
                const TAanstellingRecord& a = JaarAanstellingTabel[i];
                QString fout;
                if (!PasRoosterToe(o.Soorten, static_cast<int>(a.Begindatum - WerkjaarBegin),
                                   static_cast<int>(a.Einddatum - WerkjaarBegin), o.Weken,
                                   o.Rooster, JaarDagen, OverschrijfAlleenRooster, stempel, fout)) {
                    throw data::Error(fout);
                }
            }
            opslag = BewaarJaarDagenWijzigingen(stempel, [&dag](std::int32_t w, double datum) {
                return LeesDagRijen(dag, w, datum, datum);
            });
            if (opslag) {
                dag.cancelRange();
                PasDagWijzigingenToe(dag, opslag->Wijzigingen);
            }
        } else if (!o.Aanstelling) {
            // No appointment on 31 December: the employee's days of the new year go.
            dag.setRange({o.Werknemer, data::Value::date(WerkjaarBegin)},
                         {o.Werknemer, data::Value::date(WerkjaarEinde)});
            while (!dag.isEmpty()) {
                dag.first();
                dag.remove();
            }
            dag.cancelRange();
        }
    };
    opdracht.Gelukt = [&] {
        if (opslag) {
            BewaarJaarDagenGelukt(*opslag);
        }
    };
    const TOpslagResultaat r = BewaarWijzigingen(opdracht);
    if (!r.Opgeslagen() && dag.changeCount() > 0) {
        try {
            dag.cancelUpdates();
        } catch (const std::exception&) {
            // Nothing of it was stored; the next run makes the rows again.
        }
    }
    return r;
}

QString Naam(const data::DataSet& w) {
    return w.fieldByName(QStringLiteral("NAAM")).asString() + QStringLiteral(", ") +
           w.fieldByName(QStringLiteral("VOORNAAM")).asString();
}

} // namespace

TJaarovergangUitkomst VoerJaarovergangUit(const TJaarovergangVoortgang& voortgang) {
    TJaarovergangUitkomst uitkomst;
    const int Y = Werkjaar;
    if (!IsDatabasebeheerder() || !CDU || !CDU->TbWerknemer || !CDU->TbDag || !CDU->TbVerlof ||
        !CDU->TbAanstellingen) {
        uitkomst.Mislukt << QStringLiteral("Alleen een databasebeheerder kan de jaarovergang "
                                           "uitvoeren.");
        return uitkomst;
    }
    data::DataSet& w = *CDU->TbWerknemer;
    // The transition writes the database itself; the user's own changes go first.
    if (w.changeCount() > 0) {
        TOpslagOpdracht eerst;
        eerst.Dataset = &w;
        eerst.Transactie = &CDU->TranWerknemer;
        eerst.Gegevens = QStringLiteral("de werknemergegevens");
        eerst.ConflictMelding = ReconcileMelding;
        const TOpslagResultaat r = BewaarWijzigingen(eerst);
        if (!r.Opgeslagen()) {
            uitkomst.Mislukt << QStringLiteral(
                                    "Uw eigen wijzigingen konden niet worden opgeslagen.") +
                                    (r.Melding.isEmpty() ? QString()
                                                         : QStringLiteral("\r\n") + r.Melding);
            return uitkomst;
        }
    }
    const TJaarbufferBehoud behoud; // the calendar's year comes back as it was
    CDU->ZetControlsUit();
    const data::Value huidige = w.isEmpty() ? data::Value() : w.fieldByName(kNr).value();
    try {
        // The day rows of both years: read per employee into the day data when written, and in
        // blocks of employees for the calculations.
        CDU->OpenDagRijen(DatumVanJMD(Y, 1, 1), DatumVanJMD(Y + 1, 12, 31));
        std::vector<std::int32_t> nummers;
        const data::Field& nummer = w.fieldByName(kNr);
        for (int rij = 1; rij <= w.recordCount(); ++rij) {
            nummers.push_back(w.valueAt(rij, nummer).toInt());
        }
        const TDagVoorraad voorraad(std::move(nummers), DatumVanJMD(Y, 1, 1),
                                    DatumVanJMD(Y + 1, 12, 31));
        CDU->TbVerlof->setFiltered(false);
        uitkomst.Totaal = w.recordCount();
        int n = 0;
        for (w.first(); !w.eof(); w.next()) {
            const QString naam = Naam(w);
            if (voortgang && !voortgang(++n, uitkomst.Totaal, naam)) {
                uitkomst.Afgebroken = true;
                break;
            }
            try {
                const TWerknemerOvergang o = BerekenWerknemer(w.fieldByName(kNr).asInteger(), Y);
                ZetWerkjaarGrenzen(static_cast<std::uint16_t>(Y + 1));
                const TOpslagResultaat r = BewaarWerknemer(o);
                if (r.Opgeslagen()) {
                    ++uitkomst.Verwerkt;
                } else {
                    uitkomst.Mislukt << naam + QStringLiteral(": ") + r.Melding;
                }
            } catch (const std::exception& e) {
                uitkomst.Mislukt << naam + QStringLiteral(": ") + sys::errorText(e);
            }
            // Between employees the program may handle events (progress, Stoppen, a signal
            // that closes it and stores the options): the working year is Y until the run
            // has stored every employee.
            ZetWerkjaarGrenzen(static_cast<std::uint16_t>(Y));
        }
    } catch (const std::exception& e) {
        uitkomst.Mislukt << sys::errorText(e);
    }
    // The caches follow the database: the new leave rows and the day rows of the new year.
    const int nieuw = uitkomst.Gelukt() ? Y + 1 : Y;
    try {
        if (w.changeCount() == 0) {
            w.refresh();
        }
        ZetWerkjaarGrenzen(static_cast<std::uint16_t>(nieuw));
        CDU->OpenDagRijen(WerkjaarBegin, WerkjaarEinde);
    } catch (const std::exception& e) {
        uitkomst.Mislukt << sys::errorText(e);
    }
    ZetWerkjaar(static_cast<std::uint16_t>(nieuw));
    if (!huidige.isNull()) {
        w.locate(kNr, {huidige});
    }
    CDU->ZetControlsAan();
    return uitkomst;
}
