#pragma once

#include "CduFixture.h"
#include "core/gegevens/CDU_SA.h"
#include "core/basis/HoofdvensterKoppeling.h"
#include "core/basis/Inlogwaarden.h"
#include "core/gegevens/OptiesRecord.h"
#include "core/dagen/Werkjaar.h"
#include "fb/DateTimeSerial.h"
#include "fb/Statement.h"
#include "system/Clock.h"
#include "system/Folders.h"
#include "system/Help.h"
#include "system/ModalDialogs.h"
#include "system/PrintDialogs.h"
#include "system/Shell.h"
#include "testutils/ScriptedDialogs.h"
#include "testutils/TestDatabase.h"
#include "testutils/TestPaths.h"
#include "ui/CentralCommandUnit.h"
#include "ui/DOptie.h"
#include "ui/DSelectie.h"
#include "ui/DZoeken.h"
#include "ui/FormWerknemer_SA.h"

#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace hoofdvenstertest {

// Records the help requests with the help file they were meant for.
class NepHulp final : public sys::Help {
public:
    NepHulp() { sys::setHelp(this); }
    ~NepHulp() override { sys::setHelp(nullptr); }
    NepHulp(const NepHulp&) = delete;
    NepHulp& operator=(const NepHulp&) = delete;
    void showContext(int context) override { verzoeken.emplace_back(sys::helpFile(), context); }
    void showContents() override { verzoeken.emplace_back(sys::helpFile(), -1); }
    std::vector<std::pair<QString, int>> verzoeken;
};

// Records what is handed to the desktop.
class NepShell final : public sys::Shell {
public:
    NepShell() { sys::setShell(this); }
    ~NepShell() override { sys::setShell(nullptr); }
    NepShell(const NepShell&) = delete;
    NepShell& operator=(const NepShell&) = delete;
    bool open(const QString& doel) override {
        geopend << doel;
        return lukt;
    }
    QStringList geopend;
    bool lukt = true;
};

// Chooses a PDF file as the printer.
class NepPrinter final : public sys::PrintDialogs {
public:
    NepPrinter() { sys::setPrintDialogs(this); }
    ~NepPrinter() override { sys::setPrintDialogs(nullptr); }
    NepPrinter(const NepPrinter&) = delete;
    NepPrinter& operator=(const NepPrinter&) = delete;
    bool choosePrinter(QPrinter& printer, int, QWidget*) override {
        ++gevraagd;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return !pdf.isEmpty();
    }
    QString pdf;
    int gevraagd = 0;
};

// The globals of the data module as the data module's tests reset them, and the search's.
inline void ResetGlobals() {
    cdutest::ResetGlobals();
    ZoekVeld.clear();
    ZoekTekst.clear();
    ZoekVeldIndex = 0;
    ZoekOpties = ZoekHoofdletterongevoelig | ZoekEersteDeel;
}

// The year the demo database was made for: its latest leave rows.
inline int DemoJaar(const testutils::TestDatabase& db) {
    fb::Attachment a;
    a.connect(db.params());
    fb::Transaction tx(a);
    return fb::selectRow(tx, QStringLiteral("select max(JAAR) from VERLOF")).at(0).toInt();
}

// The main window on a private copy of the demo database, as the program makes it: the
// window first, then the data module logged on as `Gebruiker()`, the command unit and the
// selection dialog. The clock stands on 15 March of the demo's year; dialogs are answered
// from a script and modal forms run through `opDialoog` (rejected when it is empty).
class HoofdvensterTest : public ::testing::Test {
protected:
    virtual QString Gebruiker() const { return QStringLiteral("SYSDBA"); }

    void SetUp() override {
        ResetGlobals();
        sys::setProgramFolder(map.path());
        jaar = DemoJaar(db);
        sys::setFixedNow(QDateTime(QDate(jaar, 3, 15), QTime(10, 0)));
        sys::setModalHandler([this](QDialog& d) {
            d.show();
            QApplication::processEvents();
            const int r = opDialoog ? opDialoog(d) : QDialog::Rejected;
            d.hide();
            ++dialogen;
            // As after a modal loop: the window below is the active one again.
            if (venster != nullptr) {
                QApplication::setActiveWindow(venster);
            }
            return r;
        });

        FWerknemer = new TFWerknemer;
        CDU = std::make_unique<TCDU>();
        CDU->IBDatabase1.connect(db.params(Gebruiker()));
        Gebruikersnaam = Gebruiker();
        Databasebestand = db.path();
        Ingelogd = true;
        ASSERT_TRUE(CDU->OpenDatabase()) << dialogs.texts().join('|').toStdString();
        ReconcileMelding = StandaardReconcileMelding();
        FWerknemer->KoppelGegevens();
        DOpties = std::make_unique<TDOpties>();
        DOpties->FormCreate();
        ZetWerkjaar(CDU->Werkjaar);
        CCU = new TCCU;
        FWerknemer->KoppelActies(*CCU);
        FWerknemerselectie = new TFWerknemerselectie(FWerknemer);
        venster = FWerknemer;
        venster->show();
        QApplication::setActiveWindow(venster);
        ASSERT_TRUE(QTest::qWaitForWindowActive(venster));
        dialogs.clear();
    }

    void TearDown() override {
        delete FWerknemer;
        FWerknemerselectie = nullptr;
        delete CCU;
        CCU = nullptr;
        DOpties.reset();
        sys::setModalHandler({});
        sys::setProgramFolder({});
        ResetGlobals();
    }

    data::DataSet& Werknemers() { return *CDU->TbWerknemer; }
    QString Veld(const char* naam) {
        return Werknemers().fieldByName(QString::fromLatin1(naam)).asString();
    }
    int Nummer() { return Werknemers().fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(); }

    // The first value of a query, as another user sees the database.
    fb::Value Waarde(const QString& sql, const std::vector<fb::Value>& parameters = {}) {
        fb::Attachment a;
        a.connect(db.params());
        fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
        const auto rij = fb::selectRow(tx, sql, parameters);
        return rij.empty() ? fb::Value() : rij.front();
    }

    template <typename T> T* Kind(const char* naam) {
        T* w = venster->findChild<T*>(QString::fromLatin1(naam));
        EXPECT_NE(w, nullptr) << naam;
        return w;
    }

    // Gives a control the focus the way the user does, so that leaving it counts.
    static void Focus(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    void Druk(widgets::DBNavigator::Button knop) {
        QTest::mouseClick(venster->DBNWerknemer->button(knop), Qt::LeftButton);
    }

    QTemporaryDir map;
    testutils::TestDatabase db{testutils::demoFile()};
    testutils::ScriptedDialogs dialogs;
    NepHulp hulp;
    NepShell shell;
    NepPrinter printer;
    std::function<int(QDialog&)> opDialoog;
    int dialogen = 0;
    int jaar = 0;
    TFWerknemer* venster = nullptr;
};

} // namespace hoofdvenstertest
