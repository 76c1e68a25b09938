/*
 * Turns the current employee's appointment and arrangement rows into the 1-based fixed tables of
 * TWerknemerJaar, and from these the work periods of the working year. LeesAanstellingen fills
 * AanstellingTabel; LaadJaarAanstellingen and BouwWerkperioden both start from it, so each call
 * rereads the rows and overwrites that table. BouwWerkperioden then checks the order, reads the
 * arrangements into CaoLijstTabel and cuts each appointment where an arrangement ends. It stops
 * with 0 and a message on the first problem. The second half reads the rows from the data sets the
 * Bron functions give, walking them with controls disabled and the cursor put back.
 */
#include "core/berekening/WerknemerData.h"

#include "core/basis/Algemenefuncties.h"
#include "core/basis/Datumfuncties.h"
#include "core/dagen/Periodefuncties.h"
#include "core/gegevens/WerknemerVelden.h"
#include "data/ControlsDisabled.h"
#include "data/DataSet.h"
#include "system/Dialogs.h"
#include "system/ShowException.h"

#include <algorithm>
#include <cmath>

namespace {

// Employee and arrangement names are cut to this many characters.
constexpr qsizetype kMaxNaam = 128;

void FoutmeldingBox(const QString& tekst) {
    sys::dialogs().messageBox(tekst, QStringLiteral("Foutmelding"), sys::Button::Ok,
                              sys::MessageKind::Error);
}

} // namespace

std::int32_t LeesAanstellingen(TWerknemerJaar& jaar, std::span<const TAanstellingRij> rijen) {
    // Cleared first so that entries of an earlier read do not stay above the new count.
    jaar.AanstellingTabel.Wis();
    std::int32_t aantal = 0;
    for (const TAanstellingRij& rij : rijen) {
        // Every row is counted, also those beyond the table, so the result and the message reflect
        // the real number.
        ++aantal;
        if (aantal > TAanstellingTabel::Grootte) {
            continue; // counted, not stored
        }
        TAanstellingRecord& aanstelling = jaar.AanstellingTabel[aantal];
        // std::trunc drops the time of day, leaving whole day numbers for the date comparisons.
        aanstelling.Begindatum = std::trunc(rij.BeginDatum);
        aanstelling.Einddatum = std::trunc(rij.EindDatum);
        aanstelling.Contractminuten = UrenNaarMinuten(rij.Contracturen);
        aanstelling.Flexminuten = UrenNaarMinuten(rij.FlexUren);
        aanstelling.Roosterduur = static_cast<std::int32_t>(RondAf(rij.Roosterduur));
        // Volgnummer is the 1-based position in the input order.
        aanstelling.Volgnummer = aantal;
        aanstelling.Tijdstempel = rij.Tijdstempel;
    }
    if (aantal > TAanstellingTabel::Grootte) {
        sys::showError(QStringLiteral(
            "Meer dan 6 aanstellingen. Verwijder aub eerst ongeldige aanstellingen."));
    }
    // This count and the result can exceed the table size, so users of the table clamp it, as
    // LaadJaarAanstellingen does.
    jaar.AantalAanstellingen = aantal;
    return aantal;
}

std::int32_t LaadJaarAanstellingen(TWerknemerJaar& jaar, int jaartal,
                                   std::span<const TAanstellingRij> rijen) {
    const std::int32_t gelezen =
        std::min(LeesAanstellingen(jaar, rijen), TAanstellingTabel::Grootte);
    std::int32_t aantal = 0;
    for (int i = 1; i <= gelezen; ++i) {
        // The record is copied unchanged; PeriodeInWerkjaar only selects it. JaarAanstellingTabel
        // is not cleared, so entries above the new count keep earlier values.
        TAanstellingRecord kopie = jaar.AanstellingTabel[i];
        if (PeriodeInWerkjaar(jaartal, kopie.Begindatum, kopie.Einddatum)) {
            jaar.JaarAanstellingTabel[++aantal] = kopie;
        }
    }
    jaar.AantalJaarAanstellingen = aantal;
    return aantal;
}

std::int32_t JaarAanstellingVanDatum(const TWerknemerJaar& jaar, double datum) {
    // Clamped so that an oversized count cannot index past the table.
    const int aantal = std::min(jaar.AantalJaarAanstellingen, TAanstellingTabel::Grootte);
    for (int i = 1; i <= aantal; ++i) {
        const TAanstellingRecord& aanstelling = jaar.JaarAanstellingTabel[i];
        // Both ends are inclusive, and the first matching entry wins when entries share the date.
        if (aanstelling.Begindatum <= datum && datum <= aanstelling.Einddatum) {
            return i;
        }
    }
    return 0;
}

void LeesCaoLijst(const TWerknemerJaar& jaar, std::span<const TCaoLijstRij> rijen,
                  TCaoLijstTabel& tabel, std::int32_t& aantal) {
    int volgende = 1;
    bool teVeel = false;
    for (const TCaoLijstRij& rij : rijen) {
        // Computed before the full test so that a touching row which finds no room raises the
        // message.
        const bool raakt = PeriodeRaaktJaar(jaar.Werkjaar, rij.GeldigVan, rij.GeldigTot);
        // Once the table is full, touching rows are only noted, and rows that miss the year are
        // passed over without a message.
        if (volgende > TCaoLijstTabel::Grootte) {
            teVeel = teVeel || raakt;
            continue;
        }
        // A row that misses the year is written too, and overwritten by the next.
        tabel[volgende] = {rij.CaoNummer, rij.GeldigVan, rij.GeldigTot, rij.Caonaam.left(kMaxNaam)};
        if (raakt) {
            ++volgende;
        }
    }
    // volgende points at the next free entry, so the count is one less. Example: rows that touch,
    // miss and touch give entries 1 and 2 and a count of 2. The missing row was written to entry 2
    // and then overwritten.
    aantal = volgende - 1;
    if (teVeel) {
        sys::showError(
            QStringLiteral("Meer dan 6 Cao's in %1. Verwijder aub eerst ongeldige Cao's.")
                .arg(jaar.Werkjaar));
    }
}

bool AanstellingenOpVolgorde(const TAanstellingTabel& tabel, int& index) {
    // Every pair of the whole table is checked, not only the entries read, and only the later
    // entry k must have nonzero hours to count. Example: entry 1 ends 30 June and entry 2 begins
    // 30 June, so the result is false with index 2. Rows must therefore come in ascending begin
    // order without shared days.
    for (int i = 1; i < TAanstellingTabel::Grootte; ++i) {
        for (int k = i + 1; k <= TAanstellingTabel::Grootte; ++k) {
            const bool gevuld = tabel[k].Contractminuten + tabel[k].Flexminuten != 0;
            if (gevuld && tabel[k].Begindatum <= tabel[i].Einddatum) {
                index = k;
                return false;
            }
        }
    }
    return true;
}

std::int32_t BouwWerkperioden(TWerknemerJaar& jaar, TWerkperiodeTabel& uit, const QString& naam,
                              std::span<const TAanstellingRij> aanstellingen,
                              std::span<const TCaoLijstRij> caoLijst) {
    const QString werknemer = naam.left(kMaxNaam);
    const std::int32_t n = LeesAanstellingen(jaar, aanstellingen);
    // With no rows at all, the message names the working year and the result 0 stops the build.
    if (n == 0) {
        FoutmeldingBox(QStringLiteral("Aanstellingsgegevens: Er zijn bij %1 geen geldige "
                                      "werkperioden in %2 gevonden.")
                           .arg(werknemer)
                           .arg(jaar.Werkjaar));
        return 0;
    }
    int fout = 0;
    // fout receives the 1-based entry that breaks the order, which the message shows.
    if (!AanstellingenOpVolgorde(jaar.AanstellingTabel, fout)) {
        sys::showError(QStringLiteral("Aanstellingsgegevens: Werkperiode %1 van %2 is niet correct "
                                      "of overlapt vorige werkperioden.")
                           .arg(fout)
                           .arg(werknemer));
        return 0;
    }
    std::int32_t c = 0;
    // c becomes the number of arrangements touching the year in CaoLijstTabel, and entries above c
    // are never searched.
    LeesCaoLijst(jaar, caoLijst, jaar.CaoLijstTabel, c);

    // The shared exit when the work-period table overflows: the message is cut to 173 characters
    // and the result is 0.
    const auto teVeel = [&] {
        const QString tekst =
            QStringLiteral("Teveel verschillende werktijden of Cao's bij ") + werknemer;
        sys::showError(tekst.left(173));
        return 0;
    };
    int m = 0;
    // Only the stored appointments are walked, at most the table size, even when more rows were
    // counted.
    for (int k = 1; k <= std::min(n, TAanstellingTabel::Grootte); ++k) {
        const TAanstellingRecord& aanstelling = jaar.AanstellingTabel[k];
        double b = 0.0;
        double e = 0.0;
        // KnipPeriodeOpJaar puts the part inside the working year in b and e, and b is 0 when the
        // appointment misses the year.
        KnipPeriodeOpJaar(jaar.Werkjaar, b, e, aanstelling.Begindatum, aanstelling.Einddatum);
        if (b == 0.0) {
            continue; // misses the working year
        }
        // m is raised before each entry is written, so uit is 1-based and m ends as the number of
        // entries.
        if (++m > TWerkperiodeTabel::Grootte) {
            return teVeel();
        }
        // Each pass writes one entry starting at b. Example: an appointment of 1 Jan–31 Dec with
        // arrangement A valid to 30 Jun and B from 1 Jul gives entry m of 1 Jan–30 Jun with A,
        // then entry m+1 of 1 Jul–31 Dec with B.
        while (b > 0.0) {
            TWerkperiode& periode = uit[m];
            periode.Begin = b;
            periode.Tijdstempel = aanstelling.Tijdstempel;
            periode.Contractminuten = aanstelling.Contractminuten;
            periode.Flexminuten = aanstelling.Flexminuten;
            int j = 1;
            // The first arrangement whose validity holds b is chosen, so with overlapping
            // arrangements the earlier entry of CaoLijstTabel wins.
            while (j <= c && !DatumInBereik(b, jaar.CaoLijstTabel[j].GeldigVan,
                                            jaar.CaoLijstTabel[j].GeldigTot)) {
                ++j;
            }
            // No arrangement holds b, which also happens after a split when the next arrangement
            // does not start the day after. The date is shown as day-month-year and the build
            // stops with 0.
            if (j > c) {
                int datumjaar = 0;
                int maand = 0;
                int dag = 0;
                JMDVanDatum(b, datumjaar, maand, dag);
                FoutmeldingBox(
                    QStringLiteral("Verlofberekening %1 niet mogelijk.\nGeen Cao gevonden "
                                   "bij datum %2-%3-%4.")
                        .arg(werknemer)
                        .arg(dag)
                        .arg(maand)
                        .arg(datumjaar));
                return 0;
            }
            const TCaoLijstRecord& cao = jaar.CaoLijstTabel[j];
            periode.CaoNummer = cao.CaoNummer;
            periode.CaoNaam = cao.CaoNaam;
            // When the arrangement still holds on the appointment's last day, the entry ends
            // there; otherwise it ends with the arrangement and the rest becomes a new entry.
            if (DatumInBereik(e, cao.GeldigVan, cao.GeldigTot)) {
                periode.Eind = e;
                b = 0.0; // this appointment is done
            } else {
                periode.Eind = cao.GeldigTot;
                if (++m > TWerkperiodeTabel::Grootte) {
                    return teVeel();
                }
                // Starting past GeldigTot keeps the search above from picking the same arrangement
                // again.
                b = periode.Eind + 1; // the next arrangement from the day after
            }
        }
    }
    // Entries of uit above m are left as they were; only the first m are valid.
    return m;
}

// ---- The chosen data sets --------------------------------------------------------------

namespace {

bool Open(const data::DataSet* ds) {
    return ds != nullptr && ds->isActive();
}

// Walks every row shown, with the controls off, and comes back to the row it
// started on.
template <typename F> void LoopRijen(data::DataSet& ds, F&& perRij) {
    // Declared first so it is destroyed last: the cursor returns to the bookmark while the
    // controls are still disabled.
    const data::ControlsDisabled stil(&ds);
    const data::Bookmark terug = ds.bookmark();
    for (ds.first(); !ds.eof(); ds.next()) {
        perRij();
    }
    // With a null or no longer valid bookmark, for example on an empty set or a removed row, the
    // cursor stays where the walk ended.
    if (!terug.isNull() && ds.bookmarkValid(terug)) {
        ds.gotoBookmark(terug);
    }
}

} // namespace

void ZetWerknemerFilter(const QString& filter) {
    data::DataSet* werknemer = BronWerknemer();
    if (werknemer == nullptr) {
        return;
    }
    werknemer->setFiltered(false);
    werknemer->setFilter(filter);
    if (!filter.isEmpty()) {
        werknemer->setFiltered(true);
    }
}

bool ZoekCaoStil(std::int32_t caoNummer) {
    data::DataSet* cao = BronCao();
    // A missing or closed set counts as not found, so ZoekCao shows its message in that case too.
    return Open(cao) && cao->locate(QStringLiteral("CaoNummer"), {caoNummer});
}

bool ZoekCao(std::int32_t caoNummer) {
    if (ZoekCaoStil(caoNummer)) {
        return true;
    }
    sys::showError(QStringLiteral("Cao niet gevonden."));
    return false;
}

std::vector<TAanstellingRij> AanstellingRijen(data::DataSet* aanstellingen) {
    std::vector<TAanstellingRij> rijen;
    if (!Open(aanstellingen)) {
        return rijen;
    }
    const auto getal = [&](const char* veld) {
        return aanstellingen->fieldByName(QString::fromLatin1(veld)).asFloat();
    };
    LoopRijen(*aanstellingen, [&] {
        // The braced values follow the member order of TAanstellingRij, so this field order must
        // stay in step with the struct.
        rijen.push_back({getal("BeginDatum"), getal("EindDatum"), getal("Contracturen"),
                         getal("FlexUren"), getal("Roosterduur"), getal("Tijdstempel")});
    });
    return rijen;
}

std::vector<TCaoLijstRij> CaoLijstRijen(data::DataSet* caoLijst, data::DataSet* cao) {
    std::vector<TCaoLijstRij> rijen;
    if (!Open(caoLijst)) {
        return rijen;
    }
    // From the assignment's own lookup field when it has one, else from the arrangement.
    const auto vanCao = [&](std::int32_t nummer, const QString& veld) {
        // findField gives null when the set has no such field. Then the arrangement is looked up
        // by number in cao, or a null value is used when cao is closed.
        if (data::Field* f = caoLijst->findField(veld)) {
            return f->value();
        }
        return Open(cao) ? cao->lookup(QStringLiteral("CaoNummer"), {nummer}, veld) : fb::Value();
    };
    LoopRijen(*caoLijst, [&] {
        const std::int32_t nummer = caoLijst->fieldByName(QStringLiteral("CaoNummer")).asInteger();
        // The values follow TCaoLijstRij's member order, and each of the three values is found
        // separately for the row.
        rijen.push_back({nummer, vanCao(nummer, QStringLiteral("GeldigVan")).toDouble(),
                         vanCao(nummer, QStringLiteral("GeldigTot")).toDouble(),
                         vanCao(nummer, QStringLiteral("Caonaam")).toString()});
    });
    return rijen;
}

std::int32_t LeesAanstellingen(TWerknemerJaar& jaar) {
    return LeesAanstellingen(jaar, AanstellingRijen(BronAanstellingen()));
}

std::int32_t LaadJaarAanstellingen(TWerknemerJaar& jaar, int jaartal) {
    return LaadJaarAanstellingen(jaar, jaartal, AanstellingRijen(BronAanstellingen()));
}

void LeesCaoLijst(const TWerknemerJaar& jaar, TCaoLijstTabel& tabel, std::int32_t& aantal) {
    LeesCaoLijst(jaar, CaoLijstRijen(BronCaoLijst(), BronCao()), tabel, aantal);
}

std::int32_t BouwWerkperioden(TWerknemerJaar& jaar, TWerkperiodeTabel& uit) {
    // The name comes from BronWerknemer's current row and serves only the messages.
    const TVeldLezer werknemer = HuidigeRij(BronWerknemer());
    const QString naam = werknemer(QStringLiteral("Voornaam")).toString() + u' ' +
                         werknemer(QStringLiteral("Naam")).toString();
    return BouwWerkperioden(jaar, uit, naam, AanstellingRijen(BronAanstellingen()),
                            CaoLijstRijen(BronCaoLijst(), BronCao()));
}

bool IsOpgeslagenWerknemer(const data::DataSet* werknemers) {
    // Any one of these refuses: no set, a closed set, no rows, or a row being inserted.
    if (werknemers == nullptr || !werknemers->isActive() || werknemers->isEmpty() ||
        werknemers->state() == data::DataSetState::Insert) {
        return false;
    }
    // A row whose update status is still Inserted has not been stored yet and is refused as well.
    return werknemers->updateStatus() != data::RowStatus::Inserted;
}

QString GeenWerknemerMelding() {
    return QStringLiteral("Er is geen werknemer gekozen. Open een databestand met werknemers, "
                          "of voeg eerst een werknemer toe en leg die vast.");
}
