/*
 * Converts the user's options between the TOptiesRecord in memory and the text rows of the option
 * table. The table kVelden ties each category and label to a field and a kind. LeesOptie parses
 * one row into the record through it, and TeBewarenOpties walks it to list the rows whose value
 * the dialog changed. LeesOpties opens the owner's rows afresh, starts from StandaardOpties and
 * reads each row. BewaarOptierijen hands the rows to BewaarWijzigingen, whose Voorbereid reopens
 * the table and writes them inside the transaction, and afterwards drops whatever is left in the
 * cache.
 */
#include "core/gegevens/OptiesRecord.h"

#include "core/basis/Algemenefuncties.h"
#include "core/basis/Datumfuncties.h"
#include "core/gegevens/CDU_SA.h"
#include "data/Error.h"
#include "fb/DateTimeSerial.h"
#include "fb/FbError.h"
#include "system/Dialogs.h"

#include <QRegularExpression>

#include <exception>
#include <optional>

namespace {

// Geheel and JaNee entries reach their field through a member pointer; Masker and Tijd each have
// one field, DefaultFeestdagen and DefaultBegintijd, which the code names directly.
enum class TSoort { Geheel, JaNee, Masker, Tijd };

// One option of the record: where it is stored and what kind of value it holds.
struct TOptieVeld {
    const char* Categorie;
    const char* Label;
    TSoort Soort;
    // Only the pointer that matches Soort is set and the other stays null; a Geheel entry without
    // Geheel, or a JaNee entry without JaNee, would be dereferenced as a null member pointer in
    // LeesOptie and TeBewarenOpties.
    std::int32_t TOptiesRecord::*Geheel = nullptr;
    bool TOptiesRecord::*JaNee = nullptr;
};

// In the order of the record, which is also the order they are stored in.
// clang-format off
const TOptieVeld kVelden[] = {
    {"Algemeen", "Lengte Taakcyclus", TSoort::Geheel, &TOptiesRecord::LengteTaakcyclus},
    {"Roosteren", "Toondata", TSoort::JaNee, nullptr, &TOptiesRecord::Toondata},
    {"Roosteren", "Toon data roostercyclusnummer", TSoort::Geheel,
     &TOptiesRecord::ToonDataRoostercyclusnummer},
    {"Roosteren", "ZatZondag Meeroosteren", TSoort::Geheel, &TOptiesRecord::ZatZondagMeeroosteren},
    {"Roosteren", "Invullen Autoupdate", TSoort::Geheel, &TOptiesRecord::InvullenAutoupdate},
    {"Roosteren", "DefaultBegintijdBool", TSoort::JaNee, nullptr,
     &TOptiesRecord::DefaultBegintijdBool},
    {"Roosteren", "Default Begintijd", TSoort::Tijd},
    {"Roosteren", "Default BoekingFlexuren", TSoort::Geheel,
     &TOptiesRecord::DefaultBoekingFlexuren},
    {"Feestdagen", "Default Feestdagen", TSoort::Masker},
    {"Ziekte en zwangerschapsdagen", "BoekVerlofBijZiekteTerug", TSoort::JaNee, nullptr,
     &TOptiesRecord::BoekVerlofBijZiekteTerug},
    {"Ziekte en zwangerschapsdagen", "BoekATVBijZiekteTerug", TSoort::JaNee, nullptr,
     &TOptiesRecord::BoekATVBijZiekteTerug},
    {"Ziekte en zwangerschapsdagen", "BoekVerlofBijZwangerschapTerug", TSoort::JaNee, nullptr,
     &TOptiesRecord::BoekVerlofBijZwangerschapTerug},
    {"Ziekte en zwangerschapsdagen", "BoekATVBijZwangerschapTerug", TSoort::JaNee, nullptr,
     &TOptiesRecord::BoekATVBijZwangerschapTerug},
    {"Algemeen", "SorteerVolgorde", TSoort::Geheel, &TOptiesRecord::SorteerVolgorde},
};
// clang-format on

std::optional<std::int32_t> Geheel(const QString& tekst) {
    return LeesGeheelGetal(QStringView(tekst).trimmed());
}

// A date-time text of which the time of day counts: "08:30", "8:30:15",
// "01-02-2009 08:30" or a date alone (midnight).
std::optional<double> Tijd(const QString& tekst) {
    // The date group (day-month-year) and the time group (hours:minutes with optional seconds) are
    // both optional, so blank text also matches; that case is refused below because neither group
    // captured anything.
    static const QRegularExpression patroon(QStringLiteral(
        R"(^\s*(?:(\d{1,2})-(\d{1,2})-(\d{1,4})\s*)?(?:(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch m = patroon.match(tekst);
    const bool datum = m.hasMatch() && !m.captured(1).isEmpty();
    const bool tijd = m.hasMatch() && !m.captured(4).isEmpty();
    if (!datum && !tijd) {
        return std::nullopt;
    }
    // QDate takes year, month and day, so "31-02-2009 08:30" gives an invalid date and the whole
    // text is refused, even though only its time would be kept.
    if (datum &&
        !QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()).isValid()) {
        return std::nullopt;
    }
    if (!tijd) {
        // A date alone stands for midnight; the date itself is never returned, only the time of
        // day.
        return 0.0;
    }
    // Missing seconds capture as empty text, whose toInt is 0, so "8:30" becomes QTime(8, 30, 0);
    // "25:00" makes an invalid time and is refused.
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!t.isValid()) {
        return std::nullopt;
    }
    return fb::timeToSerial(t);
}

QString JaNeeTekst(bool waarde) {
    return waarde ? QStringLiteral("1") : QStringLiteral("0");
}

TOptieRij Rij(const TOptieVeld& veld, const QString& waarde) {
    return {QString::fromUtf8(veld.Categorie), QString::fromUtf8(veld.Label), waarde};
}

} // namespace

TOptiesRecord StandaardOpties() {
    TOptiesRecord o;
    o.LengteTaakcyclus = 1;
    o.Toondata = false;
    o.ToonDataRoostercyclusnummer = 2;
    o.ZatZondagMeeroosteren = 2;
    o.InvullenAutoupdate = 1;
    o.DefaultBegintijdBool = false;
    o.DefaultBegintijd = 0.0;
    o.DefaultBoekingFlexuren = 0;
    o.DefaultFeestdagen = 8135; // every holiday but the carnival days and Good Friday
    o.BoekVerlofBijZiekteTerug = false;
    o.BoekATVBijZiekteTerug = false;
    o.BoekVerlofBijZwangerschapTerug = false;
    o.BoekATVBijZwangerschapTerug = false;
    o.SorteerVolgorde = 0;
    return o;
}

// Searches kVelden for the first entry whose category and label equal the row's exactly. On
// Onjuist the field keeps what it had, so a caller that started from the defaults keeps the
// default.
TOptieGelezen LeesOptie(TOptiesRecord& opties, const TOptieRij& rij) {
    for (const TOptieVeld& veld : kVelden) {
        if (rij.Categorie != QString::fromUtf8(veld.Categorie) ||
            rij.Label != QString::fromUtf8(veld.Label)) {
            continue;
        }
        switch (veld.Soort) {
        case TSoort::Geheel:
        case TSoort::JaNee:
        case TSoort::Masker: {
            const auto getal = Geheel(rij.Waarde);
            if (!getal) {
                return TOptieGelezen::Onjuist;
            }
            if (veld.Soort == TSoort::Geheel) {
                opties.*veld.Geheel = *getal;
            } else if (veld.Soort == TSoort::JaNee) {
                // Any nonzero number reads as yes: "2" gives true.
                opties.*veld.JaNee = *getal != 0;
            } else if (*getal < 0 || *getal > 0xFFFF) {
                return TOptieGelezen::Onjuist;
            } else {
                opties.DefaultFeestdagen = static_cast<std::uint16_t>(*getal);
            }
            return TOptieGelezen::Gelezen;
        }
        case TSoort::Tijd: {
            const auto tijd = Tijd(rij.Waarde);
            if (!tijd) {
                return TOptieGelezen::Onjuist;
            }
            opties.DefaultBegintijd = *tijd;
            return TOptieGelezen::Gelezen;
        }
        }
    }
    // The row names no option of the table, such as the Werkjaar row that TeBewarenOpties writes;
    // the record is left untouched.
    return TOptieGelezen::Onbekend;
}

QString OptieTijdTekst(double tijd) {
    return TijdTekst(tijd);
}

// Only the time of day is compared: each value is cut down to its time and turned into a QTime, so
// two serials on different dates with the same clock time count as equal.
bool ZelfdeTijd(double a, double b) {
    return fb::serialToTime(fb::serialTimeOfDay(a)) == fb::serialToTime(fb::serialTimeOfDay(b));
}

std::vector<TOptieRij> TeBewarenOpties(const TOptiesRecord& record, const TOptiesRecord& scherm,
                                       std::uint16_t werkjaar) {
    // The working year is written on every save, even when no option changed, so the list is never
    // empty.
    std::vector<TOptieRij> rijen{
        {QStringLiteral("Algemeen"), QStringLiteral("Werkjaar"), QString::number(werkjaar)}};
    for (const TOptieVeld& veld : kVelden) {
        switch (veld.Soort) {
        case TSoort::Geheel:
            if (scherm.*veld.Geheel != record.*veld.Geheel) {
                rijen.push_back(Rij(veld, QString::number(scherm.*veld.Geheel)));
            }
            break;
        case TSoort::JaNee:
            if (scherm.*veld.JaNee != record.*veld.JaNee) {
                rijen.push_back(Rij(veld, JaNeeTekst(scherm.*veld.JaNee)));
            }
            break;
        case TSoort::Masker:
            // The boxes hold the thirteen holidays; higher bits of the record do not count.
            if ((scherm.DefaultFeestdagen & 0x1FFF) != (record.DefaultFeestdagen & 0x1FFF)) {
                // The stored value is masked as well: with DefaultFeestdagen 0xFFFF on the screen,
                // 8191 is written.
                rijen.push_back(Rij(veld, QString::number(scherm.DefaultFeestdagen & 0x1FFF)));
            }
            break;
        case TSoort::Tijd:
            if (!ZelfdeTijd(scherm.DefaultBegintijd, record.DefaultBegintijd)) {
                rijen.push_back(Rij(veld, OptieTijdTekst(scherm.DefaultBegintijd)));
            }
            break;
        }
    }
    return rijen;
}

// ---- Reading and writing the user's rows ------------------------------------------------

void OpenOptiesVan(data::DataSet& tabel, std::int32_t eigenaar) {
    // The rows are read again: another session of the same user may have stored some.
    tabel.close();
    tabel.setFilter(QStringLiteral("WERKNEMERNUMMER=") + QString::number(eigenaar));
    tabel.setFiltered(true);
    tabel.open();
}

QStringList LeesOpties(data::DataSet& tabel, std::int32_t eigenaar, TOptiesRecord& opties) {
    OpenOptiesVan(tabel, eigenaar);
    // Starting from the defaults makes an option without a row, or with an unreadable row, keep
    // its default rather than whatever the record held before.
    opties = StandaardOpties();
    QStringList fouten;
    for (tabel.first(); !tabel.eof(); tabel.next()) {
        const TOptieRij rij{tabel.fieldByName(QStringLiteral("CATEGORIE")).asString(),
                            tabel.fieldByName(QStringLiteral("OPTIELABEL")).asString(),
                            tabel.fieldByName(QStringLiteral("OPTIEWAARDE")).asString()};
        if (LeesOptie(opties, rij) == TOptieGelezen::Onjuist) {
            // Each unreadable row adds a line such as Roosteren / Toondata: "x"; rows that are
            // Onbekend are skipped without a line.
            fouten.append(
                QStringLiteral("%1 / %2: \"%3\"").arg(rij.Categorie, rij.Label, rij.Waarde));
        }
    }
    tabel.close();
    return fouten;
}

void SchrijfOptie(data::DataSet& tabel, std::int32_t eigenaar, const TOptieRij& rij) {
    const QString nummer = QStringLiteral("WERKNEMERNUMMER");
    // The match uses owner, category and label together, so a row is edited only for the same user
    // and option; otherwise a new row is appended with the category and label filled in.
    if (tabel.locate(QStringLiteral("WERKNEMERNUMMER;CATEGORIE;OPTIELABEL"),
                     {eigenaar, rij.Categorie, rij.Label})) {
        tabel.edit();
    } else {
        tabel.append();
        tabel.fieldByName(QStringLiteral("CATEGORIE")).setAsString(rij.Categorie);
        tabel.fieldByName(QStringLiteral("OPTIELABEL")).setAsString(rij.Label);
    }
    // The owner is set on both paths, so an appended row belongs to the owner as well.
    tabel.fieldByName(nummer).setAsInteger(eigenaar);
    tabel.fieldByName(QStringLiteral("OPTIEWAARDE")).setAsString(rij.Waarde);
    tabel.post();
}

bool BewaarOptierijen(TCDU& cdu, std::int32_t eigenaar, const std::vector<TOptieRij>& rijen) {
    data::DataSet& tabel = *cdu.TbOpties;
    TOpslagOpdracht opdracht;
    opdracht.Dataset = &tabel;
    opdracht.Transactie = &cdu.TranOpties;
    opdracht.Gegevens = QStringLiteral("uw opties");
    opdracht.Geheel = true; // the options are one record: stored whole or not at all
    // With Geheel, the first refused row rolls back every row; no Herlaad is given, so even a
    // conflict ends as Mislukt, with the changes discarded below.
    opdracht.MaxFouten = 0;
    // The table is reopened and the rows are written only after BewaarWijzigingen has started the
    // transaction; an exception thrown here makes the save Mislukt and rolls the transaction back.
    opdracht.Voorbereid = [&] {
        OpenOptiesVan(tabel, eigenaar);
        for (const TOptieRij& rij : rijen) {
            SchrijfOptie(tabel, eigenaar, rij);
        }
    };
    // The message, when there is one, is shown here once; only the outcome Opgeslagen counts as
    // stored.
    const bool opgeslagen = ToonOpslagResultaat(BewaarWijzigingen(opdracht)).Opgeslagen();
    try {
        // Nothing of a refused save is kept here: the entries stay in the dialog, and the
        // next save reads the rows again.
        if (tabel.isActive()) {
            // cancel drops a row still being edited or inserted, cancelUpdates the cached change
            // log, and close releases the rows; this runs after a successful save too, so the next
            // open reads the stored rows again.
            tabel.cancel();
            tabel.cancelUpdates();
            tabel.close();
        }
    } catch (const std::exception&) {
        // Only rows in memory are at stake.
    }
    return opgeslagen;
}
