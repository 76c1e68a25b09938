/*
 * Builds and drives a dialog for database administration: backup, restore, validation and repair,
 * sweep settings and statistics, each sent as a request to a service made by the MaakService
 * factory. Every command goes through Voer, which allows one run at a time. Voer starts a
 * TServiceTaak that attaches with the admin login and then does the work, hands each output line
 * to a receiver, and finally calls an end handler with the run's error, if any. While a run is
 * busy, the tabs and the close button are disabled and a single-shot timer watches for silence;
 * when it fires, the run counts as stuck and closing may offer to end the process. Report windows
 * are children of the dialog and are followed through QPointer, because the user may close them
 * while a run goes on.
 */
#include "ui/frmAdminToolU.h"

#include "core/basis/AdminOpties.h"
#include "core/basis/Inlogwaarden.h"
#include "core/beheer/AdminTool.h"
#include "core/gegevens/CDU_SA.h"
#include "fb/FbError.h"
#include "fb/ServiceManager.h"
#include "system/BusyCursor.h"
#include "system/Clock.h"
#include "system/Dialogs.h"
#include "system/Folders.h"
#include "system/Help.h"
#include "system/ModalDialogs.h"
#include "system/ShowException.h"
#include "system/TerminationSignals.h"
#include "ui/Hulp.h"
#include "ui/Vensterhulp.h"
#include "ui/frmOpties.h"
#include "ui/frmVerboseU.h"
#include "widgets/Make.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace {

// Both filters offer the specific extension first and all files second; the backup filter serves
// both the backup lookup and the restore source lookup.
const QString kBackupFilter =
    QStringLiteral("(*.gbk) InterBase Database Back-up|*.gbk|(*.*) All Files|*.*");
const QString kDatabaseFilter =
    QStringLiteral("(*.kdb) Kervamo Database |*.kdb|(*.*) All Files|*.*");

// The current time as VerslagTijd formats it; it stamps the first line of each report.
QString Nu() {
    return VerslagTijd(sys::now());
}

// The message of an error a service ended with.
QString Melding(const std::exception_ptr& fout) {
    // Rethrowing is how the stored exception is reached; the text comes from sys::errorText.
    try {
        std::rethrow_exception(fout);
    } catch (const std::exception& e) {
        return sys::errorText(e);
    }
}

// True only for an fb::Error that reports itself as a validation summary, that is, a run that
// ended by delivering its findings; any other exception gives false.
bool IsBevinding(const std::exception_ptr& fout) {
    try {
        std::rethrow_exception(fout);
    } catch (const fb::Error& e) {
        return e.isValidationSummary();
    } catch (...) {
        return false;
    }
}

void ToonFout(const std::exception_ptr& fout) {
    try {
        std::rethrow_exception(fout);
    } catch (const std::exception& e) {
        sys::showException(e);
    }
}

// The lines of an error message for a report window.
QStringList Regels(const QString& melding) {
    // Splits on line feeds and trims each line, so "  a\n b " becomes "a" and "b"; empty lines
    // stay as empty entries.
    QStringList regels = melding.split(QLatin1Char('\n'));
    for (QString& r : regels) {
        r = r.trimmed();
    }
    return regels;
}

} // namespace

TfrmAdminTool::TfrmAdminTool(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmAdminTool"));
    setWindowTitle(QStringLiteral("Kervamodatabestand Beheer Instrument"));
    // Kept as a member so that each run gets a fresh service manager; Voer calls it once per run.
    MaakService = [] {
        return std::make_unique<fb::ServiceManager>();
    };

    // The pages are made on their own and join the window when they become its tabs.
    PCAdmin = widgets::named(new QTabWidget(this), "PCAdmin");
    BouwBackupPagina();
    BouwTerugzetPagina();
    BouwValideerPagina();
    BouwKengetallenPagina();
    // The bottom edge is built after the pages because it places PCAdmin into the window's own
    // layout together with the busy bar and the buttons.
    BouwOnderrand();
    PCAdmin->addTab(tabBackup, QStringLiteral("Backup"));
    PCAdmin->addTab(tabRestore, QStringLiteral("Terugzetten"));
    PCAdmin->addTab(tabValidate, QStringLiteral("Valideer && Repareer"));
    PCAdmin->addTab(tabStatistics, QStringLiteral("Kengetallen"));
    // Runs after all pages and buttons exist, since it connects through the member pointers they
    // set.
    KoppelKnoppen();

    // Comes after the widgets are built because it fills them, selects the first tab and logs in.
    FormCreate();
    CentreerOpScherm(*this);
}

void TfrmAdminTool::BouwBackupPagina() {
    tabBackup = widgets::named(new QWidget, "tabBackup");
    edtDatabaseName = widgets::named(new QLineEdit(tabBackup), "edtDatabaseName");
    EBackup = widgets::named(new QLineEdit(tabBackup), "EBackup");
    BBackupLookup = widgets::button("BBackupLookup", QStringLiteral("..."), tabBackup);
    LBackupLokalenaam = widgets::named(new QLabel(tabBackup), "LBackupLokalenaam");
    BBackupOpties = widgets::button("BBackupOpties", QStringLiteral("Backup Opties"), tabBackup);
    btnOK = widgets::button("btnOK", QStringLiteral("&Backup"), tabBackup);
    ZetHelpContext(*tabBackup, 4180);
    // Display only; LoginExecute and ToonBeheerInstrument set its text.
    edtDatabaseName->setReadOnly(true);
    {
        auto* g = new QGridLayout(tabBackup);
        g->addWidget(new QLabel(QStringLiteral("Database naam"), tabBackup), 0, 0, 1, 2);
        g->addWidget(edtDatabaseName, 1, 0, 1, 2);
        g->addWidget(
            new QLabel(QStringLiteral("Bestandsnaam van Backup (lokaal op server)"), tabBackup), 2,
            0, 1, 2);
        g->addWidget(EBackup, 3, 0);
        g->addWidget(BBackupLookup, 3, 1);
        auto* lokaal = new QHBoxLayout;
        lokaal->addWidget(new QLabel(QStringLiteral("Lokale naam:"), tabBackup));
        lokaal->addWidget(LBackupLokalenaam, 1);
        g->addLayout(lokaal, 4, 0, 1, 2);
        auto* knoppen = new QHBoxLayout;
        knoppen->addWidget(BBackupOpties);
        knoppen->addStretch();
        knoppen->addWidget(btnOK);
        g->addLayout(knoppen, 6, 0, 1, 2);
        // Row 5 stays empty and takes the spare height, which keeps the buttons at the bottom of
        // the page.
        g->setRowStretch(5, 1);
    }
}

void TfrmAdminTool::BouwTerugzetPagina() {
    tabRestore = widgets::named(new QWidget, "tabRestore");
    EBackupnaamRestore = widgets::named(new QLineEdit(tabRestore), "EBackupnaamRestore");
    BBackupRestore = widgets::button("BBackupRestore", QStringLiteral("..."), tabRestore);
    Label11 = widgets::named(new QLabel(tabRestore), "Label11");
    LRestoreNaam = widgets::named(new QLabel(tabRestore), "LRestoreNaam");
    ERestoreNaam = widgets::named(new QLineEdit(tabRestore), "ERestoreNaam");
    BRestoreNaam = widgets::button("BRestoreNaam", QStringLiteral("..."), tabRestore);
    BRestoreOptions =
        widgets::button("BRestoreOptions", QStringLiteral("Terugzet Opties"), tabRestore);
    BTerugzetten = widgets::button("BTerugzetten", QStringLiteral("&Terugzetten"), tabRestore);
    ZetHelpContext(*tabRestore, 4190);
    Label11->setWordWrap(true);
    Label11->setText(QStringLiteral(
        "U kunt het actieve Kervamo-bestand niet overschrijven. Een nieuwe bestandsnaam is "
        "verplicht. Om het nieuwe databestand te gebruiken, moet u het programma afsluiten en "
        "opnieuw starten en daarbij het nieuwe databestand in gebruik nemen. "));
    {
        auto* g = new QGridLayout(tabRestore);
        g->addWidget(new QLabel(QStringLiteral("Backupbestand (lokaal op de server)"), tabRestore),
                     0, 0, 1, 2);
        g->addWidget(EBackupnaamRestore, 1, 0);
        g->addWidget(BBackupRestore, 1, 1);
        g->addWidget(Label11, 2, 0, 1, 2);
        g->addWidget(LRestoreNaam, 3, 0, 1, 2);
        g->addWidget(ERestoreNaam, 4, 0);
        g->addWidget(BRestoreNaam, 4, 1);
        auto* knoppen = new QHBoxLayout;
        knoppen->addWidget(BRestoreOptions);
        knoppen->addStretch();
        knoppen->addWidget(BTerugzetten);
        g->addLayout(knoppen, 6, 0, 1, 2);
        g->setRowStretch(5, 1);
    }
}

// Validation, repair and sweep.
void TfrmAdminTool::BouwValideerPagina() {
    tabValidate = widgets::named(new QWidget, "tabValidate");
    SESchoonvegen = widgets::named(new QSpinBox(tabValidate), "SESchoonvegen");
    Button2 = widgets::button("Button2", QStringLiteral("Instellen"), tabValidate);
    bNuOpschonen = widgets::button("bNuOpschonen", QStringLiteral("Nu opschonen"), tabValidate);
    BValideringsOpties =
        widgets::button("BValideringsOpties", QStringLiteral("Valideringsopties"), tabValidate);
    BValideer = widgets::button("BValideer", QStringLiteral("&Valideer"), tabValidate);
    BReparatieOpties =
        widgets::button("BReparatieOpties", QStringLiteral("Reparatieopties"), tabValidate);
    BRepareer = widgets::button("BRepareer", QStringLiteral("&Repareer"), tabValidate);
    ZetHelpContext(*tabValidate, 5270);
    // From 0 to 20000 in steps of 1000, starting at the maximum; the value reaches the database
    // only when Button2 is clicked.
    SESchoonvegen->setRange(0, 20000);
    SESchoonvegen->setSingleStep(1000);
    SESchoonvegen->setValue(20000);
    {
        auto* opschonen = new QGroupBox(QStringLiteral(" Opschonen "), tabValidate);
        auto* o = new QGridLayout(opschonen);
        auto* regel = new QHBoxLayout;
        regel->addWidget(
            new QLabel(QStringLiteral("Databestand automatisch opschonen bij "), opschonen));
        regel->addWidget(SESchoonvegen);
        regel->addWidget(new QLabel(QStringLiteral("transacties."), opschonen));
        regel->addStretch();
        o->addLayout(regel, 0, 0, 1, 3);
        o->addWidget(Button2, 1, 0);
        o->addWidget(bNuOpschonen, 1, 2);
        auto* valideren = new QGroupBox(QStringLiteral(" Valideren && Repareren "), tabValidate);
        auto* v = new QGridLayout(valideren);
        v->addWidget(BValideringsOpties, 0, 0);
        v->addWidget(BValideer, 0, 2);
        auto* uitleg = new QLabel(
            QStringLiteral("Voordat u kunt repareren moet u eerst het databestand valideren."),
            valideren);
        uitleg->setWordWrap(true);
        v->addWidget(uitleg, 1, 0, 1, 3);
        v->addWidget(BReparatieOpties, 2, 0);
        v->addWidget(BRepareer, 2, 2);
        auto* kolom = new QVBoxLayout(tabValidate);
        kolom->addWidget(opschonen);
        kolom->addWidget(valideren);
        kolom->addStretch();
    }
}

void TfrmAdminTool::BouwKengetallenPagina() {
    tabStatistics = widgets::named(new QWidget, "tabStatistics");
    sgStats = widgets::named(new QTableWidget(tabStatistics), "sgStats");
    // pnlStats and cbStats start without a parent; setCellWidget below hands them to the table,
    // which then owns them.
    pnlStats = widgets::named(new QLabel, "pnlStats");
    cbStats = widgets::named(new QComboBox, "cbStats");
    Button4 = widgets::button("Button4", QStringLiteral("&Statistics"), tabStatistics);
    ZetHelpContext(*tabStatistics, 5230);
    sgStats->setColumnCount(2);
    sgStats->setRowCount(1);
    sgStats->horizontalHeader()->hide();
    sgStats->verticalHeader()->hide();
    // A one-row, two-column table with hidden headers serves as a single caption-and-choice line.
    sgStats->setCellWidget(0, 0, pnlStats);
    sgStats->setCellWidget(0, 1, cbStats);
    // Editable, so the text that StatisticsExecute passes to KengetalOptie may be typed as well as
    // chosen.
    cbStats->setEditable(true);
    pnlStats->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    {
        auto* g = new QVBoxLayout(tabStatistics);
        g->addWidget(new QLabel(QStringLiteral("Gewenste gegevens"), tabStatistics));
        g->addWidget(sgStats);
        auto* knoppen = new QHBoxLayout;
        knoppen->addStretch();
        knoppen->addWidget(Button4);
        g->addLayout(knoppen);
        g->addStretch();
    }
}

// The busy bar and the buttons under the tabs, and the window's own layout.
void TfrmAdminTool::BouwOnderrand() {
    pbBezig = widgets::named(new QProgressBar(this), "pbBezig");
    BHelp = widgets::button("BHelp", QStringLiteral("&Help"), this);
    BitBtn1 = widgets::button("BitBtn1", QStringLiteral("&Sluiten"), this);
    ZetHelpContext(*BHelp, 5210);
    ZetHelpContext(*BitBtn1, 5210);
    // A range of 0 to 0 makes the bar an indefinite busy indicator; no progress value is ever set
    // here.
    pbBezig->setRange(0, 0);
    pbBezig->setTextVisible(false);
    pbBezig->setMaximumHeight(14);
    pbBezig->hide();
    LVastgelopen = widgets::named(new QLabel(this), "LVastgelopen");
    LVastgelopen->setWordWrap(true);
    LVastgelopen->hide();
    // Silence watchdog: ZetBezig starts it, TekenVanLeven restarts it on each line, and a timeout
    // marks the run as stuck.
    stilte_ = new QTimer(this);
    stilte_->setSingleShot(true);
    connect(stilte_, &QTimer::timeout, this, [this] {
        vastgelopen_ = true;
        // StilteGrens is converted to whole seconds for the message, so any fraction of a second
        // is dropped.
        const auto seconden = std::chrono::duration_cast<std::chrono::seconds>(StilteGrens);
        LVastgelopen->setText(VastgelopenTekst(static_cast<int>(seconden.count())));
        LVastgelopen->show();
        // Closing is allowed again only in the stuck state; it then leads to reject's offer to end
        // the process.
        BitBtn1->setEnabled(true);
    });
    auto* onder = new QHBoxLayout;
    onder->addWidget(pbBezig, 1);
    onder->addStretch();
    onder->addWidget(BHelp);
    onder->addWidget(BitBtn1);
    auto* kolom = new QVBoxLayout(this);
    kolom->addWidget(PCAdmin, 1);
    kolom->addWidget(LVastgelopen);
    kolom->addLayout(onder);
    resize(485, 364);
}

void TfrmAdminTool::KoppelKnoppen() {
    // Every command catches its errors: none crosses the event loop.
    const auto koppel = [this](QPushButton* knop, void (TfrmAdminTool::*handler)()) {
        connect(knop, &QPushButton::clicked, this,
                [this, handler] { widgets::runGuarded([this, handler] { (this->*handler)(); }); });
    };
    // The two lookup buttons share one handler that tells them apart by the button pointer, so
    // they cannot use koppel's member-pointer form.
    connect(BBackupLookup, &QPushButton::clicked, this,
            [this] { btnDatabaseLookupClick(BBackupLookup); });
    connect(BBackupRestore, &QPushButton::clicked, this,
            [this] { btnDatabaseLookupClick(BBackupRestore); });
    koppel(BRestoreNaam, &TfrmAdminTool::BRestoreNaamClick);
    koppel(btnOK, &TfrmAdminTool::BackupExecute);
    koppel(BTerugzetten, &TfrmAdminTool::RestoreExecute);
    koppel(BBackupOpties, &TfrmAdminTool::BBackupOptiesClick);
    koppel(BRestoreOptions, &TfrmAdminTool::BRestoreOptionsClick);
    koppel(BValideer, &TfrmAdminTool::ValidateExecute);
    koppel(BRepareer, &TfrmAdminTool::BRepareerClick);
    koppel(BValideringsOpties, &TfrmAdminTool::BValideringsOptiesClick);
    koppel(BReparatieOpties, &TfrmAdminTool::BReparatieOptiesClick);
    koppel(Button2, &TfrmAdminTool::Button2Click);
    koppel(bNuOpschonen, &TfrmAdminTool::bNuOpschonenClick);
    koppel(Button4, &TfrmAdminTool::StatisticsExecute);
    koppel(BHelp, &TfrmAdminTool::BHelpClick);
    // Sluiten goes straight to reject, which decides whether the dialog may close.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmAdminTool::~TfrmAdminTool() {
    // The global is cleared only when it points to this instance, so destroying another tool
    // leaves it alone.
    if (frmAdminTool == this) {
        frmAdminTool = nullptr;
    }
}

void TfrmAdminTool::FormCreate() {
    // The services need the database client library of version 3 or later.
    try {
        // The client version's bits above the lowest eight are compared as the major number: a
        // value of 0x0302 shifted right by 8 gives 3, which passes.
        if ((fb::clientVersion() >> 8) < 3) {
            sys::dialogs().showMessage(
                QStringLiteral("Fatale fout. InterBase versie te oud (ouder dan 3)."));
            // Queued because the constructor is still running; the quit takes effect once the
            // event loop processes it.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }
    } catch (const std::exception&) {
        sys::dialogs().showMessage(
            QStringLiteral("Fatale fout. Interbase cliënt is niet geïnstalleerd."));
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    LBackupLokalenaam->clear();
    VulKengetallenKeuze();
    PCAdmin->setCurrentWidget(tabBackup);
    LoggedIn = false;
    // Default options for validate and repair; the options dialogs change them later.
    ValidateOptions = fb::RepairOption::ValidateDB;
    RepairOptions = fb::RepairOption::MendDB;
    ZetRestoreLabel();
    // Guarded so that a failing login shows its error without aborting construction.
    widgets::runGuarded([this] { LoginExecute(); });
}

void TfrmAdminTool::LoginExecute() {
    // Set unconditionally, so after this call backup and restore are always enabled; statistics
    // also need a database name.
    LoggedIn = true;
    if (CDU) {
        // When a data module exists, its connection's login is taken over into the admin values
        // that later requests read.
        AdminLoginOvernemen(CDU->IBDatabase1);
    }
    edtDatabaseName->setText(AdminDatabaseName);
    for (QPushButton* k : {btnOK, BTerugzetten}) {
        k->setEnabled(LoggedIn);
    }
    Button4->setEnabled(LoggedIn && !AdminDatabaseName.isEmpty());
}

TFAdminOpties& TfrmAdminTool::Opties() {
    // The shared options dialog is used when it is set; otherwise the tool makes its own once,
    // owns it, and reuses it.
    if (FAdminOpties != nullptr) {
        return *FAdminOpties;
    }
    if (!eigenOpties_) {
        eigenOpties_ = std::make_unique<TFAdminOpties>(this);
    }
    return *eigenOpties_;
}

QList<TfrmVerbose*> TfrmAdminTool::Verslagen() const {
    // Direct children only: the report windows that NieuwVerslag creates with this dialog as
    // parent.
    return findChildren<TfrmVerbose*>(QString(), Qt::FindDirectChildrenOnly);
}

void TfrmAdminTool::ZetRestoreLabel() {
    // Replace means restoring over an existing file, so the label asks for the file to overwrite
    // instead of a new one.
    LRestoreNaam->setText(RestoreOpties.testFlag(fb::RestoreOption::Replace)
                              ? QStringLiteral("Te overschrijven Kervamobestand (.kdb)")
                              : QStringLiteral("Nieuw Kervamobestand (.kdb)"));
}

TfrmVerbose* TfrmAdminTool::NieuwVerslag(const QString& titel, const QString& eersteRegel) {
    // Owned by the dialog and shown at once, so lines appear while the run produces them; the user
    // may close it at any time.
    auto* verslag = new TfrmVerbose(this);
    verslag->setWindowTitle(titel);
    verslag->VoegToe(eersteRegel);
    verslag->show();
    return verslag;
}

void TfrmAdminTool::ZetBezig(bool bezig, TfrmVerbose* verslag) {
    // bezig_ is what the commands, closeEvent and reject check to allow only one run and to keep
    // the dialog open.
    bezig_ = bezig;
    // A run that stays silent too long may be stuck in the engine: the tool says so.
    vastgelopen_ = false;
    LVastgelopen->hide();
    // Starting restarts the watchdog for the new run; stopping keeps a late timeout from marking
    // an ended run as stuck.
    bezig ? stilte_->start(StilteGrens) : stilte_->stop();
    PCAdmin->setEnabled(!bezig);
    // The close button stays disabled while busy; only the stuck timeout enables it again.
    BitBtn1->setEnabled(!bezig);
    pbBezig->setVisible(bezig);
    if (verslag != nullptr) {
        verslag->ZetBezig(bezig);
    }
}

// A line from the run: it is not stuck (any more), and the silence counts from here.
void TfrmAdminTool::TekenVanLeven() {
    // Coming back from the stuck state disables the close button again, since the run is alive.
    if (vastgelopen_) {
        vastgelopen_ = false;
        LVastgelopen->hide();
        BitBtn1->setEnabled(false);
    }
    stilte_->start(StilteGrens);
}

void TfrmAdminTool::Voer(TServiceWerk werk, TRegelOntvanger regel, TfrmVerbose* verslag,
                         TEinde einde) {
    // A second call during a run does nothing, and its end handler is never called.
    if (taak_ != nullptr) {
        return; // one run at a time
    }
    // The login is captured by value now, so later changes to the admin values do not reach this
    // run.
    const fb::ServiceLogin login = AdminServiceLogin();
    taak_ = new TServiceTaak(
        MaakService(),
        [login, werk = std::move(werk)](fb::Service& s, const TRegelOntvanger& r) {
            s.attach(login);
            werk(s, r);
        },
        this);
    // The busy cursor lives as long as the run; resetting it in the end handler restores the
    // normal cursor.
    zandloper_ = std::make_unique<sys::BusyCursor>();
    ZetBezig(true, verslag);
    connect(taak_, &TServiceTaak::Regel, this,
            [this, regel = std::move(regel)](const QString& tekst) {
                // Each line counts as a sign of life before it is handed on; a throwing receiver
                // is caught, so later lines still arrive.
                TekenVanLeven();
                widgets::runGuarded([&] { regel(tekst); });
            });
    // A report window the user closes meanwhile takes no more lines.
    connect(taak_, &TServiceTaak::Klaar, this,
            [this, venster = QPointer<TfrmVerbose>(verslag),
             einde = std::move(einde)](const std::exception_ptr& fout) {
                // deleteLater because this runs from the task's own signal; taak_ is cleared
                // before einde so that einde can start a next run through Voer.
                taak_->deleteLater();
                taak_ = nullptr;
                zandloper_.reset();
                ZetBezig(false, venster);
                // einde may call Voer again, for example the statistics run that follows the
                // server properties.
                widgets::runGuarded([&] { einde(fout); });
                // A command that goes on with a next run tells its end after that one.
                if (taak_ == nullptr) {
                    emit ServiceKlaar();
                }
            });
    taak_->Start();
}

// For requests without output: it waits until the service is done, ignores lines and has no report
// window.
void TfrmAdminTool::VoerStil(const fb::ServiceRequest& opdracht, TEinde einde) {
    Voer(
        [opdracht](fb::Service& s, const TRegelOntvanger&) {
            s.start(opdracht);
            WachtTotKlaar(s);
        },
        [](const QString&) {}, nullptr, std::move(einde));
}

// bijsnijden trims each line before it goes into the report; lines stop once the window is closed.
void TfrmAdminTool::VoerNaarVerslag(const fb::ServiceRequest& opdracht, TfrmVerbose* venster,
                                    bool bijsnijden, TEinde einde) {
    Voer(
        [opdracht](fb::Service& s, const TRegelOntvanger& r) {
            s.start(opdracht);
            LeesTotEinde(s, r);
        },
        [verslag = QPointer<TfrmVerbose>(venster), bijsnijden](const QString& regel) {
            if (verslag) {
                verslag->VoegToe(bijsnijden ? regel.trimmed() : regel);
            }
        },
        venster, std::move(einde));
}

void TfrmAdminTool::closeEvent(QCloseEvent* event) {
    // A stuck run makes the close box take the same path as Sluiten, through reject, which asks
    // about ending the process.
    if (bezig_ && vastgelopen_) {
        event->ignore();
        reject();
        return;
    }
    if (bezig_) {
        event->ignore(); // the service runs on; its window stays until it is done
        return;
    }
    QDialog::closeEvent(event); // closes through reject()
}

void TfrmAdminTool::reject() {
    // The run cannot be stopped where the engine hangs, nor waited for: the program ends.
    if (bezig_ && vastgelopen_ &&
        sys::dialogs().messageDlg(QStringLiteral("De databaseprogrammatuur antwoordt niet. Wilt "
                                                 "u het programma beëindigen? Wat nog niet klaar "
                                                 "was, gaat verloren."),
                                  sys::MessageKind::Warning,
                                  sys::Button::Yes | sys::Button::No) == sys::Button::Yes) {
        // The stuck message is passed on as the reason, with exit code 1.
        sys::endProcessNow(LVastgelopen->text(), 1);
        return;
    }
    // While busy, whether not stuck or stuck with No chosen, nothing closes.
    if (!bezig_) {
        sys::quitHelp(); // however the tool closes: Sluiten, Escape or the window's close box
        QDialog::reject();
    }
}

void TfrmAdminTool::BHelpClick() {
    // The help file is looked for one folder above the program's folder.
    sys::setHelpFile(sys::programFolder() + QStringLiteral("/../KervamoCS.chm"));
    // The help topic follows the tab that is shown.
    sys::help().showContext(HelpContextVan(PCAdmin->currentWidget()));
}

// ---- Backup and restore --------------------------------------------------------------------

void TfrmAdminTool::btnDatabaseLookupClick(QPushButton* knop) {
    if (knop == BBackupLookup) {
        // A default name from the database name and the current time goes into the field before
        // the dialog opens, so it stays even when the dialog is cancelled.
        const QString standaard = StandaardBackupnaam(edtDatabaseName->text(), sys::now());
        EBackup->setText(standaard);
        const std::optional<QString> keuze = sys::dialogs().saveFileName(
            QString(), standaard, kBackupFilter, QStringLiteral("gbk"), sys::Overwrite::DontAsk);
        if (!keuze || keuze->isEmpty()) {
            return;
        }
        QString lokaal;
        // IsLokaalOpServer decides whether the chosen path is accepted and gives the local path; a
        // refused choice clears both fields instead of keeping an unusable name.
        if (IsLokaalOpServer(*keuze, lokaal)) {
            EBackup->setText(*keuze);
            LBackupLokalenaam->setText(lokaal);
        } else {
            EBackup->clear();
            LBackupLokalenaam->clear();
        }
        return;
    }
    // The other lookup button picks an existing backup as the restore source.
    const std::optional<QString> keuze =
        sys::dialogs().openFileName(QString(), QString(), kBackupFilter);
    if (keuze && !keuze->isEmpty()) {
        EBackupnaamRestore->setText(*keuze);
    }
}

void TfrmAdminTool::BRestoreNaamClick() {
    // With Replace the target must already exist, so an open dialog is used; otherwise a save
    // dialog asks for a new file.
    const bool vervang = RestoreOpties.testFlag(fb::RestoreOption::Replace);
    const std::optional<QString> keuze =
        vervang ? sys::dialogs().openFileName(QString(), QString(), kDatabaseFilter)
                : sys::dialogs().saveFileName(QString(), QString(), kDatabaseFilter,
                                              QStringLiteral("kdb"), sys::Overwrite::DontAsk);
    if (!keuze || keuze->isEmpty()) {
        return;
    }
    QString lokaal;
    if (IsLokaalOpServer(*keuze, lokaal)) {
        ERestoreNaam->setText(*keuze);
    } else {
        ERestoreNaam->clear();
    }
}

void TfrmAdminTool::BackupExecute() {
    if (bezig_) {
        return; // one run at a time
    }
    QString lokaal;
    const bool aanvaard = IsLokaalOpServer(EBackup->text(), lokaal);
    // The local name is shown even when the name is refused.
    LBackupLokalenaam->setText(lokaal);
    if (!aanvaard) {
        return;
    }
    // Any other name goes to the service as it is: what it cannot write, it says.
    const QString bezwaar = BezwaarTegenBackupbestand(lokaal);
    if (!bezwaar.isEmpty()) {
        sys::dialogs().messageDlg(bezwaar, sys::MessageKind::Error, sys::Button::Ok);
        return;
    }
    // Whether the file exists is checked through the local name, as this process sees it.
    if (QFileInfo::exists(lokaal) &&
        sys::dialogs().messageBox(lokaal + QStringLiteral(" bestaat al. Mag dit bestand "
                                                          "overschreven worden?"),
                                  QStringLiteral("Kervamo"), sys::Button::Yes | sys::Button::No,
                                  sys::MessageKind::Warning) != sys::Button::Yes) {
        return;
    }
    const fb::ServiceRequest opdracht =
        fb::ServiceRequest::backup(AdminDatabaseFile, lokaal, BackupOpties, BackupVerslag);
    // Shared end step for both ways of running: it shows a failure and restricts access to a
    // finished backup.
    const auto naBackup = [lokaal](const std::exception_ptr& fout) {
        if (fout) {
            ToonFout(fout);
        }
        // The backup holds personal data: for its owner only, where this process may say so.
        if (!fout && QFileInfo::exists(lokaal)) {
            AlleenVoorEigenaar(lokaal);
        }
    };
    // Without a report the backup runs silently; with one, its output lines go into a new report
    // window.
    if (!BackupVerslag) {
        VoerStil(opdracht, naBackup);
        return;
    }
    QPointer<TfrmVerbose> verslag(
        NieuwVerslag(QStringLiteral("Backup verslag"), QStringLiteral("Backup verslag ") + Nu()));
    // bijsnijden is false, so backup lines are kept as they come.
    VoerNaarVerslag(opdracht, verslag, false, [verslag, naBackup](const std::exception_ptr& fout) {
        if (fout && verslag) {
            verslag->close(); // a failed backup's window goes; the error is
                              // told below
        }
        naBackup(fout);
    });
}

void TfrmAdminTool::RestoreExecute() {
    if (bezig_) {
        return; // one run at a time
    }
    QString backup;
    if (!IsLokaalOpServer(EBackupnaamRestore->text(), backup)) {
        return;
    }
    QString doel;
    if (!IsLokaalOpServer(ERestoreNaam->text(), doel)) {
        return;
    }
    // Both fields must hold text as well as pass IsLokaalOpServer.
    if (EBackupnaamRestore->text().isEmpty() || ERestoreNaam->text().isEmpty()) {
        return;
    }
    const QString bezwaar = BezwaarTegenTerugzetDoel(doel);
    if (!bezwaar.isEmpty()) {
        sys::dialogs().messageDlg(bezwaar, sys::MessageKind::Error, sys::Button::Ok);
        return;
    }
    TTerugzetOpdracht opdracht;
    opdracht.Backup = backup;
    opdracht.Doel = doel;
    opdracht.Opties = RestoreOpties;
    opdracht.Login = AdminServiceLogin();
    // What an interrupted restore left under the name is no database: offered for replacing.
    if (!opdracht.Opties.testFlag(fb::RestoreOption::Replace) &&
        IsOnvoltooidTerugzetbestand(opdracht.Login, doel)) {
        if (sys::dialogs().messageBox(OnvoltooidVervangenVraag(doel), QStringLiteral("Kervamo"),
                                      sys::Button::Yes | sys::Button::No,
                                      sys::MessageKind::Warning) != sys::Button::Yes) {
            return;
        }
        // The switch to replacing applies only to this run; RestoreOpties itself keeps its value.
        opdracht.Opties.setFlag(fb::RestoreOption::CreateNewDB, false);
        opdracht.Opties.setFlag(fb::RestoreOption::Replace, true);
    }
    opdracht.Paginagrootte = RestorePaginagrootte;
    opdracht.Verslag = RestoreVerslag;
    QPointer<TfrmVerbose> verslag;
    if (RestoreVerslag) {
        verslag = NieuwVerslag(QStringLiteral("Verslag terugzetten databastand"),
                               QStringLiteral("Verslag terugzetten Kervamo databastand ") + Nu());
    }
    // The job gets a copy of the whole request, so later edits on the form do not affect the
    // running restore.
    Voer([opdracht](fb::Service& s, const TRegelOntvanger& r) { ZetTerug(s, opdracht, r); },
         [verslag](const QString& regel) {
             if (verslag) {
                 verslag->VoegToe(regel);
             }
         },
         verslag,
         [verslag](const std::exception_ptr& fout) {
             // A successful restore leaves the report as it is, without a closing line.
             if (!fout) {
                 return;
             }
             // The report window stays open and ends with the error; the user is told in any
             // case.
             if (verslag) {
                 verslag->VoegToe(QString());
                 for (const QString& r : Regels(Melding(fout))) {
                     verslag->VoegFoutToe(r);
                 }
             }
             sys::showError(Melding(fout));
         });
}

void TfrmAdminTool::BBackupOptiesClick() {
    TFAdminOpties& opties = Opties();
    opties.ToonBackupOpties(BackupOpties, BackupVerslag);
    // Values are copied back only when accepted, so Cancel keeps the old settings.
    if (sys::execModal(opties) == QDialog::Accepted) {
        BackupOpties = opties.BackupFlags;
        BackupVerslag = opties.ReportOnScreen;
    }
}

void TfrmAdminTool::BRestoreOptionsClick() {
    TFAdminOpties& opties = Opties();
    opties.ToonTerugzetOpties(RestorePaginagrootte, RestoreOpties, RestoreVerslag);
    if (sys::execModal(opties) == QDialog::Accepted) {
        RestorePaginagrootte = opties.PageSize;
        RestoreOpties = opties.RestoreFlags;
        RestoreVerslag = opties.ReportOnScreen;
        // Replace may have changed, and with it the label's wording.
        ZetRestoreLabel();
    }
}

// ---- Validation, repair, sweep -------------------------------------------------------------

void TfrmAdminTool::ValideerNaarVerslag(TfrmVerbose* venster, const fb::ServiceRequest& opdracht,
                                        const QString& nietsGevonden,
                                        std::function<void(std::optional<bool>)> daarna) {
    QPointer<TfrmVerbose> verslag(venster);
    // Counts output lines; the line receiver and the end handler share it, and both outlive this
    // call.
    const auto uitvoer = std::make_shared<int>(0);
    Voer(
        [opdracht](fb::Service& s, const TRegelOntvanger& r) {
            s.start(opdracht);
            LeesTotEinde(s, r);
        },
        [verslag, uitvoer](const QString& regel) {
            ++*uitvoer;
            if (verslag) {
                verslag->VoegToe(regel.trimmed());
            }
        },
        venster,
        [verslag, uitvoer, nietsGevonden,
         daarna = std::move(daarna)](const std::exception_ptr& fout) {
            // The findings come as the error the service ends with: they are the report.
            if (fout && !IsBevinding(fout)) {
                if (verslag) {
                    verslag->close();
                }
                ToonFout(fout);
                // nullopt tells the caller that the validation did not complete.
                daarna(std::nullopt);
                return;
            }
            if (verslag) {
                if (fout) {
                    for (const QString& r : Regels(Melding(fout))) {
                        verslag->VoegToe(r);
                    }
                } else {
                    verslag->VoegToe(QString()); // the empty line that ends the output
                    if (*uitvoer == 0) {
                        verslag->VoegToe(nietsGevonden);
                    }
                }
            }
            // Something was found when there was any output line or a findings error: no lines and
            // no error gives false, and 3 lines give true.
            daarna(*uitvoer > 0 || fout);
        });
}

void TfrmAdminTool::ValidateExecute() {
    if (bezig_) {
        return; // one run at a time
    }
    auto* verslag = NieuwVerslag(QStringLiteral("Verslag validering"),
                                 QStringLiteral("Verslag validering ") + Nu());
    verslag->VoegToe(QStringLiteral("Database - ") + AdminDatabaseName);
    // Validation uses ValidateOptions, and its outcome enables or disables Repareer.
    ValideerNaarVerslag(verslag, fb::ServiceRequest::repair(AdminDatabaseFile, ValidateOptions),
                        QStringLiteral("Er zijn bij de validering geen fouten gevonden."),
                        [this](std::optional<bool> gevonden) {
                            // Only a validation that completed decides whether there is
                            // something to repair.
                            if (gevonden) {
                                BRepareer->setEnabled(*gevonden);
                            }
                        });
}

void TfrmAdminTool::BRepareerClick() {
    if (bezig_) {
        return; // one run at a time
    }
    auto* verslag = NieuwVerslag(QStringLiteral("Verslag reparatie"),
                                 QStringLiteral("Verslag reparatie ") + Nu());
    verslag->VoegToe(QStringLiteral("Database - ") + AdminDatabaseName);
    // Repair reports the same way as validation but leaves the Repareer button as it is.
    ValideerNaarVerslag(verslag, fb::ServiceRequest::repair(AdminDatabaseFile, RepairOptions),
                        QStringLiteral("Er was niets om te repareren."),
                        [](std::optional<bool>) {});
}

void TfrmAdminTool::BValideringsOptiesClick() {
    TFAdminOpties& opties = Opties();
    opties.ToonValideringsOpties(ValidateOptions);
    if (sys::execModal(opties) == QDialog::Accepted) {
        // NaValideringsopties derives both ValidateOptions and RepairOptions from the chosen
        // validation flags.
        NaValideringsopties(opties.ValidateFlags, ValidateOptions, RepairOptions);
    }
}

void TfrmAdminTool::BReparatieOptiesClick() {
    TFAdminOpties& opties = Opties();
    opties.ToonReparatieOpties(RepairOptions);
    if (sys::execModal(opties) == QDialog::Accepted) {
        // NaReparatieopties turns the chosen flags into the options that the next repair sends.
        RepairOptions = NaReparatieopties(opties.RepairFlags);
    }
}

void TfrmAdminTool::Button2Click() {
    if (bezig_) {
        return; // one run at a time
    }
    // Sends the spin box value as the sweep interval; 0 is within the allowed range.
    VoerStil(fb::ServiceRequest::setSweepInterval(AdminDatabaseFile, SESchoonvegen->value()),
             [](const std::exception_ptr& fout) {
                 if (fout) {
                     ToonFout(fout);
                 }
             });
}

void TfrmAdminTool::bNuOpschonenClick() {
    if (bezig_) {
        return; // one run at a time
    }
    const fb::ServiceRequest opdracht =
        fb::ServiceRequest::repair(AdminDatabaseFile, fb::RepairOption::SweepDB);
    // An error of the sweep itself is told with its own words; one of attaching goes on as
    // any error does, and then the sweep did not take place at all. Set on the worker, read
    // once the run has ended.
    const auto sweepFout = std::make_shared<std::exception_ptr>();
    Voer(
        [opdracht, sweepFout](fb::Service& s, const TRegelOntvanger&) {
            try {
                s.start(opdracht);
                WachtTotKlaar(s);
            } catch (...) {
                *sweepFout = std::current_exception();
            }
        },
        [](const QString&) {}, nullptr,
        [sweepFout](const std::exception_ptr& aanmeldFout) {
            // An attach error means the sweep never started, so only that error is shown.
            if (aanmeldFout) {
                ToonFout(aanmeldFout);
                return;
            }
            if (*sweepFout) {
                sys::dialogs().messageBox(Melding(*sweepFout) +
                                              QStringLiteral(" Opschonen niet geslaagd."),
                                          QStringLiteral("Kervamo foutmelding"), sys::Button::Ok,
                                          sys::MessageKind::Error);
            }
            // The completion notice follows even after the failure message.
            sys::dialogs().messageBox(QStringLiteral("Opschonen databestand afgerond."),
                                      QStringLiteral("Kervamo mededeling"), sys::Button::Ok,
                                      sys::MessageKind::Information);
        });
}

// ---- Statistics ----------------------------------------------------------------------------

void TfrmAdminTool::VulKengetallenKeuze() {
    // The row height equals the combo's preferred height, so the combo fits in its cell.
    sgStats->verticalHeader()->setDefaultSectionSize(cbStats->sizeHint().height());
    sgStats->setRowCount(1);
    pnlStats->setText(QStringLiteral("Toon de kengetallen van:"));
    // One row, wide enough for its texts.
    sgStats->setColumnWidth(0, qMax(137, pnlStats->sizeHint().width() + 8));
    sgStats->setColumnWidth(1, qMax(116, cbStats->sizeHint().width()));
    sgStats->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgStats->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fixed size is both columns plus the frame on each side, so no scroll bar or empty space
    // shows.
    sgStats->setFixedSize(sgStats->columnWidth(0) + sgStats->columnWidth(1) +
                              2 * sgStats->frameWidth(),
                          cbStats->sizeHint().height() + 2 * sgStats->frameWidth());
    cbStats->clear();
    for (const TKengetal& k : Kengetallen()) {
        cbStats->addItem(QString::fromUtf8(k.Tekst));
    }
    cbStats->setCurrentIndex(0);
}

void TfrmAdminTool::StatisticsExecute() {
    if (bezig_) {
        return; // one run at a time
    }
    // The main connection is open while the server reports (the main window closed it), until
    // both runs have ended.
    const bool verbonden = CDU && !CDU->IBDatabase1.isConnected();
    if (verbonden) {
        CDU->IBDatabase1.connect(CDU->IBDatabase1.params());
    }
    // Closes the connection at most once: Nu clears the flag, so a later call or the destructor
    // does nothing.
    struct TSluit {
        bool sluit;
        void Nu() {
            if (sluit && CDU) {
                CDU->IBDatabase1.disconnect();
            }
            sluit = false;
        }
        ~TSluit() { Nu(); }
    };
    // Shared by both end handlers; whenever the last copy holding it is destroyed, an unclosed
    // connection is closed.
    const auto sluit = std::make_shared<TSluit>(TSluit{verbonden});

    // Made without being shown; it appears only once the server properties have arrived.
    auto* venster = new TfrmVerbose(this);
    QPointer<TfrmVerbose> verslag(venster);
    venster->VoegToe(QStringLiteral("Kenmerken server ") + AdminServerName + QLatin1Char(' ') +
                     Nu());
    const auto eigenschappen = std::make_shared<fb::ServerProperties>(); // set on the worker
    Voer([eigenschappen](fb::Service& s,
                         const TRegelOntvanger&) { *eigenschappen = s.serverProperties(); },
         [](const QString&) {}, nullptr,
         [this, sluit, verslag, eigenschappen](const std::exception_ptr& fout) {
             if (fout) {
                 sluit->Nu();
                 // After a failed first run, the unshown window is deleted outright; the QPointer
                 // makes this do nothing if the window is already gone.
                 delete verslag.data();
                 ToonFout(fout);
                 return;
             }
             // The user closed the window in the meantime, so no statistics are asked for.
             if (!verslag) {
                 sluit->Nu();
                 return;
             }
             for (const QString& r : ServerEigenschappen(*eigenschappen, AdminDatabaseFile)) {
                 verslag->VoegToe(r);
             }
             verslag->setWindowTitle(QStringLiteral("Verslag databestandkengetallen"));
             verslag->VoegToe(QStringLiteral("Databestandkengetallen ") + Nu());
             verslag->show();
             verslag->VoegToe(QStringLiteral("Database Stats - ") + AdminDatabaseName);
             const fb::ServiceRequest opdracht = fb::ServiceRequest::statistics(
                 AdminDatabaseFile, KengetalOptie(cbStats->currentText()));
             // Started from inside the first run's end handler, where taak_ is already null, so
             // Voer accepts it and ServiceKlaar is emitted only after this second run.
             VoerNaarVerslag(opdracht, verslag, true,
                             [sluit, verslag](const std::exception_ptr& statistiekFout) {
                                 sluit->Nu();
                                 if (!statistiekFout) {
                                     if (verslag) {
                                         verslag->VoegToe(QStringLiteral("Done"));
                                     }
                                     return;
                                 }
                                 // The statistics window stays, ending with the error; the
                                 // error is told as well.
                                 if (verslag) {
                                     for (const QString& r : Regels(Melding(statistiekFout))) {
                                         verslag->VoegFoutToe(r);
                                     }
                                 }
                                 ToonFout(statistiekFout);
                             });
         });
}

// ---- Opening from the main window ----------------------------------------------------------

QString BeheerNietToegestaanTekst() {
    return QStringLiteral("Backup, terugzetten, valideren en kengetallen van het databestand "
                          "zijn voor de databasebeheerder; uw rol mag ze niet gebruiken.");
}

void ToonBeheerInstrument(TBeheerPagina pagina) {
    // Does nothing when no tool window exists.
    if (frmAdminTool == nullptr) {
        return;
    }
    // Whichever command opens it: every page of the tool is the database administrator's.
    if (!IsDatabasebeheerder()) {
        sys::dialogs().messageDlg(BeheerNietToegestaanTekst(), sys::MessageKind::Error,
                                  sys::Button::Ok);
        return;
    }
    TfrmAdminTool& tool = *frmAdminTool;
    // The values of the database that is open now (the user may have logged on to another).
    tool.LoginExecute();
    // Stops when the database cannot be closed for administration; since heropen is declared
    // below, nothing is reopened then.
    if (!SluitVoorBeheer()) {
        return;
    }
    // From here on, OpenNaBeheer runs when the function leaves, whether execModal returns or
    // throws; runGuarded keeps its errors inside the destructor.
    struct TOpen {
        ~TOpen() {
            widgets::runGuarded([] { OpenNaBeheer(); });
        }
    } heropen;
    // The tool works on the database that is open now.
    AdminDatabaseName = Databasebestand;
    tool.edtDatabaseName->setText(Databasebestand);
    QWidget* pagina_ = nullptr;
    switch (pagina) {
    case TBeheerPagina::Backup:
        pagina_ = tool.tabBackup;
        break;
    case TBeheerPagina::Terugzetten:
        pagina_ = tool.tabRestore;
        break;
    case TBeheerPagina::Valideren:
        pagina_ = tool.tabValidate;
        break;
    case TBeheerPagina::Kengetallen:
        pagina_ = tool.tabStatistics;
        break;
    }
    // Each enumerator selects its own tab before the dialog opens.
    tool.PCAdmin->setCurrentWidget(pagina_);
    // Modal, so the database stays closed until the tool is dismissed.
    sys::execModal(tool);
}
