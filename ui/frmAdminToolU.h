#pragma once

#include "core/ServiceTaak.h"
#include "fb/Service.h"

#include <QDialog>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class TFAdminOpties;
class TfrmVerbose;

// The database administration tool: backup, restore, validation, repair, sweep, sweep
// interval and statistics of the open database file through the database server's service
// manager (the engine in this process for a file opened without a server). Made once at
// start-up and shown modally by the main window's four administration commands, each on
// its own page. While a service runs, its output shows as it arrives, the window stays
// responsive and its commands are disabled.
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
    // Runs one service with the tool's log-in; lines go to `regel`. The error, or null.
    std::exception_ptr Voer(const std::function<void(fb::Service&, const TRegelOntvanger&)>& werk,
                            const TRegelOntvanger& regel, TfrmVerbose* verslag);
    // Runs `opdracht` to its end without a report window. The error, or null.
    std::exception_ptr VoerStil(const fb::ServiceRequest& opdracht);
    // Runs `opdracht` with its output into the report window `venster` while it is open (each
    // line trimmed when `bijsnijden`). The error, or null.
    std::exception_ptr VoerNaarVerslag(const fb::ServiceRequest& opdracht, TfrmVerbose* venster,
                                       bool bijsnijden);
    void ZetBezig(bool bezig, TfrmVerbose* verslag);
    void ZetRestoreLabel();
    TFAdminOpties& Opties();

    bool bezig_ = false;
    std::unique_ptr<TFAdminOpties> eigenOpties_; // when no shared dialog was made
};

// Made at start-up; null before. Not owned.
inline TfrmAdminTool* frmAdminTool = nullptr;

// The tool opened on one of its pages by the main window: everything the user changed is
// saved first and the main connection closed; after the tool closes the database and every
// data set are opened again.
enum class TBeheerPagina { Backup, Terugzetten, Valideren, Kengetallen };
void ToonBeheerInstrument(TBeheerPagina pagina);
