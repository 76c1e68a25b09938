/*
 * Turns the selection dialog's entries into a typed condition on one employee field, renders it as
 * readable text, and builds the row predicate that filters the employee data set.
 * MaakWerknemerSelectie resolves the typed name against the fixed field table first, then against
 * the data set's own fields, and fixes the comparison. SelectieFilter then parses the value once,
 * by the field's type, and captures field name, comparison and value in a lambda that runs per
 * row. SorteerVelden stands apart: it maps a menu item to an index field list.
 */
#include "core/basis/Werknemerselectie.h"

#include "data/Collation.h"
#include "data/Error.h"
#include "data/ValueText.h"

#include <cmath>
#include <optional>
#include <utility>

namespace {

// Pairs the name the dialog shows with the field it selects on; only "Personeel ID" differs from
// its field, Sofinummer.
struct TSelectieveld {
    const char* Getoond;
    const char* Veld;
};

constexpr TSelectieveld kVelden[] = {
    {"Afdeling", "Afdeling"},
    {"Label", "Label"},
    {"Naam", "Naam"},
    {"Voornaam", "Voornaam"},
    {"Personeel ID", "Sofinummer"},
    {"Geslacht", "Geslacht"},
    {"Geboortedatum", "Geboortedatum"},
};

// Maps a three-way difference (negative, zero, positive) to the chosen comparison, so numbers,
// days and collated text share one test; Gelijk falls out of the switch to equality.
bool Voldoet(int verschil, TVergelijking vergelijking) {
    switch (vergelijking) {
    case TVergelijking::Groter:
        return verschil > 0;
    case TVergelijking::Kleiner:
        return verschil < 0;
    case TVergelijking::GroterOfGelijk:
        return verschil >= 0;
    case TVergelijking::KleinerOfGelijk:
        return verschil <= 0;
    case TVergelijking::Gelijk:
        break;
    }
    return verschil == 0;
}

// Reduces two numbers to -1, 0 or 1, e.g. Verschil(3, 5) = -1, which satisfies Kleiner and
// KleinerOfGelijk.
int Verschil(double a, double b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

QStringList SelectieVeldnamen() {
    QStringList namen;
    for (const TSelectieveld& v : kVelden) {
        namen << QString::fromUtf8(v.Getoond);
    }
    return namen;
}

TWerknemerSelectie MaakWerknemerSelectie(const QString& veldnaam, int vergelijking, QString& tekst,
                                         const data::DataSet* werknemers) {
    TWerknemerSelectie s;
    const QString naam = veldnaam.trimmed();
    // Both spellings are accepted without regard to case, so "personeel id" and "SOFINUMMER" both
    // select Sofinummer.
    for (const TSelectieveld& v : kVelden) {
        if (naam.compare(QString::fromUtf8(v.Getoond), Qt::CaseInsensitive) == 0 ||
            naam.compare(QString::fromUtf8(v.Veld), Qt::CaseInsensitive) == 0) {
            s.Veld = QString::fromUtf8(v.Veld);
        }
    }
    // Only reached when the fixed table gave no field; nested fields are refused because they hold
    // detail tables, not a single value.
    if (s.Veld.isEmpty() && werknemers != nullptr && !naam.isEmpty()) {
        // Any other field the employee data set itself has; the name is only ever looked up
        // in its field list.
        const data::Field* veld = werknemers->findField(naam);
        if (veld != nullptr && veld->kind() != data::FieldKind::Nested) {
            s.Veld = veld->fieldName();
        }
    }
    if (s.Veld.isEmpty()) {
        throw data::Error(QStringLiteral("Op het veld \"") + naam +
                          QStringLiteral("\" kan niet geselecteerd worden. Kies een veldnaam "
                                         "uit de lijst of een veld van de werknemergegevens."));
    }
    // The comparison index is ignored here. Example: "m" becomes "M", which sorts before "V",
    // giving "M"; "vrouw" becomes "VROUW", not before "V", giving "V".
    if (s.Veld == QStringLiteral("Geslacht")) {
        tekst = data::collation::compare(tekst.toUpper(), u"V") < 0 ? QStringLiteral("M")
                                                                    : QStringLiteral("V");
        s.Vergelijking = TVergelijking::Gelijk;
    } else {
        // The dialog's index 0, and any value outside 1 to 4, gives Gelijk.
        switch (vergelijking) {
        case 1:
            s.Vergelijking = TVergelijking::Groter;
            break;
        case 2:
            s.Vergelijking = TVergelijking::Kleiner;
            break;
        case 3:
            s.Vergelijking = TVergelijking::GroterOfGelijk;
            break;
        case 4:
            s.Vergelijking = TVergelijking::KleinerOfGelijk;
            break;
        default:
            s.Vergelijking = TVergelijking::Gelijk;
            break;
        }
    }
    // The value is stored untrimmed; only the date and number parsing in SelectieFilter trims it,
    // text comparisons use it as typed.
    s.Waarde = tekst;
    return s;
}

QString SelectieTekst(const TWerknemerSelectie& selectie) {
    QString op;
    switch (selectie.Vergelijking) {
    case TVergelijking::Gelijk:
        op = QStringLiteral(" = ");
        break;
    case TVergelijking::Groter:
        op = QStringLiteral(" > ");
        break;
    case TVergelijking::Kleiner:
        op = QStringLiteral(" < ");
        break;
    case TVergelijking::GroterOfGelijk:
        op = QStringLiteral(" >= ");
        break;
    case TVergelijking::KleinerOfGelijk:
        op = QStringLiteral(" <= ");
        break;
    }
    QString waarde = selectie.Waarde;
    // Doubles inner quotes for display only: O'Brien shows as Naam = 'O''Brien'.
    waarde.replace(QLatin1Char('\''), QStringLiteral("''"));
    return selectie.Veld + op + QLatin1Char('\'') + waarde + QLatin1Char('\'');
}

data::FilterCallback SelectieFilter(const TWerknemerSelectie& selectie,
                                    const data::DataSet& werknemers) {
    const data::Field& veld = werknemers.fieldByName(selectie.Veld);
    const QString naam = veld.fieldName();
    const TVergelijking vergelijking = selectie.Vergelijking;
    // The field's type decides how the value is parsed, once, here, so a bad value throws now
    // rather than on every row.
    switch (veld.dataType()) {
    case data::FieldType::Date:
    case data::FieldType::Timestamp: {
        const std::optional<double> datum = data::text::parseDate(selectie.Waarde.trimmed());
        if (!datum) {
            throw data::Error(QStringLiteral("\"") + selectie.Waarde +
                              QStringLiteral("\" is geen geldige datum (dd-mm-jjjj)."));
        }
        // Dates compare by whole day: flooring drops the time, so a timestamp at 14:00 on a day
        // equals that day's date.
        const double dag = std::floor(*datum);
        // Captures the field's name, not the field, and looks it up in whatever data set the
        // predicate is called with.
        return [naam, vergelijking, dag](data::DataSet& ds) {
            const data::Field& f = ds.fieldByName(naam);
            return !f.isNull() && Voldoet(Verschil(std::floor(f.asDateTime()), dag), vergelijking);
        };
    }
    case data::FieldType::Integer:
    case data::FieldType::SmallInt:
    case data::FieldType::Float: {
        const std::optional<double> getal = data::text::parseFloat(selectie.Waarde.trimmed());
        if (!getal) {
            throw data::Error(QStringLiteral("\"") + selectie.Waarde +
                              QStringLiteral("\" is geen geldig getal."));
        }
        return [naam, vergelijking, g = *getal](data::DataSet& ds) {
            const data::Field& f = ds.fieldByName(naam);
            return !f.isNull() && Voldoet(Verschil(f.asFloat(), g), vergelijking);
        };
    }
    default:
        // Every other type compares as text in the order of data::collation::compare.
        return [naam, vergelijking, tekst = selectie.Waarde](data::DataSet& ds) {
            const data::Field& f = ds.fieldByName(naam);
            return !f.isNull() &&
                   Voldoet(data::collation::compare(f.asString(), tekst), vergelijking);
        };
    }
}

// Matches the menu component name exactly, case included; the sort fields come back separated by
// semicolons.
QString SorteerVelden(const QString& sorteeritem) {
    static const std::pair<const char*, const char*> kaart[] = {
        {"MISorterenopafdeling", "Afdeling;Naam;Voornaam"},
        {"MISorterenopGeboortedatum", "Geboortedatum;Naam;Voornaam"},
        {"MISorterenOpLabel", "Label;Naam;Voornaam"},
        {"MISorterenOpSofinummer", "Sofinummer;Naam;Voornaam"},
        {"MISorterenopGeslacht", "Geslacht;Naam;Voornaam"},
    };
    for (const auto& [item, velden] : kaart) {
        if (sorteeritem == QLatin1String(item)) {
            return QString::fromLatin1(velden);
        }
    }
    return QStringLiteral("Naam;Voornaam");
}
