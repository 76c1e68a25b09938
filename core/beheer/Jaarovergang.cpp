#include "core/beheer/Jaarovergang.h"

#include "core/basis/Algemenefuncties.h"
#include "core/basis/Datumfuncties.h"
#include "core/berekening/BerekenWerknemer.h"
#include "core/berekening/WerknemerData.h"
#include "core/dagen/Periodefuncties.h"
#include "core/dagen/Werkjaar.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/DagRijen.h"
#include "core/gegevens/Opslaan.h"
#include "core/rooster/CheckRooster.h"
#include "core/rooster/Roostercyclus.h"
#include "core/rooster/Roosterlogica.h"
#include "data/ControlsDisabled.h"
#include "data/DataSet.h"
#include "data/Error.h"
#include "data/FbProvider.h"
#include "fb/Statement.h"
#include "system/ShowException.h"

#include <algorithm>
#include <optional>
#include <span>

namespace {

std::size_t Index(int d) {
    return static_cast<std::size_t>(d);
}

} // namespace

void JaarTotalen(const TWerknemerJaar& jaar, TJaarTotalen& T) {
    T = {};
    const TJaarDagen& dagen = jaar.JaarDagen;
    const int juli = DagnummerVanDagMaand(jaar.Werkjaar, 7, 1);
    for (int d = 0; d <= LaatsteDagnummerWerkjaar(jaar); ++d) {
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

std::int32_t ZiektedagenTot1Jan(const TWerknemerJaar& jaar, std::int32_t vorigeZiektedagen) {
    const TJaarDagen& dagen = jaar.JaarDagen;
    const int n = LaatsteDagnummerWerkjaar(jaar) + 1;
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
    // Leave charged to the year: leave before 1 July is charged to the statutory leave carried
    // into the year first, and what that leave left of it is gone; leave after 1 July always
    // counts. The carried leave is not in the year's total, so it is not taken off that again.
    const double naJuli = verlofTotaal - verlofVoor1Juli;
    std::int64_t A = RondAf(verlofVoor1Juli - meegenomen);
    if (A < 0) {
        A = RondAf(naJuli);
    } else {
        A += RondAf(naJuli);
    }
    std::int64_t TV = totaalRecht;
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

// The days and appointments of the current employee in the year `jaar` holds.
void LaadWerknemerJaar(TWerknemerJaar& jaar, std::int32_t werknemer) {
    LaadJaarDagen(jaar, werknemer, jaar.Werkjaar, jaar.JaarDagen);
    LaadJaarAanstellingen(jaar, jaar.Werkjaar);
}

// Steps of Y (the year `jaar` holds): the roster at the end of the year and the leave left over.
TWerknemerOvergang BerekenWerknemer(TWerknemerJaar& jaar, std::int32_t werknemer) {
    TWerknemerOvergang o;
    o.Werknemer = werknemer;
    LaadWerknemerJaar(jaar, werknemer);
    const std::int32_t k = JaarAanstellingVanDatum(jaar, jaar.WerkjaarEinde);
    if (k == 0) {
        return o;
    }
    o.Aanstelling = true;
    const TAanstellingRecord& a = jaar.JaarAanstellingTabel[k];
    o.Weken = a.Roosterduur;
    int eerste = 0;
    int laatste = 0;
    std::int32_t werk = 0;
    std::int32_t flex = 0;
    if (o.Weken >= 1 && o.Weken <= MaxRoosterweken &&
        LaatsteVolledigeCyclus(static_cast<std::uint16_t>(o.Weken), eerste, laatste, a.Einddatum,
                               a.Begindatum) &&
        VulRoosterUitDagen(jaar, werk, flex, eerste, laatste, o.Weken, o.Rooster)) {
        GeroosterdeTijdsoorten(o.Rooster, o.Weken, o.Soorten);
        o.Doorgerold = true;
    }

    const TVerlofRij vorig = LeesVerlofRij(jaar.Werkjaar);
    std::int16_t wijze = 0;
    std::int16_t tweede = 0;
    DecodeerGrondslag(static_cast<std::uint16_t>(vorig.Grondslag), wijze, tweede);
    jaar.AantalWerkperioden = BouwWerkperioden(jaar, jaar.Werkperioden);
    TVerlofrechtBron bron = VerlofrechtBron();
    if (!vorig.Gevonden) {
        // No leave row for the year: no balances, as the leave card counts it. The leave rows
        // are not filtered on the year here, so the data set still stands on another year's.
        bron.Verlof = [](const QString&) {
            return fb::Value();
        };
    }
    TVerlofrechtRecord V;
    const QString fout =
        BerekenVerlofrecht(jaar, V, jaar.Werkperioden, jaar.AantalWerkperioden, wijze, true, bron);
    if (!fout.isEmpty()) {
        // The leave carried over would be wrong: the employee is listed with the reason.
        throw std::runtime_error(fout.toStdString());
    }

    TJaarTotalen T;
    JaarTotalen(jaar, T);
    const double W = vorig.WettelijkTegoed * 60;
    const TVerlofOverdracht over =
        BerekenOverdracht(W, T.VerlofVoor1Juli * 24 * 60, T.VerlofTotaal * 24 * 60,
                          V.WettelijkVerlofMinuten, V.TotaalVerlofMinuten);
    o.Verlof = {MinutenNaarUren2(over.Wettelijk), MinutenNaarUren2(over.Bovenwettelijk),
                ZiektedagenTot1Jan(jaar, vorig.Ziektedagen), vorig.Gevonden ? vorig.Grondslag : 260,
                vorig.Verloftoeslag};
    return o;
}

// The rows of one date out of an employee's rows sorted on day and kind.
std::vector<TDagRij> RijenOp(const std::vector<TDagRij>& rijen, double datum) {
    const auto van = std::lower_bound(rijen.begin(), rijen.end(), datum,
                                      [](const TDagRij& r, double d) { return r.Dag < d; });
    const auto tot = std::upper_bound(van, rijen.end(), datum,
                                      [](double d, const TDagRij& r) { return d < r.Dag; });
    return {van, tot};
}

// Writes the transition's rows in the batch's transaction: an employee at a time inside a
// savepoint, so that one that fails is taken back alone and the others of the batch stay.
class TPartijSchrijver {
public:
    explicit TPartijSchrijver(fb::Transaction& t)
        : t_(t)
        , savepoint_(t, QStringLiteral("savepoint WERKNEMER_OVERGANG"))
        , vrijgeven_(t, QStringLiteral("release savepoint WERKNEMER_OVERGANG only"))
        , terug_(t, QStringLiteral("rollback to savepoint WERKNEMER_OVERGANG"))
        , verlof_(t, QStringLiteral("update or insert into VERLOF (WERKNEMERNUMMER, JAAR, "
                                    "WET_VERLOFTEGOED, TEGOEDVERLOFUREN, ZIEKTEDAGENTOT1JAN, "
                                    "UITBETAALDVERLOF, UITBETAALDEATV, GRONDSLAG, VERLOFTOESLAG) "
                                    "values (?, ?, ?, ?, ?, 0, 0, ?, ?) matching "
                                    "(WERKNEMERNUMMER, JAAR)"))
        , invoegen_(t,
                    QStringLiteral("insert into DAG (WERKNEMERNUMMER, DAG, TIJDSOORT, "
                                   "BEGINTIJD, EINDTIJD, TIJDSTEMPEL) values (?, ?, ?, ?, ?, ?)"))
        , wijzigen_(t, QStringLiteral("update DAG set BEGINTIJD = ?, EINDTIJD = ?, TIJDSTEMPEL = ? "
                                      "where WERKNEMERNUMMER = ? and DAG = ? and TIJDSOORT = ?"))
        , verwijderen_(t, QStringLiteral("delete from DAG where WERKNEMERNUMMER = ? and DAG = ? "
                                         "and TIJDSOORT = ?"))
        , wisJaar_(t, QStringLiteral("delete from DAG where WERKNEMERNUMMER = ? and DAG between "
                                     "? and ?"))
        , slot_(t, DagenSlotQuery())
        , lees_(t, DagRijenQuery()) {
        // A file whose rights predate the database's check of the kinds of time has no
        // procedure for the transition, and needs none.
        if (!fb::selectRow(t, QStringLiteral("select 1 from RDB$PROCEDURES where "
                                             "RDB$PROCEDURE_NAME = 'KV_JAAROVERGANG'"))
                 .empty()) {
            nieuwJaar_.emplace(t, QStringLiteral("execute procedure KV_JAAROVERGANG(?, ?)"));
        }
    }

    fb::Transaction& Transactie() { return t_; }
    // The employee's lock, as every save of day rows takes it first.
    void Vergrendel(std::int32_t werknemer) {
        if (!VergrendelDagen(slot_, werknemer)) {
            throw TOpslagConflict(JaarDagenConflictMelding(werknemer, {}));
        }
    }
    // The employee's rows as the database holds them now.
    std::vector<TDagRij> Bestaand(std::int32_t werknemer, double eerste, double laatste) {
        return DagRijenUit(lees_, werknemer, eerste, laatste);
    }
    // Lets the transaction write the employee's days of the year `jaar` of every kind of time,
    // also those the user's role does not change otherwise: the transition makes them anew.
    void MaakJaarOpnieuw(std::int32_t werknemer, int jaar) {
        if (nieuwJaar_) {
            nieuwJaar_->execute({werknemer, jaar});
        }
    }
    void Begin() { savepoint_.execute(); }
    void Behoud() { vrijgeven_.execute(); }
    void NeemTerug() { terug_.execute(); }

    void Verlof(std::int32_t werknemer, int jaar, const TNieuwVerlof& v) {
        verlof_.execute({werknemer, jaar, v.WettelijkTegoed, v.Tegoed, v.Ziektedagen, v.Grondslag,
                         v.Verloftoeslag});
    }

    // Writes the changes; a row to change or remove that is not there (any more) is an error.
    void Dagen(std::span<const TDagRijWijziging> wijzigingen) {
        using TSoort = TDagRijWijziging::TSoort;
        for (const TDagRijWijziging& w : wijzigingen) {
            const TDagRij& r = w.Rij;
            const fb::Value dag = fb::Value::date(r.Dag);
            switch (w.Soort) {
            case TSoort::Invoegen:
                invoegen_.execute({r.Werknemernummer, dag, r.Tijdsoort,
                                   fb::Value::time(r.Begintijd), fb::Value::time(r.Eindtijd),
                                   fb::Value::timestamp(r.Tijdstempel)});
                continue;
            case TSoort::Wijzigen:
                wijzigen_.execute({fb::Value::time(r.Begintijd), fb::Value::time(r.Eindtijd),
                                   fb::Value::timestamp(r.Tijdstempel), r.Werknemernummer, dag,
                                   r.Tijdsoort});
                Gevonden(wijzigen_, r);
                continue;
            case TSoort::Verwijderen:
                verwijderen_.execute({r.Werknemernummer, dag, r.Tijdsoort});
                Gevonden(verwijderen_, r);
                continue;
            }
        }
    }

    // Writes the days of the year buffer that differ from its loaded copy, compared with the
    // employee's rows as the database holds them (`bestaand`, sorted on day and kind). The list
    // of changes keeps its room from one employee to the next.
    void JaarDagen(TWerknemerJaar& jaar, double stempel, const std::vector<TDagRij>& bestaand) {
        wijzigingen_.clear();
        if (JaarDagenWijzigingen(
                jaar, stempel,
                [&bestaand](std::int32_t, double datum) { return RijenOp(bestaand, datum); },
                wijzigingen_, nullptr)) {
            Dagen(wijzigingen_);
        }
    }

    void WisDagen(std::int32_t werknemer, double eerste, double laatste) {
        wisJaar_.execute({werknemer, fb::Value::date(eerste), fb::Value::date(laatste)});
    }

private:
    static void Gevonden(const fb::Statement& s, const TDagRij& r) {
        if (s.rowsAffected() != 1) {
            throw data::Error(QStringLiteral("De dagregel van werknemer %1 op %2 (tijdsoort %3) "
                                             "is niet gevonden.")
                                  .arg(r.Werknemernummer)
                                  .arg(KorteDatumTekst(r.Dag))
                                  .arg(r.Tijdsoort));
        }
    }

    fb::Transaction& t_;
    fb::Statement savepoint_;
    fb::Statement vrijgeven_;
    fb::Statement terug_;
    fb::Statement verlof_;
    fb::Statement invoegen_;
    fb::Statement wijzigen_;
    fb::Statement verwijderen_;
    fb::Statement wisJaar_;
    fb::Statement slot_;
    fb::Statement lees_;
    std::optional<fb::Statement> nieuwJaar_;
    std::vector<TDagRijWijziging> wijzigingen_;
};

// Writes one employee's year Y + 1 (the working year now) in the batch's transaction, inside
// the savepoint the caller set: the employee's lock first, as every save of day rows takes it,
// then the leave row, and the days rolled forward (compared with the rows as the database holds
// them now) or removed. Throws TOpslagConflict when another user holds the employee.
void SchrijfWerknemer(TWerknemerJaar& jaar, const TWerknemerOvergang& o,
                      TPartijSchrijver& schrijver) {
    schrijver.Vergrendel(o.Werknemer);
    schrijver.MaakJaarOpnieuw(o.Werknemer, static_cast<int>(jaar.Werkjaar));
    if (!o.Aanstelling) {
        // No appointment on 31 December: the employee's days of the new year go.
        schrijver.WisDagen(o.Werknemer, jaar.WerkjaarBegin, jaar.WerkjaarEinde);
        return;
    }
    schrijver.Verlof(o.Werknemer, static_cast<int>(jaar.Werkjaar), o.Verlof);
    if (!o.Doorgerold) {
        return; // the days of the new year stay as they are
    }
    LaadJaarAanstellingen(jaar, jaar.Werkjaar);
    if (jaar.AantalJaarAanstellingen <= 0) {
        return;
    }
    const std::vector<TDagRij> bestaand =
        schrijver.Bestaand(o.Werknemer, jaar.WerkjaarBegin, jaar.WerkjaarEinde);
    LaadJaarDagen(jaar, o.Werknemer, jaar.Werkjaar, jaar.JaarDagen, bestaand);
    const double stempel = CDU->GetTijdstempel(schrijver.Transactie());
    jaar.JaarDagen = TJaarDagen{};
    InitJaarVlaggen(jaar);
    for (int i = 1; i <= jaar.AantalJaarAanstellingen; ++i) {
        const TAanstellingRecord& a = jaar.JaarAanstellingTabel[i];
        QString fout;
        if (!PasRoosterToe(jaar, o.Soorten, static_cast<int>(a.Begindatum - jaar.WerkjaarBegin),
                           static_cast<int>(a.Einddatum - jaar.WerkjaarBegin), o.Weken, o.Rooster,
                           OverschrijfAlleenRooster, stempel, fout)) {
            throw data::Error(fout);
        }
    }
    schrijver.JaarDagen(jaar, stempel, bestaand);
}

QString Naam(const data::DataSet& w) {
    return w.fieldByName(QStringLiteral("NAAM")).asString() + QStringLiteral(", ") +
           w.fieldByName(QStringLiteral("VOORNAAM")).asString();
}

} // namespace

namespace {

void RolTerug(fb::Transaction& t) noexcept {
    try {
        if (t.inTransaction()) {
            t.rollback();
        }
    } catch (const std::exception&) {
        // The first error is the one to tell; the connection may be gone.
    }
}

} // namespace

QString JaarovergangOntbrekendeRechten(std::int32_t bereik, std::uint16_t lees,
                                       std::uint16_t schrijf) {
    struct TNodig {
        std::uint16_t Masker;
        std::uint16_t Bit;
        const char* Tekst;
    };
    const TNodig nodig[] = {
        {lees, LeesrechtAanstellingen, "Uw rol mag de aanstellingen niet inzien."},
        {lees, LeesrechtVerlof, "Uw rol mag de verlofgegevens niet inzien."},
        {lees, LeesrechtDagen, "Uw rol mag de dagenadministratie niet inzien."},
        {schrijf, SchrijfVerlof, "Uw rol mag de verlofgegevens niet wijzigen."},
        {schrijf, SchrijfDagen, "Uw rol mag de dagenadministratie niet wijzigen."},
    };
    QStringList ontbreekt;
    if (bereik != 2) {
        ontbreekt << QStringLiteral("Uw toegangsrechten gelden niet voor alle werknemers.");
    }
    for (const TNodig& n : nodig) {
        if ((n.Masker & n.Bit) == 0) {
            ontbreekt << QString::fromUtf8(n.Tekst);
        }
    }
    if (ontbreekt.isEmpty()) {
        return {};
    }
    return QStringLiteral("U mag de jaarovergang niet uitvoeren.\n") + ontbreekt.join(u'\n');
}

QString JaarovergangOntbrekendeRechten() {
    if (!Ingelogd || !CDU) {
        return QStringLiteral("U mag de jaarovergang niet uitvoeren: u bent niet aangemeld.");
    }
    const QString rechten =
        JaarovergangOntbrekendeRechten(Gegevenstoegang, CDU->Leesrechten, CDU->Schrijfrechten);
    if (!rechten.isEmpty() ||
        (CDU->TbWerknemer && CDU->TbDag && CDU->TbVerlof && CDU->TbAanstellingen && CDU->TranDag)) {
        return rechten;
    }
    return QStringLiteral("U mag de jaarovergang niet uitvoeren: de gegevens van de werknemers "
                          "zijn niet geopend.");
}

TJaarovergangUitkomst VoerJaarovergangUit(const TJaarovergangVoortgang& voortgang) {
    TJaarovergangUitkomst uitkomst;
    if (const QString rechten = JaarovergangOntbrekendeRechten(); !rechten.isEmpty()) {
        uitkomst.Mislukt << rechten;
        return uitkomst;
    }
    const int Y = CDU->Werkjaar;
    data::DataSet& w = *CDU->TbWerknemer;
    uitkomst.Totaal = w.recordCount();
    const auto meld = [&](int n, const QString& tekst) {
        return !voortgang || voortgang({n, uitkomst.Totaal, tekst});
    };
    if (!meld(0, QStringLiteral("De jaarovergang wordt voorbereid."))) {
        uitkomst.Afgebroken = true;
        return uitkomst;
    }
    // The transition writes the database itself; the user's own changes go first.
    if (CDU->WerknemersGewijzigd()) {
        const TOpslagResultaat r = CDU->BewaarWerknemersZonderMelding(-1);
        if (!r.Opgeslagen()) {
            uitkomst.Mislukt << QStringLiteral(
                                    "Uw eigen wijzigingen konden niet worden opgeslagen.") +
                                    (r.Melding.isEmpty() ? QString()
                                                         : QStringLiteral("\r\n") + r.Melding);
            return uitkomst;
        }
        uitkomst.Totaal = w.recordCount();
    }
    // The run's own years: the old year Y to calculate in and the new one to write, loaded
    // per employee; the calendar's year is never touched.
    const auto oud = std::make_unique<TWerknemerJaar>(static_cast<std::uint16_t>(Y));
    const auto nieuwJaar = std::make_unique<TWerknemerJaar>(static_cast<std::uint16_t>(Y + 1));
    CDU->ZetControlsUit();
    const data::Value huidige = w.isEmpty() ? data::Value() : w.fieldByName(kNr).value();
    fb::Transaction& t = *CDU->TranDag;
    QStringList inPartij; // the names of the employees written in the open transaction
    try {
        // The day rows of Y for the calculations, read a block of employees at a time; the
        // rows of Y + 1 are read per employee once it is locked.
        std::vector<std::int32_t> nummers;
        const data::Field& nummer = w.fieldByName(kNr);
        for (int rij = 1; rij <= w.recordCount(); ++rij) {
            nummers.push_back(w.valueAt(rij, nummer).toInt());
        }
        const TDagVoorraad voorraad(std::move(nummers), DatumVanJMD(Y, 1, 1),
                                    DatumVanJMD(Y, 12, 31));
        CDU->TbVerlof->setFiltered(false);
        RolTerug(t); // a batch starts its own transaction
        TPartijSchrijver schrijver(t);
        const int partij = std::max(JaarovergangPartij, 1);
        int inTransactie = 0;
        bool stoppen = false; // asked while a batch was being committed
        const auto sluitPartij = [&](int tot) {
            if (t.inTransaction()) {
                const QString tekst =
                    QStringLiteral("De werknemers tot en met %1 van %2 worden opgeslagen.")
                        .arg(tot)
                        .arg(uitkomst.Totaal);
                t.commit([&] { stoppen = !meld(0, tekst) || stoppen; });
            }
            uitkomst.Verwerkt += static_cast<int>(inPartij.size());
            inPartij.clear();
            inTransactie = 0;
        };
        int n = 0;
        for (w.first(); !w.eof(); w.next()) {
            const QString naam = Naam(w);
            ++n;
            if (stoppen || !meld(n, QStringLiteral("Werknemer %1 van %2: %3")
                                        .arg(n)
                                        .arg(uitkomst.Totaal)
                                        .arg(naam))) {
                uitkomst.Afgebroken = true;
                break;
            }
            std::optional<TWerknemerOvergang> o;
            try {
                o = BerekenWerknemer(*oud, w.fieldByName(kNr).asInteger());
            } catch (const std::exception& e) {
                uitkomst.Mislukt << naam + QStringLiteral(": ") + sys::errorText(e);
            }
            if (o) {
                ++inTransactie;
                schrijver.Begin();
                try {
                    SchrijfWerknemer(*nieuwJaar, *o, schrijver);
                    schrijver.Behoud();
                    inPartij << naam;
                } catch (const TOpslagConflict& conflict) {
                    schrijver.NeemTerug();
                    uitkomst.Mislukt << naam + QStringLiteral(": ") + conflict.Melding;
                } catch (const std::exception& e) {
                    schrijver.NeemTerug();
                    uitkomst.Mislukt << naam + QStringLiteral(": ") +
                                            NietOpgeslagenTekst(QStringLiteral("het nieuwe jaar"),
                                                                sys::errorText(e));
                }
            }
            // Between employees the program may handle events (progress, Stoppen, a signal
            // that closes it and stores the options): the working year stays Y until the run
            // has stored every employee.
            if (inTransactie >= partij) {
                sluitPartij(n);
            }
        }
        sluitPartij(n); // also after Stoppen: the employees finished so far
    } catch (const std::exception& e) {
        // The batch's transaction failed as a whole (a lost connection, say): none of its
        // employees was stored.
        RolTerug(t);
        const QString reden =
            NietOpgeslagenTekst(QStringLiteral("het nieuwe jaar"), sys::errorText(e));
        for (const QString& naam : inPartij) {
            uitkomst.Mislukt << naam + QStringLiteral(": ") + reden;
        }
        if (inPartij.isEmpty()) {
            uitkomst.Mislukt << reden;
        }
    }
    // The caches follow the database: the new leave rows and the day rows of the new year.
    const int nieuw = uitkomst.Gelukt() ? Y + 1 : Y;
    try {
        meld(0, QStringLiteral("De werknemergegevens worden opnieuw gelezen."));
        if (w.changeCount() == 0) {
            w.refresh();
        }
        meld(0, QStringLiteral("De dagen van %1 worden gelezen.").arg(nieuw));
        CDU->OpenDagRijen(DatumVanJMD(nieuw, 1, 1), DatumVanJMD(nieuw, 12, 31));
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
