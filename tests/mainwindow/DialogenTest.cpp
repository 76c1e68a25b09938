/*
 * Drives the main window's dialogs through the HoofdvensterTest fixture. Its opDialoog hook
 * receives each dialog, lets the test act in it and returns the result, its dialogen counter
 * counts the dialogs shown, and dialogs records message boxes. The appointment tests open
 * TFAanstelling by a double click on the appointments grid. They check what Ok or Cancel leaves in
 * the cached data set and, after a navigator move, in the database. The search tests press F3 and
 * check hits, misses and the search remembered for next time. The about and access-rights texts
 * are checked both from their builders and through the menu. The purge tests add old DAG rows
 * straight into the database and run TFWissenOudeData to the end, then once stopped through its
 * progress dialog.
 */
#include "HoofdvensterFixture.h"

#include "ui/DBDateTimePicker.h"
#include "ui/FormAanstelling.h"
#include "ui/FormAbout.h"
#include "ui/FormWissenOudeData.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBGrid.h"
#include "widgets/DBLineEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace hoofdvenstertest {
namespace {

// ---- Appointment dialog ----------------------------------------------------------------

class AanstellingTest : public HoofdvensterTest {
protected:
    // The cached appointments data set behind the grid, reached through CDU.
    data::DataSet& Aanstellingen() { return *CDU->TbAanstellingen; }
    double Contracturen() {
        return Aanstellingen().fieldByName(QStringLiteral("CONTRACTUREN")).asFloat();
    }
    // Opens the current appointment by a double click on the grid and lets `invullen` work in
    // the dialog.
    void Open(const std::function<void(TFAanstelling&)>& invullen) {
        // The hook is set before the double click, because the dialog is modal and only the hook
        // can act while it is open.
        opDialoog = [&](QDialog& d) {
            auto* a = dynamic_cast<TFAanstelling*>(&d);
            EXPECT_NE(a, nullptr);
            // FAanstelling must point at the open dialog while it runs, and be back to null once
            // the double click has returned.
            EXPECT_EQ(FAanstelling, a);
            invullen(*a);
            return d.result();
        };
        auto* grid = venster->DBGAanstellingsgegevens;
        // visualRect gives viewport coordinates, which is why the click is sent to the viewport
        // and not to the grid.
        const QRect cel = grid->visualRect(grid->model()->index(0, 3));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cel.center());
        EXPECT_EQ(FAanstelling, nullptr);
    }
    static void Typ(QWidget* veld, const QString& tekst) {
        Focus(veld);
        // Ctrl+A selects the existing text, so the typed text replaces it instead of being
        // appended.
        QTest::keyClick(veld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(veld, tekst);
    }
};

TEST_F(AanstellingTest, OkPostsIntoTheCacheAndCancelDropsTheChange) {
    const double voor = Contracturen();
    // Cancel runs first and then Ok: after Cancel the hours keep their old value, after Ok they
    // become 30.
    const struct {
        bool opslaan;
        double verwacht;
    } gevallen[] = {{false, voor}, {true, 30.0}};
    for (const auto& g : gevallen) {
        Open([&](TFAanstelling& a) {
            EXPECT_EQ(a.windowTitle(), QStringLiteral("Aanstellingsgegevens"));
            // The field shows the value as QString::number formats it, so 38.0 would show as 38.
            EXPECT_EQ(a.DBEWerktijd->text(), QString::number(voor));
            Typ(a.DBEWerktijd, QStringLiteral("30"));
            QTest::mouseClick(g.opslaan ? a.BSluiten : a.Button1, Qt::LeftButton);
        });
        // Either way the data set must be back in Browse, not left in Edit or Insert.
        EXPECT_EQ(Aanstellingen().state(), data::DataSetState::Browse);
        EXPECT_DOUBLE_EQ(Contracturen(), g.verwacht);
        // Ok only puts the change in the cache, so the employees' pending change count rises;
        // Cancel leaves it at zero.
        EXPECT_EQ(Werknemers().changeCount() > 0, g.opslaan);
    }
    // The navigator applies it with the next move.
    const int nummer = Nummer();
    Druk(widgets::DBNavigator::Button::Next);
    // The database shows 30 only after the navigator move has applied the cached change.
    EXPECT_DOUBLE_EQ(Waarde(QStringLiteral("select CONTRACTUREN from AANSTELLINGEN where "
                                           "WERKNEMERNUMMER = ?"),
                            {nummer})
                         .toDouble(),
                     30.0);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(AanstellingTest, ATemporaryAppointmentWithoutEndIsWarnedAboutEvenWhenCancelled) {
    for (bool opslaan : {false, true}) {
        // Recorded messages are cleared each round, so the count of one holds for each case on its
        // own.
        dialogs.clear();
        Open([&](TFAanstelling& a) {
            EXPECT_EQ(a.DBCBSoort->currentText(), QStringLiteral("Vast"));
            Focus(a.DBCBSoort);
            // One step down from Vast in the combo list.
            QTest::keyClick(a.DBCBSoort, Qt::Key_Down); // Tijdelijk
            Typ(a.DBEFlexUren, QStringLiteral("2"));
            QTest::mouseClick(opslaan ? a.BSluiten : a.Button1, Qt::LeftButton);
        });
        // The warning appears exactly once with Cancel as well as with Ok; only Ok keeps Tijdelijk
        // in the data set.
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].text,
                  QStringLiteral("Bij deze tijdelijke aanstelling is de einddatum niet "
                                 "vastgelegd."));
        EXPECT_EQ(dialogs.shown()[0].kind, sys::MessageKind::Warning);
        EXPECT_EQ(Aanstellingen().fieldByName(QStringLiteral("SOORT")).asString(),
                  opslaan ? QStringLiteral("Tijdelijk") : QStringLiteral("Vast"));
    }
}

TEST_F(AanstellingTest, EmptyDatesShowTodayButStayEmpty) {
    Aanstellingen().edit();
    Aanstellingen().fieldByName(QStringLiteral("EINDDATUM")).clear();
    Aanstellingen().post();
    Open([&](TFAanstelling& a) {
        // The empty end date shows the fixture's 15 March of jaar in the picker, while the begin
        // date, which is not empty, shows its own value.
        EXPECT_EQ(a.DBDTPEindedatum->date(), QDate(jaar, 3, 15));
        EXPECT_NE(a.DBDTPBegindatum->date(), QDate(jaar, 3, 15));
        QTest::mouseClick(a.BSluiten, Qt::LeftButton);
    });
    // Closing with Ok must not store the shown date; the field stays null.
    EXPECT_TRUE(Aanstellingen().fieldByName(QStringLiteral("EINDDATUM")).isNull());
}

TEST_F(AanstellingTest, ARoleThatMayNotChangeAppointmentsGetsNoDialog) {
    // Removing the grid's double-click handler means the click opens nothing, which is how a role
    // without that right is modelled here.
    venster->VerwijderDubbelklik(QStringLiteral("DBGAanstellingsgegevens"));
    Open([](TFAanstelling&) { ADD_FAILURE() << "no dialog expected"; });
    EXPECT_EQ(dialogen, 0);
}

// ---- Search dialog ---------------------------------------------------------------------

class ZoekTest : public HoofdvensterTest {
protected:
    // Runs the search command (F3); `invullen` fills in the dialog and presses its buttons.
    void Zoek(const std::function<void(TFZoeken&)>& invullen) {
        opDialoog = [&](QDialog& d) {
            auto* z = dynamic_cast<TFZoeken*>(&d);
            EXPECT_NE(z, nullptr);
            invullen(*z);
            return d.result();
        };
        // The counter check makes sure each F3 opens exactly one dialog.
        const int voor = dialogen;
        QTest::keyClick(venster->ENaam, Qt::Key_F3);
        EXPECT_EQ(dialogen, voor + 1);
    }
};

TEST_F(ZoekTest, FindsJanInJansenAndKeepsTheDialogOpenOnAMiss) {
    Zoek([](TFZoeken& z) {
        EXPECT_EQ(z.CBZoekenOp->currentText(), QStringLiteral("Naam"));
        EXPECT_TRUE(z.CBHoofdletterongevoelig->isChecked());
        // Defaults are the name field, case-insensitive, match on the first part; so "jan" finds
        // "Jansen".
        EXPECT_TRUE(z.CBEersteDeel->isChecked());
        z.EZoekenNaar->setText(QStringLiteral("xyz"));
        QTest::mouseClick(z.OKBtn, Qt::LeftButton);
        EXPECT_TRUE(z.isVisible()); // not found: it stays open with what was typed
        EXPECT_EQ(z.EZoekenNaar->text(), QStringLiteral("xyz"));
        z.EZoekenNaar->setText(QStringLiteral("jan"));
        QTest::mouseClick(z.OKBtn, Qt::LeftButton);
        EXPECT_FALSE(z.isVisible());
    });
    // On a hit the dialog closes and the window moves to the found record.
    EXPECT_EQ(venster->ENaam->text(), QStringLiteral("Jansen"));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("xyz niet gevonden in veld Naam"));
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Kervamo Werknemer zoeken"));

    // Without the partial option only the whole name matches; the next dialog starts with
    // the last search.
    dialogs.clear();
    Zoek([](TFZoeken& z) {
        EXPECT_EQ(z.EZoekenNaar->text(), QStringLiteral("jan"));
        // It opens in the last text, selected: what the user types replaces it.
        EXPECT_EQ(z.focusWidget(), z.EZoekenNaar);
        EXPECT_EQ(z.EZoekenNaar->selectedText(), QStringLiteral("jan"));
        QTest::keyClicks(z.EZoekenNaar, QStringLiteral("pe"));
        EXPECT_EQ(z.EZoekenNaar->text(), QStringLiteral("pe"));
        z.EZoekenNaar->setText(QStringLiteral("jan"));
        // With the first-part option off, "jan" misses, and only the whole name finds the record,
        // still regardless of case.
        z.CBEersteDeel->setChecked(false);
        QTest::mouseClick(z.OKBtn, Qt::LeftButton);
        EXPECT_TRUE(z.isVisible());
        z.EZoekenNaar->setText(QStringLiteral("JANSEN"));
        QTest::mouseClick(z.OKBtn, Qt::LeftButton);
    });
    // Only the one miss produces a message.
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("jan niet gevonden in veld Naam")});
    // Afterwards ZoekOpties keeps only the case-insensitive flag, because the partial option was
    // switched off.
    EXPECT_EQ(ZoekOpties, ZoekHoofdletterongevoelig);
}

TEST_F(ZoekTest, PersoneelIdSearchesTheSofinummerAndCancelKeepsTheLastSearch) {
    // The last employee's number is read and the first one made current again, so a hit has to
    // move the record.
    const QString sofi = [this] {
        Werknemers().last();
        const QString s = Veld("SOFINUMMER");
        Werknemers().first();
        return s;
    }();
    ASSERT_FALSE(sofi.isEmpty());
    Zoek([&](TFZoeken& z) {
        z.CBZoekenOp->setCurrentIndex(2); // Personeel ID
        z.EZoekenNaar->setText(sofi);
        QTest::mouseClick(z.OKBtn, Qt::LeftButton);
    });
    // ZoekVeld holds the display name of the field, not the column name.
    EXPECT_EQ(ZoekVeld, QStringLiteral("Sofinummer"));
    EXPECT_EQ(Veld("SOFINUMMER"), sofi);

    Zoek([](TFZoeken& z) {
        z.EZoekenNaar->setText(QStringLiteral("anders"));
        // Cancel keeps the previous search text and field index; the text typed in the dialog is
        // dropped.
        QTest::mouseClick(z.CancelBtn, Qt::LeftButton);
    });
    EXPECT_EQ(ZoekTekst, sofi);
    EXPECT_EQ(ZoekVeldIndex, 2);
}

// ---- About box ---------------------------------------------------------------------------

TEST(OverTekst, ListsLogInVersionAndDatabaseButNeverThePassword) {
    TVersieInformatie info;
    info.Aanwezig = true;
    // Each version word holds two 16-bit parts: (3<<16)|1 and (0<<16)|7 give 3.1.0.7.
    info.VersieMS = (3u << 16) | 1u;
    info.VersieLS = (0u << 16) | 7u;
    info.Taal = 0x0409;
    info.Codepagina = 0x04E4;
    info.Teksten[QStringLiteral("\\StringFileInfo\\040904E4\\CompanyName")] =
        QStringLiteral("Morvel Software");
    info.Teksten[QStringLiteral("\\StringFileInfo\\040904E4\\ProductName")] =
        QStringLiteral("Kervamo");
    // A value under another translation is not read.
    info.Teksten[QStringLiteral("\\StringFileInfo\\041304E4\\Comments")] = QStringLiteral("nl");
    EXPECT_EQ(ProgrammaVersie(info), QStringLiteral("3.1.0.7"));
    // The key is the language and code page, each as four uppercase hex digits: 0x0409 and 0x04E4
    // give "040904E4".
    EXPECT_EQ(VertalingTekst(0x0409, 0x04E4), QStringLiteral("040904E4"));
    EXPECT_EQ(OverTekstRegels(QStringLiteral("ANNA"), 2, info, QStringLiteral("/data/kv.kdb")),
              (QStringList{QStringLiteral("Ingelogd als gebruiker: ANNA"),
                           QStringLiteral("Met gebruik van gebruikersnummer: 2"),
                           QStringLiteral("Leverancier = Morvel Software"),
                           QStringLiteral("Productnaam = Kervamo"),
                           QStringLiteral("Taal = Engels (Verenigde Staten)"),
                           QStringLiteral("Database = Interbase"),
                           QStringLiteral("Databestand = \"/data/kv.kdb\"")}));

    // Without version information the version is empty and the list ends with a fallback line.
    const TVersieInformatie geen;
    EXPECT_EQ(ProgrammaVersie(geen), QString());
    EXPECT_EQ(OverTekstRegels(QStringLiteral("ANNA"), 0, geen, QString()).last(),
              QStringLiteral("No version information found"));
    // This program's own: the build's version, every key it has.
    const TVersieInformatie eigen = ProgrammaVersieInformatie();
    // Four dot-separated parts, so exactly three dots.
    EXPECT_EQ(ProgrammaVersie(eigen).count(QLatin1Char('.')), 3);
    EXPECT_TRUE(ProgrammaVersie(eigen).startsWith(QStringLiteral("1.0.0.")));
}

TEST(Toegangsrechtentekst, DescribesScopeReportsAndChanges) {
    // The departments, separated by CRLF, come out one per line below the scope line.
    const QStringList admin =
        ToegangsrechtenRegels(QStringLiteral("Administrateur Inroostering"), 3,
                              QStringLiteral("Productie\r\nMagazijn"), 31, 15);
    EXPECT_EQ(admin, (QStringList{
                         "Toegangsrechten Kervamo",
                         "",
                         "U heeft toegang tot de gegevens van alle werknemers van de afdelingen",
                         "Productie",
                         "Magazijn",
                         "",
                         "U kunt rapporteren over",
                         "- Werknemer basisgegevens.",
                         "- Werknemer naam en adres gegevens.",
                         "- Werknemer aanstellingsgegevens.",
                         "- Werknemer verlof- en ATV-gegevens.",
                         "- Werknemergegevens over ziekteverlof, zwangerschaps- en "
                         "bevallingsverlof en ouderschapsverlof.",
                         "",
                         "U kunt de volgende gegevens wijzigen",
                         "- Werknemer basisgegevens.",
                         "- Werknemer naam en adres gegevens.",
                         "- Werknemer verlof- en ATV-gegevens.",
                         "- Werknemergegevens over ziekteverlof, zwangerschaps- en "
                         "bevallingsverlof en ouderschapsverlof.",
                         "- De inroostering.",
                         "",
                         "Gegevens die u niet kunt wijzigen hebben een zandkleurige achtergrond.",
                     }));
    const QStringList beheerder =
        ToegangsrechtenRegels(QStringLiteral("Databasebeheerder"), 2, QString(), 31, 31);
    // This role lacks the roster line even with change value 31, while the role above has it with
    // 15, so the role name also decides that line.
    EXPECT_FALSE(beheerder.contains(QStringLiteral("- De inroostering.")));
    EXPECT_TRUE(beheerder.contains(QStringLiteral("- Werknemer aanstellingsgegevens")));
    const QStringList lezer =
        ToegangsrechtenRegels(QStringLiteral("Rapporteur Inroostering"), 0, QString(), 31, 0);
    // Scope 0 gives the own-data line, and change value 0 gives the cannot-change line just before
    // the last one.
    EXPECT_EQ(lezer[2], QStringLiteral("U heeft toegang tot uw eigen gegevens."));
    EXPECT_TRUE(lezer.contains(QStringLiteral("- Werknemergegevens over inroostering.")));
    EXPECT_EQ(lezer[lezer.size() - 2], QStringLiteral("U kunt de gegevens niet wijzigen."));
}

TEST_F(HoofdvensterTest, TheAboutBoxShowsTheUserAndTheDatabaseFile) {
    // A distinctive password makes its absence from the text checkable.
    Wachtwoord = QStringLiteral("geheim-wachtwoord");
    QString tekst;
    opDialoog = [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Over Kervamo"));
        tekst = d.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
        // Returning Accepted closes the about box without a real user.
        return QDialog::Accepted;
    };
    venster->Over1->trigger();
    EXPECT_TRUE(tekst.startsWith(QStringLiteral("Ingelogd als gebruiker: SYSDBA\n")));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Databestand = \"") + db.path() + '"'));
    EXPECT_TRUE(tekst.contains(QStringLiteral("Bestandsversie = ") + ProgrammaVersie()));
    EXPECT_FALSE(tekst.contains(Wachtwoord));
}

// ---- Purge of old data ---------------------------------------------------------------------

class OpschoonTest : public HoofdvensterTest {
protected:
    // One day row of every employee in a year before the one the purge may reach back to.
    int OudeDagen() {
        fb::Attachment a;
        // A separate attachment inserts and commits, so the window's cached data sets do not see
        // these rows. The result is the row count, one per employee.
        a.connect(db.params());
        fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
        const int n = static_cast<int>(fb::execute(
            tx,
            QStringLiteral("insert into DAG (WERKNEMERNUMMER, DAG, TIJDSOORT, BEGINTIJD, "
                           "EINDTIJD) select WERKNEMERNUMMER, ?, 1, '08:00', '17:00' from "
                           "WERKNEMER"),
            {fb::Value::date(fb::dateToSerial(QDate(jaar - 5, 6, 1)))}));
        tx.commit();
        return n;
    }
    int Aantal(const QDate& voor) {
        return Waarde(QStringLiteral("select count(*) from DAG where DAG < ?"),
                      {fb::Value::date(fb::dateToSerial(voor))})
            .toInt();
    }
    // The purge of the old days as the user asks for it.
    void WisOudeDagen(TFWissenOudeData& d) {
        // FormShow runs before the boxes are set, so the choices made here come after it.
        d.FormShow();
        d.RBWisOud->setChecked(true);
        d.CBVerlopenDaggegevens->setChecked(true);
        d.show();
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    }
};

TEST_F(OpschoonTest, OudeDagenGaanUitDeDatabaseEnDeRestBlijft) {
    ASSERT_GT(OudeDagen(), 1);
    // The days from jaar-2 up to the end of jaar must all survive the purge.
    const int rest = Aantal(QDate(jaar + 1, 1, 1)) - Aantal(QDate(jaar - 2, 1, 1));
    TFWissenOudeData d(venster);
    WisOudeDagen(d);
    // The year spin box stands at jaar-2, the year the purge cuts off at.
    EXPECT_EQ(d.SEjaar->value(), jaar - 2);
    EXPECT_EQ(Aantal(QDate(jaar - 2, 1, 1)), 0);
    EXPECT_EQ(Aantal(QDate(jaar + 1, 1, 1)), rest);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(OpschoonTest, StoppenLaatDeDagenStaanEnZegtWatErGebeurdIs) {
    const int oud = OudeDagen();
    ASSERT_GT(oud, 1);
    // "Stoppen" as soon as the progress shows.
    bool gestopt = false;
    QTimer klik;
    // A 0 ms timer fires on every event loop pass, including those inside the purge's progress
    // dialog, and cancels it as soon as it is visible.
    QObject::connect(&klik, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<QProgressDialog*>(w);
                p != nullptr && p->objectName() == QStringLiteral("Opschoonvoortgang") &&
                p->isVisible()) {
                p->cancel();
                gestopt = true;
            }
        }
    });
    klik.start(0);
    TFWissenOudeData d(venster);
    WisOudeDagen(d);
    // Stopped here so it cannot cancel any later dialog.
    klik.stop();
    ASSERT_TRUE(gestopt);
    // Stopped at once, the purge removes none of the old days.
    EXPECT_EQ(Aantal(QDate(jaar - 2, 1, 1)), oud);
    ASSERT_EQ(dialogs.texts().size(), 1);
    // The message reports that 0 employees were done before the stop.
    EXPECT_TRUE(dialogs.texts()[0].startsWith(
        QStringLiteral("De dagen van vóór %1 zijn gewist bij 0 van de ").arg(jaar - 2)))
        << dialogs.texts()[0].toStdString();
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("Het opschonen is gestopt")));
}

} // namespace
} // namespace hoofdvenstertest
