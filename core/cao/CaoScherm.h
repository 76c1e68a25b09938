#pragma once

#include "data/Types.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace data {
class DataSet;
}

// The rules of one leave arrangement as the wizard's pages show them: the texts of its typed
// edits, the items of its radio groups, its dates and the switches that show parts of a
// page. The form copies its controls into this record and back; the mapping to the CAO
// columns lives here.
struct CaoSchermWaarden {
    QString naam;                                  // EUniekeNaam
    double begindatum = 0;                         // DTPBegindatum (day serial)
    double einddatum = 0;                          // DTPEinddatum
    QString uren = QStringLiteral("0");            // EUren
    QString dagen = QStringLiteral("0");           // EDagen
    QString wetVerlofuren = QStringLiteral("0");   // EWetVerlofuren
    QString basisVerlofuren = QStringLiteral("0"); // EBasisVerlofuren

    bool leeftijdsverhoging = false;     // CBLeeftijdsverhoging
    int geldigheidLeeftijdstoeslag = -1; // RBGeldigheidLeeftijdstoeslag
    double indienstvoor = 0;             // DPIndienstvoor
    std::array<QString, 11> van;         // Evan1..11
    std::array<QString, 11> tot;         // Etot1..11
    std::array<QString, 11> verhoging;   // Everhoging1..11

    bool verlofperiodeAfronding = false; // CBVerlofperiodeAfronding
    int periodeAfrVerlof = 0;            // RGperiodeAfrVerlof
    bool verlofafronding = false;        // CBVerlofafronding
    std::array<int, 2> soortafronding{}; // RGsoortafronding1, 2
    std::array<QString, 2> opuren;       // Eopuren1, 2
    std::array<QString, 2> wtvan;        // Ewtvan1, 2
    std::array<QString, 2> wttot;        // Ewttot1, 2

    bool verlofZiekte = true;               // CBVerlofZiekte
    std::array<QString, 5> verlofaftrek;    // ETverlofaftrek1..5
    std::array<int, 5> soortVerlofaftrek{}; // RGSoortVerlofaftrek1..5

    bool atv = false;                           // CBATV
    QString basisurenATV = QStringLiteral("0"); // EbasisurenATV
    bool atvPeriodeAfr = false;                 // CBATVperiodeAfr
    int periodeAfrATV = 0;                      // RGperiodeAfrATV
    bool atvRechtAfr = false;                   // CBATVrechtAfr
    std::array<int, 2> soortafrondingATV{};     // RGsoortafrondingATV1, 2
    std::array<QString, 2> opurenATV;           // EopurenATV1, 2
    std::array<QString, 2> wtvanATV;            // EwtvanATV1, 2
    std::array<QString, 2> wttotATV;            // EwttotATV1, 2

    CaoSchermWaarden();
    bool operator==(const CaoSchermWaarden&) const = default;
};

// The current row of a CAO data set as the pages show it (numbers in the fields' own text
// form), with the switches set from the values.
CaoSchermWaarden CaoNaarScherm(const data::DataSet& cao);

// Writes the pages into the fields of the current row, which the caller has put in insert or
// edit state. A whole-number edit that holds no whole number throws data::Error; other
// numbers that are no number count as 0.
void SchermNaarCao(const CaoSchermWaarden& scherm, data::DataSet& cao);

// The full-time hours and the validity of what the pages hold, for the checks before saving.
double SchermFulltimeUren(const CaoSchermWaarden& scherm);

// ---- What a column may hold --------------------------------------------------------------------

// How the pages take a column's value: a typed edit (text, number with a decimal comma, whole
// number), the item of a radio group, or a date picker.
enum class CaoInvoer { Tekst, Getal, Geheel, Keuze, Datum };

// The one description of what a column may hold. The wizard builds its edits from it (value
// type, range, mask, length) and the import of an exchange file checks every value against it,
// so a file can hold nothing the pages would refuse.
struct CaoVeldregel {
    QString kolom;
    CaoInvoer invoer = CaoInvoer::Getal;
    std::optional<double> min; // numbers and items; dates as day serials
    std::optional<double> max;
    QString masker;    // the edit's input mask (Qt notation), empty for none
    int maxLengte = 0; // the most characters, 0 for no limit
};

// The rules of every column the pages show or write, in table order (the key excluded).
const std::vector<CaoVeldregel>& CaoVeldregels();
// The rule of a column (name without regard to case), or nullptr.
const CaoVeldregel* CaoVeldregelVoor(const QString& kolom);

// A text as the edit of the rule takes it: digits with an optional minus and a decimal comma
// (a whole number without the comma), within the rule's range and length. The value, or
// nothing when the page would refuse the text. Not for dates.
std::optional<double> LeesCaoInvoer(const CaoVeldregel& regel, const QString& tekst);
// Whether a day serial lies in the range of the date pickers.
bool CaoDatumToegestaan(double datum);
// The date the pickers show when they have nothing else to show: today, within their range.
double CaoBegindatum(double vandaag);

// ---- Names ------------------------------------------------------------------------------------

// An arrangement's name as it is stored: without blanks at either end. Two names are the same
// name when these forms are equal (with regard to case). Saving, importing, looking up and the
// uniqueness checks all use this one rule.
QString CaoNaamVorm(const QString& naam);
// Why a name cannot be stored (empty, a control character, too long), or empty.
QString CaoNaamFout(const QString& naam);
