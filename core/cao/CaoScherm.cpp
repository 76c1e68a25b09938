/*
 * Moves a leave arrangement between a row of the TbCao data set and CaoSchermWaarden, the texts
 * and switches of the wizard's pages, and holds the rules for what each column may contain.
 * CaoNaarScherm reads a row and derives the on/off switches from what is filled; SchermNaarCao
 * writes the values back and stores neutral values for each part that is switched off. The column
 * rules are built once and used by LeesCaoInvoer to accept or refuse typed text and by CaoNaamFout
 * for the name length, while the date helpers share the rules' date range. Names are compared in
 * their trimmed form.
 */
#include "core/cao/CaoScherm.h"

#include "core/basis/Algemenefuncties.h"
#include "core/basis/Datumfuncties.h"
#include "data/DataSet.h"
#include "data/Error.h"
#include "system/ConvertError.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Builds a numbered column name, e.g. Nr("VERHOGINGUREN", 3) gives "VERHOGINGUREN3".
QString Nr(const char* naam, int k) {
    return QLatin1String(naam) + QString::number(k);
}

QString Tekst(const data::DataSet& cao, const QString& kolom) {
    return cao.fieldByName(kolom).asString();
}

// A null integer column reads as 0, which CaoNaarScherm treats as switched off.
int Item(const data::DataSet& cao, const QString& kolom) {
    const data::Field& f = cao.fieldByName(kolom);
    return f.isNull() ? 0 : f.asInteger();
}

// A text is filled unless it is blank or exactly "0" after trimming, so "0,0" counts as filled.
bool GevuldGetal(const QString& tekst) {
    const QString t = tekst.trimmed();
    return !t.isEmpty() && t != QLatin1String("0");
}

void ZetFloat(data::DataSet& cao, const QString& kolom, const QString& tekst) {
    cao.fieldByName(kolom).setAsFloat(TekstNaarFloat(tekst));
}

// Conversion errors are turned into data::Error, so a caller catching the data layer's error sees
// a bad age text too; in PostEnBewaar the row is then cancelled.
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
    // 0 means no date and clears the column; any other value is floored so the time of day is
    // dropped, e.g. 38353.75 is stored as 38353.
    if (datum == 0) {
        cao.fieldByName(kolom).clear();
    } else {
        cao.fieldByName(kolom).setValue(data::Value::date(std::floor(datum)));
    }
}

} // namespace

// Every slot of the ten text arrays starts as "0", the same text an empty sickness deduction is
// read as.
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
    // A null LVGELDIG reads as -1, the value SchermNaarCao stores when age increments are off.
    s.geldigheidLeeftijdstoeslag = lvGeldig.isNull() ? -1 : lvGeldig.asInteger();
    s.indienstvoor = cao.fieldByName(QStringLiteral("INDIENSTVOOR")).asDateTime();
    // Only eleven age bands are read into the pages; the twelfth column has no place there.
    for (int k = 1; k <= 11; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        s.van[i] = Tekst(cao, Nr("VERHOGINGLEEFTIJDVAN", k));
        s.tot[i] = Tekst(cao, Nr("VERHOGINGLEEFTIJDTOT", k));
        s.verhoging[i] = Tekst(cao, Nr("VERHOGINGUREN", k));
    }
    // Age increments count as on when the first band's start age is filled.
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
    // The rounding switches follow the stored values: a period rounding above 0, or a first
    // rounding kind above 0, turns them on.
    s.verlofperiodeAfronding = s.periodeAfrVerlof > 0;
    s.verlofafronding = s.soortafronding[0] > 0;

    s.basisurenATV = Tekst(cao, QStringLiteral("BASISURENATV"));
    s.periodeAfrATV = Item(cao, QStringLiteral("WERKPERIODEAFRONDENATV"));
    s.atv = GevuldGetal(s.basisurenATV);
    // The ATV sub-switches need ATV itself, which is on when its base hours are filled.
    s.atvPeriodeAfr = s.atv && s.periodeAfrATV > 0;
    s.atvRechtAfr = s.atv && s.soortafrondingATV[0] > 0;

    s.verlofZiekte = false;
    for (int k = 1; k <= 5; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const QString aftrek = Tekst(cao, Nr("ZIEKTEVERLOF", k));
        // An empty deduction becomes "0", so TekstNaarFloat below never gets an empty text;
        // sickness deduction counts as on when any of the five is not 0.
        s.verlofaftrek[i] = aftrek.isEmpty() ? QStringLiteral("0") : aftrek;
        const data::Field& soort = cao.fieldByName(Nr("SOORTZV", k));
        s.soortVerlofaftrek[i] = soort.isNull() ? -1 : soort.asInteger();
        s.verlofZiekte = s.verlofZiekte || TekstNaarFloat(s.verlofaftrek[i]) != 0;
    }
    return s;
}

void SchermNaarCao(const CaoSchermWaarden& s, data::DataSet& cao) {
    // The name is stored trimmed, the same form CaoNaamBezet and CaoNummerVanNaam compare.
    cao.fieldByName(QStringLiteral("CAONAAM")).setAsString(CaoNaamVorm(s.naam));
    ZetDatum(cao, QStringLiteral("GELDIGVAN"), s.begindatum);
    ZetDatum(cao, QStringLiteral("GELDIGTOT"), s.einddatum);
    ZetFloat(cao, QStringLiteral("FULLTIMEUREN"), s.uren);
    ZetFloat(cao, QStringLiteral("FULLTIMEDAGEN"), s.dagen);
    ZetFloat(cao, QStringLiteral("BASISURENVERLOF"), s.basisVerlofuren);
    ZetFloat(cao, QStringLiteral("WET_VERLOF"), s.wetVerlofuren);

    // Switched on, only the eleven page bands are written and the twelfth keeps its value;
    // switched off, LVGELDIG becomes -1, the hire date a fixed date and all twelve bands 0, the
    // twelfth included.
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
        cao.fieldByName(QStringLiteral("LVGELDIG")).setAsInteger(-1);
        ZetDatum(cao, QStringLiteral("INDIENSTVOOR"), DatumVanJMD(2005, 1, 1));
        for (int k = 1; k <= 12; ++k) {
            cao.fieldByName(Nr("VERHOGINGLEEFTIJDVAN", k)).setAsInteger(0);
            cao.fieldByName(Nr("VERHOGINGLEEFTIJDTOT", k)).setAsInteger(0);
            cao.fieldByName(Nr("VERHOGINGUREN", k)).setAsFloat(0);
        }
    }

    cao.fieldByName(QStringLiteral("WERKPERIODEAFRONDEN"))
        .setAsInteger(s.verlofperiodeAfronding ? s.periodeAfrVerlof : 0);
    for (int k = 1; k <= 2; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        // A switched-off rounding stores kind 0 and empty texts for its step and limits, whatever
        // the pages still hold.
        const bool aan = s.verlofafronding;
        cao.fieldByName(Nr("VERLOFAFRONDENSOORT", k)).setAsInteger(aan ? s.soortafronding[i] : 0);
        ZetFloat(cao, Nr("VERLOFAFRONDENOP", k), aan ? s.opuren[i] : QString());
        ZetFloat(cao, Nr("VERLOFAFRONDENVANWT", k), aan ? s.wtvan[i] : QString());
        ZetFloat(cao, Nr("VERLOFAFRONDENTOTWT", k), aan ? s.wttot[i] : QString());
    }

    // ATV base hours and the ATV roundings are stored only while ATV is on; a sub-switch left set
    // with ATV off has no effect.
    ZetFloat(cao, QStringLiteral("BASISURENATV"), s.atv ? s.basisurenATV : QString());
    cao.fieldByName(QStringLiteral("WERKPERIODEAFRONDENATV"))
        .setAsInteger(s.atv && s.atvPeriodeAfr ? s.periodeAfrATV : 0);
    for (int k = 1; k <= 2; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        const bool aan = s.atv && s.atvRechtAfr;
        cao.fieldByName(Nr("ATVAFRONDENSOORT", k)).setAsInteger(aan ? s.soortafrondingATV[i] : 0);
        ZetFloat(cao, Nr("ATVAFRONDENOP", k), aan ? s.opurenATV[i] : QString());
        ZetFloat(cao, Nr("ATVAFRONDENVANWT", k), aan ? s.wtvanATV[i] : QString());
        ZetFloat(cao, Nr("ATVAFRONDENTOTWT", k), aan ? s.wttotATV[i] : QString());
    }

    for (int k = 1; k <= 5; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        // With sickness deduction off, the five amounts get empty texts and the five kinds -1.
        ZetFloat(cao, Nr("ZIEKTEVERLOF", k), s.verlofZiekte ? s.verlofaftrek[i] : QString());
        cao.fieldByName(Nr("SOORTZV", k))
            .setAsInteger(s.verlofZiekte ? s.soortVerlofaftrek[i] : -1);
    }
}

double SchermFulltimeUren(const CaoSchermWaarden& scherm) {
    // Parsed the same way SchermNaarCao stores FULLTIMEUREN, so the check sees the value that
    // would be saved.
    return TekstNaarFloat(scherm.uren);
}

// ---- What a column may hold --------------------------------------------------------------------

namespace {

// The pickers' range: what an arrangement can sensibly run from or to.
const double kEersteDatum = DatumVanJMD(1900, 1, 1);
const double kLaatsteDatum = DatumVanJMD(2099, 12, 31);

std::vector<CaoVeldregel> MaakVeldregels() {
    using I = CaoInvoer;
    // Rules are built in order column, input kind, minimum, maximum, mask and maximum length; a
    // length of 0 sets no limit in LeesCaoInvoer.
    const auto getal = [](const QString& k, std::optional<double> min = std::nullopt,
                          std::optional<double> max = std::nullopt) {
        return CaoVeldregel{k, I::Getal, min, max, {}, 0};
    };
    const auto keuze = [](const QString& k, int eerste, int laatste) {
        return CaoVeldregel{k, I::Keuze, eerste, laatste, {}, 0};
    };
    const auto datum = [](const QString& k) {
        return CaoVeldregel{k, I::Datum, kEersteDatum, kLaatsteDatum, {}, 0};
    };
    // Ages are two digits.
    const auto leeftijd = [](const QString& k) {
        // The mask also makes LeesCaoInvoer refuse a minus sign.
        return CaoVeldregel{k, I::Geheel, 0, 99, QStringLiteral("00; "), 2};
    };
    std::vector<CaoVeldregel> r;
    r.push_back({QStringLiteral("CAONAAM"), I::Tekst, {}, {}, {}, 50});
    r.push_back(datum(QStringLiteral("GELDIGVAN")));
    r.push_back(datum(QStringLiteral("GELDIGTOT")));
    r.push_back(getal(QStringLiteral("FULLTIMEUREN"), 0, 60));
    // One digit, from 0 to 7.
    r.push_back({QStringLiteral("FULLTIMEDAGEN"), I::Geheel, 0, 7, QStringLiteral("9; "), 1});
    r.push_back(getal(QStringLiteral("BASISURENATV")));
    r.push_back(getal(QStringLiteral("BASISURENVERLOF"), 0, 280));
    r.push_back(keuze(QStringLiteral("WERKPERIODEAFRONDEN"), 0, 1));
    // The twelfth band has no controls; it holds what the others may.
    for (int k = 1; k <= 12; ++k) {
        r.push_back(leeftijd(Nr("VERHOGINGLEEFTIJDVAN", k)));
    }
    for (int k = 1; k <= 12; ++k) {
        r.push_back(leeftijd(Nr("VERHOGINGLEEFTIJDTOT", k)));
    }
    for (int k = 1; k <= 12; ++k) {
        r.push_back(getal(Nr("VERHOGINGUREN", k), 0, 56));
    }
    // The rounding step is a number of hours; a half hour is a usual step.
    for (int k = 1; k <= 2; ++k) {
        r.push_back(keuze(Nr("VERLOFAFRONDENSOORT", k), 0, 2));
        r.push_back(getal(Nr("VERLOFAFRONDENOP", k)));
        r.push_back(getal(Nr("VERLOFAFRONDENVANWT", k)));
        r.push_back(getal(Nr("VERLOFAFRONDENTOTWT", k)));
    }
    for (int k = 1; k <= 2; ++k) {
        // Only the second ATV rounding band refuses negative steps and limits; the first has no
        // lower bound.
        const std::optional<double> min = k == 2 ? std::optional<double>(0) : std::nullopt;
        r.push_back(keuze(Nr("ATVAFRONDENSOORT", k), 0, 2));
        r.push_back(getal(Nr("ATVAFRONDENOP", k), min));
        r.push_back(getal(Nr("ATVAFRONDENVANWT", k), min));
        r.push_back(getal(Nr("ATVAFRONDENTOTWT", k), min));
    }
    r.push_back(keuze(QStringLiteral("WERKPERIODEAFRONDENATV"), 0, 1));
    r.push_back(keuze(QStringLiteral("LVGELDIG"), -1, 1)); // -1: no age increments
    r.push_back(datum(QStringLiteral("INDIENSTVOOR")));
    for (int k = 1; k <= 5; ++k) {
        r.push_back(getal(Nr("ZIEKTEVERLOF", k)));
    }
    for (int k = 1; k <= 5; ++k) {
        r.push_back(keuze(Nr("SOORTZV", k), -1, 1)); // -1: no deduction
    }
    r.push_back(getal(QStringLiteral("WET_VERLOF"), 0, 280));
    return r;
}

} // namespace

const std::vector<CaoVeldregel>& CaoVeldregels() {
    // Built on first use and kept for the rest of the run; the language makes this initialisation
    // happen once, also with several threads.
    static const std::vector<CaoVeldregel> regels = MaakVeldregels();
    return regels;
}

const CaoVeldregel* CaoVeldregelVoor(const QString& kolom) {
    for (const CaoVeldregel& r : CaoVeldregels()) {
        // Column names match without regard to case; the first rule wins and an unknown column
        // gives nullptr.
        if (r.kolom.compare(kolom, Qt::CaseInsensitive) == 0) {
            return &r;
        }
    }
    return nullptr;
}

std::optional<double> LeesCaoInvoer(const CaoVeldregel& regel, const QString& tekst) {
    static const QRegularExpression getal(QStringLiteral("^-?(\\d+(,\\d*)?|,\\d+)$"));
    static const QRegularExpression geheel(QStringLiteral("^-?\\d+$"));
    // Text and date columns are not typed numbers, so this parser gives nothing for them.
    if (regel.invoer == CaoInvoer::Tekst || regel.invoer == CaoInvoer::Datum) {
        return std::nullopt;
    }
    // The length limit applies to the raw text before any parsing: "123" for an age band is
    // refused because 3 > 2.
    if (regel.maxLengte > 0 && tekst.size() > regel.maxLengte) {
        return std::nullopt;
    }
    const bool heel = regel.invoer != CaoInvoer::Getal;
    // Decimal input uses a comma: "38,5", "5," and ",5" match, "38.5" does not; whole and choice
    // input take digits only, with an optional minus.
    if (!(heel ? geheel : getal).match(tekst).hasMatch()) {
        return std::nullopt;
    }
    // A mask holds digits only; no minus where nothing below 0 is allowed.
    if ((!regel.masker.isEmpty() || (regel.min && *regel.min >= 0)) &&
        tekst.startsWith(QLatin1Char('-'))) {
        return std::nullopt;
    }
    QString punt = tekst;
    punt.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double waarde = punt.toDouble(&ok);
    if (!ok || !std::isfinite(waarde) || (regel.min && waarde < *regel.min) ||
        (regel.max && waarde > *regel.max)) {
        return std::nullopt;
    }
    // Whole values must also fit a 32-bit signed integer.
    if (heel && (waarde < -2147483648.0 || waarde > 2147483647.0)) {
        return std::nullopt;
    }
    return waarde;
}

bool CaoDatumToegestaan(double datum) {
    // Only the day counts, so any time on the last allowed day still passes.
    const double dag = std::floor(datum);
    return dag >= kEersteDatum && dag <= kLaatsteDatum;
}

double CaoBegindatum(double vandaag) {
    // Today without its time, moved to the nearest end of the allowed range when it lies outside.
    return std::clamp(std::floor(vandaag), kEersteDatum, kLaatsteDatum);
}

// ---- Names ------------------------------------------------------------------------------------

QString CaoNaamVorm(const QString& naam) {
    // Two names are the same arrangement when they match after the blanks at both ends are
    // removed; letter case still counts.
    return naam.trimmed();
}

QString CaoNaamFout(const QString& naam) {
    // The checks run on the trimmed form, the text SchermNaarCao stores, so blanks around a name
    // never make it too long.
    const QString vorm = CaoNaamVorm(naam);
    if (vorm.isEmpty()) {
        return QStringLiteral("De verlofregeling heeft geen naam.");
    }
    for (const QChar c : vorm) {
        // Any control character, such as a tab or a line break, is refused.
        if (c.category() == QChar::Other_Control) {
            return QStringLiteral("De naam van de verlofregeling bevat een stuurteken.");
        }
    }
    const CaoVeldregel* regel = CaoVeldregelVoor(QStringLiteral("CAONAAM"));
    // The limit comes from the CAONAAM rule, 50 characters; without that rule no length check is
    // made.
    if (regel && vorm.size() > regel->maxLengte) {
        return QStringLiteral("De naam van de verlofregeling is langer dan %1 tekens.")
            .arg(regel->maxLengte);
    }
    return {};
}
