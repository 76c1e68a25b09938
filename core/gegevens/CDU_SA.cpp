/*
 * Builds and runs the central data module: one connection with separate transactions for
 * employees, day rows, leave arrangements, options and numbering; the employee set with its nested
 * details; and a day set holding one employee's (or everyone's) rows of the working year. Opening
 * connects, checks the database, and derives the user's access from the server account and
 * TOEGANG. That access sets the employee query shared by the tree and the day rows before any set
 * opens. Saves go through BewaarWijzigingen; the day save first locks and compares each touched
 * employee's rows. Stored procedures are prepared only after opening succeeded.
 */
#include "core/gegevens/CDU_SA.h"

#include "core/basis/Datumfuncties.h"
#include "core/basis/HoofdvensterKoppeling.h"
#include "core/basis/Inlogwaarden.h"
#include "core/gegevens/OptiesRecord.h"
#include "core/gegevens/Rollen.h"
#include "core/gegevens/SchemaUpgrade.h"
#include "core/gegevens/ULogin.h"
#include "core/gegevens/WerknemerJaar.h"
#include "data/ControlsDisabled.h"
#include "data/Error.h"
#include "fb/FbError.h"
#include "system/BusyCursor.h"
#include "system/Clock.h"
#include "system/ConvertError.h"
#include "system/Dialogs.h"
#include "system/ShowException.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <set>
#include <utility>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

const QString kWerknemerSql = QStringLiteral("select * from WERKNEMER");
// The working year's bounds; every query built from it gets one of the narrowing tails below, and
// with a user condition also a subquery on WERKNEMER.
const QString kDagSql =
    QStringLiteral("select * from DAG where\n(DAG between :BEGINTHISYEAR and :ENDTHISYEAR)");

} // namespace

namespace {

// The key fields name the row on update and delete; only the day and option providers turn
// autoRefresh off.
data::ProviderOptions Schrijfwijze(const QString& tabel, const QStringList& sleutel,
                                   bool autoRefresh = true) {
    data::ProviderOptions o;
    o.tableName = tabel;
    o.keyFields = sleutel;
    o.autoRefresh = autoRefresh;
    return o;
}

const QString kNr = QStringLiteral("WERKNEMERNUMMER");

// The day rows of the working year, of the employees the user may see, within narrower dates
// (VANDAG to TOTDAG): of one employee (DAGWERKNEMER), or of all of them.
const QString kEenWerknemer =
    QStringLiteral("\nand WERKNEMERNUMMER = :DAGWERKNEMER and DAG between :VANDAG and :TOTDAG");
const QString kAlleWerknemers = QStringLiteral("\nand DAG between :VANDAG and :TOTDAG");

// With a user condition the day rows are limited to the employees that condition lets the user
// see, so the day set holds no other employees' rows. Its ? parameters are those of
// WerknemerQuery, which ZetDagQuery passes along.
QString DagQuery(const QString& voorwaarde, const QString& keuze) {
    if (voorwaarde.isEmpty()) {
        return kDagSql + keuze;
    }
    return kDagSql + keuze +
           QStringLiteral(
               "\nand WERKNEMERNUMMER in (select WERKNEMERNUMMER from WERKNEMER where ") +
           voorwaarde + QStringLiteral(")");
}

// The server account the connection is logged on as, exactly as the engine names it (a name
// given without quotes is the account in upper case), and its SQL role.
struct TAccount {
    QString Naam;
    QString Rol;
};

// Read in its own scope and committed at once, so no snapshot stays open; trimmed, so comparisons
// with plain names such as SYSDBA hold.
TAccount Account(fb::Transaction& transaction) {
    fb::TransactionScope scope(transaction);
    const auto rij = fb::selectRow(
        transaction, QStringLiteral("select CURRENT_USER, CURRENT_ROLE from RDB$DATABASE"));
    scope.commit();
    return {rij.at(0).toString().trimmed(), rij.at(1).toString().trimmed()};
}

QString TabelOmschrijving(const QString& tabel) {
    static const std::pair<const char*, const char*> kTabellen[] = {
        {"WERKNEMER", "de werknemergegevens"},
        {"AANSTELLINGEN", "de aanstellingsgegevens"},
        {"VERLOF", "de verlofgegevens"},
        {"CAOLIJST", "de toegekende CAO-verlofregelingen"},
        {"NAW", "de NAW-gegevens"},
        {"ZIEK", "de ziektegegevens"},
        {"CAO", "de CAO-verlofregelingen"},
        {"DAG", "de Dagenadministratie"},
        {"OPTIE", "uw opties"},
    };
    // The table name is matched without regard to case; an unknown table is named as it stands.
    for (const auto& [naam, omschrijving] : kTabellen) {
        if (tabel.compare(QString::fromUtf8(naam), Qt::CaseInsensitive) == 0) {
            return QString::fromUtf8(omschrijving);
        }
    }
    return QStringLiteral("de tabel ") + tabel;
}

} // namespace

QString StandaardReconcileMelding() {
    return QStringLiteral("Uw wijzigingen zijn niet doorgevoerd, omdat") + kCrLf +
           QStringLiteral("het betreffende record niet toegankelijk is.") + kCrLf +
           QStringLiteral("Mogelijk is het gewijzigd door een andere gebruiker.") + kCrLf +
           QStringLiteral("Uw gegevens zijn ververst. Probeer zonodig opnieuw.");
}

QString DagConflictMelding() {
    return QStringLiteral(
               "Uw wijzigingen aan de Dagenadministratie kunnen niet worden doorgevoerd,") +
           kCrLf + QStringLiteral("omdat het record niet toegankelijk is. Mogelijk heeft ") +
           kCrLf +
           QStringLiteral("een andere gebruiker de records gewijzigd. Uw gegevens zijn ververst.") +
           kCrLf + QStringLiteral("U kunt het later opnieuw proberen.");
}

// The open employee set is asked first; it knows only the employees the user's query loaded.
QString WerknemerAanduiding(std::int32_t werknemer) {
    QString naam;
    if (CDU && CDU->TbWerknemer && CDU->TbWerknemer->isActive()) {
        const QString nr = QStringLiteral("WERKNEMERNUMMER");
        const QString voornaam =
            CDU->TbWerknemer->lookup(nr, {werknemer}, QStringLiteral("VOORNAAM")).toString();
        const QString achternaam =
            CDU->TbWerknemer->lookup(nr, {werknemer}, QStringLiteral("NAAM")).toString();
        naam = QString(voornaam + QLatin1Char(' ') + achternaam).trimmed();
    }
    if (naam.isEmpty() && CDU && CDU->IBDatabase1.isConnected()) {
        // No longer among the user's employees (moved meanwhile): the database still knows it.
        try {
            // Its own short transaction, committed after the read, so none of the module's
            // transactions is touched while a save is under way.
            fb::Transaction lees(CDU->IBDatabase1, fb::TransactionOptions::readCommittedNoWait());
            const auto rij = fb::selectRow(lees,
                                           QStringLiteral("select VOORNAAM, NAAM from WERKNEMER "
                                                          "where WERKNEMERNUMMER = ?"),
                                           {werknemer});
            if (!rij.empty()) {
                naam = QString(rij[0].toString() + QLatin1Char(' ') + rij[1].toString()).trimmed();
            }
            lees.commit();
        } catch (const std::exception&) {
            // The number alone names it.
        }
    }
    // Gives "Jan Jansen (nummer 12)" with a name, or "(nummer 12)" alone when none was found.
    return (naam.isEmpty() ? QString() : naam + QLatin1Char(' ')) +
           QStringLiteral("(nummer %1)").arg(werknemer);
}

QString JaarDagenConflictMelding(std::int32_t werknemer, const std::vector<double>& dagen) {
    const QString crLf = QStringLiteral("\r\n");
    QString tekst = DagConflictMelding() + crLf + QStringLiteral("Werknemer: ") +
                    WerknemerAanduiding(werknemer);
    if (!dagen.empty()) {
        // At most ten dates are listed, in the order given: fourteen dates list the first ten and
        // add " en nog 4 andere".
        constexpr std::size_t kGenoemd = 10;
        QStringList lijst;
        for (std::size_t i = 0; i < dagen.size() && i < kGenoemd; ++i) {
            lijst << KorteDatumTekst(dagen[i]);
        }
        tekst += crLf + (dagen.size() == 1 ? QStringLiteral("Dag: ") : QStringLiteral("Dagen: ")) +
                 lijst.join(QStringLiteral(", "));
        if (dagen.size() > kGenoemd) {
            tekst += QStringLiteral(" en nog %1 andere").arg(dagen.size() - kGenoemd);
        }
    }
    return tekst;
}

QString ApplyFoutmelding(const data::ReconcileError& fout) {
    // The database's refusal in the words every database error is told in; a refusal by the
    // rights names the employee whose data it was.
    QString tekst = QStringLiteral("Uw wijzigingen aan ") + TabelOmschrijving(fout.tableName) +
                    QStringLiteral(" zijn niet opgeslagen.") + kCrLf +
                    (fout.databaseError ? fout.databaseError->text() : fout.message);
    if (fout.databaseError && fout.databaseError->isPermissionDenied()) {
        const QString nr = QStringLiteral("WERKNEMERNUMMER");
        // A deleted row has no new values, so the employee number comes from the old ones.
        const data::Value werknemer =
            fout.newValues.empty() ? fout.oldValue(nr) : fout.newValue(nr);
        if (!werknemer.isNull()) {
            tekst += kCrLf + QStringLiteral("Werknemer: ") + WerknemerAanduiding(werknemer.toInt());
        }
    }
    return tekst;
}

// ---- Construction -------------------------------------------------------------------------

TCDU::TCDU(QObject* parent)
    : QObject(parent)
    , TranWerknemer(IBDatabase1, fb::TransactionOptions::readCommittedNoWait())
    , TranDag(std::make_unique<fb::Transaction>(IBDatabase1,
                                                fb::TransactionOptions::readCommittedNoWait()))
    , TranCao(IBDatabase1, fb::TransactionOptions::readCommittedNoWait())
    , TranOpties(IBDatabase1, fb::TransactionOptions::readCommittedNoWait())
    , TranNummer(IBDatabase1, fb::TransactionOptions::readCommittedNoWait())
    , IBTransaction1(IBDatabase1, fb::TransactionOptions::serverDefaults())
    , IBEventAlerter1(IBDatabase1) {
    // Until the database opens: the year a year value starts with.
    Werkjaar = StandaardWerkjaar;
    // The employee tree: cascading deletes and key changes are left to the database.
    data::ProviderOptions werknemer = Schrijfwijze(QStringLiteral("WERKNEMER"), {kNr});
    // A deleted or renumbered employee takes its nested rows along in the database rather than in
    // the cache.
    werknemer.cascadeDeletes = true;
    werknemer.cascadeUpdates = true;
    TbPWerknemer = std::make_shared<data::FbProvider>(TranWerknemer, kWerknemerSql, werknemer);
    // Every detail provider shares TranWerknemer with the employee provider and is keyed by
    // employee plus its own fields.
    const auto detail = [this](const QString& sql, const QString& tabel,
                               const QStringList& sleutel) {
        return std::make_shared<data::FbProvider>(TranWerknemer, sql, Schrijfwijze(tabel, sleutel));
    };
    TbPZiek = detail(QStringLiteral("select * from ZIEK where werknemernummer = :werknemernummer"),
                     QStringLiteral("ZIEK"), {kNr});
    TbPNaw = detail(QStringLiteral("select * from NAW where werknemernummer = :werknemernummer"),
                    QStringLiteral("NAW"), {kNr});
    TbPCaoLijst =
        detail(QStringLiteral("select * from CAOLIJST where werknemernummer = :werknemernummer"),
               QStringLiteral("CAOLIJST"), {kNr, QStringLiteral("CAONUMMER")});
    TbPVerlof =
        detail(QStringLiteral("select * from VERLOF where werknemernummer = :werknemernummer"),
               QStringLiteral("VERLOF"), {kNr, QStringLiteral("JAAR")});
    tbPAanstellingen = detail(
        QStringLiteral("select * from AANSTELLINGEN where WERKNEMERNUMMER = :WERKNEMERNUMMER"),
        QStringLiteral("AANSTELLINGEN"),
        {kNr, QStringLiteral("BEGINDATUM"), QStringLiteral("EINDDATUM"), QStringLiteral("SOORT")});
    tbPToegang =
        detail(QStringLiteral("select * from TOEGANG where werknemernummer = :werknemernummer"),
               QStringLiteral("TOEGANG"), {QStringLiteral("GEBRUIKERSNAAM")});

    // Each detail provider becomes a nested field of the employee set; the detail data sets built
    // by genest read those fields, so they show the current employee's rows.
    TbWerknemer = std::make_unique<data::DataSet>();
    TbWerknemer->setProvider(TbPWerknemer);
    TbWerknemer->addNestedField(QStringLiteral("TbWerknemerTbPZiek"), TbPZiek);
    TbWerknemer->addNestedField(QStringLiteral("TbWerknemerTbPNaw"), TbPNaw);
    TbWerknemer->addNestedField(QStringLiteral("TbWerknemerTbPCaoLijst"), TbPCaoLijst);
    TbWerknemer->addNestedField(QStringLiteral("TbWerknemerTbPVerlof"), TbPVerlof);
    TbWerknemer->addNestedField(QStringLiteral("TbWerknemertbPAanstellingen"), tbPAanstellingen);
    TbWerknemer->addNestedField(QStringLiteral("TbWerknemertbPToegang"), tbPToegang);
    TbWerknemer->setIndexFieldNames(QStringLiteral("Naam;Voornaam"));
    const auto genest = [this](const QString& veld, const QString& volgorde) {
        auto d = std::make_unique<data::DataSet>();
        d->setDataSetField(*TbWerknemer, veld);
        d->setIndexFieldNames(volgorde);
        return d;
    };
    const QString opNummer = QStringLiteral("Werknemernummer");
    TbZiek = genest(QStringLiteral("TbWerknemerTbPZiek"), opNummer);
    TbNAW = genest(QStringLiteral("TbWerknemerTbPNaw"), opNummer);
    TbCaoLijst = genest(QStringLiteral("TbWerknemerTbPCaoLijst"),
                        QStringLiteral("Werknemernummer;CaoNummer"));
    TbVerlof = genest(QStringLiteral("TbWerknemerTbPVerlof"), opNummer);
    TbAanstellingen = genest(QStringLiteral("TbWerknemertbPAanstellingen"), opNummer);
    tbToegang = genest(QStringLiteral("TbWerknemertbPToegang"), opNummer);
    // The access rows are only read; nothing in the program changes them.
    tbToegang->setReadOnly(true);

    // The leave arrangements, and their name and validity beside each assigned one.
    data::ProviderOptions cao = Schrijfwijze(QStringLiteral("CAO"), {QStringLiteral("CAONUMMER")});
    cao.quotedNames = true;
    tbPCao = std::make_shared<data::FbProvider>(TranCao, QStringLiteral("select * from CAO"), cao);
    TbCao = std::make_unique<data::DataSet>();
    TbCao->setProvider(tbPCao);
    TbCao->setIndexFieldNames(QStringLiteral("CaoNummer"));
    const QString caoNr = QStringLiteral("CAONUMMER");
    // Name and validity come from TbCao by CAONUMMER, so TbCao has to be open for them to show;
    // OpenDatabase opens it before the employees.
    TbCaoLijst
        ->addLookupField(QStringLiteral("CAONAAM"), data::FieldType::String, 50, *TbCao, caoNr,
                         caoNr, QStringLiteral("CAONAAM"))
        .setDisplayLabel(QStringLiteral("CAO-naam"));
    TbCaoLijst
        ->addLookupField(QStringLiteral("Geldigvan"), data::FieldType::Date, 0, *TbCao, caoNr,
                         caoNr, QStringLiteral("GELDIGVAN"))
        .setDisplayLabel(QStringLiteral("Geldig van"));
    TbCaoLijst
        ->addLookupField(QStringLiteral("Geldigtot"), data::FieldType::Date, 0, *TbCao, caoNr,
                         caoNr, QStringLiteral("GELDIGTOT"))
        .setDisplayLabel(QStringLiteral("Geldig tot"));

    // The day rows of the working year, one employee at a time.
    TbPDag = std::make_shared<data::FbProvider>(
        *TranDag, DagQuery({}, kEenWerknemer),
        Schrijfwijze(QStringLiteral("DAG"),
                     {kNr, QStringLiteral("DAG"), QStringLiteral("TIJDSOORT")}, false));
    // The provider above is keyed on employee, day and time kind and starts with the one-employee
    // tail; the set is first opened by OpenDagRijen, which sets every parameter.
    TbDag = std::make_unique<data::DataSet>();
    TbDag->setProvider(TbPDag);
    TbDag->setIndexFieldNames(QStringLiteral("Werknemernummer;Dag;Tijdsoort"));

    // The numbering table gets only its name and quoted names, no key fields.
    data::ProviderOptions nummer;
    nummer.tableName = QStringLiteral("NUMMER");
    nummer.quotedNames = true; // "OFFSET"
    TbNummer = std::make_unique<data::DataSet>();
    TbNummer->setProvider(std::make_shared<data::FbProvider>(
        TranNummer, QStringLiteral("select * from NUMMER"), nummer));

    TbOpties = std::make_unique<data::DataSet>();
    TbOpties->setProvider(std::make_shared<data::FbProvider>(
        TranOpties, QStringLiteral("select * from OPTIE"),
        Schrijfwijze(QStringLiteral("OPTIE"),
                     {kNr, QStringLiteral("CATEGORIE"), QStringLiteral("OPTIELABEL")}, false)));
    TbOpties->setIndexFieldNames(QStringLiteral("WERKNEMERNUMMER;CATEGORIE;OPTIELABEL"));

    // Events.
    TbWerknemer->setAfterInsert(
        [this](data::DataSet& ds) { ds.fieldByName(kNr).setAsInteger(NieuwWerknemernummer()); });
    // Each post resets the count, so the first conflict of the next save refreshes and later ones
    // cancel.
    TbWerknemer->setBeforePost([this](data::DataSet&) { WerknemerConflicten = 0; });
    // A new appointment takes the current employee's number and the roster length from the
    // options.
    TbAanstellingen->setAfterInsert([this](data::DataSet& ds) {
        ds.fieldByName(kNr).setAsInteger(TbWerknemer->fieldByName(kNr).asInteger());
        ds.fieldByName(QStringLiteral("ROOSTERDUUR")).setAsInteger(Opties.LengteTaakcyclus);
    });
    // Each edit of an appointment fetches a fresh server stamp through its own short procedure
    // call.
    TbAanstellingen->setAfterEdit([this](data::DataSet& ds) {
        ds.fieldByName(QStringLiteral("TIJDSTEMPEL")).setAsDateTime(GetTijdstempel());
    });
    // Leave rows always carry the working year, on insert and on edit, matching the year filter
    // ZetWerkjaar puts on TbVerlof.
    const auto werkjaar = [this](data::DataSet& ds) {
        ds.fieldByName(QStringLiteral("JAAR")).setAsInteger(Werkjaar);
    };
    TbVerlof->setAfterInsert(werkjaar);
    TbVerlof->setAfterEdit(werkjaar);
    TbCao->setAfterInsert([this](data::DataSet& ds) {
        ds.fieldByName(QStringLiteral("CAONUMMER")).setAsInteger(NieuwCaonummer());
    });

    // Conflicts: the nested tables use their master's handler.
    TbWerknemer->setOnReconcileError(
        [this](const data::ReconcileError& e) { return WerknemerReconcile(e); });
    // TbCao is no nested set but shares the employee handler, and with it WerknemerConflicten.
    TbCao->setOnReconcileError(
        [this](const data::ReconcileError& e) { return WerknemerReconcile(e); });
    // Day conflicts are counted in DagConflicten, which BewaarDagen resets and reads.
    TbDag->setOnReconcileError([this](const data::ReconcileError& e) { return DagReconcile(e); });

    // Each change of the current employee updates the record number, the status panels and the
    // department list.
    connect(TbWerknemer.get(), &data::DataSet::dataChange, this,
            [this](const data::Field*) { DSWerknemerDataChange(); });
    // Only the Shutdown event is registered; OpenDatabase registers it once the connection is
    // open.
    IBEventAlerter1.setEvents({QStringLiteral("Shutdown")});
    connect(&IBEventAlerter1, &fb::EventAlerter::eventAlert, this,
            [this](const QString& naam, int) { IBEventAlerter1EventAlert(naam); });
}

TCDU::~TCDU() {
    // Ends what is still open while every data set still listens for it.
    try {
        IBDatabase1.disconnect();
    } catch (const std::exception&) {
        // Going away regardless: the server rolls back what it still holds.
    }
}

// ---- Opening and closing ------------------------------------------------------------------

bool TCDU::DataModuleCreate() {
    // Connection parameters come from the login values; the connection itself is made here, and
    // OpenDatabase reuses it.
    Ingelogd = MaakVerbinding(IBDatabase1, Servernaam, Databasebestand, Gebruikersnaam, Wachtwoord,
                              SqlRol, Verbindingsprotocol);
    if (!Ingelogd) {
        return true; // cancelled: the program goes on without data
    }
    // A database that cannot be opened ends the program: quit is queued so it runs once the event
    // loop does, and false tells the caller.
    if (!OpenDatabase()) {
        if (QCoreApplication::instance() != nullptr) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                      Qt::QueuedConnection);
        }
        return false;
    }
    // The conflict text of the employee and CAO saves is set only after a successful opening.
    ReconcileMelding = StandaardReconcileMelding();
    if (HoofdvensterKoppeling != nullptr) {
        HoofdvensterKoppeling->ZetRecordnummer(QStringLiteral("Nr = ") +
                                               QString::number(TbWerknemer->recNo()));
    }
    return true;
}

bool TCDU::OpenDatabase(bool behoudWerkjaar) {
    sys::BusyCursor bezig;
    try {
        // An existing connection is reused; otherwise its own stored parameters connect it.
        if (!IBDatabase1.isConnected()) {
            IBDatabase1.connect(IBDatabase1.params());
        }
        // The maintenance-shutdown check and the schema upgrade run before any data set opens; a
        // failure here is shown and nothing opens.
        WeigerOnderhoudsstand(IBDatabase1);
        WerkSchemaBij(IBTransaction1);
        if (!IBEventAlerter1.isRegistered()) {
            IBEventAlerter1.registerEvents();
        }
    } catch (const std::exception& e) {
        // A file in maintenance shutdown lets in no user but its owner.
        const auto* fout = dynamic_cast<const fb::Error*>(&e);
        sys::showError(QStringLiteral("Kevamo database kan niet worden geopend.") + kCrLf +
                       (fout != nullptr && fout->isShutdown()
                            ? OnderhoudsstandTekst(IBDatabase1.params().database)
                            : sys::errorText(e)));
        return false;
    }
    try {
        // Access comes first: it sets the employee and day queries and drops the nested sets the
        // user may not read, so every open below runs the narrowed queries. A missing right throws
        // and lands in the catch below.
        PasToegangToe();
        TbNummer->open();
        // Keeping the year only reopens the options unfiltered; otherwise the start options set
        // CDU->Werkjaar, the year LaadStartOpties wrote.
        if (behoudWerkjaar) {
            TbOpties->setFiltered(false);
            TbOpties->open();
        } else {
            LaadStartOpties();
            // The year read from the options of the central data module, also when this is
            // another copy of it.
            Werkjaar = CDU->Werkjaar;
        }
        // TbCao opens before the employees so the CAO lookup fields of TbCaoLijst find their
        // values.
        TbCao->open();
        TbWerknemer->open();
        // TbVerlof is gone when the user may not read leave, since PasToegangToe dropped it.
        if (TbVerlof) {
            TbVerlof->fieldByName(QStringLiteral("WET_VERLOFTEGOED")).setDefaultValue(0.0);
            // Hours of the leave balances show with two decimals.
            for (const auto* uren : {"TEGOEDVERLOFUREN", "VERLOFTOESLAG", "UITBETAALDEATV",
                                     "UITBETAALDVERLOF", "WET_VERLOFTEGOED"}) {
                TbVerlof->fieldByName(QString::fromLatin1(uren))
                    .setDisplayFormat(QStringLiteral("0.00"));
            }
        }
        {
            // Every department already in use, in the order first met: each one once, read in
            // place without moving through the employees.
            data::ControlsDisabled stil(TbWerknemer.get());
            if (HoofdvensterKoppeling != nullptr) {
                const data::Field& afdeling = TbWerknemer->fieldByName(QStringLiteral("AFDELING"));
                QSet<QString> gezien;
                // valueAt reads record nr without moving the cursor; names differing only in case
                // count once, so "Zorg" and "ZORG" give one entry.
                const int aantal = TbWerknemer->recordCount();
                for (int nr = 1; nr <= aantal; ++nr) {
                    const QString naam = TbWerknemer->valueAt(nr, afdeling).toString();
                    if (!naam.isEmpty() && !gezien.contains(naam.toCaseFolded())) {
                        gezien.insert(naam.toCaseFolded());
                        VoegAfdelingToe(naam);
                    }
                }
            }
            // The cursor is left on the first employee, which DataModuleCreate reports as the
            // record number.
            TbWerknemer->first();
        }
        // From here the stored procedures may be prepared; Procedure refuses before.
        proceduresOpen_ = true;
        if (IBTransaction1.inTransaction()) {
            IBTransaction1.commit(); // preparing started it; a snapshot is not kept open
        }
        // The day rows are read per employee when first needed.
        OpenDagRijen(DatumVanJMD(Werkjaar, 1, 1), DatumVanJMD(Werkjaar, 12, 31));
    } catch (const std::exception& e) {
        // A failure after the connection opened leaves it connected; the caller sees false.
        sys::showError(QStringLiteral("Kevamo tabellen kunnen niet geopend worden.") + kCrLf +
                       sys::errorText(e));
        return false;
    }
    return true;
}

void TCDU::SluitDatabase() {
    // Pending employee changes are saved and reported first; what the database refuses is lost
    // with the connection.
    if (WerknemersGewijzigd()) {
        // What the database refuses was reported; it goes with the connection.
        BewaarWerknemers(-1);
    }
    // The employee transaction is ended before the sets close; a failed commit is ignored because
    // only reads remain in it.
    if (TranWerknemer.inTransaction()) {
        try {
            TranWerknemer.commit();
        } catch (const std::exception&) {
            // Only reads are left in it; closing the connection ends it anyway.
        }
    }
    // Procedures cannot be prepared again until the next opening; the cached statements and
    // prepared procedures go before the connection they belong to.
    proceduresOpen_ = false;
    VasteOpdrachten.clear();
    IBSPGetTimeStamp.reset();
    IBSPGETCAONUMMER.reset();
    IBSPGetWerknemernummer.reset();
    // Closing the connection closes every data set on it.
    TbWerknemer->close();
    TbCao->close();
    // TbDag is null when the user had no right to read day rows.
    if (TbDag) {
        TbDag->close();
    }
    TbNummer->close();
    TbOpties->close();
    IBDatabase1.disconnect();
}

TOpslagResultaat TCDU::BewaarWerknemers(int maxFouten) {
    return ToonOpslagResultaat(BewaarWerknemersZonderMelding(maxFouten));
}

// The employees are saved in TranWerknemer with the caller's error limit and the standard conflict
// text.
TOpslagResultaat TCDU::BewaarWerknemersZonderMelding(int maxFouten) {
    TOpslagOpdracht opdracht;
    opdracht.Dataset = TbWerknemer.get();
    opdracht.Transactie = &TranWerknemer;
    opdracht.Gegevens = QStringLiteral("de werknemergegevens");
    opdracht.MaxFouten = maxFouten;
    opdracht.ConflictMelding = ReconcileMelding;
    const TOpslagResultaat resultaat = BewaarWijzigingen(opdracht);
    // The main window is told after every attempt, whatever the outcome.
    if (HoofdvensterKoppeling != nullptr) {
        HoofdvensterKoppeling->WerknemersOpgeslagen();
    }
    return resultaat;
}

// A row still being edited, not yet posted, counts as a change as well.
bool TCDU::WerknemersGewijzigd() const {
    return TbWerknemer && TbWerknemer->isActive() &&
           (TbWerknemer->changeCount() > 0 || TbWerknemer->isEditing());
}

void TCDU::BewaarWerknemersBijAfsluiten() {
    if (!WerknemersGewijzigd()) {
        return;
    }
    // What the database accepts is committed; what cannot be stored is reported and goes with
    // the program.
    BewaarWerknemers(-1);
    // What still could not be stored is cancelled, so nothing pending remains when the program
    // ends.
    if (WerknemersGewijzigd()) {
        TbWerknemer->cancelUpdates();
    }
}

void TCDU::ZetWerknemerFilter(data::FilterCallback filter) {
    if (!TbWerknemer) {
        return;
    }
    // Setting a callback turns filtering on; clearing turns it off before removing the callback
    // and any text filter.
    if (filter) {
        TbWerknemer->setFilterCallback(std::move(filter));
        TbWerknemer->setFiltered(true);
    } else {
        TbWerknemer->setFiltered(false);
        TbWerknemer->setFilterCallback({});
        TbWerknemer->setFilter(QString());
    }
}

void TCDU::ZetWerknemerVolgorde(const QString& velden) {
    if (TbWerknemer) {
        TbWerknemer->setIndexFieldNames(velden);
    }
}

void TCDU::NaarEersteWerknemer() {
    if (TbWerknemer && TbWerknemer->isActive()) {
        TbWerknemer->first();
    }
}

// The arrangements are saved whole in TranCao and the outcome is shown at once.
TOpslagResultaat TCDU::BewaarCao() {
    TOpslagOpdracht opdracht;
    opdracht.Dataset = TbCao.get();
    opdracht.Transactie = &TranCao;
    opdracht.Gegevens = QStringLiteral("de CAO-verlofregelingen");
    opdracht.Geheel = true;
    opdracht.ConflictMelding = ReconcileMelding;
    return ToonOpslagResultaat(BewaarWijzigingen(opdracht));
}

namespace {

// The pending changes of the day rows by employee: the days they touch, and the rows of those
// days as they were loaded (the rows shown, with the changed ones as they were before).
struct TDagWijzigingenVan {
    // Days truncated to whole dates, sorted and each once; the lock check and the database read
    // use the first and the last as their range.
    std::set<double> Dagen;
    std::vector<TDagRij> Voor;  // the loaded rows that were changed or deleted
    std::vector<TDagRij> Nieuw; // the rows as changed or inserted
};

// Positions follow the field list BewaarDagen passes to pendingChanges: number, day, time kind,
// begin, end, stamp.
TDagRij DagRijVan(const std::vector<fb::Value>& v) {
    return {v[0].toInt(),    v[1].toDouble(), v[2].toInt(),
            v[3].toDouble(), v[4].toDouble(), v[5].toDouble()};
}

// The day is compared on its whole part, so a time in the stored date does not split one key.
bool ZelfdeSleutel(const TDagRij& a, const TDagRij& b) {
    return a.Werknemernummer == b.Werknemernummer && std::trunc(a.Dag) == std::trunc(b.Dag) &&
           a.Tijdsoort == b.Tijdsoort;
}

} // namespace

TOpslagResultaat TCDU::BewaarDagen() {
    // Reset before the save; DagReconcile and the checks below add to it.
    DagConflicten = 0;
    TOpslagOpdracht opdracht;
    opdracht.Dataset = TbDag.get();
    opdracht.Transactie = TranDag.get();
    opdracht.Gegevens = QStringLiteral("de Dagenadministratie");
    // Saved whole, with no error tolerated; the day conflict text is the message for a conflict
    // met while storing.
    opdracht.Geheel = true;
    opdracht.MaxFouten = 0;
    opdracht.ConflictMelding = DagConflictMelding();
    // Runs before the changes are written, inside TranDag; a TOpslagConflict thrown here stops the
    // save with nothing written.
    opdracht.Voorbereid = [this] {
        // A day is saved whole, as the year buffer's save does it: per employee whose rows
        // changed, first the lock, then the check that the database still holds the rows of
        // every day touched as they were loaded.
        std::map<std::int32_t, TDagWijzigingenVan> perWerknemer;
        // Each pending change gives its old row (update or delete) and its new row (insert or
        // update); both mark their day, so every day touched by any change is compared whole.
        for (const data::DataSet::PendingChange& w : TbDag->pendingChanges(
                 QStringLiteral("WERKNEMERNUMMER;DAG;TIJDSOORT;BEGINTIJD;EINDTIJD;TIJDSTEMPEL"))) {
            if (!w.original.empty()) {
                const TDagRij rij = DagRijVan(w.original);
                perWerknemer[rij.Werknemernummer].Dagen.insert(std::trunc(rij.Dag));
                perWerknemer[rij.Werknemernummer].Voor.push_back(rij);
            }
            if (!w.current.empty()) {
                const TDagRij rij = DagRijVan(w.current);
                perWerknemer[rij.Werknemernummer].Dagen.insert(std::trunc(rij.Dag));
                perWerknemer[rij.Werknemernummer].Nieuw.push_back(rij);
            }
        }
        // Controls stay quiet while the range reads below move through the day set.
        const data::ControlsDisabled stil(TbDag.get());
        for (const auto& [werknemer, w] : perWerknemer) {
            const std::vector<double> dagen(w.Dagen.begin(), w.Dagen.end());
            // The lock is taken in TranDag before reading, so the comparison and the write happen
            // under the same lock; a lock that cannot be had is a conflict for the whole save.
            if (!VergrendelWerknemer(*TranDag, werknemer)) {
                ++DagConflicten;
                throw TOpslagConflict(JaarDagenConflictMelding(werknemer, dagen));
            }
            // The database's present rows from the first to the last touched day, read after the
            // lock.
            const std::vector<TDagRij> nu =
                DagRijenInDatabase(*TranDag, werknemer, dagen.front(), dagen.back());
            std::vector<TDagRij> geladen;
            // The rows as loaded are rebuilt: the set's rows of that range, minus those a pending
            // change replaced, plus the versions from before the change. A row of 5 March edited
            // from 08:00 to 09:00 is compared as 08:00.
            for (const TDagRij& rij :
                 LeesDagRijen(*TbDag, werknemer, dagen.front(), dagen.back())) {
                if (std::none_of(w.Nieuw.begin(), w.Nieuw.end(),
                                 [&](const TDagRij& n) { return ZelfdeSleutel(n, rij); })) {
                    geladen.push_back(rij);
                }
            }
            geladen.insert(geladen.end(), w.Voor.begin(), w.Voor.end());
            std::vector<double> anders;
            // Only the touched days are compared; another day inside the range may differ without
            // making a conflict of this save.
            for (double datum : dagen) {
                if (!ZelfdeDagRijen(datum, geladen, nu)) {
                    anders.push_back(datum);
                }
            }
            // Any differing day stops the save, and the message lists only those days.
            if (!anders.empty()) {
                ++DagConflicten;
                throw TOpslagConflict(JaarDagenConflictMelding(werknemer, anders));
            }
        }
        // Any range ZetDagbereik set is dropped before the changes are written.
        TbDag->cancelRange();
    };
    // After a conflict the set reads the database again and the reading transaction ends.
    opdracht.Herlaad = [this] {
        const data::ControlsDisabled stil(TbDag.get());
        TbDag->refresh();
        if (TranDag->inTransaction()) {
            TranDag->commit(); // only read; the next save takes the lock anew
        }
    };
    return ToonOpslagResultaat(BewaarWijzigingen(opdracht));
}

// ---- Day rows ------------------------------------------------------------------------------

void TCDU::ZetDagQuery() {
    // -1 in dagWerknemer_ means everyone's rows; any other value uses the one-employee tail. The
    // user's employee condition applies in both.
    if (TbPDag) {
        TbPDag->setSql(DagQuery(WerknemerQuery.Voorwaarde,
                                dagWerknemer_ == -1 ? kAlleWerknemers : kEenWerknemer),
                       WerknemerQuery.Parameters);
    }
}

void TCDU::OpenDagRijen(double eerste, double laatste) {
    if (!TbDag) {
        return;
    }
    // A set that is open with nothing pending is refreshed in place; any other is closed and
    // opened again.
    const bool open = TbDag->isActive() && TbDag->changeCount() == 0;
    if (!open) {
        TbDag->close();
    }
    // The set opens for employee 0 over the whole year; the first LaadDagRijen of a real employee
    // then reads that employee's rows.
    dagWerknemer_ = 0;
    jaarVan_ = std::trunc(eerste);
    jaarTot_ = std::trunc(laatste);
    ZetDagQuery();
    TbPDag->setParam(QStringLiteral("BEGINTHISYEAR"), fb::Value::date(jaarVan_));
    TbPDag->setParam(QStringLiteral("ENDTHISYEAR"), fb::Value::date(jaarTot_));
    TbPDag->setParam(QStringLiteral("DAGWERKNEMER"), 0);
    TbPDag->setParam(QStringLiteral("VANDAG"), fb::Value::date(jaarVan_));
    TbPDag->setParam(QStringLiteral("TOTDAG"), fb::Value::date(jaarTot_));
    // Only a transaction this call started is committed, so a save's transaction and the lock it
    // holds are left alone.
    const bool eigenTransactie = !TranDag->inTransaction();
    if (open) {
        // The same rows for every clone of the day data (the reports module's cursor).
        const data::ControlsDisabled stil(TbDag.get());
        TbDag->refresh();
    } else {
        TbDag->open();
    }
    if (eigenTransactie && TranDag->inTransaction()) {
        TranDag->commit();
    }
}

void TCDU::VernieuwDagRijen(std::int32_t werknemer) {
    // Reads again only when nothing is pending, since LeesDagRijenIn would throw otherwise.
    if (DagRijenOpen() && TbDag->changeCount() == 0) {
        LaadDagRijen(werknemer, true);
    }
}

// Rows read for employee 12 from 1 to 31 March hold a request for 12 over 5 to 10 March, not one
// for 12 over the whole year nor one for employee 13.
bool TCDU::HoudtDagRijen(std::int32_t werknemer, double eerste, double laatste) const {
    // Everyone's rows: those of the dates they were read for.
    return dagWerknemer_ == -1 || (werknemer == dagWerknemer_ && dagVan_ <= std::trunc(eerste) &&
                                   std::trunc(laatste) <= dagTot_);
}

void TCDU::LaadDagRijen(std::int32_t werknemer, bool vers) {
    // vers forces a read even when this employee's year is already held.
    if (!TbDag || !TbDag->isActive() || (!vers && HoudtDagRijen(werknemer, jaarVan_, jaarTot_))) {
        return;
    }
    LeesDagRijenIn(werknemer, jaarVan_, jaarTot_);
}

void TCDU::LaadDagRijenVan(std::int32_t werknemer, double eerste, double laatste) {
    if (!TbDag || !TbDag->isActive() || HoudtDagRijen(werknemer, eerste, laatste)) {
        return;
    }
    // The request is cut to the year OpenDagRijen read: 20 December to 10 January of the next year
    // reads up to 31 December.
    LeesDagRijenIn(werknemer, std::max(std::trunc(eerste), jaarVan_),
                   std::min(std::trunc(laatste), jaarTot_));
}

void TCDU::LeesDagRijenIn(std::int32_t werknemer, double van, double tot) {
    // No refresh over pending changes: the caller is told to save first.
    if (TbDag->changeCount() > 0) {
        throw data::Error(QStringLiteral("Er zijn nog wijzigingen in de Dagenadministratie die "
                                         "niet zijn opgeslagen; de dagen kunnen niet worden "
                                         "gelezen."));
    }
    const bool andereQuery = dagWerknemer_ == -1;
    dagWerknemer_ = 0; // nobody's rows for sure until the read succeeded
    if (andereQuery) {
        // Coming from everyone's rows, the one-employee query has to be set again before its
        // parameters.
        ZetDagQuery();
    }
    TbPDag->setParam(QStringLiteral("DAGWERKNEMER"), werknemer);
    TbPDag->setParam(QStringLiteral("VANDAG"), fb::Value::date(van));
    TbPDag->setParam(QStringLiteral("TOTDAG"), fb::Value::date(tot));
    const bool eigenTransactie = !TranDag->inTransaction();
    const data::ControlsDisabled stil(TbDag.get());
    TbDag->refresh(); // the same rows for every clone of the day data
    // Recorded only after the refresh succeeded; an exception leaves 0, so the next load reads
    // again.
    dagWerknemer_ = werknemer;
    dagVan_ = van;
    dagTot_ = tot;
    if (eigenTransactie && TranDag->inTransaction()) {
        TranDag->commit(); // only read; a save reads in its own transaction and keeps it
    }
}

void TCDU::LaadAlleDagRijen(double eerste, double laatste) {
    if (!TbDag || !TbDag->isActive()) {
        return;
    }
    if (TbDag->changeCount() > 0) {
        throw data::Error(QStringLiteral("Er zijn nog wijzigingen in de Dagenadministratie die "
                                         "niet zijn opgeslagen; de dagen kunnen niet worden "
                                         "gelezen."));
    }
    // -1 marks everyone's rows; HoudtDagRijen then reports every employee as held for any dates.
    dagWerknemer_ = -1;
    ZetDagQuery();
    TbPDag->setParam(QStringLiteral("VANDAG"), fb::Value::date(eerste));
    TbPDag->setParam(QStringLiteral("TOTDAG"), fb::Value::date(laatste));
    const bool eigenTransactie = !TranDag->inTransaction();
    const data::ControlsDisabled stil(TbDag.get());
    // A refresh rather than a reopen, so clones of the day data see the same rows.
    TbDag->refresh();
    if (eigenTransactie && TranDag->inTransaction()) {
        TranDag->commit();
    }
}

bool TCDU::HeeftDagRijen() {
    if (!TbDag || !TbDag->isActive()) {
        return false;
    }
    // The range is dropped so the emptiness test sees every row held, not only the day the editor
    // narrowed to.
    TbDag->cancelRange();
    if (!TbDag->isEmpty()) {
        return true;
    }
    // With no rows held, the database is asked for any one row of the working year, limited to the
    // user's employees; "first 1" stops at the first match.
    QString sql = QStringLiteral("select first 1 1 from DAG where DAG between ? and ?");
    std::vector<fb::Value> parameters = {TbPDag->param(QStringLiteral("BEGINTHISYEAR")),
                                         TbPDag->param(QStringLiteral("ENDTHISYEAR"))};
    if (!WerknemerQuery.Voorwaarde.isEmpty()) {
        sql += QStringLiteral(
                   " and WERKNEMERNUMMER in (select WERKNEMERNUMMER from WERKNEMER where ") +
               WerknemerQuery.Voorwaarde + QStringLiteral(")");
        parameters.insert(parameters.end(), WerknemerQuery.Parameters.begin(),
                          WerknemerQuery.Parameters.end());
    }
    // Asked in IBTransaction1 within a scope that is committed, so no snapshot stays open.
    fb::TransactionScope scope(IBTransaction1);
    const bool gevonden = !fb::selectRow(IBTransaction1, sql, parameters).empty();
    scope.commit();
    return gevonden;
}

// ---- Procedures ---------------------------------------------------------------------------

fb::Statement& TCDU::Procedure(std::unique_ptr<fb::Statement>& procedure) {
    // Refused before OpenDatabase has finished and after SluitDatabase.
    if (!proceduresOpen_) {
        throw data::Error(QStringLiteral("De database is niet geopend."));
    }
    if (!procedure) {
        // The procedure is chosen by which member was passed; any other member gets GETTIMESTAMP.
        const char* naam = &procedure == &IBSPGetWerknemernummer ? "GETWERKNEMERNUMMER"
                           : &procedure == &IBSPGETCAONUMMER     ? "GETCAONUMMER"
                                                                 : "GETTIMESTAMP";
        // Preparing may start IBTransaction1; it is committed only when it was idle before.
        const bool bezig = IBTransaction1.inTransaction();
        procedure = std::make_unique<fb::Statement>(
            IBTransaction1, QStringLiteral("execute procedure ") + QString::fromLatin1(naam));
        if (!bezig && IBTransaction1.inTransaction()) {
            IBTransaction1.commit(); // preparing started it; a snapshot is not kept open
        }
    }
    return *procedure;
}

fb::Value TCDU::VoerProcedureUit(std::unique_ptr<fb::Statement>& procedure,
                                 const QString& uitvoer) {
    fb::Statement& statement = Procedure(procedure);
    // Each call runs and commits in its own scope, so every number or stamp comes from a short
    // transaction.
    fb::TransactionScope scope(IBTransaction1);
    statement.execute();
    statement.fetch();
    const fb::Value waarde = statement.value(uitvoer);
    scope.commit();
    return waarde;
}

bool TCDU::VergrendelWerknemer(fb::Transaction& transactie, std::int32_t werknemer) {
    // The lock and row statements are kept per transaction in VasteOpdrachten, which SluitDatabase
    // clears.
    return VergrendelDagen(VasteOpdrachten.get(transactie, DagenSlotQuery()), werknemer);
}

std::vector<TDagRij> TCDU::DagRijenInDatabase(fb::Transaction& transactie, std::int32_t werknemer,
                                              double eerste, double laatste) {
    return DagRijenUit(VasteOpdrachten.get(transactie, DagRijenQuery()), werknemer, eerste,
                       laatste);
}

double TCDU::GetTijdstempel() {
    return VoerProcedureUit(IBSPGetTimeStamp, QStringLiteral("TIJDSTEMPEL")).toDouble();
}

// For a day save: the stamp comes from the given transaction, so stamp and rows commit together.
// TTerug puts the statement back on IBTransaction1 when leaving, also when execute or fetch
// throws.
double TCDU::GetTijdstempel(fb::Transaction& transactie) {
    Procedure(IBSPGetTimeStamp);
    struct TTerug {
        fb::Statement& Procedure;
        fb::Transaction& Eigen;
        ~TTerug() { Procedure.setTransaction(Eigen); }
    } terug{*IBSPGetTimeStamp, IBTransaction1};
    IBSPGetTimeStamp->setTransaction(transactie);
    // The given transaction is started if it is not yet, since the statement runs in it rather
    // than in a scope.
    transactie.ensureStarted();
    IBSPGetTimeStamp->execute();
    IBSPGetTimeStamp->fetch();
    return IBSPGetTimeStamp->value(QStringLiteral("TIJDSTEMPEL")).toDouble();
}

std::int32_t TCDU::NieuwWerknemernummer() {
    return VoerProcedureUit(IBSPGetWerknemernummer, QStringLiteral("WNR")).toInt();
}

std::int32_t TCDU::NieuwCaonummer() {
    return VoerProcedureUit(IBSPGETCAONUMMER, QStringLiteral("CAONR")).toInt();
}

// ---- Controls and sickness dates ----------------------------------------------------------

void TCDU::ZetControlsUit() {
    // Master first, then details; ZetControlsAan enables in the reverse order. Absent sets are
    // skipped.
    for (data::DataSet* ds : {TbWerknemer.get(), TbNAW.get(), TbVerlof.get(), TbAanstellingen.get(),
                              TbZiek.get(), TbDag.get()}) {
        if (ds != nullptr) {
            ds->disableControls();
        }
    }
}

void TCDU::ZetControlsAan() {
    for (data::DataSet* ds : {TbDag.get(), TbZiek.get(), TbAanstellingen.get(), TbVerlof.get(),
                              TbNAW.get(), TbWerknemer.get()}) {
        if (ds != nullptr) {
            ds->enableControls();
        }
    }
}

void TCDU::ZetZiekDatum(const QString& veld, double datum) {
    if (!TbZiek) {
        return;
    }
    // Edits, sets and posts the current sickness row in one go; nothing happens when the sickness
    // set was dropped for lack of rights.
    TbZiek->edit();
    TbZiek->fieldByName(veld).setAsDateTime(datum);
    TbZiek->post();
}

void TCDU::ZetZiekmelding(double datum) {
    ZetZiekDatum(QStringLiteral("ZIEKMELDING"), datum);
}

void TCDU::ZetBetermelding(double datum) {
    ZetZiekDatum(QStringLiteral("BETERMELDING"), datum);
}

void TCDU::ZetBeginZwangerschapsverlof(double datum) {
    ZetZiekDatum(QStringLiteral("BEGINZWANGERSCHAPSVERLOF"), datum);
}

void TCDU::ZetEindeBevallingsverlof(double datum) {
    ZetZiekDatum(QStringLiteral("EINDEBEVALLINGSVERLOF"), datum);
}

// ---- Events -------------------------------------------------------------------------------

void TCDU::DSWerknemerDataChange() {
    // Nothing happens without a main window or while the employees are closed.
    if (HoofdvensterKoppeling == nullptr || !TbWerknemer->isActive()) {
        return;
    }
    HoofdvensterKoppeling->ZetRecordnummer(QStringLiteral("Nr = ") +
                                           QString::number(TbWerknemer->recNo()));
    HoofdvensterKoppeling->WisStatuspanelen();
    // A department typed on the current employee joins the list at once.
    VoegAfdelingToe(TbWerknemer->fieldByName(QStringLiteral("AFDELING")).asString());
}

void TCDU::VoegAfdelingToe(const QString& afdeling) {
    // The list finds its items without regard to case.
    if (HoofdvensterKoppeling != nullptr && !afdeling.isEmpty() &&
        !HoofdvensterKoppeling->Afdelingslijst().contains(afdeling, Qt::CaseInsensitive)) {
        HoofdvensterKoppeling->VoegAfdelingToe(afdeling);
    }
}

data::ReconcileAction TCDU::WerknemerReconcile(const data::ReconcileError& fout) {
    if (!fout.conflict) {
        // A change the user has no right to make is refused again at every save: once told,
        // it is undone and the row shows what the database holds. Another refusal stays in
        // the cache for the user to put right.
        const bool geenRecht =
            fout.databaseError && fout.databaseError->cause() == fb::Cause::NoRight;
        return geenRecht ? data::ReconcileAction::Refresh : data::ReconcileAction::Skip;
    }
    // The first conflict since the last post shows the other user's row; later ones are
    // dropped. The save that met them tells the user once.
    return WerknemerConflicten++ == 0 ? data::ReconcileAction::Refresh
                                      : data::ReconcileAction::Cancel;
}

// A day conflict cancels that change and is counted for the save's message; any other refusal is
// skipped and stays in the cache.
data::ReconcileAction TCDU::DagReconcile(const data::ReconcileError& fout) {
    if (!fout.conflict) {
        return data::ReconcileAction::Skip;
    }
    ++DagConflicten;
    return data::ReconcileAction::Cancel;
}

void TCDU::IBEventAlerter1EventAlert(const QString& naam) {
    if (naam != QStringLiteral("Shutdown")) {
        return;
    }
    // Shutdown is the only event handled; the user is warned and nothing else happens.
    sys::dialogs().messageBox(QStringLiteral("De Kervamo database wordt voor onderhoud over 5 "
                                             "minuten stilgelegd. Sluit a.u.b. uw werk en de "
                                             "Kervamo af."),
                              QStringLiteral("KV Client waarschuwing"), sys::Button::Ok,
                              sys::MessageKind::Warning);
}

// ---- Access rights ------------------------------------------------------------------------

void TCDU::RolNaarRechten(const QString& rol, std::uint16_t& lees, std::uint16_t& schrijf) {
    // The rights are also kept in the module, where ZetSchrijfrechten reads them.
    const TRol& r = RolVan(rol);
    lees = r.Lees;
    schrijf = r.Schrijf;
    Leesrechten = lees;
    Schrijfrechten = schrijf;
}

void TCDU::BepaalToegang(bool& alleenEigen, TWerknemerQuery& query, std::uint16_t& lees,
                         std::uint16_t& schrijf) {
    // Everything starts at no rights, so every early return leaves the user with none and an empty
    // query, which PasToegangToe refuses.
    EigenWerknemernummer = 0;
    alleenEigen = false;
    lees = 0;
    schrijf = 0;
    // The account as the server knows it: the name typed without quotes is the account in upper
    // case ("sysdba" is SYSDBA), one typed in quotes ("Zoë") is exactly that account.
    const TAccount account = Account(IBTransaction1);
    const bool sysdba = account.Naam == QStringLiteral("SYSDBA");
    const bool dbadmin = account.Naam == QStringLiteral("DBADMIN");
    // A server administrator, or anyone in the RDB$ADMIN role, sees every employee under the
    // administrators' role.
    if (sysdba || dbadmin || account.Rol == QStringLiteral("RDB$ADMIN")) {
        query = {kWerknemerSql, {}, {}};
        Gebruikersrol = BeheerdersRol();
        Gegevenstoegang = 2;
        RolNaarRechten(Gebruikersrol, lees, schrijf);
        // -3: a server administrator logged on with the role RDB$ADMIN.
        EigenWerknemernummer = sysdba ? -1 : dbadmin ? -2 : -3;
        // With a user number the own number goes below the markers: user 1 gives -5, user 2 gives
        // -6.
        if (Gebruikersnummer != 0) {
            EigenWerknemernummer = -Gebruikersnummer - 4;
        }
        return;
    }

    // The user's own row: the row of exactly this account, as the database's own checks take
    // it. The nested access rows keep this query: each employee holds the user's row. A file
    // with the current rights gives each user only that row, and a login without a row may
    // not even ask; an older one, until its owner connects, still lets the table be read.
    if (HeeftEigenToegang(IBTransaction1)) {
        tbPToegang->setSql(QStringLiteral("select * from KV_EIGEN_TOEGANG"));
    } else {
        tbPToegang->setSql(
            QStringLiteral("select * from TOEGANG where GEBRUIKERSNAAM = CURRENT_USER"));
    }
    struct TRij {
        bool Gevonden = false;
        std::int32_t Toegang = 0;
        std::int32_t Nummer = 0;
        QString Rol;
        QString Afdelingen;
    } rij;
    try {
        // Whichever source was chosen above is read once through the access provider.
        auto lezer = tbPToegang->read({});
        int toegang = -1;
        int nummer = -1;
        int rol = -1;
        int afdelingen = -1;
        // Columns are found by their upper-cased names, so the view and the table may order them
        // differently; a missing one becomes a data::Error, shown as unknown rights.
        for (int c = 0; c < lezer->columnCount(); ++c) {
            const QString kolom = lezer->columnName(c).toUpper();
            toegang = kolom == QStringLiteral("GEGEVENSTOEGANG") ? c : toegang;
            nummer = kolom == kNr ? c : nummer;
            rol = kolom == QStringLiteral("ROL") ? c : rol;
            afdelingen = kolom == QStringLiteral("AFDELINGEN") ? c : afdelingen;
        }
        if (toegang < 0 || nummer < 0 || rol < 0 || afdelingen < 0) {
            throw data::Error(QStringLiteral("De tabel TOEGANG mist kolommen."));
        }
        // Only the first row counts.
        if (lezer->next()) {
            rij = {true, lezer->value(toegang).toInt(), lezer->value(nummer).toInt(),
                   lezer->value(rol).toString(), lezer->value(afdelingen).toString()};
        }
    } catch (const fb::Error& e) {
        // A read refused for lack of rights means no rights; any other database error goes on to
        // OpenDatabase.
        if (e.cause() != fb::Cause::NoRight) {
            throw;
        }
        return; // a login without a TOEGANG row may not read it: no rights
    } catch (const data::Error&) {
        sys::showError(
            QStringLiteral("Onbekende toegangsrechten. Neem contact op met uw databasebeheerder."));
        return;
    }
    if (!rij.Gevonden) {
        return; // no rights: the query stays empty and the opening stops
    }

    Afdelingen.clear();
    Gegevenstoegang = rij.Toegang;
    EigenWerknemernummer = rij.Nummer;
    TWerknemerQuery q;
    // 1 allows the first listed department only; 3 allows the own employee or any listed
    // department; 2 allows everyone; any other value allows the own employee alone and hides the
    // selection and search controls. With 3 and lines "A" and "B" the condition is
    // "werknemernummer=? or afdeling=? or afdeling=?" with the own number, A and B.
    if (Gegevenstoegang == 1 || Gegevenstoegang == 3) {
        Afdelingen = rij.Afdelingen;
        // Lines may end in CR LF, CR or LF; empty lines drop out.
        QStringList lijst = Afdelingen.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        lijst.removeAll(QString());
        if (Gegevenstoegang == 1) {
            if (lijst.isEmpty()) {
                throw data::Error(QStringLiteral("Voor gebruiker %1 is geen afdeling opgegeven. "
                                                 "Neem contact op met uw databasebeheerder.")
                                      .arg(Gebruikersnaam));
            }
            q.Voorwaarde = QStringLiteral("afdeling=?");
            q.Parameters = {lijst.first()};
        } else {
            q.Voorwaarde = QStringLiteral("werknemernummer=?");
            q.Parameters = {EigenWerknemernummer};
            for (const QString& afdeling : lijst) {
                q.Voorwaarde += QStringLiteral(" or afdeling=?");
                q.Parameters.emplace_back(afdeling);
            }
        }
    } else if (Gegevenstoegang != 2) {
        q.Voorwaarde = QStringLiteral("werknemernummer=?");
        q.Parameters = {EigenWerknemernummer};
        if (HoofdvensterKoppeling != nullptr) {
            for (const char* c : {"MISelectie", "SBZoeken", "LLabel", "DBELabel"}) {
                HoofdvensterKoppeling->Verberg(QString::fromUtf8(c));
            }
        }
        alleenEigen = true;
    }
    // No condition means the whole WERKNEMER table.
    q.Tekst = q.Voorwaarde.isEmpty() ? kWerknemerSql
                                     : kWerknemerSql + QStringLiteral(" where ") + q.Voorwaarde;
    query = q;
    Gebruikersrol = rij.Rol;
    RolNaarRechten(Gebruikersrol, lees, schrijf);
}

void TCDU::VerwijderGenest(std::unique_ptr<data::DataSet>& dataset,
                           std::shared_ptr<data::FbProvider>& query, const QString& veld) {
    // A set dropped at an earlier opening needs nothing more.
    if (!dataset) {
        return; // gone since an earlier opening
    }
    try {
        TbWerknemer->removeField(veld);
    } catch (const data::Error&) {
        // The employees were opened before with more rights; their nested rows cannot go now.
        throw data::Error(
            QStringLiteral("Uw toegangsrechten zijn gewijzigd. Start het programma opnieuw."));
    }
    // The data set goes before its provider, which the nested field used.
    dataset.reset();
    query.reset();
}

void TCDU::ZetSchrijfrechten() {
    // The NAW right also governs the employee row itself; the leave right governs leave, assigned
    // arrangements and the arrangements alike.
    const std::uint16_t w = Schrijfrechten;
    const auto zet = [](const std::unique_ptr<data::DataSet>& ds, bool mag) {
        if (ds) {
            ds->setReadOnly(!mag);
        }
    };
    zet(TbWerknemer, (w & SchrijfNAW) != 0);
    zet(TbNAW, (w & SchrijfNAW) != 0);
    zet(TbAanstellingen, (w & SchrijfAanstellingen) != 0);
    zet(TbVerlof, (w & SchrijfVerlof) != 0);
    zet(TbCaoLijst, (w & SchrijfVerlof) != 0);
    zet(TbCao, (w & SchrijfVerlof) != 0);
    zet(TbZiek, (w & SchrijfZiekte) != 0);
    zet(TbDag, (w & SchrijfDagen) != 0);
}

void TCDU::PasToegangToe() {
    bool alleenEigen = false;
    std::uint16_t r = 0;
    std::uint16_t w = 0;
    TWerknemerQuery query;
    BepaalToegang(alleenEigen, query, r, w);
    WerknemerQuery = query;
    // An empty query means BepaalToegang found no rights. The account name is fetched again only
    // to tell an over-long name apart.
    if (query.Tekst.isEmpty()) {
        // TOEGANG holds a user name of at most 16 characters: a longer account has no row.
        constexpr qsizetype kLangsteNaam = 16;
        if (const QString naam = Account(IBTransaction1).Naam; naam.size() > kLangsteNaam) {
            throw data::Error(QStringLiteral("Gebruiker %1 kan geen toegangsrechten hebben: de "
                                             "naam is langer dan de %2 tekens die TOEGANG voor "
                                             "een gebruikersnaam heeft. Neem contact op met uw "
                                             "databasebeheerder.")
                                  .arg(naam)
                                  .arg(kLangsteNaam));
        }
        throw data::Error(QStringLiteral("Voor gebruiker %1 zijn geen toegangsrechten gevonden. "
                                         "Neem contact op met uw databasebeheerder.")
                              .arg(Gebruikersnaam));
    }
    THoofdvensterKoppeling* hv = HoofdvensterKoppeling;
    const auto verberg = [hv](std::initializer_list<const char*> namen) {
        if (hv != nullptr) {
            for (const char* naam : namen) {
                hv->Verberg(QString::fromUtf8(naam));
            }
        }
    };
    const auto tab = [hv](std::initializer_list<const char*> namen) {
        if (hv != nullptr) {
            for (const char* naam : namen) {
                hv->VerwijderTabblad(QString::fromUtf8(naam));
            }
        }
    };
    const auto kleur = [hv](std::initializer_list<const char*> namen) {
        if (hv != nullptr) {
            for (const char* naam : namen) {
                hv->ZetAlleenLezenKleur(QString::fromUtf8(naam));
            }
        }
    };

    // Each missing read right drops the matching nested set and provider and removes its tabs.
    if ((r & LeesrechtZiekte) == 0) {
        VerwijderGenest(TbZiek, TbPZiek, QStringLiteral("TbWerknemerTbPZiek"));
        tab({"TSZiektegegevens"});
    }
    if ((r & LeesrechtVerlof) == 0) {
        VerwijderGenest(TbVerlof, TbPVerlof, QStringLiteral("TbWerknemerTbPVerlof"));
        tab({"TSVerlof", "TSCAO"});
        verberg({"MICaogegevens"});
    }
    if ((r & LeesrechtAanstellingen) == 0) {
        VerwijderGenest(TbAanstellingen, tbPAanstellingen,
                        QStringLiteral("TbWerknemertbPAanstellingen"));
        tab({"TSAanstellingen"});
        verberg({"MIAanstellingen"});
    }
    // Both report flags are reset on every opening, so a change of role takes effect.
    VerbergRoosterrapporten = false;
    VerbergZiekterapporten = false;
    const QString& rol = Gebruikersrol;
    if ((r & LeesrechtDagen) == 0) {
        // Without the day right the day set, its provider and its transaction are gone; the module
        // checks TbDag before each use.
        TbDag.reset();
        TbPDag.reset();
        TranDag.reset();
        verberg({"BDagenadministratie", "MIInroostering", "MIBeschikbaarheid", "Verlofkaarten1",
                 "MIVerlof", "MIZiektegegevens", "MIRapportgenerator"});
    } else if (RolVan(rol).Dagdeel == TDagdeel::Verlof) {
        verberg({"MIScheid6", "MIInroostering", "MIBeschikbaarheid", "MIZiektegegevens"});
        VerbergRoosterrapporten = true;
        VerbergZiekterapporten = true;
    } else if (RolVan(rol).Dagdeel == TDagdeel::Ziekte) {
        verberg({"MIScheid6", "MIInroostering", "MIBeschikbaarheid", "Verlofkaarten1", "MIVerlof"});
        VerbergRoosterrapporten = true;
    }
    // The calendar's read-only state follows the role, whatever the write bits say.
    AlleenLezen = RolVan(rol).KalenderAlleenLezen;
    if (r == 1 || r == 3) {
        verberg({"MIRapporten1", "sbRapGen"});
    }

    // What may be read but not changed gets the read-only colour ...
    if ((r & LeesrechtNAW) != 0 && (w & SchrijfNAW) == 0) {
        // Fields that may be read but not written get the read-only colour; the data sets refuse
        // the change themselves below.
        kleur({"ENaam", "DBEVoornaam", "ESofinummer", "EGeboortedatum", "DBEAfdeling", "DBELabel",
               "DBEVoorletters", "DBETitel", "DBEAdres", "DBEPostcode", "DBEPlaats", "DBETelefoon",
               "DBEEmail"});
    }
    if ((r & LeesrechtAanstellingen) != 0 && (w & SchrijfAanstellingen) == 0) {
        verberg({"BBewerk"});
        if (hv != nullptr) {
            hv->VerwijderDubbelklik(QStringLiteral("DBGAanstellingsgegevens"));
        }
        kleur({"DBGAanstellingsgegevens"});
    }
    if ((r & LeesrechtVerlof) != 0 && (w & SchrijfVerlof) == 0) {
        kleur({"EVerloftoeslag", "EUitbetaaldverlof", "ETegoedverlofuren", "EUitbetaaldeATV",
               "DBGCao"});
    }
    if ((r & LeesrechtZiekte) != 0 && (w & SchrijfZiekte) == 0) {
        kleur({"EZiektedagen1jan"});
    }
    // ... and is refused by the data sets themselves.
    ZetSchrijfrechten();

    // The same employees for the employee tree and the day rows.
    TbPWerknemer->setSql(query.Tekst, query.Parameters);
    // The employee tree and the day rows get the same condition, before OpenDatabase opens either.
    ZetDagQuery();
}

namespace {

// The program's year into the data module (never below 2000).
void ZetProgrammajaar(std::uint16_t jaar) {
    jaar = std::max<std::uint16_t>(jaar, 2000);
    if (CDU) {
        CDU->Werkjaar = jaar;
    }
}

} // namespace

void LaadStartOpties() {
    data::DataSet& opties = *CDU->TbOpties;
    // The options are opened unfiltered so the user's start row can be found.
    opties.setFiltered(false);
    opties.open();
    // Without a stored year, or with one that is no number, the current year stands.
    int jaar = sys::today().year();
    if (opties.locate(
            QStringLiteral("WERKNEMERNUMMER;CATEGORIE;OPTIELABEL"),
            {EigenWerknemernummer, QStringLiteral("Algemeen"), QStringLiteral("Werkjaar")})) {
        bool getal = false;
        const int opgeslagen =
            opties.fieldByName(QStringLiteral("OPTIEWAARDE")).asString().trimmed().toInt(&getal);
        // A value that is no year would make no dates: the current year stands.
        if (getal && opgeslagen >= 0 && opgeslagen <= 9999) {
            jaar = opgeslagen;
        }
    }
    // A stored value from 0 to 1999 passes the check above and is raised to 2000 by
    // ZetProgrammajaar.
    ZetProgrammajaar(static_cast<std::uint16_t>(jaar));
}

void ZetWerkjaar(std::uint16_t jaar) {
    // Before a login nothing changes, not even the year.
    if (!Ingelogd) {
        return;
    }
    ZetProgrammajaar(jaar);
    // The same floor of 2000 as ZetProgrammajaar, for the filter and the texts below.
    const std::uint16_t werkjaar = std::max<std::uint16_t>(jaar, 2000);
    if (CDU && CDU->TbVerlof) {
        // Leave shows only the rows of the new year, the year the leave events write.
        CDU->TbVerlof->setFilter(QStringLiteral("Jaar =") + QString::number(werkjaar));
        CDU->TbVerlof->setFiltered(true);
    }
    // The reports module re-links its data sets, if it registered a hook.
    if (KoppelDatasetsRapporten) {
        KoppelDatasetsRapporten();
    }
    THoofdvensterKoppeling* hv = HoofdvensterKoppeling;
    if (hv == nullptr) {
        return;
    }
    const QString y = QString::number(werkjaar);
    // The labels name 1 January of the year as the date of the balances.
    const QString d = KorteDatumTekst(DatumVanJMD(werkjaar, 1, 1));
    hv->ZetTitel(QStringLiteral("Kervamo SA Werknemergegevens ") + y);
    hv->ZetLabeltekst(QStringLiteral("Lverloftoeslag"),
                      QStringLiteral("&Verloftoeslag in uren ") + y);
    hv->ZetLabeltekst(QStringLiteral("LWet_tegoed"),
                      QStringLiteral("&Wettelijk tegoed verlofuren per ") + d +
                          QStringLiteral(" (geldig tot 1 juli) "));
    hv->ZetLabeltekst(QStringLiteral("Ltegoedverlofuren"),
                      QStringLiteral("Bovenwettelijk &tegoed verlofuren per ") + d);
    hv->ZetLabeltekst(QStringLiteral("Luitbetaaldeverlofuren"),
                      QStringLiteral("&Uitbetaalde verlofuren ") + y);
    hv->ZetLabeltekst(QStringLiteral("LuitbetaaldeATV"),
                      QStringLiteral("&Uitbetaalde ATV-uren ") + y);
    hv->ZetLabeltekst(QStringLiteral("LZiekte1jan"),
                      QStringLiteral("&Aantal aaneengesloten ziektedagen vòòr 1 jan ") + y);
}

bool KiesWerkjaar(std::uint16_t jaar) {
    // Pending employee changes are saved whatever the outcome; only a failed day save keeps the
    // old year.
    if (CDU && CDU->WerknemersGewijzigd()) {
        CDU->BewaarWerknemers(-1);
    }
    data::DataSet* dag = CDU ? CDU->TbDag.get() : nullptr;
    // A day save that meets a conflict has reloaded the rows and does not block the change of
    // year.
    if (dag != nullptr && dag->isActive() && dag->changeCount() > 0 &&
        CDU->BewaarDagen().Uitkomst == TOpslagUitkomst::Mislukt) {
        return false;
    }
    ZetWerkjaar(jaar);
    // The day rows are opened again for the new year's 1 January to 31 December.
    if (dag != nullptr && Ingelogd) {
        const std::uint16_t werkjaar = CDU->Werkjaar;
        CDU->OpenDagRijen(DatumVanJMD(werkjaar, 1, 1), DatumVanJMD(werkjaar, 12, 31));
    }
    return true;
}
