/*
 * Exports one CAO row as a text file and imports such a file back. CaoExportBestand writes each
 * data column except CAONUMMER as a NAME=value line in Windows-1252, with dates as dd-mm-yy and
 * numbers with a decimal comma. LeesCaoBestand decodes that form and checks each name against a
 * column list from CaoKolommen, and each value against its column's type and length. It returns
 * either the values or one message naming the file, line and column. UniekeCaoNaam finds an unused
 * name for an imported arrangement, and ControleerCaoRegeling checks its hours and dates.
 */
#include "core/CaoUitwisseling.h"

#include "core/Algemenefuncties.h"
#include "core/Datumfuncties.h"
#include "data/DataSet.h"
#include "data/Error.h"
#include "fb/Win1252.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kSleutel = QStringLiteral("CAONUMMER");
const QString kNaam = QStringLiteral("CAONAAM");
const QString kGeldigVan = QStringLiteral("GELDIGVAN");
const QString kGeldigTot = QStringLiteral("GELDIGTOT");

// Gives day, month and the last two digits of the year, each zero-padded; the double modulo keeps
// those digits non-negative for a negative year.
QString DatumTekst(double serial) {
    int jaar = 0;
    int maand = 0;
    int dag = 0;
    JMDVanDatum(serial, jaar, maand, dag);
    return QStringLiteral("%1-%2-%3")
        .arg(dag, 2, 10, QLatin1Char('0'))
        .arg(maand, 2, 10, QLatin1Char('0'))
        .arg(((jaar % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
}

// What went wrong at one place of the file.
struct Plaats {
    // Holds a reference, so the file name must outlive the Plaats; in LeesCaoBestand it refers to
    // the bestandsnaam parameter.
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

// Quotes at most 40 characters for a message. Control characters show as ?, and ... comes before
// the closing quote when the text was longer.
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

// Takes an optional sign and 1 to 10 digits, with no spaces. Ten digits always fit qint64, so
// toLongLong cannot overflow; the caller checks the column's range.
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
    // Day and month take one or two digits, the year two or four, so a three-digit year fails.
    // Whether the day exists is checked later, in DatumSerial.
    static const QRegularExpression vorm(QStringLiteral("^(\\d{1,2})-(\\d{1,2})-(\\d{2}|\\d{4})$"));
    const auto m = vorm.match(tekst);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    return GeschrevenDatum{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                           m.captured(3).size() == 2};
}

// The year of two written digits: the first year from `vanaf` on that ends in them.
int JaarVanaf(int tweeCijfers, int vanaf) {
    // With vanaf 1974, eeuw is 1900: digits 80 give 1980, while digits 30 give 1930, which lies
    // before 1974 and becomes 2030. So the hundred years from vanaf on are covered.
    const int eeuw = vanaf - ((vanaf % 100) + 100) % 100;
    const int jaar = eeuw + tweeCijfers;
    return jaar < vanaf ? jaar + 100 : jaar;
}

std::optional<double> DatumSerial(const GeschrevenDatum& d, int vanaf) {
    const int jaar = d.tweeCijfers ? JaarVanaf(d.jaar, vanaf) : d.jaar;
    // A day that does not exist in its month gives no serial.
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

// Lines without = are skipped but still numbered, so the line numbers in messages match the file.
// A last line without a line end is read too.
std::vector<Regel> SplitsRegels(const QString& tekst) {
    std::vector<Regel> regels;
    int nummer = 0;
    qsizetype begin = 0;
    const qsizetype n = tekst.size();
    while (begin < n) {
        qsizetype eind = begin;
        while (eind < n && tekst[eind] != QLatin1Char('\r') && tekst[eind] != QLatin1Char('\n')) {
            ++eind;
        }
        ++nummer;
        const QString regel = tekst.mid(begin, eind - begin);
        const qsizetype is = regel.indexOf(QLatin1Char('='));
        if (is >= 0) {
            // The name is everything before the first =, so a value may itself contain =. The
            // column is the 1-based position after the =: in CAONAAM=X the = is at index 7, so the
            // value starts at column 9.
            regels.push_back({regel.left(is), regel.mid(is + 1), nummer, static_cast<int>(is) + 2});
        }
        // CR LF, CR and LF each end a line.
        if (eind < n && tekst[eind] == QLatin1Char('\r') && eind + 1 < n &&
            tekst[eind + 1] == QLatin1Char('\n')) {
            ++eind;
        }
        begin = eind + 1;
    }
    return regels;
}

// Names compare case-insensitively, and the first match wins.
const CaoKolom* ZoekKolom(std::span<const CaoKolom> kolommen, const QString& naam) {
    for (const CaoKolom& k : kolommen) {
        if (k.naam.compare(naam, Qt::CaseInsensitive) == 0) {
            return &k;
        }
    }
    return nullptr;
}

} // namespace

// Looks up an imported value case-insensitively; gives null when the file had none for that
// column.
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
        // Takes only fields of kind Data. Names are upper-cased to match the plain comparisons
        // with CAONUMMER, CAONAAM, GELDIGVAN and GELDIGTOT in LeesCaoBestand.
        if (f.kind() == data::FieldKind::Data) {
            kolommen.push_back({f.fieldName().toUpper(), f.dataType(), f.size()});
        }
    }
    return kolommen;
}

QString CaoWaardeTekst(const data::Value& waarde, data::FieldType type) {
    // A null value is written as empty text, which LeesCaoBestand skips on import.
    if (waarde.isNull()) {
        return {};
    }
    switch (type) {
    case data::FieldType::Integer:
    case data::FieldType::SmallInt:
        return QString::number(waarde.toInt64());
    case data::FieldType::Float: {
        // Uses up to 15 significant digits and a decimal comma: 38.5 becomes 38,5, the form
        // LeesCaoBestand reads.
        QString tekst = QString::number(waarde.toDouble(), 'g', 15);
        tekst.replace(QLatin1Char('.'), QLatin1Char(','));
        return tekst;
    }
    case data::FieldType::Date:
    case data::FieldType::Timestamp:
        return DatumTekst(waarde.toDouble());
    default:
        return waarde.toString();
    }
}

QByteArray CaoExportBestand(const data::DataSet& cao) {
    QString tekst;
    for (int i = 0; i < cao.fieldCount(); ++i) {
        const data::Field& f = cao.field(i);
        if (f.kind() != data::FieldKind::Data ||
            f.fieldName().compare(kSleutel, Qt::CaseInsensitive) == 0) {
            continue;
        }
        tekst += f.fieldName().toUpper() + QLatin1Char('=') +
                 CaoWaardeTekst(f.value(), f.dataType()) + QStringLiteral("\r\n");
    }
    // encodeWin1252 is given onmogelijk so that, when it returns no bytes, the message can show
    // the character concerned.
    QChar onmogelijk;
    const auto bytes = fb::encodeWin1252(tekst, &onmogelijk);
    if (!bytes) {
        throw data::Error(
            QStringLiteral("Het teken '%1' kan niet in een CAO-bestand worden geschreven.")
                .arg(onmogelijk));
    }
    return *bytes;
}

CaoBestandLezing LeesCaoBestand(const QByteArray& bytes, const QString& bestandsnaam,
                                std::span<const CaoKolom> kolommen, int huidigJaar) {
    const std::vector<Regel> regels = SplitsRegels(fb::decodeWin1252(bytes));

    // The first line of each column counts; later ones are read past.
    std::vector<const Regel*> eerste;
    for (const Regel& r : regels) {
        // Names compare case-insensitively, so CAONAAM and caonaam are one column and only the
        // earlier line is used.
        const bool gezien = std::any_of(eerste.begin(), eerste.end(), [&](const Regel* e) {
            return e->naam.compare(r.naam, Qt::CaseInsensitive) == 0;
        });
        if (!gezien) {
            eerste.push_back(&r);
        }
    }

    // The begin date first: an end date's two-digit year is read from it on.
    int vanafTot = huidigJaar - 50;
    CaoBestandInhoud inhoud;
    std::vector<std::pair<const Regel*, const CaoKolom*>> teLezen;
    for (const Regel* r : eerste) {
        // For a name error, the position of the name itself: in CAONAAM=X, value column 9 minus 7
        // name characters minus 1 gives column 1.
        const Plaats plaats{bestandsnaam, r->regel,
                            r->kolom - static_cast<int>(r->naam.size()) - 1};
        const CaoKolom* kolom = ZoekKolom(kolommen, r->naam.trimmed());
        if (!kolom) {
            return {std::nullopt,
                    plaats.fout(QStringLiteral("%1 is geen kolom van een verlofregeling.")
                                    .arg(Geciteerd(r->naam)))};
        }
        // When the list comes from CaoKolommen its names are upper case, so plain == matches here
        // and below.
        if (kolom->naam == kSleutel) {
            continue; // an imported arrangement always gets a number of its own
        }
        teLezen.emplace_back(r, kolom);
    }
    // Moves GELDIGTOT behind all other columns, keeping their order, so GELDIGVAN is read first
    // and can set vanafTot.
    std::stable_partition(teLezen.begin(), teLezen.end(),
                          [](const auto& p) { return p.second->naam != kGeldigTot; });

    for (const auto& [r, kolom] : teLezen) {
        const Plaats plaats{bestandsnaam, r->regel, r->kolom};
        const QString& tekst = r->waarde;
        if (tekst.isEmpty()) {
            continue; // the column keeps the value a new arrangement gets
        }
        data::Value waarde;
        switch (kolom->type) {
        case data::FieldType::Integer:
        case data::FieldType::SmallInt: {
            const auto getal = LeesGeheel(tekst);
            // SmallInt allows -32768 to 32767, Integer the 32-bit range; -grens - 1 is the
            // negative bound.
            const qint64 grens = kolom->type == data::FieldType::SmallInt
                                     ? std::numeric_limits<qint16>::max()
                                     : std::numeric_limits<qint32>::max();
            if (!getal || *getal > grens || *getal < -grens - 1) {
                return {std::nullopt, plaats.fout(QStringLiteral("%1 is geen geheel getal voor %2.")
                                                      .arg(Geciteerd(tekst), kolom->naam))};
            }
            waarde = data::Value(static_cast<int>(*getal));
            break;
        }
        case data::FieldType::Float: {
            // A value with leading or trailing spaces is refused, not trimmed.
            const auto getal = tekst.trimmed() == tekst ? LeesKommagetal(tekst) : std::nullopt;
            if (!getal) {
                return {std::nullopt,
                        plaats.fout(
                            QStringLiteral("%1 is geen getal voor %2 (gebruik een decimale komma).")
                                .arg(Geciteerd(tekst), kolom->naam))};
            }
            waarde = data::Value(*getal);
            break;
        }
        case data::FieldType::Date:
        case data::FieldType::Timestamp: {
            const auto vorm = LeesDatumVorm(tekst);
            // With huidigJaar 2024 and no begin date, the window starts in 1974, so an end year
            // written 72 means 2072. After a begin date in 1970 it means 1972. Every other date
            // always uses huidigJaar - 50.
            const auto serial =
                vorm ? DatumSerial(*vorm, kolom->naam == kGeldigTot ? vanafTot : huidigJaar - 50)
                     : std::nullopt;
            if (!serial) {
                return {std::nullopt,
                        plaats.fout(QStringLiteral("%1 is geen datum (dd-mm-jj) voor %2.")
                                        .arg(Geciteerd(tekst), kolom->naam))};
            }
            if (kolom->naam == kGeldigVan) {
                vanafTot = JaarVanDatum(*serial);
            }
            waarde = data::Value::date(*serial);
            break;
        }
        default:
            // A length of 0 or less is not checked; the check counts characters of the decoded
            // text.
            if (kolom->lengte > 0 && tekst.size() > kolom->lengte) {
                return {std::nullopt,
                        plaats.fout(QStringLiteral("de tekst voor %1 is langer dan %2 tekens.")
                                        .arg(kolom->naam)
                                        .arg(kolom->lengte))};
            }
            waarde = data::Value(tekst);
            break;
        }
        // CAONAAM is also kept apart as the name, which the check after the loop requires.
        if (kolom->naam == kNaam) {
            inhoud.naam = tekst;
        }
        inhoud.waarden.emplace_back(kolom->naam, waarde);
    }
    // A file without a name, or with only whitespace, is refused even when all its other values
    // are valid.
    if (inhoud.naam.trimmed().isEmpty()) {
        return {std::nullopt,
                QStringLiteral("Het bestand %1 is geen geldig CAO-bestand: het bevat geen "
                               "naam (CAONAAM) van de verlofregeling.")
                    .arg(bestandsnaam)};
    }
    return {std::move(inhoud), {}};
}

// Tries naam, then naam_1, naam_2 and so on, until bestaat says no. Each suffix follows the
// original name, not the previous candidate. With maxLengte above 0 the name is cut to leave room
// for the suffix: ABC with maxLengte 4 becomes AB_1.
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
    // Written as a negation, so NaN is refused as well.
    if (!(fulltimeUren > 0)) {
        return QStringLiteral(
            "Het aantal uren van een volledige aanstelling moet groter zijn dan 0.");
    }
    // A date of 0 counts as unset and skips the check. Whole days are compared, so an end on the
    // same day as the begin is accepted.
    if (geldigVan != 0 && geldigTot != 0 && std::floor(geldigTot) < std::floor(geldigVan)) {
        return QStringLiteral("De einddatum van de verlofregeling ligt vóór de begindatum.");
    }
    return {};
}
