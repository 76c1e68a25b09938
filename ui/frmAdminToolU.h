#pragma once

#include "core/basis/ServiceTaak.h"
#include "fb/Service.h"

#include <QDialog>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;
class TFAdminOpties;
class TfrmVerbose;
namespace sys {
class BusyCursor;
}

// The database administration tool: backup, restore, validation, repair, sweep, sweep
// interval and statistics of the open database file through the database server's service
// manager (the engine in this process for a file opened without a server). Made once at
// start-up and shown modally by the main window's four administration commands, each on
// its own page. A service runs on a worker thread (TServiceTaak): the commands return at once,
// its output shows as it arrives through the window's own event loop, the window stays
// responsive, and its commands and its closing are disabled until the run has ended.
class TfrmAdminTool : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAdminTool(QWidget* parent = nullptr);
    ~TfrmAdminTool() override;

    // Takes over the log-in values and prepares the services (once, from the constructor;
    // the main window calls it again before each opening).
    void LoginExecute();

    // The page of the tool.
    QTabWidget* PCAdmin;
    QWidget* tabBackup;
    QWidget* tabRestore;
    QWidget* tabValidate;
    QWidget* tabStatistics;

    QLineEdit* edtDatabaseName;
    QLineEdit* EBackup;
    QPushButton* BBackupLookup;
    QLabel* LBackupLokalenaam;
    QPushButton* BBackupOpties;
    QPushButton* btnOK; // "&Backup"

    QLineEdit* EBackupnaamRestore;
    QPushButton* BBackupRestore;
    QLabel* Label11;
    QLabel* LRestoreNaam;
    QLineEdit* ERestoreNaam;
    QPushButton* BRestoreNaam;
    QPushButton* BRestoreOptions;
    QPushButton* BTerugzetten;

    QSpinBox* SESchoonvegen;
    QPushButton* Button2; // Instellen
    QPushButton* bNuOpschonen;
    QPushButton* BValideringsOpties;
    QPushButton* BValideer;
    QPushButton* BReparatieOpties;
    QPushButton* BRepareer;

    QTableWidget* sgStats;
    QLabel* pnlStats;
    QComboBox* cbStats;
    QPushButton* Button4; // "&Statistics"

    QProgressBar* pbBezig;
    QLabel* LVastgelopen; // shown when a run has not answered for StilteGrens
    QPushButton* BHelp;
    QPushButton* BitBtn1; // Sluiten

    // ---- Commands -------------------------------------------------------------------
    void btnDatabaseLookupClick(QPushButton* knop);
    void BRestoreNaamClick();
    void BackupExecute();
    void RestoreExecute();
    void BBackupOptiesClick();
    void BRestoreOptionsClick();
    void ValidateExecute();
    void BRepareerClick();
    void BValideringsOptiesClick();
    void BReparatieOptiesClick();
    void Button2Click();
    void bNuOpschonenClick();
    void StatisticsExecute();
    void VulKengetallenKeuze();
    void BHelpClick();

    // The services' settings, as the option dialog sets them.
    fb::BackupOptions BackupOpties;
    bool BackupVerslag = true;
    fb::RestoreOptions RestoreOpties =
        fb::RestoreOption::OneRelationAtATime | fb::RestoreOption::CreateNewDB;
    int RestorePaginagrootte = 4096;
    bool RestoreVerslag = true;
    fb::RepairOptions ValidateOptions = fb::RepairOption::ValidateDB;
    fb::RepairOptions RepairOptions = fb::RepairOption::MendDB;
    bool LoggedIn = false;

    // Makes the service manager each run talks to; tests put a fake in its place.
    std::function<std::unique_ptr<fb::Service>()> MaakService;
    // The report windows made so far that are still open (owned by the tool).
    QList<TfrmVerbose*> Verslagen() const;
    bool Bezig() const { return bezig_; }
    // How long a run may stay silent (no line, no end) before the tool says that the
    // database engine may be stuck and offers to end the program; tests shorten it.
    std::chrono::milliseconds StilteGrens{std::chrono::seconds(60)};

signals:
    // A service run has ended and its outcome was shown (the commands are back).
    void ServiceKlaar();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // The builders of the constructor: each lays out one tab page, the bottom row, or
    // connects the buttons to their commands.
    void BouwBackupPagina();
    void BouwTerugzetPagina();
    void BouwValideerPagina();
    void BouwKengetallenPagina();
    void BouwOnderrand();
    void KoppelKnoppen();

private:
    void FormCreate();
    TfrmVerbose* NieuwVerslag(const QString& titel, const QString& eersteRegel);
    // What a command does once its service run has ended: the error it ended with, or null.
    using TEinde = std::function<void(const std::exception_ptr& fout)>;
    // Starts one service with the tool's log-in on a worker thread and returns at once; its
    // lines go to `regel` as they arrive, and `einde` runs once it has ended and the commands
    // are back. Starts nothing while another run is busy.
    void Voer(TServiceWerk werk, TRegelOntvanger regel, TfrmVerbose* verslag, TEinde einde);
    // Runs `opdracht` to its end without a report window.
    void VoerStil(const fb::ServiceRequest& opdracht, TEinde einde);
    // Runs `opdracht` with its output into the report window `venster` while it is open (each
    // line trimmed when `bijsnijden`).
    void VoerNaarVerslag(const fb::ServiceRequest& opdracht, TfrmVerbose* venster, bool bijsnijden,
                         TEinde einde);
    // A validation or repair run into its report window. `daarna` learns whether the server
    // found something; none when the run failed: then its window is closed and the error told.
    void ValideerNaarVerslag(TfrmVerbose* venster, const fb::ServiceRequest& opdracht,
                             const QString& nietsGevonden,
                             std::function<void(std::optional<bool>)> daarna);
    void ZetBezig(bool bezig, TfrmVerbose* verslag);
    void TekenVanLeven();
    void ZetRestoreLabel();
    TFAdminOpties& Opties();

    bool bezig_ = false;
    QTimer* stilte_ = nullptr;                   // runs while a run is silent
    bool vastgelopen_ = false;                   // the run has been silent for StilteGrens
    TServiceTaak* taak_ = nullptr;               // the run in progress (a child), or null
    std::unique_ptr<sys::BusyCursor> zandloper_; // while a run is in progress
    std::unique_ptr<TFAdminOpties> eigenOpties_; // when no shared dialog was made
};

// Made at start-up; null before. Not owned.
inline TfrmAdminTool* frmAdminTool = nullptr;

// The tool opened on one of its pages by the main window: everything the user changed is
// saved first and the main connection closed; after the tool closes the database and every
// data set are opened again.
enum class TBeheerPagina { Backup, Terugzetten, Valideren, Kengetallen };
// Shows the tool on `pagina` for the database administrator; anyone else is told that the
// tool is the administrator's (BeheerNietToegestaanTekst).
void ToonBeheerInstrument(TBeheerPagina pagina);
QString BeheerNietToegestaanTekst();
