#pragma once

#include "core/gegevens/CDU_SA.h"
#include "core/basis/HoofdvensterKoppeling.h"
#include "core/basis/Inlogwaarden.h"
#include "core/gegevens/OptiesRecord.h"
#include "core/gegevens/SchemaUpgrade.h"
#include "core/dagen/Werkjaar.h"
#include "fb/DateTimeSerial.h"
#include "fb/Statement.h"
#include "system/Clock.h"
#include "testutils/ScriptedDialogs.h"
#include "testutils/TestDatabase.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <map>

namespace cdutest {

// Records what the data module sets in the main window.
class NepHoofdvenster final : public THoofdvensterKoppeling {
public:
    NepHoofdvenster() { HoofdvensterKoppeling = this; }
    ~NepHoofdvenster() override { HoofdvensterKoppeling = nullptr; }
    NepHoofdvenster(const NepHoofdvenster&) = delete;
    NepHoofdvenster& operator=(const NepHoofdvenster&) = delete;

    QStringList Afdelingslijst() const override { return afdelingen; }
    void VoegAfdelingToe(const QString& afdeling) override { afdelingen.append(afdeling); }
    void ZetRecordnummer(const QString& tekst) override { recordnummer = tekst; }
    void WisStatuspanelen() override { ++statusGewist; }
    void Verberg(const QString& component) override { verborgen.append(component); }
    void VerwijderTabblad(const QString& tabblad) override { tabbladen.append(tabblad); }
    void ZetAlleenLezenKleur(const QString& component) override { gekleurd.append(component); }
    void VerwijderDubbelklik(const QString& component) override { dubbelklik.append(component); }
    void ZetTitel(const QString& tekst) override { titel = tekst; }
    void ZetLabeltekst(const QString& label, const QString& tekst) override {
        labels[label] = tekst;
    }
    void Sorteer(const QString& sorteeritem) override { gesorteerd.append(sorteeritem); }

    void Wis() {
        afdelingen.clear();
        recordnummer.clear();
        statusGewist = 0;
        verborgen.clear();
        tabbladen.clear();
        gekleurd.clear();
        dubbelklik.clear();
        titel.clear();
        labels.clear();
        gesorteerd.clear();
    }

    QStringList afdelingen;
    QString recordnummer;
    int statusGewist = 0;
    QStringList verborgen;
    QStringList tabbladen;
    QStringList gekleurd;
    QStringList dubbelklik;
    QString titel;
    std::map<QString, QString> labels;
    QStringList gesorteerd; // the sort items run, in order
};

inline void ResetGlobals() {
    CDU.reset();
    Ingelogd = false;
    Verbindingsprotocol = 0;
    Gebruikersrol.clear();
    Gegevenstoegang = 0;
    Afdelingen.clear();
    EigenWerknemernummer = 0;
    AlleenLezen = false;
    VerbergRoosterrapporten = false;
    VerbergZiekterapporten = false;
    ReconcileMelding.clear();
    DagConflicten = 0;
    Databasebestand.clear();
    Servernaam.clear();
    Gebruikersnaam.clear();
    Wachtwoord.clear();
    SqlRol.clear();
    Gebruikersnummer = 0;
    AutoLogon = 0;
    LogonComplete = 0;
    Opties = TOptiesRecord{};
    KoppelDatasetsRapporten = nullptr;
    sys::setFixedNow({});
}

inline double Datum(int j, int m, int d) {
    return fb::dateToSerial(QDate(j, m, d));
}

// A fresh data module on a private copy of a database file, the clock on
// 15 June 2009 unless a test sets it otherwise.
class CduTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGlobals();
        sys::setFixedNow(QDateTime(QDate(2009, 6, 15), QTime(10, 0)));
    }
    void TearDown() override { ResetGlobals(); }

    // Upgrades the file as its owner would (a user without rights on the
    // structure cannot), runs statements as another connection and commits.
    void Vul(testutils::TestDatabase& database, std::initializer_list<const char*> sql) {
        fb::Attachment a;
        a.connect(database.params());
        fb::Transaction aux(a);
        WerkSchemaBij(aux);
        fb::Transaction tx(a);
        for (const char* s : sql) {
            fb::execute(tx, QString::fromUtf8(s));
        }
        tx.commit();
    }
    // The first value of a query, as another user sees the database.
    fb::Value Waarde(testutils::TestDatabase& database, const QString& sql,
                     const std::vector<fb::Value>& parameters = {}) {
        fb::Attachment a;
        a.connect(database.params());
        fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
        const auto rij = fb::selectRow(tx, sql, parameters);
        return rij.empty() ? fb::Value() : rij.front();
    }

    // Logs on to the database as `gebruiker` the way the log-in does and opens it.
    bool Open(testutils::TestDatabase& database, const QString& gebruiker = "SYSDBA") {
        CDU = std::make_unique<TCDU>();
        CDU->IBDatabase1.connect(database.params(gebruiker));
        Gebruikersnaam = gebruiker;
        Databasebestand = database.path();
        Ingelogd = true;
        return CDU->OpenDatabase();
    }

    testutils::ScriptedDialogs dialogs;
    NepHoofdvenster venster;
};

} // namespace cdutest
