#pragma once

#include "HoofdvensterFixture.h"
#include "databron/DemoFixture.h"

#include "core/berekening/BerekenWerknemer.h"
#include "core/kalender/Daglogica.h"
#include "core/basis/Datumfuncties.h"
#include "core/dagen/JaarDagen.h"
#include "core/kalender/Kalenderlogica.h"
#include "core/berekening/WerknemerData.h"
#include "data/DataSet.h"
#include "ui/DOptie.h"
#include "ui/FormJaar.h"
#include "ui/Formdag.h"
#include "ui/RadioGroep.h"
#include "widgets/StringGrid.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace kalenderdemo {

using databrontest::EersteVerschil;
using databrontest::GewoneWerkdagen;

// A day of the calendar's year.
inline TDagRecord& Dag(int d) {
    return FDagenkalender->Jaar().JaarDagen[static_cast<std::size_t>(d)];
}

// The calendar and the day editor on a private copy of the demo database, opened from the
// main window as the user does; the user's hands in them are the functions below.
class KalenderDemo : public hoofdvenstertest::HoofdvensterTest {
protected:
    void SetUp() override {
        HoofdvensterTest::SetUp();
        ZetInvulling(0);
        FDagenkalender = new TFDagenkalender(FWerknemer); // owned by the main window
        opDialoog = [this](QDialog& form) {
            return Modaal(form);
        };
    }
    void TearDown() override {
        delete FDagenkalender.data();
        HoofdvensterTest::TearDown();
    }

    // The calendar's own year, which the day administration loads.
    static TWerknemerJaar& Jaar() { return FDagenkalender->Jaar(); }

    int Modaal(QDialog& form) {
        std::function<void(QDialog&)>* hand = nullptr;
        if (qobject_cast<TFDagenkalender*>(&form) != nullptr) {
            hand = &kalender;
        } else if (qobject_cast<TFDag*>(&form) != nullptr) {
            hand = &dageditor;
        } else if (anders) {
            hand = &anders;
        } else {
            ADD_FAILURE() << "unexpected dialog " << form.objectName().toStdString();
            return QDialog::Rejected;
        }
        if (*hand) {
            (*hand)(form);
        }
        if (form.isVisible()) {
            ADD_FAILURE() << form.objectName().toStdString() << " was left open";
        }
        return form.result();
    }

    // The entry mode of the day editor as the options dialog shows it; no default begin time.
    static void ZetInvulling(int modus) {
        DOpties->RGInvullen->ZetItemIndex(modus);
        DOpties->CBDefBegintijd->setChecked(false);
    }

    // Makes the employee with this surname the current one; returns the employee's number.
    std::int32_t Kies(const QString& naam) {
        EXPECT_TRUE(Werknemers().locate(QStringLiteral("NAAM"), {naam})) << naam.toStdString();
        return Nummer();
    }
    // The main window's "&Dagenadministratie".
    void OpenKalender() { venster->BDagenadministratie->click(); }

    // Runs a statement as another user and commits.
    void AndereGebruiker(const QString& sql, const std::vector<fb::Value>& parameters) {
        fb::Attachment a;
        a.connect(db.params());
        fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
        fb::execute(tx, sql, parameters);
        tx.commit();
    }

    // The cell of a day number.
    static void Cel(int d, int& kolom, int& rij) {
        const int ddmm = DDMMVanDagnummer(Jaar().Werkjaar, d);
        kolom = ddmm / 100;
        rij = ddmm % 100;
    }
    static void OpenDag(TFDagenkalender& k, int d) {
        int kolom = 0;
        int rij = 0;
        Cel(d, kolom, rij);
        k.SGkalender->setCurrent(kolom, rij);
        Q_EMIT k.SGkalender->doubleClicked();
    }
    static void Typ(TFDag& f, int kolom, int rij, const QString& tekst) {
        f.SGDag->setCurrent(kolom, rij);
        ASSERT_EQ(f.SGDag->col(), kolom);
        ASSERT_EQ(f.SGDag->row(), rij);
        QTest::keyClicks(f.SGDag, tekst.left(2) + tekst.mid(3));
    }

    static TFDagenkalender& Kalender(QDialog& form) { return static_cast<TFDagenkalender&>(form); }
    static TFDag& Editor(QDialog& form) { return static_cast<TFDag&>(form); }

    std::function<void(QDialog&)> kalender;
    std::function<void(QDialog&)> dageditor;
    // Any other dialog of the calendar.
    std::function<void(QDialog&)> anders;
};

} // namespace kalenderdemo
