/*
 * Translates between the option flags of a database service run and the rows of the option dialog.
 * Definities gives, per mode, the rows in their fixed order. OptieRijen fills those rows from
 * TOptieWaarden, and LeesOptieRijen reads the value cells back by position, so the cells must
 * follow the same order. A row may be worded as the opposite of its flag, and then "Ja" means the
 * flag is clear. NaValideringsopties and NaReparatieopties build the tool's sets after the dialog.
 */
#include "core/basis/AdminOpties.h"

#include <algorithm>

namespace {

const QString kJa = QStringLiteral("Ja");
const QString kNee = QStringLiteral("Nee");
const QString kGeen = QStringLiteral("Geen");
const QString kNaarScherm = QStringLiteral("Naar scherm");

// Option rows map to one flag; the other kinds map to the report, the page size or the
// replace/create choice.
enum class TRijSoort { Optie, Verslag, Paginagrootte, NieuwBestand };

// One row: its name, its kind and, for an option row, the option and the value that sets it.
struct TRijDef {
    const char* Naam;
    TRijSoort Soort;
    unsigned Optie = 0;
    bool JaZet = true; // "Ja" sets the option; otherwise "Nee" does
};

// Turns each service enum into the bit it takes in the unsigned word Vlaggen.
unsigned bit(fb::BackupOption o) {
    return static_cast<unsigned>(o);
}
unsigned bit(fb::RestoreOption o) {
    return static_cast<unsigned>(o);
}
unsigned bit(fb::RepairOption o) {
    return static_cast<unsigned>(o);
}

// The order of the entries is the order of the cells that LeesOptieRijen reads.
std::vector<TRijDef> Definities(TOptieModus modus) {
    using B = fb::BackupOption;
    using R = fb::RestoreOption;
    using V = fb::RepairOption;
    switch (modus) {
    case TOptieModus::Backup:
        return {
            {" Transporteerbaar formaat", TRijSoort::Optie, bit(B::NonTransportable), false},
            {" Alleen metadata", TRijSoort::Optie, bit(B::MetadataOnly), true},
            {" Databestand opschonen", TRijSoort::Optie, bit(B::NoGarbageCollection), false},
            {" Alle transacties", TRijSoort::Optie, bit(B::IgnoreLimbo), false},
            {" Controleer integriteit", TRijSoort::Optie, bit(B::IgnoreChecksums), false},
            {" Converteer naar tabellen", TRijSoort::Optie, bit(B::ConvertExtTables), true},
            {" Verslag van de resultaten", TRijSoort::Verslag},
        };
    case TOptieModus::Terugzetten:
        return {
            {" Paginagrootte (Bytes)", TRijSoort::Paginagrootte},
            {" Nieuw databasebestand", TRijSoort::NieuwBestand},
            {" Elke tabel apart opbouwen", TRijSoort::Optie, bit(R::OneRelationAtATime), true},
            {" Herbouw schaduwbestanden", TRijSoort::Optie, bit(R::NoShadow), false},
            {" Deactiveer Indexen", TRijSoort::Optie, bit(R::DeactivateIndexes), true},
            {" Herstel Valideringscondities", TRijSoort::Optie, bit(R::NoValidityCheck), false},
            {" Alle ruimte gebruiken", TRijSoort::Optie, bit(R::UseAllSpace), true},
            {" Verslag van de resultaten", TRijSoort::Verslag},
        };
    case TOptieModus::Validering:
    case TOptieModus::Reparatie: {
        std::vector<TRijDef> rijen{
            {" Valideer recordfragmenten", TRijSoort::Optie, bit(V::ValidateFull), true},
            {" Negeer controlesomfouten", TRijSoort::Optie, bit(V::IgnoreChecksum), true},
            {" Alleen-lezen validering", TRijSoort::Optie, bit(V::CheckDB), true},
        };
        if (modus == TOptieModus::Reparatie) {
            // The removed row is the last one, " Alleen-lezen validering".
            rijen.pop_back(); // read-only validation is for the validation only
        }
        return rijen;
    }
    }
    // Reached only for a value outside the enum; such a mode has no rows.
    return {};
}

// Replace set with CreateNewDB clear gives false ("Nee"); any other combination, including neither
// flag set, gives true.
bool IsNieuwBestand(unsigned vlaggen) {
    // "Nee" only for a restore that replaces and does not create.
    return !((vlaggen & bit(fb::RestoreOption::Replace)) != 0 &&
             (vlaggen & bit(fb::RestoreOption::CreateNewDB)) == 0);
}

} // namespace

// LeesOptieRijen accepts only these texts as page size.
QStringList Paginagroottes() {
    return {QStringLiteral("4096"), QStringLiteral("8192"), QStringLiteral("16384")};
}

std::vector<TServiceOptieRij> OptieRijen(TOptieModus modus, const TOptieWaarden& waarden) {
    std::vector<TServiceOptieRij> rijen;
    for (const TRijDef& d : Definities(modus)) {
        TServiceOptieRij rij;
        rij.Naam = QString::fromLatin1(d.Naam);
        switch (d.Soort) {
        case TRijSoort::Optie: {
            const bool gezet = (waarden.Vlaggen & d.Optie) != 0;
            rij.Keuzes = {kJa, kNee};
            // "Ja" when the flag state matches JaZet: NoShadow clear with JaZet false shows "Ja".
            rij.Waarde = gezet == d.JaZet ? kJa : kNee;
            break;
        }
        case TRijSoort::Verslag:
            rij.Keuzes = {kGeen, kNaarScherm};
            rij.Waarde = waarden.Verslag ? kNaarScherm : kGeen;
            break;
        case TRijSoort::Paginagrootte:
            rij.Keuzes = Paginagroottes();
            rij.Waarde = QString::number(waarden.Paginagrootte);
            break;
        case TRijSoort::NieuwBestand:
            rij.Keuzes = {kJa, kNee};
            rij.Waarde = IsNieuwBestand(waarden.Vlaggen) ? kJa : kNee;
            break;
        }
        rijen.push_back(rij);
    }
    return rijen;
}

TOptieWaarden LeesOptieRijen(TOptieModus modus, const QStringList& cellen,
                             const TOptieWaarden& huidig) {
    TOptieWaarden uit = huidig;
    if (modus == TOptieModus::Terugzetten) {
        // The other modes keep the flags that no row shows; a restore rebuilds its whole set, so a
        // stale Replace or CreateNewDB cannot survive beside the new one.
        uit.Vlaggen = 0; // the restore's set is made from its rows alone
    }
    const std::vector<TRijDef> definities = Definities(modus);
    // Fewer cells than rows leave the remaining values as in `huidig`; extra cells are ignored.
    for (std::size_t i = 0; i < definities.size() && i < static_cast<std::size_t>(cellen.size());
         ++i) {
        const TRijDef& d = definities[i];
        const QString& waarde = cellen[static_cast<qsizetype>(i)];
        switch (d.Soort) {
        case TRijSoort::Optie:
            // The compare is exact: "ja" is not "Ja", so for a JaZet row it clears the flag.
            if (waarde == (d.JaZet ? kJa : kNee)) {
                uit.Vlaggen |= d.Optie;
            } else {
                uit.Vlaggen &= ~d.Optie;
            }
            break;
        case TRijSoort::Verslag:
            // "Naar bestand" is not offered but still counts as a report.
            uit.Verslag = waarde == kNaarScherm || waarde == QStringLiteral("Naar bestand");
            break;
        case TRijSoort::Paginagrootte:
            // " 8192 " is accepted after trimming; "2048" keeps the current size.
            if (Paginagroottes().contains(waarde.trimmed())) {
                uit.Paginagrootte = waarde.trimmed().toInt();
            }
            break;
        case TRijSoort::NieuwBestand:
            // Exactly one of the two flags is set; since the restore set started at zero,
            // IsNieuwBestand reads the same choice back.
            uit.Vlaggen |= waarde == kNee ? bit(fb::RestoreOption::Replace)
                                          : bit(fb::RestoreOption::CreateNewDB);
            break;
        }
    }
    return uit;
}

void NaValideringsopties(fb::RepairOptions dialoog, fb::RepairOptions& validatie,
                         fb::RepairOptions& reparatie) {
    using V = fb::RepairOption;
    // For example, dialog {ValidateFull, CheckDB} gives validation {ValidateFull, CheckDB,
    // ValidateDB} and repair {ValidateFull, MendDB}.
    validatie = dialoog | V::ValidateDB;
    reparatie = validatie;
    reparatie &= ~fb::RepairOptions(V::ValidateDB | V::CheckDB);
    reparatie |= V::MendDB;
}

fb::RepairOptions NaReparatieopties(fb::RepairOptions dialoog) {
    return dialoog | fb::RepairOption::MendDB;
}
