#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace data {
class DataSet;
}
namespace fb {
class Transaction;
}

// ---- The one save policy --------------------------------------------------------------------
//
// Every save of cached changes goes through BewaarWijzigingen: the employee tree (navigator,
// Post, closing), the leave arrangements, the day rows of a year, the options, and every later
// screen that writes (reports that stamp, the roster editor, the sickness dialogs, the wizard,
// the year transition). A screen describes its save in a TOpslagOpdracht and acts on the one
// result; it never calls applyUpdates, commit or rollback itself.
//
//   TOpslagOpdracht opdracht;
//   opdracht.Dataset = CDU->TbCao.get();          // a master applies its nested rows too
//   opdracht.Transactie = &CDU->TranCao;
//   opdracht.Gegevens = QStringLiteral("de CAO-verlofregelingen");
//   opdracht.Geheel = true;                        // one arrangement: all or nothing
//   opdracht.ConflictMelding = ReconcileMelding;
//   const TOpslagResultaat r = BewaarWijzigingen(opdracht);
//   if (r.Uitkomst == TOpslagUitkomst::Mislukt) { /* stay where the user is */ }
//
// What it does:
// 1. Posts every row of the data set's tree that is still being edited or inserted (what the
//    window's controls hold), starts the transaction, runs Voorbereid inside it (it may write
//    the changes into the change log now, and fetch a server time stamp in the same
//    transaction), then applies the change log of the tree with the error limit MaxFouten.
// 2. Every change the database refuses goes through the data set's reconcile policy (set by
//    the data module: a conflict with another user takes that user's version or is dropped;
//    a change the user has no right to make is undone to the database's row; another refusal
//    stays in the cache for the user to put right).
// 3. Not whole (the default): what the database accepted is committed; refused changes are
//    reported once. Whole (Geheel): one refusal rolls everything back; after a conflict
//    Herlaad loads the other user's version (the cached changes are cancelled first), else the
//    changes stay in the cache for a retry.
// 4. After a commit Gelukt runs (a year buffer takes its new stamps, for instance).
// 5. Any error (a lost connection, a failing time stamp, an error of Voorbereid) rolls the
//    transaction back, keeps the cached changes, and is reported.
// It shows nothing: the result carries the one message (which data and why). An interactive
// save shows it with ToonOpslagResultaat; a batch over many employees collects it into the
// summary it shows at the end, so the run never waits for a click per employee.

enum class TOpslagUitkomst {
    // Everything was stored and committed (or there was nothing to store).
    Opgeslagen,
    // Another user changed the same rows first, or a change was refused for want of rights:
    // the user was told, and the database's version was taken (whole saves after a conflict:
    // rolled back and reloaded). What the database accepted besides was committed (not whole)
    // or rolled back with the rest (whole). Nothing refused is left in the cache.
    Herladen,
    // Something was refused for another reason, or the save failed: the user was told why.
    // Whole saves stored nothing; otherwise what the database accepted was committed. The
    // refused changes stay in the cache.
    Mislukt,
};

struct TOpslagResultaat {
    TOpslagUitkomst Uitkomst = TOpslagUitkomst::Opgeslagen;
    QString Melding;   // the one message shown to the user; empty when none was needed
    int Geweigerd = 0; // changes the database refused

    bool Opgeslagen() const { return Uitkomst == TOpslagUitkomst::Opgeslagen; }
};

struct TOpslagOpdracht {
    data::DataSet* Dataset = nullptr;      // its whole tree is applied; not owned
    fb::Transaction* Transactie = nullptr; // the data set's provider writes in it; not owned
    // Which data, as the messages name them: "de werknemergegevens".
    QString Gegevens;
    // The change must be stored whole or not at all.
    bool Geheel = false;
    // The apply stops once more changes than this were refused; -1: no limit.
    int MaxFouten = -1;
    // Shown when another user changed the rows first.
    QString ConflictMelding;
    // When given, makes that message instead, only once a conflict needs it.
    std::function<QString()> MaakConflictMelding;
    // Runs inside the transaction before the apply. Optional.
    std::function<void()> Voorbereid;
    // Runs after the commit; must not throw. Optional.
    std::function<void()> Gelukt;
    // Whole saves after a conflict, once the transaction was rolled back and the cached
    // changes cancelled: loads the other user's version. Optional.
    std::function<void()> Herlaad;
};

// Thrown by Voorbereid when it finds that another user changed the data first: the save is a
// conflict. It rolls back and, for whole saves, cancels the cached changes and runs Herlaad, as
// after a conflict of the apply; the user is told this message.
class TOpslagConflict : public std::exception {
public:
    explicit TOpslagConflict(QString melding)
        : Melding(std::move(melding)) {}
    const char* what() const noexcept override { return "conflict"; }

    QString Melding;
};

// Saves as described above. Never throws; shows nothing.
TOpslagResultaat BewaarWijzigingen(const TOpslagOpdracht& opdracht);

// Shows the result's message, when it has one, and returns the result: every interactive save
// tells the user here, once.
TOpslagResultaat ToonOpslagResultaat(TOpslagResultaat resultaat);

// "Uw wijzigingen aan <gegevens> zijn niet opgeslagen." followed by the reason.
QString NietOpgeslagenTekst(const QString& gegevens, const QString& reden);
