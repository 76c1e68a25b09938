/*
 * Drives the roster editor, the roster report and the batch check through the main window's
 * day-administration button on a copy of the demo database. Each modal dialog is routed by its
 * type to a lambda the test sets. A test sets kalender before clicking; that lambda sets rooster,
 * resultaat or controle before clicking the button that opens their dialog, so each hand exists
 * when its dialog shows. Pictures of windows and a printed PDF are written to the test output
 * folder.
 */
#include "HoofdvensterFixture.h"

#include "core/rapporten/CDMRapporten.h"
#include "core/gegevens/DagRecord.h"
#include "core/basis/Datumfuncties.h"
#include "core/rapporten/FormRapGen2.h"
#include "core/dagen/JaarDagen.h"
#include "core/rooster/Roostercyclus.h"
#include "core/rooster/Roosterlogica.h"
#include "core/dagen/Werkjaar.h"
#include "system/Folders.h"
#include "testutils/TestPaths.h"
#include "ui/DOptie.h"
#include "ui/FormControleerRoostering.h"
#include "ui/FormJaar.h"
#include "ui/FormRooster.h"
#include "ui/FormRoosterresultaat.h"
#include "ui/RadioGroep.h"
#include "widgets/StringGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>

#include <functional>

namespace {

// Leaves a picture of a window for a person to look at.
void Schermafdruk(QWidget& w, const QString& naam) {
    // The folder is made first, because saving into a missing folder fails; a failure prints the
    // folder.
    const QString map = testutils::testOutputDir();
    QDir().mkpath(map);
    EXPECT_TRUE(w.grab().save(map + QLatin1Char('/') + naam + QStringLiteral(".png")))
        << map.toStdString();
}

// The roster editor and the batch check on a private copy of the demo database, opened from
// the calendar of the main window as the user does. Jansen's appointment gets a roster of
// two weeks.
class RoosterDemo : public hoofdvenstertest::HoofdvensterTest {
protected:
    void SetUp() override {
        {
            fb::Attachment a;
            a.connect(db.params());
            fb::Transaction tx(a);
            fb::execute(tx,
                        QStringLiteral("update AANSTELLINGEN set ROOSTERDUUR = 2 where "
                                       "WERKNEMERNUMMER = (select min(WERKNEMERNUMMER) from "
                                       "WERKNEMER where NAAM = 'Jansen')"),
                        {});
            tx.commit();
        }
        HoofdvensterTest::SetUp();
        DOpties->RGInvullen->ZetItemIndex(1);
        DOpties->RGZatZondag->ZetItemIndex(2);
        DOpties->CBDefBegintijd->setChecked(false);
        FDagenkalender = new TFDagenkalender(FWerknemer); // owned by the main window
        // Every dialog shown through opDialoog goes to Modaal.
        opDialoog = [this](QDialog& form) {
            return Modaal(form);
        };
    }
    void TearDown() override {
        delete FDagenkalender.data();
        HoofdvensterTest::TearDown();
    }

    // Picks the hand by the dialog's type and calls it if it is set. A dialog still visible
    // afterwards is a failure and is rejected so the run goes on. The result is then returned, for
    // example Accepted after the hand clicked OK. A dialog of any other type fails at once and is
    // rejected.
    int Modaal(QDialog& form) {
        std::function<void(QDialog&)>* hand = nullptr;
        if (qobject_cast<TFDagenkalender*>(&form) != nullptr) {
            hand = &kalender;
        } else if (qobject_cast<TFRooster*>(&form) != nullptr) {
            hand = &rooster;
        } else if (qobject_cast<TFRoosterresultaat*>(&form) != nullptr) {
            hand = &resultaat;
        } else if (qobject_cast<TFControleerRoostering*>(&form) != nullptr) {
            hand = &controle;
        } else {
            ADD_FAILURE() << "unexpected dialog " << form.objectName().toStdString();
            return QDialog::Rejected;
        }
        // An unset hand does nothing, so its dialog stays open and is failed below.
        if (*hand) {
            (*hand)(form);
        }
        if (form.isVisible()) {
            ADD_FAILURE() << form.objectName().toStdString() << " was left open";
            form.reject();
        }
        return form.result();
    }

    // The surname of another employee of the demo than Jansen.
    QString AndereNaam() {
        // Only the first two rows are looked at; the second is taken when the first is Jansen.
        Werknemers().first();
        QString naam = Veld("Naam");
        if (naam == QStringLiteral("Jansen")) {
            Werknemers().next();
            naam = Veld("Naam");
        }
        return naam;
    }

    std::int32_t Kies(const QString& naam) {
        // When no row matches, the test is marked failed but the number of the current row is
        // still returned.
        EXPECT_TRUE(Werknemers().locate(QStringLiteral("NAAM"), {naam})) << naam.toStdString();
        return Nummer();
    }

    // Types a time into a cell of the roster grid as a user does.
    static void Typ(TFRooster& f, int kolom, int rij, const QString& tekst) {
        f.SGRooster->setCurrent(kolom, rij);
        ASSERT_EQ(f.SGRooster->col(), kolom);
        ASSERT_EQ(f.SGRooster->row(), rij);
        // The third character is left out, so "17:00" is typed as "1700".
        QTest::keyClicks(f.SGRooster, tekst.left(2) + tekst.mid(3));
        // The typed text becomes the cell's value before the next step reads the grid.
        f.SGRooster->commitEdit();
    }

    // One hand for each dialog type that Modaal accepts.
    std::function<void(QDialog&)> kalender;
    std::function<void(QDialog&)> rooster;
    std::function<void(QDialog&)> resultaat;
    std::function<void(QDialog&)> controle;
};

TEST_F(RoosterDemo, ATwoWeekRosterAppliedOverAPeriodIsSavedAsDayRows) {
    const std::int32_t jansen = Kies(QStringLiteral("Jansen"));
    // Four weeks from the first Monday of February.
    double eerste = DatumVanJMD(jaar, 2, 1);
    // The start moves forward one day at a time to the first Monday; the end is 27 days later,
    // giving 28 days, which is four weeks.
    while (DagVanDeWeek(eerste) != 1) {
        eerste += 1;
    }
    const double laatste = eerste + 27;
    bool toegepast = false;
    QStringList soorten;
    kalender = [&](QDialog& form) {
        auto& k = static_cast<TFDagenkalender&>(form);
        ASSERT_TRUE(k.BRooster->isEnabled());
        ASSERT_TRUE(k.BControleer->isEnabled());
        k.SGkalender->setCurrent(10, 2); // 10 February
        // The editor's hand is set inside the calendar's hand, before BRooster opens the editor.
        rooster = [&](QDialog& r) {
            auto& f = static_cast<TFRooster&>(r);
            EXPECT_TRUE(f.windowTitle().startsWith(
                QStringLiteral("Jansen, Jan Rooster werkperiode 1 van ")))
                << f.windowTitle().toStdString();
            EXPECT_EQ(f.CBRooster->currentIndex(), rmAutoContractFlex);
            EXPECT_EQ(f.cbRoosterlengte->count(), 2);
            EXPECT_EQ(f.GetCBRoosterlengte(), 2);
            EXPECT_EQ(f.SBPanelen[1]->text(),
                      QStringLiteral("Roosterduur: 2 weken = 76:00 - 76:00"));
            f.CBRooster->setCurrentIndex(rmAlleenContract);
            EXPECT_EQ(f.SGRooster->cell(1, 0), QStringLiteral(" Werk Begintijd "));
            // Week 1: Monday to Friday 08:00-16:00; week 2: Monday to Thursday 08:00-17:00.
            for (int dag = 1; dag <= 5; ++dag) {
                // Start times are set directly while the week 2 end times are typed, so both ways
                // into the grid are exercised.
                f.SGRooster->setCell(1, RoosterRij(1, dag), QStringLiteral("08:00"));
                f.SGRooster->setCell(2, RoosterRij(1, dag), QStringLiteral("16:00"));
            }
            for (int dag = 1; dag <= 4; ++dag) {
                f.SGRooster->setCell(1, RoosterRij(2, dag), QStringLiteral("08:00"));
                Typ(f, 2, RoosterRij(2, dag), QStringLiteral("17:00"));
            }
            // After recomputing, 08:00 to 17:00 gives 09:00 in column 3. The contract total is 5 ×
            // 8 + 4 × 9 = 76 hours, matching the panel.
            f.WerkRoosterBij();
            f.ToonRoosterInfo();
            EXPECT_EQ(f.SGRooster->cell(3, RoosterRij(2, 4)), QStringLiteral("09:00"));
            EXPECT_EQ(
                f.SBPanelen[2]->text(),
                QStringLiteral("Ingevoerd: Contracturen 76:00 Flex 00:00, Meegeroosterd 00:00"));
            f.DTPRoosterstart->ZetDatum(eerste);
            f.DTPRoostereinde->ZetDatum(laatste);
            Schermafdruk(f, QStringLiteral("RoostereditorAlleenContracturen"));
            // These changes are only for the second picture; the mode goes back to
            // rmAlleenContract before applying.
            f.CBMeeroosteren->setCurrentIndex(7);
            f.CBRooster->setCurrentIndex(rmContractPlusFlex);
            f.TCWeken->setCurrentIndex(1);
            Schermafdruk(f, QStringLiteral("RoostereditorContractPlusFlexAllesTonen"));
            f.CBRooster->setCurrentIndex(rmAlleenContract);

            resultaat = [&](QDialog& d) {
                auto& res = static_cast<TFRoosterresultaat&>(d);
                soorten << res.GBRoosterresultaat->title();
                res.BOk->click();
            };
            f.BRoosterToepassen->click();
            // Applied only when the editor closed with Accepted.
            toegepast = !f.isVisible() && f.result() == QDialog::Accepted;
        };
        k.BRooster->click();
        EXPECT_TRUE(k.SBVerwerken->isEnabled());
        k.Bok->click();
    };
    venster->BDagenadministratie->click();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
    ASSERT_TRUE(toegepast);
    // Exactly one result dialog showed, titled with the applied range.
    EXPECT_EQ(soorten, QStringList{QStringLiteral("Te roosteren van ") + KorteDatumTekst(eerste) +
                                   QStringLiteral(" t/m ") + KorteDatumTekst(laatste)});

    // Every day of the range has the work of its place in the two-week cycle in the database.
    const double cyclus = RoostercyclusBeginVanDatum(2, eerste);
    for (double d = eerste; d <= laatste; d += 1) {
        const int k = static_cast<int>(d - cyclus);
        const int week = k / 7 % 2 + 1;
        const int dag = k % 7 + 1;
        const bool werkt = week == 1 ? dag <= 5 : dag <= 4;
        const fb::Value eind =
            Waarde(QStringLiteral("select EINDTIJD from DAG where WERKNEMERNUMMER = ? and DAG = ? "
                                  "and TIJDSOORT = 1"),
                   {jansen, fb::Value::date(d)});
        SCOPED_TRACE(KorteDatumTekst(d).toStdString());
        if (werkt) {
            ASSERT_FALSE(eind.isNull());
            EXPECT_NEAR(eind.toDouble(), (week == 1 ? 16 : 17) / 24.0, 1e-6);
        } else {
            EXPECT_TRUE(eind.isNull());
        }
    }
    // The Friday before the range keeps its work as the demo booked it.
    EXPECT_EQ(Waarde(QStringLiteral("select count(*) from DAG where WERKNEMERNUMMER = ? and "
                                    "DAG = ? and TIJDSOORT = 1"),
                     {jansen, fb::Value::date(eerste - 3)})
                  .toInt(),
              1);
}

TEST_F(RoosterDemo, TheCurrentRosterIsShownAsAReportOverTheEditorsPeriod) {
    // The report templates are read from the output folder. Previews are collected instead of
    // shown.
    sys::setProgramFolder(testutils::outputDir()); // the report templates
    DMRapporten = std::make_unique<TDMRapporten>();
    std::vector<report::PreparedReport> getoond;
    ToonRapportvoorbeeld = [&](report::PreparedReport r) {
        getoond.push_back(std::move(r));
    };
    Kies(QStringLiteral("Jansen"));
    const double van = DatumVanJMD(jaar, 3, 3);
    const double tot = DatumVanJMD(jaar, 3, 16);
    kalender = [&](QDialog& form) {
        auto& k = static_cast<TFDagenkalender&>(form);
        k.SGkalender->setCurrent(10, 3);
        rooster = [&](QDialog& r) {
            auto& f = static_cast<TFRooster&>(r);
            ASSERT_TRUE(f.BVerlofRapport->isEnabled());
            f.DTPRoosterstart->ZetDatum(van);
            f.DTPRoostereinde->ZetDatum(tot);
            f.BVerlofRapport->click();
            EXPECT_TRUE(f.isVisible()) << "the preview does not close the editor";
            f.BRoosterCancel->click();
        };
        k.BRooster->click();
        k.Bok->click();
    };
    venster->BDagenadministratie->click();
    // The preview hook and the report module are cleared before the checks, so a failing check
    // does not leave them set.
    ToonRapportvoorbeeld = nullptr;
    DMRapporten.reset();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
    ASSERT_EQ(getoond.size(), 1u);
    QString tekst;
    // All box texts of all pages are joined, one per line.
    for (int p = 0; p < getoond.front().pageCount(); ++p) {
        for (const auto& box : getoond.front().pageAt(p).boxes) {
            tekst += box.text + QLatin1Char('\n');
        }
    }
    // The roster of Jansen alone, over the editor's two dates.
    EXPECT_TRUE(tekst.contains(QStringLiteral("Jansen"))) << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(AndereNaam())) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(KorteDatumTekst(van))) << tekst.toStdString();

    // A role whose roster reports are hidden cannot ask for it.
    VerbergRoosterrapporten = true;
    {
        // The year is declared before the editor, so it is destroyed after it.
        auto editorjaar = std::make_unique<TWerknemerJaar>(2008);
        TFRooster f(*editorjaar);
        EXPECT_FALSE(f.BVerlofRapport->isEnabled());
    }
    // The flag is put back so later tests see reports allowed.
    VerbergRoosterrapporten = false;
}

TEST_F(RoosterDemo, TheBatchCheckListsItsFindingsAndCanBePrinted) {
    Kies(QStringLiteral("Jansen"));
    hoofdvenstertest::NepPrinter pdfPrinter;
    // The test expects exactly one print request to this printer and a non-empty PDF at this path.
    pdfPrinter.pdf =
        QDir(testutils::testOutputDir()).filePath(QStringLiteral("Roostercontrole.pdf"));
    QString tekst;
    kalender = [&](QDialog& form) {
        auto& k = static_cast<TFDagenkalender&>(form);
        controle = [&](QDialog& c) {
            auto& f = static_cast<TFControleerRoostering&>(c);
            EXPECT_EQ(f.CBPerioden->itemText(0), QStringLiteral("Alle perioden"));
            EXPECT_TRUE(f.CBGoedkeuring->isChecked());
            f.SEMax->setValue(5);
            f.BStart->click();
            // The messages are read after the check has run and before printing.
            tekst = f.MMededelingen->toPlainText();
            Schermafdruk(f, QStringLiteral("Roostercontrole"));
            f.BAfdrukken->click();
            // Both dialogs must be closed here, or Modaal records them as left open.
            f.BitBtn2->click();
        };
        k.BControleer->click();
        k.BitBtn1->click();
    };
    venster->BDagenadministratie->click();
    EXPECT_TRUE(
        tekst.startsWith(QStringLiteral("Controle rooster Jansen\n\nControle periode van ")))
        << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Controle roosterperiode van ")))
        << tekst.toStdString();
    EXPECT_EQ(pdfPrinter.gevraagd, 1);
    EXPECT_TRUE(QFileInfo(pdfPrinter.pdf).size() > 0);
}

} // namespace
