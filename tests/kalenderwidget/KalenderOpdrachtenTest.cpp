/*
 * Tests the calendar's commands against the demo database: registering and ending a sickness,
 * booking leave for every employee, the legend, erasing kinds of time, and the limits that rights
 * and roles put on all of these. Each test first stores a lambda in `kalender`, which receives the
 * calendar dialog once `OpenKalender` shows it. Inside that lambda, `anders` is set just before a
 * command so that it can fill in the dialog the command opens. `dialogs` records beeps and message
 * texts and gives queued answers. Results are checked on the year buffer through `Dag`, and after
 * posting on the database rows through `Waarde`.
 */
#include "KalenderDemoFixture.h"

#include "core/kalender/Kalenderopdrachten.h"
#include "ui/FormLegenda.h"
#include "ui/FormRooster.h"
#include "ui/FormVrijedagenRoostering.h"
#include "ui/FormWissen.h"
#include "ui/FormZiekmelding.h"
#include "ui/RadioGroep.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>

namespace {

using namespace kalenderdemo;

// The folder is made first because `QImage::save` does not create missing folders, and the
// screenshots the tests grab are written into it.
QString Uitvoer(const QString& naam) {
    const QString map = testutils::testOutputDir();
    QDir().mkpath(map);
    return map + QLatin1Char('/') + naam;
}

// The calendar's commands on the demo database, as the user gives them.
class KalenderDemoOpdrachten : public KalenderDemo {
protected:
    // `Cel` turns a day number of the working year into the grid's column and row. Setting the
    // current cell is how the commands learn which day was chosen.
    void Selecteer(TFDagenkalender& k, int d) {
        int kolom = 0;
        int rij = 0;
        Cel(d, kolom, rij);
        k.SGkalender->setCurrent(kolom, rij);
    }
    // "Ziek- en Betermelding", through the menu when it offers pregnancy leave.
    static void Ziekmelding(TFDagenkalender& k) {
        // Both routes end in the same dialog, so the tests pass whichever one the calendar offers
        // for this employee.
        if (k.MIbevalling->isEnabled()) {
            k.MIZiekte->trigger();
        } else {
            QTest::mouseClick(k.Bziekmelding, Qt::LeftButton);
        }
    }
    // Both day numbers become dates by adding them to `WerkjaarBegin`, and `between` keeps both
    // ends. For example, eerste 0 and laatste 4 count the first five days of the working year.
    std::int32_t DagRijen(std::int32_t werknemer, int soort, int eerste, int laatste) {
        return Waarde(QStringLiteral("select count(*) from DAG where WERKNEMERNUMMER = ? and "
                                     "TIJDSOORT = ? and DAG between ? and ?"),
                      {werknemer, soort, fb::Value::date(Jaar().WerkjaarBegin + eerste),
                       fb::Value::date(Jaar().WerkjaarBegin + laatste)})
            .toInt();
    }
};

TEST_F(KalenderDemoOpdrachten, ASicknessIsRegisteredAndEndedAndStoredWithItsDays) {
    const std::int32_t jansen = Kies(QStringLiteral("Jansen"));
    const int vandaag = DagnummerVanDagMaand(jaar, 3, 15);
    // Starts at -1 so that the `ASSERT_GE` after `OpenKalender` fails if the lambda never ran.
    int begin = -1;
    kalender = [&](QDialog& form) {
        TFDagenkalender& k = Kalender(form);
        EXPECT_TRUE(k.Bziekmelding->isEnabled());
        // The first ordinary working day in March. Its work time is kept so the test can check
        // where the sickness begins.
        begin = GewoneWerkdagen(k.Jaar(), 3, 1).front();
        const TTijdvak werk = Dag(begin).Werk;

        // A cell that is no day only beeps.
        k.SGkalender->setCurrent(30, 2);
        Ziekmelding(k);
        EXPECT_EQ(dialogs.beeps(), 1);

        Selecteer(k, begin);
        anders = [&](QDialog& d) {
            auto& f = static_cast<TFZiekmelding&>(d);
            EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("Ziek- en Betermelding ")));
            EXPECT_FALSE(f.CBZiekmelding->isChecked());
            EXPECT_FALSE(f.CBBetermelding->isChecked());
            EXPECT_EQ(f.DTPZiekmelding->dateTime(), Jaar().WerkjaarBegin + begin);
            // Only reporting sick is ticked, so the period is left open. The loop below expects it
            // to be flagged up to 15 March and not a day later.
            f.CBZiekmelding->setChecked(true);
            EXPECT_TRUE(f.DTPZiekmelding->isEnabled());
            EXPECT_TRUE(f.grab().save(Uitvoer(QStringLiteral("ziekmelding.png"))));
            QTest::mouseClick(f.BOk, Qt::LeftButton);
        };
        Ziekmelding(k);
        for (int d = begin; d <= vandaag; ++d) {
            EXPECT_TRUE(Dag(d).Heeft(tsZiekte)) << d;
        }
        EXPECT_FALSE(Dag(vandaag + 1).Heeft(tsZiekte));
        // The first sick day begins at the start of that day's work time, not at midnight.
        EXPECT_EQ(Dag(begin).Ziekte.Begin, werk.Begin);
        EXPECT_TRUE(k.SBVerwerken->isEnabled());

        // The recovery: the dialog opens on the open period; an end before the start is refused.
        Selecteer(k, begin + 1);
        anders = [&](QDialog& d) {
            auto& f = static_cast<TFZiekmelding&>(d);
            EXPECT_TRUE(f.CBZiekmelding->isChecked());
            EXPECT_EQ(f.DTPZiekmelding->dateTime(), Jaar().WerkjaarBegin + begin);
            f.CBBetermelding->setChecked(true);
            // An end one day before the start: OK shows the message and leaves the dialog open.
            f.DTPBetermelding->setDateTime(Jaar().WerkjaarBegin + begin - 1);
            QTest::mouseClick(f.BOk, Qt::LeftButton);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(dialogs.texts(),
                      QStringList{QStringLiteral("Data zijn niet correct ingevuld")});
            // The end becomes two days after the start. After the second OK, only begin to begin+2
            // keep the sickness flag.
            f.DTPBetermelding->setDateTime(Jaar().WerkjaarBegin + begin + 2);
            QTest::mouseClick(f.BOk, Qt::LeftButton);
        };
        Ziekmelding(k);
        for (int d = begin; d <= vandaag; ++d) {
            EXPECT_EQ(Dag(d).Heeft(tsZiekte), d <= begin + 2) << d;
        }
        QTest::mouseClick(k.Bok, Qt::LeftButton);
    };
    OpenKalender();
    ASSERT_GE(begin, 0);
    // The sickness row goes with the employee data.
    venster->DBNWerknemerClick(widgets::DBNavigator::Button::Post);
    EXPECT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join('|').toStdString();

    const auto rij = [&](const char* veld) {
        return Waarde(QStringLiteral("select %1 from ZIEK where WERKNEMERNUMMER = ?")
                          .arg(QString::fromLatin1(veld)),
                      {jansen})
            .toDouble();
    };
    // The stored date fields are compared as day counts with `WerkjaarBegin` plus the day number.
    EXPECT_EQ(rij("ZIEKMELDING"), Jaar().WerkjaarBegin + begin);
    EXPECT_EQ(rij("BETERMELDING"), Jaar().WerkjaarBegin + begin + 2);
    // The query reaches up to 15 March but finds only the three rows up to the recovery day.
    EXPECT_EQ(DagRijen(jansen, 2, begin, vandaag), 3);
}

TEST_F(KalenderDemoOpdrachten, AWeekOfLeaveIsBookedForEveryEmployee) {
    Werknemers().first();
    const std::int32_t getoond = Nummer();
    // A week in June from Monday to Friday.
    int maandag = DagnummerVanDagMaand(jaar, 6, 1);
    // Each candidate day number is turned into a `QDate` by its offset from 1 June. Qt numbers
    // Monday as 1, so the loop stops at the first Monday on or after 1 June.
    while (QDate(jaar, 6, 1).addDays(maandag - DagnummerVanDagMaand(jaar, 6, 1)).dayOfWeek() != 1) {
        ++maandag;
    }
    const int vrijdag = maandag + 4;
    kalender = [&](QDialog& form) {
        TFDagenkalender& k = Kalender(form);
        Selecteer(k, maandag);
        anders = [&](QDialog& d) {
            auto& f = static_cast<TFVrijedagenRoostering&>(d);
            EXPECT_EQ(f.DTPVan->dateTime(), Jaar().WerkjaarBegin + maandag);
            EXPECT_FALSE(f.CBAlle->isChecked());
            EXPECT_TRUE(f.RBRooster->isChecked());
            EXPECT_FALSE(f.RGwis->isEnabled());
            // The period is widened to the Friday. Ticking `CBAlle` extends the booking to every
            // employee, which is why the confirmation text is expected afterwards.
            f.DTPTot->setDateTime(Jaar().WerkjaarBegin + vrijdag);
            f.RGRooster->ZetItemIndex(0);
            f.CBAlle->setChecked(true);
            EXPECT_TRUE(f.grab().save(Uitvoer(QStringLiteral("vrijedagenroostering.png"))));
            QTest::mouseClick(f.BOk, Qt::LeftButton);
        };
        QTest::mouseClick(k.BVrijeDagenRoostering, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral(
                      "Weet u zeker dat bij u ALLE werknemers deze wijziging wilt aanbrengen?")});
        // The calendar shows the shown employee's own year again, saved.
        EXPECT_EQ(Jaar().JaarDagenHouder.Werknemernummer, getoond);
        EXPECT_EQ(Jaar().JaarDagen, Jaar().JaarDagenOrigineel);
        EXPECT_FALSE(k.SBVerwerken->isEnabled());
        QTest::mouseClick(k.BitBtn1, Qt::LeftButton);
    };
    OpenKalender();
    EXPECT_EQ(Nummer(), getoond);

    // Every employee working that week has it as leave, and only on working days.
    int werkend = 0;
    // Only employees with work rows in the week and no rows of the three excluded kinds are held
    // to the check. For them, the rows of kind 4 must match the work rows one for one.
    for (const TWerknemerRef& w : WerknemersVan(Werknemers())) {
        const int werk = DagRijen(w.Nummer, 1, maandag, vrijdag);
        const int afwezig = DagRijen(w.Nummer, 2, maandag, vrijdag) +
                            DagRijen(w.Nummer, 32, maandag, vrijdag) +
                            DagRijen(w.Nummer, 2048, maandag, vrijdag);
        if (werk > 0 && afwezig == 0) {
            ++werkend;
            EXPECT_EQ(DagRijen(w.Nummer, 4, maandag, vrijdag), werk) << w.Naam.toStdString();
        }
        // `maandag + 5` and `+ 6` are that week's Saturday and Sunday.
        EXPECT_EQ(DagRijen(w.Nummer, 4, maandag + 5, maandag + 6), 0) << w.Naam.toStdString();
    }
    // More than three matching employees keep the check from passing on an empty set.
    EXPECT_GT(werkend, 3);
}

TEST_F(KalenderDemoOpdrachten, TheLegendStaysBesideTheCalendarAndTheEraseRemovesTheChosenKinds) {
    Kies(QStringLiteral("Peters"));
    kalender = [&](QDialog& form) {
        TFDagenkalender& k = Kalender(form);
        QTest::mouseClick(k.BLegenda, Qt::LeftButton);
        QPointer<TFLegenda> legenda = k.findChild<TFLegenda*>();
        ASSERT_NE(legenda, nullptr);
        EXPECT_TRUE(legenda->isVisible());
        EXPECT_FALSE(legenda->isModal());
        // The legend's letter list has exactly ten lines.
        EXPECT_EQ(legenda->MLetters->toPlainText().split(QLatin1Char('\n')).size(), 10);
        EXPECT_TRUE(legenda->grab().save(Uitvoer(QStringLiteral("legenda.png"))));
        legenda->close();
        // Closing frees the legend through a deferred delete. Sending the posted `DeferredDelete`
        // events carries that out now, so the `QPointer` goes null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(legenda.isNull()) << "a closed legend frees itself";

        // The leave of the year goes; the rest stays.
        int verlof = 0;
        int werk = 0;
        // Counts the days with leave and with work over the whole working year, from day 0 to the
        // last day number, inclusive.
        for (int d = 0; d <= LaatsteDagnummerWerkjaar(Jaar()); ++d) {
            verlof += Dag(d).Heeft(tsVerlof);
            werk += Dag(d).Heeft(tsWerk);
        }
        ASSERT_GT(verlof, 0);
        anders = [&](QDialog& d) {
            auto& f = static_cast<TFWissen&>(d);
            // The erase dialog opens on 15 March. The test then widens it to the whole working
            // year and ticks only leave.
            EXPECT_EQ(f.DTPvan->dateTime(),
                      Jaar().WerkjaarBegin + DagnummerVanDagMaand(jaar, 3, 15));
            f.DTPvan->setDateTime(Jaar().WerkjaarBegin);
            f.DTPtotenmet->setDateTime(Jaar().WerkjaarEinde);
            f.findChild<QCheckBox*>(QStringLiteral("CBverlof"))->setChecked(true);
            EXPECT_TRUE(f.grab().save(Uitvoer(QStringLiteral("wissen.png"))));
            QTest::mouseClick(f.BOk, Qt::LeftButton);
        };
        QTest::mouseClick(k.BWissen, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("Weet u zeker dat u deze gegevens wenst te wissen?")});
        int werkNa = 0;
        for (int d = 0; d <= LaatsteDagnummerWerkjaar(Jaar()); ++d) {
            EXPECT_FALSE(Dag(d).Heeft(tsVerlof)) << d;
            werkNa += Dag(d).Heeft(tsWerk);
        }
        // Work time is untouched: only the ticked kind was erased.
        EXPECT_EQ(werkNa, werk);
        EXPECT_TRUE(k.SBVerwerken->isEnabled());
        // No to the save question on cancel, so the erased leave never reaches the demo database.
        dialogs.answer(sys::Button::No);
        QTest::mouseClick(k.BitBtn1, Qt::LeftButton);
    };
    OpenKalender();
}

TEST_F(KalenderDemoOpdrachten, TheLeaveAdministratorErasesOnlyTheKindsTheRoleMayChange) {
    // The rights and the role are global, so they are saved here and restored after
    // `OpenKalender`. A failing `ASSERT` inside the lambda only leaves the lambda, so the restore
    // still runs.
    const std::uint16_t schrijf = CDU->Schrijfrechten;
    const QString rol = Gebruikersrol;
    Kies(QStringLiteral("Peters"));
    kalender = [&](QDialog& form) {
        TFDagenkalender& k = Kalender(form);
        // Sick days and leave to erase, booked by an administrator.
        BoekZiektedagen(Jaar(), Jaar().JaarDagen, tsZiekte, 40, 44, {});
        Jaar().JaarDagen[50].Zet(tsVerlof);
        Jaar().JaarDagen[50].Verlof = {8 / 24.0, 12 / 24.0, 0.0};
        CDU->Schrijfrechten = 11; // personal data, leave and days: no sickness
        Gebruikersrol = QStringLiteral("Administrateur Verlofdagen");
        // The rights are applied again because they were changed while the calendar was already
        // open.
        k.PasRechtenToe();
        ASSERT_TRUE(k.BWissen->isEnabled());
        anders = [&](QDialog& d) {
            auto& f = static_cast<TFWissen&>(d);
            for (QCheckBox* vak : f.Tijdsoorten) {
                const bool verlof = vak->objectName() == QStringLiteral("CBverlof") ||
                                    vak->objectName() == QStringLiteral("CBatv") ||
                                    vak->objectName() == QStringLiteral("CBCollAtv");
                EXPECT_EQ(vak->isEnabled(), verlof) << vak->objectName().toStdString();
                EXPECT_EQ(vak->isHidden(), !verlof) << vak->objectName().toStdString();
                // Ticking boxes that are disabled and hidden must not erase their kinds. Days 40
                // to 44 keep their sickness below, while day 50 loses its leave.
                vak->setChecked(true); // even a box ticked behind the user's back erases nothing
            }
            f.DTPvan->setDateTime(Jaar().WerkjaarBegin);
            f.DTPtotenmet->setDateTime(Jaar().WerkjaarEinde);
            QTest::mouseClick(f.BOk, Qt::LeftButton);
        };
        QTest::mouseClick(k.BWissen, Qt::LeftButton);
        EXPECT_FALSE(Dag(50).Heeft(tsVerlof));
        for (int d = 40; d <= 44; ++d) {
            EXPECT_TRUE(Dag(d).Heeft(tsZiekte)) << d;
        }
        // The routines behind the commands refuse the kinds of another role in Dutch.
        const struct {
            std::function<void()> opdracht;
            const char* melding;
        } gevallen[] = {
            {[this] { WisTijdsoortReeks(Jaar(), Jaar().JaarDagen, tsZiekte, 40, 44); },
             "U heeft geen rechten om ziektedagen te wijzigen."},
            {[this] { WisZiektedagen(Jaar(), Jaar().JaarDagen, tsZiekte, 40, 44); },
             "U heeft geen rechten om ziektedagen te wijzigen."},
            {[this] { BoekZiektedagen(Jaar(), Jaar().JaarDagen, tsBevallingsverlof, 60, 61, {}); },
             "U heeft geen rechten om zwangerschaps/bevallingsverlof te wijzigen."},
            {[this] { RoosterVrijeDagen(Jaar(), Jaar().JaarDagen, tsFeestdag, 60, 61); },
             "U heeft geen rechten om feestdagen te wijzigen."},
            {[this] { WisTijdsoortReeks(Jaar(), Jaar().JaarDagen, tsWerk, 60, 61); },
             "U heeft geen rechten om werkuren te wijzigen."},
        };
        const TJaarDagen voor = Jaar().JaarDagen;
        for (const auto& g : gevallen) {
            try {
                g.opdracht();
                ADD_FAILURE() << "not refused: " << g.melding;
            } catch (const std::runtime_error& fout) {
                EXPECT_STREQ(fout.what(), g.melding);
            }
        }
        EXPECT_EQ(Jaar().JaarDagen, voor);
        // Leave booked over a period trims the special leave in it, which the role may not
        // change: nothing of the period is booked, and the day is named.
        for (int d = 70; d <= 72; ++d) {
            Dag(d) = {};
            Dag(d).Zet(tsWerk);
            Dag(d).Werk = {8 / 24.0, 17 / 24.0, 0.0};
        }
        Dag(71).Zet(tsBijzonderVerlof);
        Dag(71).BijzonderVerlof = {10 / 24.0, 11 / 24.0, 0.0};
        const TJaarDagen metBijzonder = Jaar().JaarDagen;
        for (const int soort : {tsVerlof, tsCollectieveATV}) {
            try {
                RoosterVrijeDagen(Jaar(), Jaar().JaarDagen, soort, 70, 72);
                ADD_FAILURE() << "not refused: " << soort;
            } catch (const std::runtime_error& fout) {
                // Nothing is booked on any day of the period, and the message names day 71 in its
                // short date form.
                EXPECT_EQ(QString::fromStdString(fout.what()),
                          QStringLiteral("U heeft geen rechten om bijzonder verlof te wijzigen. De "
                                         "boeking zou op %1 ook die tijdsoort wijzigen; er is "
                                         "niets geboekt.")
                              .arg(KorteDatumTekst(Jaar().WerkjaarBegin + 71)));
            }
            EXPECT_EQ(Jaar().JaarDagen, metBijzonder) << soort;
        }
        // Without special leave in the period the same booking goes through.
        RoosterVrijeDagen(Jaar(), Jaar().JaarDagen, tsVerlof, 72, 72);
        EXPECT_TRUE(Dag(72).Heeft(tsVerlof));
        // The year is put back, so the roster check below can compare it with `voor`.
        Jaar().JaarDagen = voor;
        // Nor can the role apply a roster, which books work time.
        bool rooster = false;
        anders = [&](QDialog& d) {
            auto* f = qobject_cast<TFRooster*>(&d);
            ASSERT_NE(f, nullptr);
            rooster = true;
            EXPECT_FALSE(f->BRoosterToepassen->isEnabled());
            // Calls the handler directly, since the disabled button cannot be clicked. The refusal
            // leaves the roster dialog open, and it is then cancelled.
            f->BRoosterToepassenClick();
            EXPECT_TRUE(f->isVisible());
            f->BRoosterCancel->click();
        };
        // 10 March, a real day, is made current before the roster button is pressed.
        k.SGkalender->setCurrent(10, 3);
        QTest::mouseClick(k.BRooster, Qt::LeftButton);
        EXPECT_TRUE(rooster);
        EXPECT_EQ(dialogs.texts().last(),
                  QStringLiteral("U heeft geen rechten om werkuren te wijzigen."));
        EXPECT_EQ(Jaar().JaarDagen, voor);
        dialogs.answer(sys::Button::No);
        QTest::mouseClick(k.BitBtn1, Qt::LeftButton);
    };
    OpenKalender();
    CDU->Schrijfrechten = schrijf;
    Gebruikersrol = rol;
}

TEST_F(KalenderDemoOpdrachten, AReportingRoleCannotReachTheCommands) {
    const std::uint16_t schrijf = CDU->Schrijfrechten;
    CDU->Schrijfrechten = SchrijfNAW;
    kalender = [&](QDialog& form) {
        TFDagenkalender& k = Kalender(form);
        // The rights are applied again because `SchrijfNAW` was set before the calendar opened.
        k.PasRechtenToe();
        EXPECT_FALSE(k.Bziekmelding->isEnabled());
        EXPECT_FALSE(k.BWissen->isEnabled());
        EXPECT_FALSE(k.BVrijeDagenRoostering->isEnabled());
        EXPECT_TRUE(k.BLegenda->isEnabled());
        // The commands check for themselves.
        k.MIZiekteClick(k.MIZiekte);
        k.BWissenClick();
        k.BVrijeDagenRoosteringClick();
        EXPECT_EQ(dialogs.beeps(), 3);
        QTest::mouseClick(k.BitBtn1, Qt::LeftButton);
    };
    OpenKalender();
    CDU->Schrijfrechten = schrijf;
}

} // namespace
