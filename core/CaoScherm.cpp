/*
 * Moves one CAO row between the data set and CaoSchermWaarden, which holds the form's values as
 * texts, item indexes, date serials and on/off flags. CaoNaarScherm reads the columns and derives
 * each section's flag from whether that section holds values. SchermNaarCao writes the values
 * back, but for each section whose flag is off it stores 0, an empty text or -1 instead. Numbered
 * columns are addressed as a name plus an index, and text that is not an integer ends as
 * data::Error.
 */
#include "core/CaoScherm.h"

#include "core/Algemenefuncties.h"
#include "core/Datumfuncties.h"
#include "data/DataSet.h"
#include "data/Error.h"
#include "system/ConvertError.h"

#include <cmath>

namespace {

// Builds a numbered column name: Nr("VERHOGINGUREN", 3) gives VERHOGINGUREN3.
QString Nr(const char* naam, int k) {
    return QLatin1String(naam) + QString::number(k);
}

QString Tekst(const data::DataSet& cao, const QString& kolom) {
    return cao.fieldByName(kolom).asString();
}

// A null column reads as item 0.
int Item(const data::DataSet& cao, const QString& kolom) {
    const data::Field& f = cao.fieldByName(kolom);
    return f.isNull() ? 0 : f.asInteger();
}

// Counts as filled when it is non-empty after trimming and is not the single text 0; a text such
// as 0,0 still counts as filled.
bool GevuldGetal(const QString& tekst) {
    const QString t = tekst.trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

void ZetFloat(data::DataSet& cao, const QString& kolom, const QString& tekst) {
    cao.fieldByName(kolom).setAsFloat(TekstNaarFloat(tekst));
}

// A ConvertError is rethrown as data::Error, so a bad integer fails like other data-set errors,
// and the field is left unchanged.
void ZetInt(data::DataSet& cao, const QString& kolom, const QString& tekst) {
    std::int32_t waarde = 0;
    try {
        waarde = TekstNaarInt(tekst);
    } catch (const sys::ConvertError& e) {
        throw data::Error(e.message());
    }
    cao.fieldByName(kolom).setAsInteger(waarde);
}

void ZetDatum(data::DataSet& cao, const QString& kolom, double datum) {
    // Serial 0 means no date and makes the column null. Otherwise the fraction is dropped so that
    // only the day is stored: 45000.75 is stored as 45000.
    if (datum == 0) {
        cao.fieldByName(kolom).clear();
    } else {
        cao.fieldByName(kolom).setValue(data::Value::date(std::floor(datum)));
    }
}

} // namespace

CaoSchermWaarden::CaoSchermWaarden() {
    // The form's initial texts.
    van.fill(QStringLiteral("0"));
    tot.fill(QStringLiteral("0"));
    verhoging.fill(QStringLiteral("0"));
    opuren.fill(QStringLiteral("0"));
    wtvan.fill(QStringLiteral("0"));
    wttot.fill(QStringLiteral("0"));
    verlofaftrek.fill(QStringLiteral("0"));
    opurenATV.fill(QStringLiteral("0"));
    wtvanATV.fill(QStringLiteral("0"));
    wttotATV.fill(QStringLiteral("0"));
}

CaoSchermWaarden CaoNaarScherm(const data::DataSet& cao) {
    CaoSchermWaarden s;
    s.naam = Tekst(cao, QStringLiteral("CAONAAM"));
    s.begindatum = cao.fieldByName(QStringLiteral("GELDIGVAN")).asDateTime();
    s.einddatum = cao.fieldByName(QStringLiteral("GELDIGTOT")).asDateTime();
    s.uren = Tekst(cao, QStringLiteral("FULLTIMEUREN"));
    s.dagen = Tekst(cao, QStringLiteral("FULLTIMEDAGEN"));
    s.basisVerlofuren = Tekst(cao, QStringLiteral("BASISURENVERLOF"));
    s.wetVerlofuren = Tekst(cao, QStringLiteral("WET_VERLOF"));

    const data::Field& lvGeldig = cao.fieldByName(QStringLiteral("LVGELDIG"));
    // A null LVGELDIG becomes -1, kept apart from the valid item 0.
    s.geldigheidLeeftijdstoeslag = lvGeldig.isNull() ? -1 : lvGeldig.asInteger();
    s.indienstvoor = cao.fieldByName(QStringLiteral("INDIENSTVOOR")).asDateTime();
    for (int k = 1; k <= 11; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        s.van[i] = Tekst(cao, Nr("VERHOGINGLEEFTIJDVAN", k));
        s.tot[i] = Tekst(cao, Nr("VERHOGINGLEEFTIJDTOT", k));
        s.verhoging[i] = Tekst(cao, Nr("VERHOGINGUREN", k));
    }
    // The age-increase section counts as on when its first from-age is filled.
    s.leeftijdsverhoging = GevuldGetal(s.van[0]);

    s.periodeAfrVerlof = Item(cao, QStringLiteral("WERKPERIODEAFRONDEN"));
    for (int k = 1; k <= 2; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        s.soortafronding[i] = Item(cao, Nr("VERLOFAFRONDENSOORT", k));
        s.opuren[i] = Tekst(cao, Nr("VERLOFAFRONDENOP", k));
        s.wtvan[i] = Tekst(cao, Nr("VERLOFAFRONDENVANWT", k));
        s.wttot[i] = Tekst(cao, Nr("VERLOFAFRONDENTOTWT", k));
        s.soortafrondingATV[i] = Item(cao, Nr("ATVAFRONDENSOORT", k));
        s.opurenATV[i] = Tekst(cao, Nr("ATVAFRONDENOP", k));
        s.wtvanATV[i] = Tekst(cao, Nr("ATVAFRONDENVANWT", k));
        s.wttotATV[i] = Tekst(cao, Nr("ATVAFRONDENTOTWT", k));
    }
    // A rounding section is on when its stored item is above 0. The ATV flags also need ATV
    // itself, which is on when its base hours are filled.
    s.verlofperiodeAfronding = s.periodeAfrVerlof > 0;
    s.verlofafronding = s.soortafronding[0] > 0;

    s.basisurenATV = Tekst(cao, QStringLiteral("BASISURENATV"));
    s.periodeAfrATV = Item(cao, QStringLiteral("WERKPERIODEAFRONDENATV"));
    s.atv = GevuldGetal(s.basisurenATV);
    s.atvPeriodeAfr = s.atv && s.periodeAfrATV > 0;
    s.atvRechtAfr = s.atv && s.soortafrondingATV[0] > 0;

    s.verlofZiekte = false;
    for (int k = 1; k <= 5; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const QString aftrek = Tekst(cao, Nr("ZIEKTEVERLOF", k));
        // An empty deduction shows as 0 and a null SOORTZV as -1. Sick-leave deduction is on when
        // any of the five deductions parses to a nonzero number.
        s.verlofaftrek[i] = aftrek.isEmpty() ? QStringLiteral("0") : aftrek;
        const data::Field& soort = cao.fieldByName(Nr("SOORTZV", k));
        s.soortVerlofaftrek[i] = soort.isNull() ? -1 : soort.asInteger();
        s.verlofZiekte = s.verlofZiekte || TekstNaarFloat(s.verlofaftrek[i]) != 0;
    }
    return s;
}

void SchermNaarCao(const CaoSchermWaarden& s, data::DataSet& cao) {
    cao.fieldByName(QStringLiteral("CAONAAM")).setAsString(s.naam);
    ZetDatum(cao, QStringLiteral("GELDIGVAN"), s.begindatum);
    ZetDatum(cao, QStringLiteral("GELDIGTOT"), s.einddatum);
    ZetFloat(cao, QStringLiteral("FULLTIMEUREN"), s.uren);
    ZetFloat(cao, QStringLiteral("FULLTIMEDAGEN"), s.dagen);
    ZetFloat(cao, QStringLiteral("BASISURENVERLOF"), s.basisVerlofuren);
    ZetFloat(cao, QStringLiteral("WET_VERLOF"), s.wetVerlofuren);

    // Only when the flag is on are the form's age, date and 11 increase rows written.
    if (s.leeftijdsverhoging) {
        cao.fieldByName(QStringLiteral("LVGELDIG")).setAsInteger(s.geldigheidLeeftijdstoeslag);
        ZetDatum(cao, QStringLiteral("INDIENSTVOOR"), s.indienstvoor);
        for (int k = 1; k <= 11; ++k) {
            const auto i = static_cast<std::size_t>(k - 1);
            ZetInt(cao, Nr("VERHOGINGLEEFTIJDVAN", k), s.van[i]);
            ZetInt(cao, Nr("VERHOGINGLEEFTIJDTOT", k), s.tot[i]);
            ZetFloat(cao, Nr("VERHOGINGUREN", k), s.verhoging[i]);
        }
    } else {
        // When the flag is off, LVGELDIG gets -1, INDIENSTVOOR a fixed date, and columns 1 to 12
        // of the three increase series get zeros.
        cao.fieldByName(QStringLiteral("LVGELDIG")).setAsInteger(-1);
        ZetDatum(cao, QStringLiteral("INDIENSTVOOR"), DatumVanJMD(2005, 1, 1));
        for (int k = 1; k <= 12; ++k) {
            cao.fieldByName(Nr("VERHOGINGLEEFTIJDVAN", k)).setAsInteger(0);
            cao.fieldByName(Nr("VERHOGINGLEEFTIJDTOT", k)).setAsInteger(0);
            cao.fieldByName(Nr("VERHOGINGUREN", k)).setAsFloat(0);
        }
    }

    // The leave period rounding is stored only while its flag is set, and 0 otherwise.
    cao.fieldByName(QStringLiteral("WERKPERIODEAFRONDEN"))
        .setAsInteger(s.verlofperiodeAfronding ? s.periodeAfrVerlof : 0);
    for (int k = 1; k <= 2; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const bool aan = s.verlofafronding;
        cao.fieldByName(Nr("VERLOFAFRONDENSOORT", k)).setAsInteger(aan ? s.soortafronding[i] : 0);
        ZetFloat(cao, Nr("VERLOFAFRONDENOP", k), aan ? s.opuren[i] : QString());
        ZetFloat(cao, Nr("VERLOFAFRONDENVANWT", k), aan ? s.wtvan[i] : QString());
        ZetFloat(cao, Nr("VERLOFAFRONDENTOTWT", k), aan ? s.wttot[i] : QString());
    }

    ZetFloat(cao, QStringLiteral("BASISURENATV"), s.atv ? s.basisurenATV : QString());
    cao.fieldByName(QStringLiteral("WERKPERIODEAFRONDENATV"))
        .setAsInteger(s.atv && s.atvPeriodeAfr ? s.periodeAfrATV : 0);
    for (int k = 1; k <= 2; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        // ATV rounding needs both ATV and its own flag; otherwise item 0 and amounts from empty
        // text are written.
        const bool aan = s.atv && s.atvRechtAfr;
        cao.fieldByName(Nr("ATVAFRONDENSOORT", k)).setAsInteger(aan ? s.soortafrondingATV[i] : 0);
        ZetFloat(cao, Nr("ATVAFRONDENOP", k), aan ? s.opurenATV[i] : QString());
        ZetFloat(cao, Nr("ATVAFRONDENVANWT", k), aan ? s.wtvanATV[i] : QString());
        ZetFloat(cao, Nr("ATVAFRONDENTOTWT", k), aan ? s.wttotATV[i] : QString());
    }

    for (int k = 1; k <= 5; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        // Amounts and kinds are written only while sick-leave deduction is on. Otherwise the kinds
        // get -1, the value CaoNaarScherm gives a null SOORTZV.
        ZetFloat(cao, Nr("ZIEKTEVERLOF", k), s.verlofZiekte ? s.verlofaftrek[i] : QString());
        cao.fieldByName(Nr("SOORTZV", k))
            .setAsInteger(s.verlofZiekte ? s.soortVerlofaftrek[i] : -1);
    }
}

// Parses the full-time hours text with the same conversion that SchermNaarCao uses for
// FULLTIMEUREN.
double SchermFulltimeUren(const CaoSchermWaarden& scherm) {
    return TekstNaarFloat(scherm.uren);
}
