#include "core/cao/CaoUitwisseling.h"

#include "core/basis/Algemenefuncties.h"
#include "core/basis/Datumfuncties.h"
#include "core/cao/CaoScherm.h"
#include "core/gegevens/SchemaUpgrade.h"
#include "data/DataSet.h"
#include "data/Error.h"
#include "fb/Win1252.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kSleutel = QStringLiteral("CAONUMMER");
const QString kNaam = QStringLiteral("CAONAAM");
const QString kGeldigVan = QStringLiteral("GELDIGVAN");
const QString kGeldigTot = QStringLiteral("GELDIGTOT");

// The year of two written digits: the first year from `vanaf` on that ends in them.
int JaarVanaf(int tweeCijfers, int vanaf) {
    const int eeuw = vanaf - ((vanaf % 100) + 100) % 100;
    const int jaar = eeuw + tweeCijfers;
    return jaar < vanaf ? jaar + 100 : jaar;
}

// A date with two digits for its year where these read back as that year from `vanaf` on, else
// with all four: a file reads back as it was written, whenever and wherever it is read.
QString DatumTekst(double serial, int vanaf) {
    int jaar = 0;
    int maand = 0;
    int dag = 0;
    JMDVanDatum(serial, jaar, maand, dag);
    const int tweeCijfers = ((jaar % 100) + 100) % 100;
    const bool kort = JaarVanaf(tweeCijfers, vanaf) == jaar;
    return QStringLiteral("%1-%2-%3")
        .arg(dag, 2, 10, QLatin1Char('0'))
        .arg(maand, 2, 10, QLatin1Char('0'))
        .arg(kort ? tweeCijfers : jaar, kort ? 2 : 4, 10, QLatin1Char('0'));
}

// From which year on the two digits of a date column are read, given the begin date.
int TweeCijfersVanaf(const QString& kolom, const data::Value& geldigVan) {
    if (kolom.compare(kGeldigTot, Qt::CaseInsensitive) == 0 && !geldigVan.isNull()) {
        return JaarVanDatum(geldigVan.toDouble());
    }
    return kCaoTweeCijfersVanaf;
}

// What went wrong at one place of the file.
struct Plaats {
    const QString& bestand;
    int regel;
    int kolom;
    QString fout(const QString& wat) const {
        return QStringLiteral("Het bestand %1 is geen geldig CAO-bestand: regel %2, kolom %3: %4")
            .arg(bestand)
            .arg(regel)
            .arg(kolom)
            .arg(wat);
    }
};

QString Geciteerd(const QString& tekst) {
    QString kort = tekst.left(40);
    for (QChar& c : kort) {
        if (c.unicode() < 0x20) {
            c = QLatin1Char('?');
        }
    }
    return QLatin1Char('"') + kort +
           (tekst.size() > 40 ? QStringLiteral("...\"") : QStringLiteral("\""));
}

std::optional<qint64> LeesGeheel(const QString& tekst) {
    static const QRegularExpression vorm(QStringLiteral("^[+-]?\\d{1,10}$"));
    if (!vorm.match(tekst).hasMatch()) {
        return std::nullopt;
    }
    return tekst.toLongLong();
}

// "dd-mm-yy" (or with a four-digit year) as day, month and written year; the year has two
// digits when `tweeCijfers` is set.
struct GeschrevenDatum {
    int dag = 0;
    int maand = 0;
    int jaar = 0;
    bool tweeCijfers = false;
};

std::optional<GeschrevenDatum> LeesDatumVorm(const QString& tekst) {
    static const QRegularExpression vorm(QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{2}|\\d{4})$"));
    const auto m = vorm.match(tekst);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    return GeschrevenDatum{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                           m.captured(3).size() == 2};
}

std::optional<double> DatumSerial(const GeschrevenDatum& d, int vanaf) {
    const int jaar = d.tweeCijfers ? JaarVanaf(d.jaar, vanaf) : d.jaar;
    if (!QDate::isValid(jaar, d.maand, d.dag)) {
        return std::nullopt;
    }
    return DatumVanJMD(jaar, d.maand, d.dag);
}

struct Regel {
    QString naam;
    QString waarde;
    int regel = 0;
    int kolom = 0; // where the value begins, 1-based
};

// The lines that hold a "=", each once; CR LF, CR and LF each end a line. `laatsteZonderEinde`
// is the number of the last line when no line end follows it, else 0.
std::vector<Regel> SplitsRegels(const QString& tekst, int& laatsteZonderEinde) {
    std::vector<Regel> regels;
    laatsteZonderEinde = 0;
    int nummer = 0;
    qsizetype begin = 0;
    const qsizetype n = tekst.size();
    while (begin < n) {
        qsizetype eind = begin;
        while (eind < n && tekst[eind] != QLatin1Char('\r') && tekst[eind] != QLatin1Char('\n')) {
            ++eind;
        }
        ++nummer;
        if (eind == n) {
            laatsteZonderEinde = nummer;
        }
        const QStringView regel = QStringView(tekst).mid(begin, eind - begin);
        const qsizetype is = regel.indexOf(QLatin1Char('='));
        if (is >= 0) {
            regels.push_back({regel.left(is).toString(), regel.mid(is + 1).toString(), nummer,
                              static_cast<int>(is) + 2});
        }
        if (eind < n && tekst[eind] == QLatin1Char('\r') && eind + 1 < n &&
            tekst[eind + 1] == QLatin1Char('\n')) {
            ++eind;
        }
        begin = eind + 1;
    }
    return regels;
}

// UTF-16 without its mark: the text begins with Latin letters ("CAONAAM"), so every other
// byte is zero and the bytes between are not, from the first byte on.
bool Utf16ZonderMarkering(const QByteArray& bytes) {
    const qsizetype n = std::min<qsizetype>(bytes.size(), 16);
    if (n < 4 || n % 2 != 0) {
        return false;
    }
    const bool nulEerst = bytes[0] == '\0';
    for (qsizetype i = 0; i < n; ++i) {
        if ((bytes[i] == '\0') != ((i % 2 == 0) == nulEerst)) {
            return false;
        }
    }
    return true;
}

// The text of the file: UTF-8 with or without its byte-order mark, else Windows text. UTF-16
// is refused: read as single bytes it would turn into a name and values full of NUL characters.
std::optional<QString> DecodeerBestand(const QByteArray& bytes, const QString& bestandsnaam,
                                       QString& fout) {
    const auto begintMet = [&](std::initializer_list<unsigned char> kop) {
        if (bytes.size() < static_cast<qsizetype>(kop.size())) {
            return false;
        }
        qsizetype i = 0;
        for (const unsigned char b : kop) {
            if (static_cast<unsigned char>(bytes[i++]) != b) {
                return false;
            }
        }
        return true;
    };
    if (begintMet({0xFF, 0xFE}) || begintMet({0xFE, 0xFF}) || Utf16ZonderMarkering(bytes)) {
        fout = QStringLiteral("Het bestand %1 is in UTF-16 (Unicode) opgeslagen. Een CAO-bestand "
                              "moet Windows-tekst (ANSI) of UTF-8 zijn: sla het bestand opnieuw "
                              "op als ANSI of UTF-8.")
                   .arg(bestandsnaam);
        return std::nullopt;
    }
    // An arrangement file begins with the text "CAONAAM": a zero byte there is no text (a zero
    // byte further on is told as a control character at its line and column).
    if (const qsizetype nul = bytes.left(2).indexOf('\0'); nul >= 0) {
        fout = QStringLiteral("Het bestand %1 is geen CAO-bestand of het is beschadigd: op "
                              "positie %2 staat een nul-byte, die in een tekstbestand niet "
                              "voorkomt.")
                   .arg(bestandsnaam)
                   .arg(nul + 1);
        return std::nullopt;
    }
    const bool bom = begintMet({0xEF, 0xBB, 0xBF});
    const QByteArray inhoud = bom ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString tekst = utf8(inhoud);
    if (!utf8.hasError()) {
        return tekst;
    }
    if (bom) {
        fout = QStringLiteral("Het bestand %1 is geen geldig CAO-bestand: het begint als UTF-8, "
                              "maar bevat tekens die geen UTF-8 zijn.")
                   .arg(bestandsnaam);
        return std::nullopt;
    }
    return fb::decodeWin1252(inhoud);
}

QString Bereik(const CaoVeldregel& r) {
    const auto getal = [](double d) {
        return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    };
    if (r.min && r.max) {
        return QStringLiteral(" van %1 tot en met %2").arg(getal(*r.min), getal(*r.max));
    }
    if (r.min) {
        return QStringLiteral(" van ten minste %1").arg(getal(*r.min));
    }
    return {};
}

// Why the text is no value the pages would accept for the column.
QString Afwijzing(const CaoVeldregel& r, const QString& tekst) {
    QString wat;
    if (r.invoer == CaoInvoer::Getal) {
        wat = QStringLiteral("een getal") + Bereik(r) + QStringLiteral(" (met decimale komma)");
    } else if (r.invoer == CaoInvoer::Geheel) {
        wat = QStringLiteral("een geheel getal") + Bereik(r);
    } else {
        wat = QStringLiteral("een keuze") + Bereik(r);
    }
    return QStringLiteral("%1 is geen geldige waarde voor %2; verwacht is %3.")
        .arg(Geciteerd(tekst), r.kolom, wat);
}

// A value of a column the pages do not describe, read by the column's type.
std::optional<data::Value> LeesNaarType(const CaoKolom& kolom, const QString& tekst,
                                        QString& reden) {
    switch (kolom.type) {
    case data::FieldType::Integer:
    case data::FieldType::SmallInt: {
        const auto getal = LeesGeheel(tekst);
        const qint64 grens = kolom.type == data::FieldType::SmallInt
                                 ? std::numeric_limits<qint16>::max()
                                 : std::numeric_limits<qint32>::max();
        if (!getal || *getal > grens || *getal < -grens - 1) {
            reden = QStringLiteral("%1 is geen geheel getal voor %2.")
                        .arg(Geciteerd(tekst), kolom.naam);
            return std::nullopt;
        }
        return data::Value(static_cast<int>(*getal));
    }
    case data::FieldType::Float: {
        const auto getal = tekst.trimmed() == tekst ? LeesKommagetal(tekst) : std::nullopt;
        if (!getal) {
            reden = QStringLiteral("%1 is geen getal voor %2 (gebruik een decimale komma).")
                        .arg(Geciteerd(tekst), kolom.naam);
            return std::nullopt;
        }
        return data::Value(*getal);
    }
    case data::FieldType::Date:
    case data::FieldType::Timestamp:
        reden = QStringLiteral("de kolom %1 kan niet worden ingelezen.").arg(kolom.naam);
        return std::nullopt;
    default:
        for (const QChar c : tekst) {
            if (c.category() == QChar::Other_Control) {
                reden = QStringLiteral("de tekst voor %1 bevat een stuurteken.").arg(kolom.naam);
                return std::nullopt;
            }
        }
        if (kolom.lengte > 0 && tekst.size() > kolom.lengte) {
            reden = QStringLiteral("de tekst voor %1 is langer dan %2 tekens.")
                        .arg(kolom.naam)
                        .arg(kolom.lengte);
            return std::nullopt;
        }
        return data::Value(tekst);
    }
}

// The value the import takes from the text of a column, or nothing with the reason (naming the
// column) in `reden`: by the rule of the wizard's pages where they show the column, else by
// the column's type. An end date's two-digit year counts from the year of `geldigVan` on.
std::optional<data::Value> LeesCaoWaarde(const CaoKolom& kolom, const QString& tekst,
                                         const data::Value& geldigVan, QString& reden) {
    const CaoVeldregel* regel = CaoVeldregelVoor(kolom.naam);
    if (!regel) {
        return LeesNaarType(kolom, tekst, reden);
    }
    switch (regel->invoer) {
    case CaoInvoer::Tekst: {
        reden = CaoNaamFout(tekst);
        if (!reden.isEmpty()) {
            reden.chop(reden.endsWith(QLatin1Char('.')) ? 1 : 0);
            reden = QStringLiteral("%1 (%2).").arg(reden, kolom.naam);
            return std::nullopt;
        }
        return data::Value(CaoNaamVorm(tekst));
    }
    case CaoInvoer::Getal:
    case CaoInvoer::Geheel:
    case CaoInvoer::Keuze: {
        const auto getal = LeesCaoInvoer(*regel, tekst);
        if (!getal) {
            reden = Afwijzing(*regel, tekst);
            return std::nullopt;
        }
        return kolom.type == data::FieldType::Float ? data::Value(*getal)
                                                    : data::Value(static_cast<int>(*getal));
    }
    case CaoInvoer::Datum: {
        const auto vorm = LeesDatumVorm(tekst);
        const auto serial =
            vorm ? DatumSerial(*vorm, TweeCijfersVanaf(kolom.naam, geldigVan)) : std::nullopt;
        if (!serial) {
            reden = QStringLiteral("%1 is geen datum (dd-mm-jj) voor %2.")
                        .arg(Geciteerd(tekst), kolom.naam);
            return std::nullopt;
        }
        if (!CaoDatumToegestaan(*serial)) {
            reden = QStringLiteral("de datum %1 voor %2 ligt niet tussen 01-01-1900 en "
                                   "31-12-2099.")
                        .arg(Geciteerd(tekst), kolom.naam);
            return std::nullopt;
        }
        return data::Value::date(*serial);
    }
    }
    return std::nullopt;
}

// Whether what the import read is the value that was written: numbers and dates by value, a
// name in the form every name is stored in.
bool ZelfdeWaarde(const CaoKolom& kolom, const data::Value& geschreven,
                  const data::Value& gelezen) {
    switch (kolom.type) {
    case data::FieldType::Integer:
    case data::FieldType::SmallInt:
        return geschreven.toInt64() == gelezen.toInt64();
    case data::FieldType::Float:
    case data::FieldType::Date:
    case data::FieldType::Timestamp:
        return geschreven.toDouble() == gelezen.toDouble();
    default:
        return (kolom.naam == kNaam ? CaoNaamVorm(geschreven.toString()) : geschreven.toString()) ==
               gelezen.toString();
    }
}

// Why the import, reading `gelezen` where the export wrote `tekst` for `waarde`, would refuse it
// or take another value; empty when it would take the same value.
QString TerugleesFout(const CaoKolom& kolom, const data::Value& waarde, const QString& tekst,
                      const QString& gelezen, const data::Value& geldigVan) {
    QString reden;
    const std::optional<data::Value> terug = LeesCaoWaarde(kolom, gelezen, geldigVan, reden);
    if (terug && !ZelfdeWaarde(kolom, waarde, *terug)) {
        reden = QStringLiteral("de waarde %1 van %2 zou als een andere waarde worden ingelezen.")
                    .arg(Geciteerd(tekst), kolom.naam);
    }
    return reden;
}

} // namespace

const data::Value* CaoBestandInhoud::waarde(const QString& kolom) const {
    for (const auto& [k, w] : waarden) {
        if (k.compare(kolom, Qt::CaseInsensitive) == 0) {
            return &w;
        }
    }
    return nullptr;
}

std::vector<CaoKolom> CaoKolommen(const data::DataSet& cao) {
    std::vector<CaoKolom> kolommen;
    for (int i = 0; i < cao.fieldCount(); ++i) {
        const data::Field& f = cao.field(i);
        if (f.kind() == data::FieldKind::Data) {
            kolommen.push_back({f.fieldName().toUpper(), f.dataType(), f.size()});
        }
    }
    return kolommen;
}

QString CaoWaardeTekst(const data::Value& waarde, data::FieldType type, int jarenVanaf) {
    if (waarde.isNull()) {
        return {};
    }
    switch (type) {
    case data::FieldType::Integer:
    case data::FieldType::SmallInt:
        return QString::number(waarde.toInt64());
    case data::FieldType::Float: {
        // Never with an exponent, which the import does not read, and with as many digits as
        // it takes to read back the same double (at most 17 significant ones). -0 is 0: the
        // import takes no minus where nothing below 0 is allowed.
        const double getal = waarde.toDouble() == 0 ? 0.0 : waarde.toDouble();
        QString tekst = QString::number(getal, 'f', QLocale::FloatingPointShortest);
        tekst.replace(QLatin1Char('.'), QLatin1Char(','));
        return tekst;
    }
    case data::FieldType::Date:
    case data::FieldType::Timestamp:
        return DatumTekst(waarde.toDouble(), jarenVanaf);
    default:
        return waarde.toString();
    }
}

QByteArray CaoExportBestand(const data::DataSet& cao) {
    const data::Field* geldigVan = cao.findField(kGeldigVan);
    const data::Value van = geldigVan ? geldigVan->value() : data::Value();
    const data::Field* naam = cao.findField(kNaam);
    const auto weiger = [naam](const QString& reden) {
        return data::Error(QStringLiteral("De verlofregeling \"%1\" kan niet als CAO-bestand "
                                          "worden geëxporteerd: %2")
                               .arg(naam ? naam->value().toString() : QString(), reden));
    };
    struct Geschreven {
        CaoKolom kolom;
        data::Value waarde;
        QString tekst;
    };
    std::vector<Geschreven> geschreven;
    QString tekst;
    for (const CaoKolom& kolom : CaoKolommen(cao)) {
        if (kolom.naam == kSleutel) {
            continue;
        }
        const data::Value waarde = cao.fieldByName(kolom.naam).value();
        const QString waardeTekst =
            CaoWaardeTekst(waarde, kolom.type, TweeCijfersVanaf(kolom.naam, van));
        // What the import would refuse or read as another value is not written: the file
        // gives back every value it holds.
        if (!waarde.isNull()) {
            const QString reden = TerugleesFout(kolom, waarde, waardeTekst, waardeTekst, van);
            if (!reden.isEmpty()) {
                throw weiger(reden);
            }
            geschreven.push_back({kolom, waarde, waardeTekst});
        }
        tekst += kolom.naam + QLatin1Char('=') + waardeTekst + QStringLiteral("\r\n");
    }
    QChar onmogelijk;
    const auto bytes = fb::encodeWin1252(tekst, &onmogelijk);
    if (!bytes) {
        throw data::Error(
            QStringLiteral("Het teken '%1' kan niet in een CAO-bestand worden geschreven.")
                .arg(onmogelijk));
    }
    // The import reads the file as a whole, as UTF-8 when all its bytes read as UTF-8 (the
    // Windows bytes of "Ã«" read as "ë"): each value is read back as the import reads the file.
    QString fout;
    const std::optional<QString> gelezen = DecodeerBestand(*bytes, QString(), fout);
    if (!gelezen) {
        throw weiger(fout);
    }
    int afgebroken = 0;
    const std::vector<Regel> regels = SplitsRegels(*gelezen, afgebroken);
    for (const Geschreven& g : geschreven) {
        const auto regel = std::find_if(regels.begin(), regels.end(), [&g](const Regel& r) {
            return r.naam.trimmed().compare(g.kolom.naam, Qt::CaseInsensitive) == 0;
        });
        const QString terug = regel == regels.end() ? QString() : regel->waarde;
        const QString reden = TerugleesFout(g.kolom, g.waarde, g.tekst, terug, van);
        if (!reden.isEmpty()) {
            throw weiger(reden);
        }
    }
    return *bytes;
}

CaoBestandLezing LeesCaoBestand(const QByteArray& bytes, const QString& bestandsnaam,
                                std::span<const CaoKolom> kolommen) {
    QString fout;
    const std::optional<QString> inhoudTekst = DecodeerBestand(bytes, bestandsnaam, fout);
    if (!inhoudTekst) {
        return {std::nullopt, fout};
    }
    int afgebroken = 0;
    const std::vector<Regel> regels = SplitsRegels(*inhoudTekst, afgebroken);
    // Every export ends each line, the last one included: a last line without its end is
    // what is left of a file that was cut off, perhaps in the middle of a value.
    if (afgebroken > 0) {
        return {std::nullopt,
                QStringLiteral("Het bestand %1 is geen volledig CAO-bestand: de laatste regel "
                               "(regel %2) eindigt niet met een regeleinde; het bestand is "
                               "afgebroken.")
                    .arg(bestandsnaam)
                    .arg(afgebroken)};
    }

    QHash<QString, const CaoKolom*> perNaam;
    perNaam.reserve(static_cast<qsizetype>(kolommen.size()));
    for (const CaoKolom& k : kolommen) {
        perNaam.insert(k.naam.toUpper(), &k);
    }

    // The first line of each column counts; later ones are read past. A line without a name
    // or without a value sets nothing, but a line of a column with an empty value shows that
    // the file holds the column (as null).
    QSet<const CaoKolom*> aanwezig;
    QSet<QString> gezien;
    std::vector<std::pair<const Regel*, const CaoKolom*>> teLezen;
    for (const Regel& r : regels) {
        const QString naam = r.naam.trimmed().toUpper();
        if (naam.isEmpty() || gezien.contains(naam)) {
            continue;
        }
        gezien.insert(naam);
        const CaoKolom* kolom = perNaam.value(naam, nullptr);
        if (!kolom) {
            if (r.waarde.isEmpty()) {
                continue;
            }
            const Plaats plaats{bestandsnaam, r.regel,
                                r.kolom - static_cast<int>(r.naam.size()) - 1};
            return {std::nullopt,
                    plaats.fout(QStringLiteral("%1 is geen kolom van een verlofregeling.")
                                    .arg(Geciteerd(r.naam)))};
        }
        aanwezig.insert(kolom);
        if (kolom->naam != kSleutel && !r.waarde.isEmpty()) {
            teLezen.emplace_back(&r, kolom);
        }
    }
    // The begin date first: an end date's two-digit year is read from it on.
    std::stable_partition(teLezen.begin(), teLezen.end(),
                          [](const auto& p) { return p.second->naam != kGeldigTot; });

    data::Value geldigVan;
    CaoBestandInhoud inhoud;
    for (const auto& [r, kolom] : teLezen) {
        QString reden;
        const std::optional<data::Value> waarde =
            LeesCaoWaarde(*kolom, r->waarde, geldigVan, reden);
        if (!waarde) {
            return {std::nullopt, Plaats{bestandsnaam, r->regel, r->kolom}.fout(reden)};
        }
        if (kolom->naam == kGeldigVan) {
            geldigVan = *waarde;
        }
        if (kolom->naam == kNaam) {
            inhoud.naam = waarde->toString();
        }
        inhoud.waarden.emplace_back(kolom->naam, *waarde);
    }

    // A file without a line for a column that every export writes is not whole. Files
    // written before the database had its later columns lack those: these keep the value a
    // new arrangement gets.
    for (const CaoKolom& k : kolommen) {
        if (k.naam != kSleutel && !aanwezig.contains(&k) &&
            !IsLaterToegevoegd(QStringLiteral("CAO"), k.naam)) {
            return {std::nullopt,
                    QStringLiteral("Het bestand %1 is geen volledig CAO-bestand: de kolom %2 "
                                   "ontbreekt.")
                        .arg(bestandsnaam, k.naam)};
        }
    }
    if (inhoud.naam.isEmpty()) {
        return {std::nullopt,
                QStringLiteral("Het bestand %1 is geen geldig CAO-bestand: het bevat geen "
                               "naam (CAONAAM) van de verlofregeling.")
                    .arg(bestandsnaam)};
    }
    return {std::move(inhoud), {}};
}

QString UniekeCaoNaam(const QString& naam, const std::function<bool(const QString&)>& bestaat,
                      int maxLengte) {
    QString kandidaat = naam;
    for (int k = 1; bestaat(kandidaat); ++k) {
        const QString achtervoegsel = QLatin1Char('_') + QString::number(k);
        const qsizetype ruimte =
            maxLengte > 0 ? std::max<qsizetype>(0, maxLengte - achtervoegsel.size()) : naam.size();
        kandidaat = naam.left(ruimte) + achtervoegsel;
    }
    return kandidaat;
}

QString ControleerCaoRegeling(double fulltimeUren, double geldigVan, double geldigTot) {
    if (!(fulltimeUren > 0)) {
        return QStringLiteral(
            "Het aantal uren van een volledige aanstelling moet groter zijn dan 0.");
    }
    if (geldigVan != 0 && geldigTot != 0 && std::floor(geldigTot) < std::floor(geldigVan)) {
        return QStringLiteral("De einddatum van de verlofregeling ligt vóór de begindatum.");
    }
    return {};
}
