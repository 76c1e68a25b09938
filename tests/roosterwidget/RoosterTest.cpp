#include "core/basis/Datumfuncties.h"
#include "core/berekening/WerknemerData.h"
#include "core/dagen/JaarDagen.h"
#include "core/dagen/Werkjaar.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/OptiesRecord.h"
#include "core/rooster/Roosterlogica.h"
#include "system/ModalDialogs.h"
#include "testutils/ScriptedDialogs.h"
#include "ui/DKopieRoosterweek.h"
#include "ui/FormControleerRoostering.h"
#include "ui/FormJaar.h"
#include "ui/FormRooster.h"
#include "ui/FormRoosterresultaat.h"
#include "ui/Formdag.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The calendar and the roster editor of a year in memory (2008, one appointment over the
// whole year with a four-week roster), without a database.
class RoosterTest : public ::testing::Test {
protected:
    void SetUp() override {
        AlleenLezen = false;
        Opties = TOptiesRecord{};
        Opties.InvullenAutoupdate = 1;
        Opties.ZatZondagMeeroosteren = 2;
        sys::setModalHandler([this](QDialog& form) {
            form.show();
            // The dialogs the editor opens have their own hand.
            const bool binnen = qobject_cast<TFRoosterresultaat*>(&form) != nullptr ||
                                qobject_cast<TFKopieRoosterweek*>(&form) != nullptr;
            if (binnen ? static_cast<bool>(binnenHand) : static_cast<bool>(hand)) {
                (binnen ? binnenHand : hand)(form);
            }
            if (form.isVisible()) {
                form.reject();
            }
            return form.result();
        });
    }
    void TearDown() override {
        kalender_.reset();
        sys::setModalHandler({});
        AlleenLezen = false;
    }

    // Makes the calendar and hands it the year prepared so far, as opening it for an employee
    // loads that employee's year.
    TFDagenkalender& Kalender() {
        if (!kalender_) {
            kalender_ = std::make_unique<TFDagenkalender>();
            FDagenkalender = kalender_.get();
            kalender_->Jaar() = *voorbereid_;
            voorbereid_.reset();
        }
        return *FDagenkalender;
    }
    // The calendar's year; before the calendar is made, the year it will be given.
    TWerknemerJaar& Jaar() { return kalender_ ? kalender_->Jaar() : *voorbereid_; }

    std::unique_ptr<TFDagenkalender> kalender_; // no main window here: the test owns it
    // The year 2008, empty, with a four-week roster appointment over the whole year.
    std::unique_ptr<TWerknemerJaar> voorbereid_ = [] {
        auto jaar = std::make_unique<TWerknemerJaar>(2008);
        jaar->JaarAanstellingTabel[1] = {
            jaar->WerkjaarBegin, jaar->WerkjaarEinde, 36 * 60, 0, 4, 1, 10.0};
        jaar->AantalJaarAanstellingen = 1;
        return jaar;
    }();

    testutils::ScriptedDialogs dialogs;
    std::function<void(QDialog&)> hand;
    std::function<void(QDialog&)> binnenHand;
};

TEST_F(RoosterTest, TheEditorDoesNotOpenOnANonDateNorWithoutAppointment) {
    bool geopend = false;
    hand = [&](QDialog&) {
        geopend = true;
    };
    Kalender().SGkalender->setCurrent(31, 2); // 31 February
    Kalender().BRooster->click();
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_FALSE(geopend);

    Jaar().AantalJaarAanstellingen = 0;
    Kalender().SGkalender->setCurrent(3, 3);
    Kalender().BRooster->click();
    EXPECT_FALSE(geopend);
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Geen aanstelling gevonden voor dit jaar.")});
}

TEST_F(RoosterTest, TheEditorOpensOnTheAppointmentOfTheDayAndCopiesWeeks) {
    bool gezien = false;
    hand = [&](QDialog& form) {
        auto* f = qobject_cast<TFRooster*>(&form);
        ASSERT_NE(f, nullptr);
        gezien = true;
        EXPECT_EQ(f->cbRoosterlengte->count(), 3); // 1, 2 and 4 weeks
        EXPECT_EQ(f->GetCBRoosterlengte(), 4);
        EXPECT_EQ(f->MIHuidigedatum->text(),
                  QStringLiteral("Huidige Roosterdatum instellen (03-03-2008)"));
        // Week 2, Monday; then copy week 2 onto weeks 1 and 3 (8 is beyond the length).
        f->SGRooster->setCell(1, RoosterRij(2, 1), QStringLiteral("09:00"));
        f->SGRooster->setCell(2, RoosterRij(2, 1), QStringLiteral("13:00"));
        binnenHand = [&](QDialog& kopie) {
            auto* k = qobject_cast<TFKopieRoosterweek*>(&kopie);
            ASSERT_NE(k, nullptr);
            EXPECT_EQ(k->SEVanWeek->maximum(), 4);
            k->SEVanWeek->setValue(2);
            EXPECT_FALSE(k->CBWeken[1]->isEnabled());
            EXPECT_FALSE(k->CBWeken[7]->isEnabled());
            for (int i : {0, 2, 7}) {
                k->CBWeken[static_cast<std::size_t>(i)]->setChecked(true);
            }
            k->BitBtn2->click();
        };
        f->BKopieer->click();
        EXPECT_EQ(f->SGRooster->cell(1, RoosterRij(1, 1)), QStringLiteral("09:00"));
        EXPECT_EQ(f->SGRooster->cell(2, RoosterRij(3, 1)), QStringLiteral("13:00"));
        EXPECT_EQ(f->SGRooster->cell(1, RoosterRij(4, 1)), QStringLiteral("00:00"));
        // Rotating makes week 4 (empty) the new week 1.
        f->BRoosterRoteer->click();
        EXPECT_EQ(f->SGRooster->cell(1, RoosterRij(1, 1)), QStringLiteral("00:00"));
        EXPECT_EQ(f->SGRooster->cell(1, RoosterRij(2, 1)), QStringLiteral("09:00"));
        // A text that is no time is named and nothing is applied.
        f->SGRooster->setCell(2, RoosterRij(1, 2), QStringLiteral("3x:00"));
        f->BRoosterToepassen->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->SGRooster->row(), RoosterRij(1, 2));
        f->BRoosterCancel->click();
    };
    Kalender().SGkalender->setCurrent(3, 3);
    Kalender().BRooster->click();
    EXPECT_TRUE(gezien);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("\"3x:00\" is geen geldige tijd")));
    EXPECT_EQ(Jaar().JaarDagen, Jaar().JaarDagenOrigineel);
    // The grid as it was on closing comes back with "Laatste gebruikte rooster".
    const auto& cellen = Jaar().LaatsteRoostercellen;
    ASSERT_EQ(cellen.size(), TRoostertabel{}.Cellen.size());
    EXPECT_EQ(cellen[static_cast<std::size_t>(RoosterRij(1, 2) * AantalRoosterkolommen + 2)],
              QStringLiteral("3x:00"))
        << "the grid is kept as typed";
}

TEST_F(RoosterTest, TheEditorCompletesTheRosterOnReturnAndWheneverItIsActiveAgain) {
    bool gezien = false;
    hand = [&](QDialog& form) {
        auto* f = qobject_cast<TFRooster*>(&form);
        ASSERT_NE(f, nullptr);
        gezien = true;
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        const int maandag = RoosterRij(1, 1);
        // Return in a time cell completes the day and the totals at once.
        f->SGRooster->setCurrent(1, maandag);
        f->SGRooster->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("08:00"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        f->SGRooster->setCurrent(2, maandag);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12:30"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(f->SGRooster->col(), 2);
        EXPECT_EQ(f->SGRooster->cell(3, maandag), QStringLiteral("04:30"));
        EXPECT_TRUE(f->SBPanelen[2]->text().contains(QStringLiteral("04:30")))
            << f->SBPanelen[2]->text().toStdString();
        // A change made while another window was in front is completed when the editor is
        // active again, and the grid has the focus back.
        binnenHand = [&](QDialog& kopie) {
            kopie.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&kopie));
            f->SGRooster->setCell(2, maandag, QStringLiteral("17:00"));
            kopie.reject();
        };
        f->BKopieer->click();
        f->activateWindow(); // as the window manager does when the dialog has gone
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        for (int i = 0; i < 6000 && f->SGRooster->cell(3, maandag) != QStringLiteral("09:00");
             ++i) {
            QTest::qWait(10);
        }
        EXPECT_EQ(f->SGRooster->cell(3, maandag), QStringLiteral("09:00"));
        EXPECT_TRUE(f->SGRooster->hasFocus());
        f->BRoosterCancel->click();
    };
    Kalender().SGkalender->setCurrent(3, 3);
    Kalender().BRooster->click();
    EXPECT_TRUE(gezien);
}

TEST_F(RoosterTest, AReadingUserCannotApproveInTheBatchCheck) {
    AlleenLezen = true;
    bool gezien = false;
    hand = [&](QDialog& form) {
        auto* f = qobject_cast<TFControleerRoostering*>(&form);
        ASSERT_NE(f, nullptr);
        gezien = true;
        EXPECT_FALSE(f->CBGoedkeuring->isVisible());
        EXPECT_FALSE(f->CBGoedkeuring->isChecked());
        EXPECT_EQ(f->CBPerioden->count(), 2);
        EXPECT_EQ(f->CBPerioden->itemText(1), QStringLiteral(" 01-01-2008 t/m 31-12-2008"));
    };
    Kalender().BControleer->click();
    EXPECT_TRUE(gezien);
}

TEST_F(RoosterTest, ARebuiltRosterFillsTheGridAndCancelEmptiesIt) {
    // The four-week cycle of 15 January began in 2007; the period is the next one, from
    // Monday 21 January 2008. Weekdays 08:00-17:00: 45 hours a week against 36.
    for (int d = 20; d < 20 + 28; ++d) {
        if ((d - 20) % 7 < 5) {
            Jaar().JaarDagen[static_cast<std::size_t>(d)].Zet(tsWerk);
            Jaar().JaarDagen[static_cast<std::size_t>(d)].Werk = {8 / 24.0, 17 / 24.0, 1.0};
        }
    }
    int resultaten = 0;
    bool gezien = false;
    hand = [&](QDialog& form) {
        auto* f = qobject_cast<TFRooster*>(&form);
        ASSERT_NE(f, nullptr);
        gezien = true;
        binnenHand = [&](QDialog& d) {
            auto* r = qobject_cast<TFRoosterresultaat*>(&d);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->GBRoosterresultaat->title().toStdString(),
                      "Bestaand Rooster van 21-01-2008 t/m 17-02-2008");
            ++resultaten == 1 ? r->BOk->click() : r->BitBtn1->click();
        };
        f->MIBestaandroosteropvragen->trigger();
        EXPECT_EQ(f->SGRooster->cell(2, RoosterRij(3, 5)), QStringLiteral("17:00"));
        EXPECT_EQ(f->SGRooster->cell(3, RoosterRij(3, 5)), QStringLiteral("09:00"));
        f->MIBestaandroosteropvragen->trigger();
        EXPECT_EQ(f->SGRooster->cell(2, RoosterRij(3, 5)), QStringLiteral("00:00"));
        f->BRoosterCancel->click();
    };
    Kalender().SGkalender->setCurrent(15, 1);
    Kalender().BRooster->click();
    EXPECT_TRUE(gezien);
    EXPECT_EQ(resultaten, 2);
    EXPECT_EQ(dialogs.texts(),
              QStringList(2, QStringLiteral("\n\rHet aantal geroosterde contracturen van het "
                                            "opgevraagde rooster is te groot.")));
}

TEST_F(RoosterTest, ARosterWithErrorsIsAppliedOnlyWhenTheUserGoesOn) {
    Jaar().JaarAanstellingTabel[1].Roosterduur = 1;
    bool gezien = false;
    hand = [&](QDialog& form) {
        auto* f = qobject_cast<TFRooster*>(&form);
        ASSERT_NE(f, nullptr);
        gezien = true;
        f->CBRooster->setCurrentIndex(rmAlleenContract);
        // Tuesday's break lies outside the work.
        for (int dag = 1; dag <= 4; ++dag) {
            f->SGRooster->setCell(1, RoosterRij(1, dag), QStringLiteral("08:00"));
            f->SGRooster->setCell(2, RoosterRij(1, dag), QStringLiteral("17:00"));
        }
        f->SGRooster->setCell(7, RoosterRij(1, 2), QStringLiteral("17:00"));
        f->SGRooster->setCell(8, RoosterRij(1, 2), QStringLiteral("17:30"));
        dialogs.answer(sys::Button::Yes); // "Roosteren afbreken?" Yes: nothing is applied
        f->BRoosterToepassen->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(Jaar().JaarDagen, Jaar().JaarDagenOrigineel);
        binnenHand = [](QDialog& d) {
            qobject_cast<TFRoosterresultaat*>(&d)->BOk->click();
        };
        dialogs.answer(sys::Button::No);
        f->BRoosterToepassen->click();
        EXPECT_FALSE(f->isVisible());
    };
    Kalender().SGkalender->setCurrent(3, 3);
    Kalender().BRooster->click();
    EXPECT_TRUE(gezien);
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(dialogs.texts()[0],
              QStringLiteral("Er is een fout in het rooster gevonden. Roosteren afbreken? \n\r"
                             "Meegeroosterde Werkonderbreking uren vallen niet binnen werktijden "
                             "in roosterweek 1 op Dinsdag."));
    // Applied from 1 January, the whole appointment: Tuesday 4 March has its break.
    const TDagRecord& dinsdag =
        Jaar().JaarDagen[static_cast<std::size_t>(DagnummerVanDagMaand(2008, 3, 4))];
    EXPECT_TRUE(dinsdag.Heeft(tsWerk));
    EXPECT_EQ(dinsdag.Onderbreking.Begin, 17 / 24.0);
    EXPECT_TRUE(Kalender().SBVerwerken->isEnabled());
}

TEST_F(RoosterTest, TheDayEditorKeepsTheBoundsOfAPeriodThatDoesNotFit) {
    // An appointment of ten days with a one-week roster: the cycle of 7 January runs past
    // its end, so 9 January has no roster period; its bounds are the cycle's start.
    Jaar().JaarAanstellingTabel[1] = {
        Jaar().WerkjaarBegin, Jaar().WerkjaarBegin + 9, 36 * 60, 0, 1, 1, 10.0};
    bool gezien = false;
    hand = [&](QDialog& form) {
        auto* f = qobject_cast<TFDag*>(&form);
        ASSERT_NE(f, nullptr);
        gezien = true;
        f->CBWijzig->setChecked(true);
        EXPECT_EQ(f->EersteRoosterdag, 6);
        EXPECT_EQ(f->LaatsteRoosterdag, 6);
        f->BVorige->click();
        EXPECT_EQ(f->HuidigeDag, 7) << "the previous day stays within reach";
        f->BitBtn1->click();
    };
    Kalender().SGkalender->setCurrent(9, 1);
    Q_EMIT Kalender().SGkalender->doubleClicked();
    EXPECT_TRUE(gezien);
}

} // namespace
