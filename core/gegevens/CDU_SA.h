#pragma once

#include "core/gegevens/DagRijen.h"
#include "core/gegevens/Opslaan.h"
#include "core/gegevens/Rollen.h"
#include "data/DataSet.h"
#include "data/FbProvider.h"
#include "fb/Attachment.h"
#include "fb/EventAlerter.h"
#include "fb/Statement.h"
#include "fb/StatementCache.h"
#include "fb/Transaction.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// ---- State of the logged-on user, kept for the whole run ---------------------------------

inline bool Ingelogd = false; // the log-in succeeded; until then nothing is open
// Protocol of the connection from the log-in: 0 TCP, 1 SPX, 2 named pipe, 3 local.
inline std::uint8_t Verbindingsprotocol = 0;

// Access values, set when the database opens (TCDU::PasToegangToe).
inline QString Gebruikersrol;
// The administrator's role "Databasebeheerder" (the built-in administrators get it too): only it
// may run the purge, backup and restore and make a new database file (the year transition asks
// for rights instead: JaarovergangOntbrekendeRechten).
inline bool IsDatabasebeheerder() {
    return Ingelogd && RolVan(Gebruikersrol).Beheerder;
}
inline std::int32_t Gegevenstoegang = 0; // scope: 1 first department, 2 all, 3 own + departments
inline QString Afdelingen;               // one department per line
// Owner key of the user's options: the own employee number, or negative for the
// administrator accounts (-1 SYSDBA, -2 DBADMIN, -3 a server administrator logged on with the
// role RDB$ADMIN, -n-4 with Gebruikersnummer n).
inline std::int32_t EigenWerknemernummer = 0;
// Read by the year calendar (no changes for the reporting roles) and the report
// generator (choices the role does not cover).
inline bool AlleenLezen = false;
inline bool VerbergRoosterrapporten = false;
inline bool VerbergZiekterapporten = false;

// Read-mask bits (Leesrechten).
inline constexpr std::uint16_t LeesrechtNAW = 1;
inline constexpr std::uint16_t LeesrechtAanstellingen = 2;
inline constexpr std::uint16_t LeesrechtVerlof = 4; // leave balances and leave arrangements
inline constexpr std::uint16_t LeesrechtZiekte = 8;
inline constexpr std::uint16_t LeesrechtDagen = 16; // the day administration
// Write-mask bits (Schrijfrechten).
inline constexpr std::uint16_t SchrijfNAW = 1;
inline constexpr std::uint16_t SchrijfVerlof = 2;
inline constexpr std::uint16_t SchrijfZiekte = 4;
inline constexpr std::uint16_t SchrijfDagen = 8;
inline constexpr std::uint16_t SchrijfAanstellingen = 16;

// The message of the first update conflict in the employee tree; the main
// window's navigator sets its own texts before it applies.
inline QString ReconcileMelding;
// Conflicts reported during one save of day rows; the year buffer resets it
// before each save.
inline std::int32_t DagConflicten = 0;

QString StandaardReconcileMelding();
QString DagConflictMelding();
// How messages name an employee: "Jan Visser (nummer 12)", the number alone when the name is
// not known.
QString WerknemerAanduiding(std::int32_t werknemer);
// The message of a save that another user's changes stopped: the day administration's conflict
// text, the employee and the days.
QString JaarDagenConflictMelding(std::int32_t werknemer, const std::vector<double>& dagen);

// The employees the user sees: the condition of the employee query with "?"
// parameters (departments and numbers are never pasted into the text).
struct TWerknemerQuery {
    QString Tekst;      // the whole query; empty when no rights were found
    QString Voorwaarde; // what follows "where"; empty for all employees
    std::vector<fb::Value> Parameters;
};

// What the user is told when the database refuses a change for another reason
// than another user (a constraint, a permission): which data and why.
QString ApplyFoutmelding(const data::ReconcileError& fout);

// The central data module: the one connection, its transactions, the cached
// employee tree, the leave arrangements, the day rows of the working year, the
// number and option tables and the server procedures.
//
// Data sets that the access rights remove (TbZiek, TbVerlof, TbAanstellingen,
// TbDag with their queries, and TranDag) are null for the rest of the run;
// every user tests for that.
class TCDU : public QObject {
    Q_OBJECT
public:
    explicit TCDU(QObject* parent = nullptr);
    ~TCDU() override;
    TCDU(const TCDU&) = delete;
    TCDU& operator=(const TCDU&) = delete;

    // Logs on (KV.ini or the log-in dialog) and opens the database. False when
    // opening failed: the message was shown and the application asked to stop.
    // A cancelled log-in is no failure: nothing is open.
    bool DataModuleCreate();
    // Connects (when not connected yet), upgrades the schema, applies the rights
    // and opens the data. Errors are shown; false then. The working year is the user's
    // stored one, unless `behoudWerkjaar` keeps the one in use (a reconnection within the
    // session: the day data are then opened for that year).
    bool OpenDatabase(bool behoudWerkjaar = false);
    // Saves pending employee changes (BewaarWerknemers; what the database refuses is
    // reported and goes), closes the data and the connection.
    void SluitDatabase();

    // Whether the employee tree holds anything to save: changes not yet applied, or a row of
    // one of its data sets still being edited or inserted (what a page of the window holds).
    bool WerknemersGewijzigd() const;
    // The employee tree through the save policy (Opslaan.h), rows still being edited in any of
    // its data sets included: what the database accepts is committed; conflicts show
    // ReconcileMelding once and take the other user's row; a change the user has no right to
    // make is undone to the database's row; other refusals stay in the cache and are
    // reported. maxFouten: -1 no limit, 0 stop at the first.
    TOpslagResultaat BewaarWerknemers(int maxFouten);
    // The same without showing the outcome: for work that reports it its own way.
    TOpslagResultaat BewaarWerknemersZonderMelding(int maxFouten);
    // At the end of the session: saves what the employee tree holds, edits in progress in any
    // of its data sets included; what cannot be stored is reported and dropped.
    void BewaarWerknemersBijAfsluiten();
    // The leave arrangements, whole or not at all.
    TOpslagResultaat BewaarCao();
    // The pending changes of the day rows, whole or not at all; after a conflict the day
    // rows are read again. (The year buffer saves through BewaarJaarDagen.)
    TOpslagResultaat BewaarDagen();

    // ---- Day rows ---------------------------------------------------------------------------
    // TbDag holds the day rows of one employee at a time: those of the employee whose days were
    // asked for last, read when first needed (LaadDagRijen), or only the days a save writes
    // (LaadDagRijenVan). Work over the whole staff reads the rows in blocks as it goes
    // (TDagVoorraad), or asks for everyone's rows (LaadAlleDagRijen).

    // Opens the day rows of the dates anew, holding nobody's rows yet.
    void OpenDagRijen(double eerste, double laatste);
    // Makes TbDag hold the employee's rows; `vers`: read them again also when it holds them
    // already. Nothing without day data. Refused (data::Error) while TbDag holds unsaved changes
    // of other rows.
    void LaadDagRijen(std::int32_t werknemer, bool vers = false);
    // Makes TbDag hold at least the employee's rows from the first to the last date: when it
    // holds other rows, only those dates are read (a save needs no more than the days it writes,
    // and a run over the staff saves employee after employee). Refused as LaadDagRijen is.
    void LaadDagRijenVan(std::int32_t werknemer, double eerste, double laatste);
    // Whether TbDag holds the employee's rows from the first to the last date.
    bool HoudtDagRijen(std::int32_t werknemer, double eerste, double laatste) const;
    // Makes TbDag hold the rows of every employee the user sees, from the first to the last date
    // (clamped to the dates it was opened for).
    void LaadAlleDagRijen(double eerste, double laatste);
    // Whether any employee the user sees has day rows in the dates TbDag was opened for.
    bool HeeftDagRijen();
    // Whether the day rows are open (there is day data and it was read for a working year).
    bool DagRijenOpen() const { return TbDag && TbDag->isActive(); }
    // Reads the employee's rows again, as the database holds them now; while TbDag holds
    // unsaved changes it stays as it is.
    void VernieuwDagRijen(std::int32_t werknemer);
    // The employee whose rows TbDag holds; 0 for nobody, -1 for everyone.
    std::int32_t DagWerknemer() const { return dagWerknemer_; }

    // Every save of an employee's day rows takes this lock first, in the save's transaction
    // (started when needed): the employee's row stays held until that transaction ends, so no
    // other save of that employee's days runs in between. False when another transaction holds
    // it or the employee is gone; other errors are thrown.
    bool VergrendelWerknemer(fb::Transaction& transactie, std::int32_t werknemer);
    // The employee's day rows from the first to the last date (whole days) as the database holds
    // them now, read in the transaction with one keyed query, sorted on day and kind; times to
    // whole milliseconds, as the day data set gives them.
    std::vector<TDagRij> DagRijenInDatabase(fb::Transaction& transactie, std::int32_t werknemer,
                                            double eerste, double laatste);

    double GetTijdstempel(); // the server's time, the stamp of written rows
    // The same within a transaction of the caller's, so that a save commits its stamp and
    // its rows together.
    double GetTijdstempel(fb::Transaction& transactie);
    std::int32_t NieuwWerknemernummer();
    std::int32_t NieuwCaonummer();

    // Stop and resume the display updates of the employee data and the day data
    // around bulk work; nest.
    void ZetControlsUit();
    void ZetControlsAan();

    // Set one date of the current employee's sickness row and post.
    void ZetZiekmelding(double datum);
    void ZetBetermelding(double datum);
    void ZetBeginZwangerschapsverlof(double datum);
    void ZetEindeBevallingsverlof(double datum);

    // ---- The employee list as the main window shows it --------------------------------------
    // Shows only the employees the callback accepts; an empty callback shows everyone.
    void ZetWerknemerFilter(data::FilterCallback filter);
    // Orders the employees on the fields (separated by ';').
    void ZetWerknemerVolgorde(const QString& velden);
    // Puts the cursor on the first employee in the order shown.
    void NaarEersteWerknemer();

    // Access rights.
    void RolNaarRechten(const QString& rol, std::uint16_t& lees, std::uint16_t& schrijf);
    void BepaalToegang(bool& alleenEigen, TWerknemerQuery& query, std::uint16_t& lees,
                       std::uint16_t& schrijf);
    void PasToegangToe();

    // ---- Components ---------------------------------------------------------------------
    fb::Attachment IBDatabase1;
    fb::Transaction TranWerknemer;
    std::unique_ptr<fb::Transaction> TranDag;
    fb::Transaction TranCao;
    fb::Transaction TranOpties;
    fb::Transaction TranNummer;
    fb::Transaction IBTransaction1; // server defaults: procedures and schema upgrade
    // Fixed statements that run at every save, prepared once per connection.
    fb::StatementCache VasteOpdrachten;

    // Queries with their providers. TbPWerknemer's text is set by the rights.
    std::shared_ptr<data::FbProvider> TbPWerknemer;
    std::shared_ptr<data::FbProvider> tbPAanstellingen;
    std::shared_ptr<data::FbProvider> TbPVerlof;
    std::shared_ptr<data::FbProvider> TbPCaoLijst;
    std::shared_ptr<data::FbProvider> TbPNaw;
    std::shared_ptr<data::FbProvider> TbPZiek;
    std::shared_ptr<data::FbProvider> tbPToegang;
    std::shared_ptr<data::FbProvider> tbPCao;
    std::shared_ptr<data::FbProvider> TbPDag; // parameters BEGINTHISYEAR and ENDTHISYEAR

    // TbCao first: TbCaoLijst looks up in it and must go before it.
    std::unique_ptr<data::DataSet> TbCao;
    std::unique_ptr<data::DataSet> TbNummer;
    std::unique_ptr<data::DataSet> TbOpties;
    std::unique_ptr<data::DataSet> TbDag;
    std::unique_ptr<data::DataSet> TbWerknemer;
    std::unique_ptr<data::DataSet> TbAanstellingen;
    std::unique_ptr<data::DataSet> TbVerlof;
    std::unique_ptr<data::DataSet> TbCaoLijst;
    std::unique_ptr<data::DataSet> TbNAW;
    std::unique_ptr<data::DataSet> TbZiek;
    std::unique_ptr<data::DataSet> tbToegang;

    // Prepared when first used while the database is open.
    std::unique_ptr<fb::Statement> IBSPGetTimeStamp;
    std::unique_ptr<fb::Statement> IBSPGetWerknemernummer;
    std::unique_ptr<fb::Statement> IBSPGETCAONUMMER;

    fb::EventAlerter IBEventAlerter1;

    // ---- Module state -------------------------------------------------------------------
    // The year the program works in: chosen in the main window and stored in the user's
    // options (ZetWerkjaar, LaadStartOpties, KiesWerkjaar), the year the day rows are opened
    // for and that new leave rows get. Never below 2000.
    std::uint16_t Werkjaar;
    std::uint16_t Leesrechten = 0;
    std::uint16_t Schrijfrechten = 0;
    TWerknemerQuery WerknemerQuery;
    // Conflicts reported since the last post of an employee record.
    std::int32_t WerknemerConflicten = 0;

private:
    void ZetDagQuery();

    // Reads the employee's rows from the first to the last date into TbDag.
    void LeesDagRijenIn(std::int32_t werknemer, double van, double tot);

    std::int32_t dagWerknemer_ = 0;
    double dagVan_ = 0.0; // the dates of dagWerknemer_'s rows TbDag holds
    double dagTot_ = -1.0;
    double jaarVan_ = 0.0; // the dates TbDag was opened for
    double jaarTot_ = -1.0;
    double alleDagenTot_ = 0.0;

    void DSWerknemerDataChange();
    void VoegAfdelingToe(const QString& afdeling);
    data::ReconcileAction WerknemerReconcile(const data::ReconcileError& fout);
    data::ReconcileAction DagReconcile(const data::ReconcileError& fout);
    void IBEventAlerter1EventAlert(const QString& naam);
    void VerwijderGenest(std::unique_ptr<data::DataSet>& dataset,
                         std::shared_ptr<data::FbProvider>& query, const QString& veld);
    void ZetSchrijfrechten();
    fb::Statement& Procedure(std::unique_ptr<fb::Statement>& procedure);
    fb::Value VoerProcedureUit(std::unique_ptr<fb::Statement>& procedure, const QString& uitvoer);
    bool proceduresOpen_ = false;
    void ZetZiekDatum(const QString& veld, double datum);
};

// The data module; made at start-up (tests make and drop their own).
inline std::unique_ptr<TCDU> CDU;

// Reads the user's stored working year (OPTIE "Algemeen" / "Werkjaar" of
// EigenWerknemernummer) from the data module's option table and sets it. Without
// a stored year, or with one that is not a year, the current calendar year.
void LaadStartOpties();

// Applies a working year: the data module's year, its dates and holidays, the filter of the
// leave rows, the reports module's data sets, and the main window's caption and leave
// labels. Does nothing when nobody is logged on. The day data are not reopened.
void ZetWerkjaar(std::uint16_t jaar);

// The reports module renews its data sets here while it exists (ZetWerkjaar).
inline std::function<void()> KoppelDatasetsRapporten;

// Makes `jaar` the working year. What the employee tree holds is saved first (the leave rows
// of the old year go out of view); what is refused was told. Pending day changes are saved
// then, whole or not at all; when that fails the year stays (false), so that they are neither
// lost nor written into another year (the user was told why). Once logged on, the day rows are
// opened anew for the new year.
bool KiesWerkjaar(std::uint16_t jaar);
