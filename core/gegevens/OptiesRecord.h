#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace data {
class DataSet;
}
class TCDU;

// The user's options as the options dialog keeps them for the run. Plain data:
// the dialog loads, shows and stores them; the core reads a few fields (the
// holiday selection, the roster cycle length). All zeros until they are loaded.
struct TOptiesRecord {
    std::int32_t LengteTaakcyclus = 0;
    bool Toondata = false;
    std::int32_t ToonDataRoostercyclusnummer = 0;
    std::int32_t ZatZondagMeeroosteren = 0;
    std::int32_t InvullenAutoupdate = 0;
    bool DefaultBegintijdBool = false;
    double DefaultBegintijd = 0.0; // time of day
    std::int32_t DefaultBoekingFlexuren = 0;
    std::uint16_t DefaultFeestdagen = 0; // holiday selection mask, see Feestdagen.h
    bool BoekVerlofBijZiekteTerug = false;
    bool BoekATVBijZiekteTerug = false;
    bool BoekVerlofBijZwangerschapTerug = false;
    bool BoekATVBijZwangerschapTerug = false;
    std::int32_t SorteerVolgorde = 0;
};

inline TOptiesRecord Opties;

// ---- The OPTIE rows ---------------------------------------------------------------------
// Each option is one row of the user (WERKNEMERNUMMER = EigenWerknemernummer) with a
// category, a label and the value as text: whole numbers and the holiday mask in
// decimal, yes/no as "0" or "1", the default begin time as "HH:mm". Categories and
// labels compare exactly, case included.

struct TOptieRij {
    QString Categorie;
    QString Label;
    QString Waarde;
    friend bool operator==(const TOptieRij&, const TOptieRij&) = default;
};

// What the options are for a user who has stored none.
TOptiesRecord StandaardOpties();

enum class TOptieGelezen {
    Gelezen,  // the value went into its field
    Onbekend, // no option of the record: ignored (the working year among them)
    Onjuist,  // an option whose value cannot be read: the field keeps what it had
};
// Takes one row into the record.
TOptieGelezen LeesOptie(TOptiesRecord& opties, const TOptieRij& rij);

// The rows that store what `scherm` (the dialog's controls) changed against `record`, in
// the order they are written: always the working year first, then each option whose
// value differs (the holiday mask as a whole when one holiday differs).
std::vector<TOptieRij> TeBewarenOpties(const TOptiesRecord& record, const TOptiesRecord& scherm,
                                       std::uint16_t werkjaar);

// A time of day as the options store it: "HH:mm".
QString OptieTijdTekst(double tijd);
// Two times of day that the options hold as the same (to the millisecond).
bool ZelfdeTijd(double a, double b);

// ---- Reading and writing the user's rows ------------------------------------------------

// Filters the option table on the owner and opens it afresh (reads the rows again).
void OpenOptiesVan(data::DataSet& tabel, std::int32_t eigenaar);

// Sets the defaults and takes the owner's rows of the option table into `opties`; a
// row that cannot be read leaves its field at the default and the rest is read all
// the same. Returns a Dutch line for every such row. The table is closed afterwards.
QStringList LeesOpties(data::DataSet& tabel, std::int32_t eigenaar, TOptiesRecord& opties);

// Writes one row of the owner into the open option table: the existing row with the
// same category and label gets the value, otherwise a row is added. Posts to the cache;
// the caller applies and commits.
void SchrijfOptie(data::DataSet& tabel, std::int32_t eigenaar, const TOptieRij& rij);

// Writes the rows for the owner in the data module's option transaction: all of them or,
// on any error, none (rolled back, the user told what failed). True when stored.
bool BewaarOptierijen(TCDU& cdu, std::int32_t eigenaar, const std::vector<TOptieRij>& rijen);
