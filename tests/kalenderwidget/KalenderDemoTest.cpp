/*
 * Drives the calendar dialog and its day editor end to end on the demo database, clicking and
 * typing as a user does. Each test picks an employee, puts its steps in the kalender handler and
 * calls OpenKalender; the fixture's modal hook then runs that handler while the calendar is shown.
 * The handler sets dageditor before opening a day, so the editor is driven the same way.
 * Afterwards the tests read stored DAG rows and the messages recorded in dialogs, and every
 * handler must close its dialog or the hook reports it as left open.
 */
#include "KalenderDemoFixture.h"

namespace {

using namespace kalenderdemo;

TEST_F(KalenderDemo, ATypedDayIsStoredWithOkAndReadBackWhenTheCalendarOpensAgain) {
    const std::int32_t jansen = Kies(QStringLiteral("Jansen"));
    int dag = -1;
    QString begin;
    QString eind;
    // Runs while the calendar is modal; dageditor is set before each OpenDag because the editor
    // opens inside that call.
    kalender = [&](QDialog& form) {
        TFDagenkalender& k = Kalender(form);
        EXPECT_EQ(k.windowTitle(), QStringLiteral("Dagenadministratie %1 Jansen, Jan").arg(jaar));
        EXPECT_EQ(k.SBPaneel0->text(), KalenderDatumTekst(DatumVanJMD(jaar, 3, 15)))
            << "the cursor starts on today";
        dag = GewoneWerkdagen(k.Jaar(), 3, 1).front();
        const TTijdvak werk = Dag(dag).Werk;
        begin = TijdTekst(werk.Begin);
        // A two-hour leave from the day's work begin, matching the 02:00 duration typed below.
        eind = TijdTekst(werk.Begin + 2.0 / 24);

        // An invalid day keeps the editor open; its Cancel leaves the year as it was.
        dageditor = [&](QDialog& e) {
            TFDag& f = Editor(e);
            f.CBWijzig->setChecked(true);
            // An end one hour before the stored work end; with CBWijzig checked, Ok (BitBtn2)
            // rejects it and the editor stays visible.
            Typ(f, kolEind, rijWerk, TijdTekst(werk.Eind - 1.0 / 24));
            QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(dialogs.texts(),
                      QStringList{QStringLiteral("Daggegevens zijn onjuist: Onjuiste werkduur.")});
            // BitBtn1 cancels, and the year must still equal its original copy.
            QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        };
        OpenDag(k, dag);
        EXPECT_EQ(Jaar().JaarDagen, Jaar().JaarDagenOrigineel);

        dialogs.clear();
        dageditor = [&](QDialog& e) {
            TFDag& f = Editor(e);
            // Typ drops the third character, so a time such as 08:00 is keyed as 0800.
            Typ(f, kolBegin, rijVerlof, begin);
            Typ(f, kolEind, rijVerlof, eind);
            Typ(f, kolDuur, rijVerlof, QStringLiteral("02:00"));
            QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
        };
        OpenDag(k, dag);
        EXPECT_TRUE(Dag(dag).Heeft(tsVerlof));
        EXPECT_TRUE(k.SBVerwerken->isEnabled());
        int kolom = 0;
        int rij = 0;
        Cel(dag, kolom, rij);
        EXPECT_EQ(k.SGkalender->cell(kolom, rij), QStringLiteral("v"));
        // Bok closes the calendar; the DAG queries below show that this stored the day.
        QTest::mouseClick(k.Bok, Qt::LeftButton);
    };
    OpenKalender();
    ASSERT_GE(dag, 0);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();

    // Reads one column of this employee's DAG row with TIJDSOORT 4 on the chosen date, which is
    // WerkjaarBegin plus the zero-based day number.
    const auto veld = [&](const char* kolom) {
        return Waarde(QStringLiteral("select %1 from DAG where WERKNEMERNUMMER = ? and DAG = ? "
                                     "and TIJDSOORT = 4")
                          .arg(QString::fromLatin1(kolom)),
                      {jansen, fb::Value::date(Jaar().WerkjaarBegin + dag)});
    };
    EXPECT_EQ(TijdTekst(veld("BEGINTIJD").toDouble()), begin);
    EXPECT_EQ(TijdTekst(veld("EINDTIJD").toDouble()), eind);
    EXPECT_GT(veld("TIJDSTEMPEL").toDouble(), 0.0);

    // The next showing loads the year again: the stored day is there.
    Jaar().JaarDagen = TJaarDagen{};
    kalender = [&](QDialog& form) {
        TFDagenkalender& k = Kalender(form);
        int kolom = 0;
        int rij = 0;
        Cel(dag, kolom, rij);
        EXPECT_EQ(k.SGkalender->cell(kolom, rij), QStringLiteral("v"));
        EXPECT_TRUE(Dag(dag).Heeft(tsVerlof));
        QTest::mouseClick(k.BitBtn1, Qt::LeftButton);
    };
    OpenKalender();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(KalenderDemo, CancelAfterThreeNextPressesRestoresAllThreeDays) {
    Kies(QStringLiteral("Jansen"));
    ZetInvulling(1); // begin and end typed, the duration worked out
    kalender = [&](QDialog& form) {
        TFDagenkalender& k = Kalender(form);
        const int eerste = GewoneWerkdagen(k.Jaar(), 3, 1).front();
        dageditor = [&](QDialog& e) {
            TFDag& f = Editor(e);
            for (int i = 0; i < 3; ++i) {
                const TTijdvak werk = Dag(eerste + i).Werk;
                // One hour of leave from each day's work begin, on three days in a row.
                Typ(f, kolBegin, rijVerlof, TijdTekst(werk.Begin));
                Typ(f, kolEind, rijVerlof, TijdTekst(werk.Begin + 1.0 / 24));
                // Leaving the cell works out the duration; the day buttons do not.
                QTest::keyClick(f.SGDag, Qt::Key_Tab);
                EXPECT_EQ(f.SGDag->cell(kolDuur, rijVerlof), QStringLiteral("01:00"));
                // Volgende keeps the typed leave in the year and moves the editor on by one day.
                QTest::mouseClick(f.BVolgende, Qt::LeftButton);
                EXPECT_EQ(f.HuidigeDag, eerste + i + 1) << dialogs.texts().join('|').toStdString();
                EXPECT_TRUE(Dag(eerste + i).Heeft(tsVerlof));
            }
            QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        };
        OpenDag(k, eerste);
        // -1 means no day differs from the original, so Cancel undid all three Volgende steps.
        EXPECT_EQ(EersteVerschil(Jaar().JaarDagen, Jaar().JaarDagenOrigineel), -1);
        int kolom = 0;
        int rij = 0;
        Cel(eerste + 3, kolom, rij);
        // Three presses from eerste end on eerste + 3, and the calendar cursor must land there.
        EXPECT_EQ(k.SGkalender->col(), kolom) << "the cursor follows the editor's last day";
        EXPECT_FALSE(k.SBVerwerken->isEnabled());
        QTest::mouseClick(k.BitBtn1, Qt::LeftButton);
    };
    OpenKalender();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(KalenderDemo, AConflictingSaveIsToldOnceAndTheYearReloaded) {
    const std::int32_t jansen = Kies(QStringLiteral("Jansen"));
    kalender = [&](QDialog& form) {
        TFDagenkalender& k = Kalender(form);
        const auto dagen = GewoneWerkdagen(k.Jaar(), 4, 2);
        // This user ends both days at 16:00; another user has meanwhile ended them at 15:00.
        for (const int d : dagen) {
            Dag(d).Werk.Eind = 16.0 / 24;
            // Committed on a separate attachment with a stamp of 1 June, so the stored rows no
            // longer match the calendar's loaded copy.
            AndereGebruiker(QStringLiteral("update DAG set EINDTIJD = ?, TIJDSTEMPEL = ? where "
                                           "WERKNEMERNUMMER = ? and DAG = ? and TIJDSOORT = 1"),
                            {fb::Value::time(15.0 / 24),
                             fb::Value::timestamp(DatumVanJMD(jaar, 6, 1)), jansen,
                             fb::Value::date(Jaar().WerkjaarBegin + d)});
        }
        // The days were changed directly rather than through the editor, so the save button is
        // enabled by hand.
        k.SBVerwerken->setEnabled(true);
        QTest::mouseClick(k.SBVerwerken, Qt::LeftButton);
        // Told once, with the employee and the days.
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].startsWith(DagConflictMelding()));
        EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("Jansen")));
        for (const int d : dagen) {
            EXPECT_TRUE(dialogs.texts()[0].contains(KorteDatumTekst(Jaar().WerkjaarBegin + d)))
                << d;
            // After the conflict the days carry the other user's 15:00 end, and the year equals
            // its original copy again.
            EXPECT_EQ(TijdTekst(Dag(d).Werk.Eind), QStringLiteral("15:00")) << d;
        }
        EXPECT_EQ(Jaar().JaarDagen, Jaar().JaarDagenOrigineel);
        EXPECT_FALSE(k.SBVerwerken->isEnabled());
        QTest::mouseClick(k.Bok, Qt::LeftButton);
    };
    OpenKalender();
    // Only the conflict message was shown; closing with Ok added none.
    EXPECT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join('|').toStdString();
}

TEST_F(KalenderDemo, TheCalendarOfASickEmployeeIsPaintedFromItsYear) {
    Kies(QStringLiteral("Peters"));
    kalender = [&](QDialog& form) {
        TFDagenkalender& k = Kalender(form);
        // One grab of the grid is compared cell by cell with the colour the logic gives for the
        // real day and roster status.
        const QImage beeld = k.SGkalender->grab().toImage();
        int ziek = 0;
        int vrij = 0;
        int werk = 0;
        for (int rij = 0; rij <= 12; ++rij) {
            for (int kolom = 0; kolom <= 31; ++kolom) {
                const QColor verwacht = KalenderCelKleur(
                    Jaar().Werkjaar, kolom, rij, [](int d) { return Dag(d); },
                    [&](int d) { return k.BepaalRoosterstatus(Jaar().WerkjaarBegin + d); });
                const QRect cel = k.SGkalender->cellRect(kolom, rij);
                // Samples a point three pixels inside the cell's bottom-right corner.
                ASSERT_EQ(beeld.pixelColor(cel.right() - 3, cel.bottom() - 3), verwacht)
                    << kolom << "," << rij;
                ziek += verwacht == kalenderkleur::Geel;
                vrij += verwacht == kalenderkleur::Limoen;
                werk += verwacht == kalenderkleur::Hemelsblauw;
            }
        }
        // Lower bounds on the Geel, Limoen and Hemelsblauw cells in this employee's demo year.
        EXPECT_GT(ziek, 20);
        EXPECT_GT(vrij, 5);
        EXPECT_GT(werk, 100);
        const QString uitvoer = testutils::testOutputDir();
        QDir().mkpath(uitvoer);
        EXPECT_TRUE(k.grab().save(uitvoer + QStringLiteral("/kalender.png")));

        dageditor = [&](QDialog& e) {
            TFDag& f = Editor(e);
            EXPECT_TRUE(f.CBVerlof->isChecked());
            EXPECT_TRUE(f.grab().save(uitvoer + QStringLiteral("/dageditor.png")));
            QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
        };
        // Opens only the first day with both work and leave; the editor handler checks its leave
        // box and saves a picture.
        for (int d = 0; d <= LaatsteDagnummerWerkjaar(Jaar()); ++d) {
            if (Dag(d).Heeft(tsWerk) && Dag(d).Heeft(tsVerlof)) {
                OpenDag(k, d);
                break;
            }
        }
        QTest::mouseClick(k.BitBtn1, Qt::LeftButton);
    };
    OpenKalender();
}

TEST_F(KalenderDemo, AnotherEmployeeIsLoadedAfterTheQuestionToSaveAndTheEndsOnlyBeep) {
    // The second-to-last employee, so one Volgende reaches the last.
    Werknemers().last();
    Werknemers().prior();
    const std::int32_t eerste = Nummer();
    kalender = [&](QDialog& form) {
        TFDagenkalender& k = Kalender(form);
        const int dag = GewoneWerkdagen(k.Jaar(), 5, 1).front();
        // An hour off the work end makes the year differ, so Volgende asks whether to save.
        Dag(dag).Werk.Eind -= 1.0 / 24;
        const QString eind = TijdTekst(Dag(dag).Werk.Eind);
        // Queues Yes as the answer to the next question.
        dialogs.answer(sys::Button::Yes);
        QTest::mouseClick(k.SBVolgende, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("Wijzigingen opslaan?"));
        EXPECT_EQ(TijdTekst(Waarde(QStringLiteral("select EINDTIJD from DAG where "
                                                  "WERKNEMERNUMMER = ? and DAG = ? and "
                                                  "TIJDSOORT = 1"),
                                   {eerste, fb::Value::date(Jaar().WerkjaarBegin + dag)})
                                .toDouble()),
                  eind);
        // The data set now stands on the last employee, whose name the calendar must show.
        const QString laatste = Veld("NAAM") + QStringLiteral(", ") + Veld("VOORNAAM");
        EXPECT_NE(Nummer(), eerste);
        EXPECT_EQ(k.KalenderNaam, laatste);
        EXPECT_EQ(k.windowTitle(), QStringLiteral("Dagenadministratie %1 ").arg(jaar) + laatste);
        EXPECT_EQ(Jaar().JaarDagenHouder.Werknemernummer, Nummer());
        EXPECT_FALSE(k.SBVerwerken->isEnabled());

        // On the last employee the data set cannot move on: the same employee again, then
        // only a beep.
        QTest::mouseClick(k.SBVolgende, Qt::LeftButton);
        EXPECT_EQ(k.KalenderNaam, laatste);
        EXPECT_EQ(dialogs.beeps(), 0);
        QTest::mouseClick(k.SBVolgende, Qt::LeftButton);
        EXPECT_EQ(dialogs.beeps(), 1);
        // Vorige returns to the first employee and loads that employee's year.
        QTest::mouseClick(k.SBVorige, Qt::LeftButton);
        EXPECT_EQ(Nummer(), eerste);
        EXPECT_EQ(Jaar().JaarDagenHouder.Werknemernummer, eerste);
        QTest::mouseClick(k.BitBtn1, Qt::LeftButton);
    };
    OpenKalender();
    EXPECT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join('|').toStdString();
}

} // namespace
