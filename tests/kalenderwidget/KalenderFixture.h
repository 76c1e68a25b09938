#pragma once

#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/DagRijen.h"
#include "core/basis/Datumfuncties.h"
#include "core/dagen/JaarDagen.h"
#include "core/gegevens/OptiesRecord.h"
#include "core/berekening/WerknemerData.h"
#include "core/gegevens/WerknemerJaar.h"
#include "system/ModalDialogs.h"
#include "testutils/ScriptedDialogs.h"
#include "ui/DOptie.h"
#include "ui/FormJaar.h"
#include "ui/FormRoosterresultaat.h"
#include "ui/Formdag.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace kalendertest {

inline void ZetRechten(bool alleenLezen, const QString& rol) {
    AlleenLezen = alleenLezen;
    Gebruikersrol = rol;
}

inline double U(int uur, int minuut = 0) {
    return (uur * 60 + minuut) / 1440.0;
}

// The calendar of a year in memory: an appointment over the whole year, an empty year
// buffer, and the loading and saving of the day rows replaced by counters.
class KalenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZetRechten(false, QString());
        Opties = TOptiesRecord{};
        KalenderDagendiensten.LaadJaar = [this](TWerknemerJaar& jaar, std::int32_t werknemer,
                                                int jaartal) {
            geladen.emplace_back(werknemer, jaartal);
            jaar.JaarDagen = jaar.JaarDagenOrigineel;
        };
        KalenderDagendiensten.Bewaar = [this](TWerknemerJaar& jaar) {
            ++bewaard;
            if (opslag == TOpslagUitkomst::Opgeslagen) {
                jaar.JaarDagenOrigineel = jaar.JaarDagen;
            }
            return TOpslagResultaat{opslag, {}, 0};
        };
        sys::setModalHandler([this](QDialog& form) { return Modaal(form); });
    }

    void TearDown() override {
        kalender_.reset();
        DOpties.reset();
        KalenderDagendiensten = {};
        sys::setModalHandler({});
        ZetRechten(false, QString());
        Opties = TOptiesRecord{};
    }

    // Makes the calendar (after the rights are set, as the program does) and hands it the
    // year prepared so far, as opening it for an employee loads that employee's year.
    TFDagenkalender& Kalender() {
        if (!kalender_) {
            kalender_ = std::make_unique<TFDagenkalender>();
            FDagenkalender = kalender_.get();
            kalender_->Jaar() = *voorbereid_;
            voorbereid_.reset();
            FDagenkalender->SGkalenderEnter();
            FDagenkalender->ToonAlleDagen();
        }
        return *FDagenkalender;
    }

    std::unique_ptr<TFDagenkalender> kalender_; // no main window here: the test owns it
    // The year 2008 with an empty buffer and an appointment over the whole year.
    std::unique_ptr<TWerknemerJaar> voorbereid_ = [] {
        auto jaar = std::make_unique<TWerknemerJaar>(kJaar);
        jaar->JaarAanstellingTabel[1] = {
            jaar->WerkjaarBegin, jaar->WerkjaarEinde, 40 * 60, 0, 1, 1, 10.0};
        jaar->AantalJaarAanstellingen = 1;
        return jaar;
    }();

    // The calendar's year; before the calendar is made, the year it will be given.
    TWerknemerJaar& Jaar() { return kalender_ ? kalender_->Jaar() : *voorbereid_; }

    static constexpr std::uint16_t kJaar = 2008;
    static int Dag(int maand, int dag) { return DagnummerVanDagMaand(kJaar, maand, dag); }
    TDagRecord& JaarDag(int maand, int dag) {
        return Jaar().JaarDagen[static_cast<std::size_t>(Dag(maand, dag))];
    }

    // Opens the day editor on a day as a double click does; `gebruiker` works in it.
    void OpenDag(int maand, int dag, std::function<void(TFDag&)> gebruiker) {
        dageditor = std::move(gebruiker);
        Kalender().SGkalender->setCurrent(dag, maand);
        Q_EMIT Kalender().SGkalender->doubleClicked();
    }

    // Types into a cell of the day editor as a user does: the first key opens the cell.
    static void Typ(TFDag& f, int kolom, int rij, const QString& tekst) {
        f.SGDag->setCurrent(kolom, rij);
        ASSERT_EQ(f.SGDag->col(), kolom);
        ASSERT_EQ(f.SGDag->row(), rij);
        QTest::keyClicks(f.SGDag, tekst);
    }

    int Modaal(QDialog& form) {
        if (auto* dag = qobject_cast<TFDag*>(&form)) {
            dag->show();
            if (dageditor) {
                dageditor(*dag);
            }
            if (dag->isVisible()) {
                ADD_FAILURE() << "the day editor was left open";
                dag->reject();
            }
            return dag->result();
        }
        if (auto* opties = qobject_cast<TDOpties*>(&form)) {
            opties->show();
            if (optiesvenster) {
                optiesvenster(*opties);
            }
            if (opties->isVisible()) {
                opties->reject();
            }
            return opties->result();
        }
        if (auto* resultaat = qobject_cast<TFRoosterresultaat*>(&form)) {
            resultaat->show();
            if (roosterresultaat) {
                roosterresultaat(*resultaat);
            }
            return resultaat->result();
        }
        ADD_FAILURE() << "unexpected dialog " << form.objectName().toStdString();
        return QDialog::Rejected;
    }

    testutils::ScriptedDialogs dialogs;
    std::function<void(TFDag&)> dageditor;
    std::function<void(TFRoosterresultaat&)> roosterresultaat;
    std::function<void(TDOpties&)> optiesvenster;
    std::vector<std::pair<std::int32_t, int>> geladen;
    int bewaard = 0;
    TOpslagUitkomst opslag = TOpslagUitkomst::Opgeslagen;
};

} // namespace kalendertest
