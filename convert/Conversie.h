#pragma once

#include "fb/Attachment.h"
#include "fb/Value.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

namespace fb {
class Transaction;
}
namespace paradox {
class Table;
}

// The progress of the current run in percent; the gauge shows its whole part.
inline double ProgressTotal = 0.0;
// What one processed master row adds to ProgressTotal.
inline double ProgressStep = 0.0;

// The items of "Aanmaken of toevoegen".
inline constexpr int AanmakenNieuw = 0;
inline constexpr int AanmakenToevoegen = 1;

// The folder of the older edition's tables that the alias "ZMWIN" names (KV.ini beside the
// program, section [BDE]). When there is such an alias, `map` becomes its folder, or empty
// when that folder holds no "Werkneme.db"; without the alias `map` is left as it is. True
// when a folder was found.
bool FindBdeAliasPath(QString& map);

// One conversion of the older edition's Paradox tables into a new or an existing database
// file. It asks the user only through the message service, and reports its progress to
// whoever made it, so the window can show it and stay responsive.
//
// All rows of a run are written in one transaction: a run that fails or is stopped at any
// row writes nothing. A number outside what the program takes in its column (an arrangement's
// as the wizard's pages take it) fails the run, naming the old table, row and field. A new file is
// made beside the target ("KV.KDB.conversie") and takes the name "KV.KDB" only after the commit, in
// the place of an existing KV.KDB that the user agreed to replace, so a run that is killed half-way
// never leaves a half-filled KV.KDB nor loses the old one; the next run removes what it left.
class TConversie {
public:
    // Called with the gauge's percentage whenever it moves, and every few hundred rows in
    // between, so the window can repaint and take input.
    using Voortgang = std::function<void(int procent)>;

    explicit TConversie(Voortgang voortgang = {});
    ~TConversie();
    TConversie(const TConversie&) = delete;
    TConversie& operator=(const TConversie&) = delete;

    // What "&Start" does: prepare the target, run the nine steps in their order, commit and
    // say so. On an error everything is undone and the user is told where and why. True when
    // the conversion was committed.
    bool Start(const QString& bronmap, const QString& doelmap, int aanmaken);

    // Checks the source, makes or finds the target file "KV.KDB" in `doelmap` and logs in
    // to it. False (after telling the user why) when the run cannot begin.
    bool PrepareConversion(const QString& bronmap, const QString& doelmap, int aanmaken);

    // The nine steps, in the order Start runs them; each needs the run's transaction.
    void BWerknemerClick();
    void BAanstellingenClick();
    void BnawClick();
    void BVerlofClick();
    void BZiekClick();
    void BDagClick();
    void BCaoClick();
    void BCaoLijstClick();
    void BNumberClick();

    // Asks a running conversion to stop (the program is ending): at its next row it is
    // undone as a failed run is, and says so on standard error instead of in a message.
    void Stoppen();

    // The target file of the last preparation (full name).
    const QString& Doelbestand() const { return doelbestand_; }

    fb::Attachment IBDatabase1;

private:
    // Detail rows of one table left out for one reason, for the closing notice.
    struct Weglating {
        QString tabel;
        QString reden;
        qsizetype aantal = 0;
        QStringList voorbeelden; // the first few: row and link value

        void tel(int rij, const fb::Value& koppeling);
    };

    struct Kolom {
        QString kolom; // target column
        QString veld;  // old field
    };

    paradox::Table& Oud(const QString& naam);
    std::optional<int> Doelnummer(const fb::Value& recordnummer) const;
    void Koppel(const fb::Value& recordnummer, int nummer);
    // Runs `rij` for every old detail row of every converted employee, in the old tables'
    // order, with the target employee's number and the old employee's row; `aandeel` is the
    // step's share of the gauge.
    void PerWerknemer(const QString& tabel, const QString& koppelveld, double aandeel,
                      const std::function<void(int nummer, int werknemer, int rij)>& rij);
    void KopieerDetails(const QString& tabel, const QString& koppelveld, const QString& doeltabel,
                        const std::vector<Kolom>& kolommen, double aandeel);
    QStringList Kolommen(const QString& tabel);
    fb::Value Tijdstempel(const paradox::Table& oud, int veld, int rij) const;

    void BeginStap(double aandeel, int rijen);
    void Verder();
    void Bijwerken();
    void Meld(bool altijd);
    void StopAlsGevraagd() const;
    void NeemDoelnaamAan();
    void Herstel();
    void ToonOntbrekendeRegelingen();
    // The closing notice's list of rows left out; empty when none were.
    QString Weglatingen() const;

    Voortgang voortgang_;
    int gemeld_ = -1;
    int sindsMelding_ = 0;

    QString bronmap_;
    QString doelbestand_;
    QString tijdelijk_;         // the new file while it is being filled
    bool nieuwGemaakt_ = false; // tijdelijk_ was made by this run
    bool stoppen_ = false;
    QString plaats_; // where the run is, for an error message

    std::unique_ptr<fb::Transaction> tx_;
    std::map<QString, std::unique_ptr<paradox::Table>> oud_;
    std::unordered_map<long long, int> nummers_; // old "Recordnummer" -> WERKNEMERNUMMER
    QHash<QString, int> caoNummers_;             // CAONAAM -> CAONUMMER
    QStringList ontbrekend_;                     // employees with a missing arrangement
    std::vector<Weglating> weggelaten_;
};
