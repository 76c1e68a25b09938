/*
 * Checks the main window's employee's appointments and how well its leave arrangements cover the
 * year, builds the entitlement status texts and starts a new appointment row. The appointment
 * check runs over JaarAanstellingTabel as LaadJaarAanstellingen fills it. The coverage check
 * clears the year's coverage map and marks it from the arrangements looked up in the central data
 * module. BerekenVerlofrechtWerknemer chains three steps: work periods, then coverage, then
 * BerekenVerlofrecht. ControleerAanstellingsperioden(jaar) and BerekenVerlofrechtWerknemer call
 * KiesDatabron(0) first, and findings reach the user through the dialogs module.
 */
#include "core/berekening/WerknemerControles.h"

#include "core/basis/Algemenefuncties.h"
#include "core/basis/Datumfuncties.h"
#include "core/dagen/Periodefuncties.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/Databronnen.h"
#include "data/DataSet.h"
#include "system/Dialogs.h"
#include "system/ShowException.h"

namespace {

// Hours from minutes as the status bar shows them: "%7.2f" with the decimal comma.
QString Uren(std::int32_t minuten) {
    // Example: 450 minutes give 7.5 hours, shown in seven characters as "   7,50".
    return FloatTekst(7, 2, minuten / 60.0).replace(u'.', u',');
}

bool Open(const data::DataSet* ds) {
    return ds != nullptr && ds->isActive();
}

} // namespace

// ---- Appointments -------------------------------------------------------------------------

TAanstellingsControle ControleerAanstellingsperioden(const TAanstellingTabel& tabel, int n) {
    // The table is 1-based; a count above its size is clamped so the pair loop stays inside it.
    n = std::min(n, TAanstellingTabel::Grootte);
    const auto zonderUren = [&tabel](int i) {
        // Less than one minute of contract and flex time together counts as an appointment without
        // hours.
        return tabel[i].Contractminuten + tabel[i].Flexminuten < 1;
    };
    // Pairs are visited as (1,2), (1,3), …, (2,3), …, and within a pair the hours test comes
    // before the overlap test, so the earliest pair with any finding decides. Example: when
    // entries 1 and 2 overlap and entry 3 has no hours, the result is -998, because pair (1,2)
    // comes before (1,3). Hours are tested only as part of a pair, so a lone appointment without
    // hours passes.
    for (int i = 1; i < n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            if (zonderUren(i) || zonderUren(j)) {
                return {-999, 0.0, 0.0};
            }
            double eerste = 0.0;
            double laatste = 0.0;
            // DoorsnedeDatums is true when the two ranges share days and gives the first and last
            // shared day.
            if (DoorsnedeDatums(eerste, laatste, tabel[i].Begindatum, tabel[i].Einddatum,
                                tabel[j].Begindatum, tabel[j].Einddatum)) {
                return {-998, eerste, laatste};
            }
        }
    }
    // The default result is 1: in order.
    return {};
}

TAanstellingsControle ControleerAanstellingsperioden(TWerknemerJaar& jaar, int jaartal,
                                                     std::span<const TAanstellingRij> rijen) {
    const int n = LaadJaarAanstellingen(jaar, jaartal, rijen);
    return ControleerAanstellingsperioden(jaar.JaarAanstellingTabel, n);
}

TAanstellingsControle ControleerAanstellingsperioden(TWerknemerJaar& jaar) {
    KiesDatabron(0); // the main window's employee, whatever a report chose last
    const int n = LaadJaarAanstellingen(jaar, jaar.Werkjaar);
    return ControleerAanstellingsperioden(jaar.JaarAanstellingTabel, n);
}

QString Aanstellingsfoutmelding(const TAanstellingsControle& controle) {
    // Any result other than -999 and -998, 1 included, gives an empty message.
    switch (controle.Resultaat) {
    case -999:
        return QStringLiteral("Ongeldige aanstellingsperiode gevonden met werktijd=0 en "
                              "flexuren=0.");
    case -998:
        return QStringLiteral("Overlap in aanstellingsperioden van ") +
               KorteDatumTekst(controle.Eerste) + QStringLiteral(" tot en met ") +
               KorteDatumTekst(controle.Laatste) + QStringLiteral(". ") +
               QStringLiteral("Controleer de aanstellingen en splits deze zonodig.");
    default:
        return {};
    }
}

bool MeldAanstellingsfouten(TWerknemerJaar& jaar) {
    const QString melding = Aanstellingsfoutmelding(ControleerAanstellingsperioden(jaar));
    if (melding.isEmpty()) {
        return true;
    }
    sys::dialogs().messageDlg(melding, sys::MessageKind::Error, sys::Button::Yes);
    return false;
}

// ---- Coverage -----------------------------------------------------------------------------

// The coverage map marked is that of `jaar`.
bool CaoJaarGedekt(TWerknemerJaar& jaar, std::span<const TToegewezenCao> toegewezen) {
    // Cleared first so that marks from an earlier check do not count.
    WisJaardekking(jaar);
    bool gedekt = false;
    for (const TToegewezenCao& t : toegewezen) {
        if (t.CaoNummer == 0) {
            continue;
        }
        if (!t.Geldigheid) {
            sys::dialogs().messageDlg(QStringLiteral("Cao niet gevonden."), sys::MessageKind::Error,
                                      sys::Button::Ok);
            continue;
        }
        // gedekt takes what the last marking returned. It stays false when nothing was marked: no
        // rows, only numbers 0, or only arrangements not found.
        gedekt = MarkeerJaardekking(jaar, t.Geldigheid->first, t.Geldigheid->second);
    }
    return gedekt;
}

std::vector<TToegewezenCao> ToegewezenCaos(const data::DataSet* caoLijst,
                                           const data::DataSet* cao) {
    std::vector<TToegewezenCao> uit;
    if (!Open(caoLijst)) {
        return uit;
    }
    const data::Field& nummerveld = caoLijst->fieldByName(QStringLiteral("CaoNummer"));
    // Rows are read by index through valueAt, 1 to recordCount, not by walking the cursor.
    for (int r = 1; r <= caoLijst->recordCount(); ++r) {
        TToegewezenCao t;
        t.CaoNummer = caoLijst->valueAt(r, nummerveld).toInt();
        // A row with number 0, or read while the arrangement set is closed, is still listed
        // without validity. CaoJaarGedekt then skips it or reports it as not found.
        if (t.CaoNummer != 0 && Open(cao)) {
            const auto veld = [&](const char* naam) {
                return cao->lookup(QStringLiteral("CaoNummer"), {t.CaoNummer},
                                   QString::fromLatin1(naam));
            };
            // A null looked-up number means there is no arrangement with that number, and only
            // then is the validity left empty.
            if (!veld("CaoNummer").isNull()) {
                t.Geldigheid =
                    std::make_pair(veld("GeldigVan").toDouble(), veld("GeldigTot").toDouble());
            }
        }
        uit.push_back(t);
    }
    return uit;
}

bool CaoJaarGedekt(TWerknemerJaar& jaar) {
    // Without the central data module nothing can be checked, so the year counts as not covered.
    if (!CDU) {
        return false;
    }
    const std::vector<TToegewezenCao> toegewezen =
        ToegewezenCaos(CDU->TbCaoLijst.get(), CDU->TbCao.get());
    return CaoJaarGedekt(jaar, toegewezen);
}

QString CaoDekkingMelding(int jaar) {
    return QStringLiteral("De geldigheidsduur van de aan deze werknemer toegewezen CAO's\n"
                          "overlappen elkaar of dekken niet het hele jaar ") +
           QString::number(jaar) + QStringLiteral(".\n") +
           QStringLiteral("Controleer de geldigheidsdata van de CAO's.");
}

bool ControleerCaoDekking(TWerknemerJaar& jaar) {
    if (CaoJaarGedekt(jaar)) {
        return true;
    }
    sys::dialogs().messageBox(CaoDekkingMelding(jaar.Werkjaar), QStringLiteral("Kervamo"),
                              sys::Button::Ok, sys::MessageKind::Warning);
    return false;
}

// ---- Entitlement --------------------------------------------------------------------------

std::array<QString, 2> VerlofrechtStatusteksten(const TVerlofrechtRecord& r) {
    const std::int32_t verlof = r.WettelijkVerlofMinuten + r.BovenwettelijkVerlofMinuten;
    if (r.ATVMinuten != 0) {
        return {QStringLiteral("Verlofrecht: ") + Uren(verlof) +
                    QStringLiteral(" uren, ATV-recht: ") + Uren(r.ATVMinuten) +
                    QStringLiteral(" uren"),
                QStringLiteral("Totaal verlof: ") + Uren(r.TotaalVerlofMinuten) +
                    QStringLiteral(" uren, Totaal ATV: ") + Uren(r.TotaalATVMinuten) +
                    QStringLiteral(" uren")};
    }
    return {QStringLiteral("Verlofrecht: ") + Uren(verlof) + QStringLiteral(" uren"),
            QStringLiteral("Totaal verlof: ") + Uren(r.TotaalVerlofMinuten) +
                QStringLiteral(" uren")};
}

std::optional<TVerlofrechtRecord> BerekenVerlofrechtWerknemer(TWerknemerJaar& jaar, int wijze) {
    KiesDatabron(0);
    // The work periods are stored in the year before the check. Their count is passed to
    // BerekenVerlofrecht as it is, also when it is 0.
    jaar.AantalWerkperioden = BouwWerkperioden(jaar, jaar.Werkperioden);
    // Only the coverage check stops the calculation here, and its warning has already been shown
    // by then.
    if (!ControleerCaoDekking(jaar)) {
        return std::nullopt;
    }
    TVerlofrechtRecord r;
    const QString fout =
        BerekenVerlofrecht(jaar, r, jaar.Werkperioden, jaar.AantalWerkperioden, wijze, true);
    if (!fout.isEmpty()) {
        sys::showError(fout); // the figures still show what could be counted
    }
    return r;
}

// ---- New appointment ----------------------------------------------------------------------

double BeginNieuweAanstelling(const TWerknemerJaar& jaar, double vandaag) {
    // Both bounds are inclusive, so a today equal to WerkjaarEinde is kept.
    return vandaag < jaar.WerkjaarBegin || vandaag > jaar.WerkjaarEinde ? jaar.WerkjaarBegin
                                                                        : vandaag;
}

void VoegAanstellingToe(data::DataSet& aanstellingen, std::int32_t werknemernummer, double datum) {
    aanstellingen.insert();
    aanstellingen.fieldByName(QStringLiteral("WERKNEMERNUMMER")).setAsInteger(werknemernummer);
    aanstellingen.fieldByName(QStringLiteral("BEGINDATUM")).setAsDateTime(datum);
    aanstellingen.fieldByName(QStringLiteral("EINDDATUM")).setAsDateTime(datum);
    aanstellingen.fieldByName(QStringLiteral("SOORT")).setAsString(QStringLiteral("Vast"));
    aanstellingen.fieldByName(QStringLiteral("CONTRACTUREN")).setAsFloat(0.0);
    aanstellingen.fieldByName(QStringLiteral("FLEXUREN")).setAsFloat(0.0);
}
