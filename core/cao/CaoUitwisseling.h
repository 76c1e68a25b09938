#pragma once

#include "data/Types.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace data {
class DataSet;
}

// The exchange file of a leave arrangement (".cao"): one line per column of the CAO table but
// its key, "NAME=value", in Windows-1252 with CR LF after every line; numbers with a decimal
// comma, dates as "dd-mm-yy", a null value as nothing after the "=".

// A column of the arrangement table as the exchange file knows it.
struct CaoKolom {
    QString naam; // upper case, as the database reports it
    data::FieldType type = data::FieldType::String;
    int lengte = 0; // the most characters of a text column
};

// The stored columns of a CAO data set in table order, the key CAONUMMER included.
std::vector<CaoKolom> CaoKolommen(const data::DataSet& cao);

// Two written digits of a year stand for the first year from this one on that ends in them
// (an end date's count from the year of its begin date).
inline constexpr int kCaoTweeCijfersVanaf = 1950;

// A value as the exchange file writes it. A date has two digits for its year where these read
// back as that year when counted from `jarenVanaf` on, else all four.
QString CaoWaardeTekst(const data::Value& waarde, data::FieldType type,
                       int jarenVanaf = kCaoTweeCijfersVanaf);

// The file of the current row of the CAO data set. Numbers are written without an exponent,
// with as many digits as reading back the same double takes. Every value is read back as the
// import reads it: one the import would refuse (a date outside 1900-2099, a number outside
// the range of the wizard's pages) or read as another value throws data::Error naming the
// arrangement and the column, as does a text with a character that Windows-1252 cannot write.
QByteArray CaoExportBestand(const data::DataSet& cao);

// The arrangement a file describes: the values to set, by column, in file order, the first
// line of a column counting; CAONUMMER and empty values are left out.
struct CaoBestandInhoud {
    std::vector<std::pair<QString, data::Value>> waarden;
    QString naam; // CAONAAM
    const data::Value* waarde(const QString& kolom) const;
};

struct CaoBestandLezing {
    std::optional<CaoBestandInhoud> inhoud;
    QString fout; // when there is no content: what is wrong, with file, line and column
};

// Reads and checks the whole file before anything is written, in time linear in its size.
// The text is UTF-8 (with or without its byte-order mark) or Windows text; UTF-16 is refused.
// Refused as well, with the file name, the line and the column of the value: a file whose last
// line has no line end (it was cut off), a column the table does not have (unless its value is
// empty), a value the wizard's pages would not accept for its column (same ranges, masks and
// lengths), a file without a line for a column that every export writes (naming the first;
// the columns the database got later may be missing, as in files written before), or one
// without a name. Lines without a name, without "=" or with an empty value set nothing.
// A two-digit year is the first year from 1950 on that ends in those digits, for an end date
// GELDIGTOT the first from the year of GELDIGVAN on; the export writes four digits where that
// would give another year, so an exported arrangement reads back exactly.
CaoBestandLezing LeesCaoBestand(const QByteArray& bytes, const QString& bestandsnaam,
                                std::span<const CaoKolom> kolommen);

// The name under which an imported arrangement is stored: `naam` itself when no arrangement
// has it, else naam + "_1", "_2", ... (compared exactly). With a suffix the name is shortened
// where it must be to stay within `maxLengte` characters (0: no limit).
QString UniekeCaoNaam(const QString& naam, const std::function<bool(const QString&)>& bestaat,
                      int maxLengte = 0);

// Why an arrangement cannot be stored, or empty: no full-time hours, or an end before the
// begin. Dates are day serials; 0 or absent means not filled in.
QString ControleerCaoRegeling(double fulltimeUren, double geldigVan, double geldigTot);
