// The report commands of the command unit and the report buttons of the main window, each run
// to its preview on the demo database.

#include "HoofdvensterFixture.h"

#include "core/rapporten/CDMRapporten.h"
#include "core/rapporten/FormRapGen2.h"
#include "core/rapporten/Rapportcommandos.h"
#include "fb/DateTimeSerial.h"
#include "ui/DRapportWerknemer.h"

#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace hoofdvenstertest {
namespace {

// Fixture on the main window test fixture that adds the report data module and catches every
// report sent to preview, so tests read the prepared reports and no preview window opens.
class RapportcommandoTest : public HoofdvensterTest {
protected:
    void SetUp() override {
        HoofdvensterTest::SetUp();
        // Stops here when the base fixture failed, so no report module is made on a half-built
        // window.
        if (HasFatalFailure()) {
            return;
        }
        sys::setProgramFolder(testutils::outputDir()); // the report templates
        DMRapporten = std::make_unique<TDMRapporten>();
        // The lambda captures `this` and adds each prepared report to `getoond` in the order
        // reports are shown.
        ToonRapportvoorbeeld = [this](report::PreparedReport r) {
            getoond.push_back(std::move(r));
        };
    }
    void TearDown() override {
        // The hook is cleared first so that no report reaches a lambda whose fixture is going
        // away; the report module is then released before the base fixture is torn down, the
        // reverse of SetUp.
        ToonRapportvoorbeeld = nullptr;
        DMRapporten.reset();
        HoofdvensterTest::TearDown();
    }

    QAction* Actie(const char* naam) {
        auto* a = CCU->findChild<QAction*>(QString::fromLatin1(naam));
        // A missing action is a nonfatal failure that names it, and nullptr is returned.
        EXPECT_NE(a, nullptr) << naam;
        return a;
    }
    // Joins the text of every box on every page, one box per line, so a name can be found anywhere
    // in the report; a report without pages gives an empty string.
    static QString Tekst(const report::PreparedReport& r) {
        QString t;
        for (int p = 0; p < r.pageCount(); ++p) {
            for (const auto& b : r.pageAt(p).boxes) {
                t += b.text + QLatin1Char('\n');
            }
        }
        return t;
    }
    // The surname of the employee after the current one (the current one stays current).
    QString AndereNaam() {
        // Reads the name of the next employee and then steps back with prior().
        Werknemers().next();
        const QString naam = Veld("Naam");
        Werknemers().prior();
        return naam;
    }

    // Filled by the preview hook; tests clear it before each trigger so its size counts the
    // reports of that trigger alone.
    std::vector<report::PreparedReport> getoond;
};

TEST_F(RapportcommandoTest, EachReportCommandRunsItsKindOverTheWorkingYear) {
    const struct {
        const char* actie;
        const char* sjabloon;
        // True when the report covers all employees, false when it covers only the current one.
        bool alle;
    } gevallen[] = {
        {"ARapportverlofkaarten", "Verlofkaart", true},
        {"ARapportVerlofAlle", "Verlofoverzicht", true},
        {"ARapportVerlof1", "Verlofoverzicht", false},
        {"ARapportZiekteAlle", "ZiekteOverzicht", true},
        {"ARapportZiekte1", "ZiekteOverzicht", false},
        {"ARapportAanstellingenAlle", "Aanstellingen", true},
        {"ARapportAanstellingen1", "Aanstellingen", false},
        {"ARapportNAWAlle", "Werknemer", true},
        {"ARapportNAW1", "Werknemer", false},
    };
    // The table must list every registered report command, so a command added without a case here
    // fails this check.
    ASSERT_EQ(RapportCommandos().size(), std::size(gevallen));
    const QString huidige = Veld("Naam");
    const QString andere = AndereNaam();
    // Two different names make the check on `andere` tell a one-employee report from an
    // all-employee report.
    ASSERT_NE(huidige, andere);
    for (const auto& g : gevallen) {
        const TRapportCommando* c = ZoekRapportCommando(QString::fromLatin1(g.actie));
        ASSERT_NE(c, nullptr) << g.actie;
        // The command's `alle` field holds 1 or 0 rather than a bool.
        EXPECT_EQ(c->alle, g.alle ? 1 : 0) << g.actie;
        QAction* a = Actie(g.actie);
        ASSERT_TRUE(a->isEnabled()) << g.actie;
        getoond.clear();
        a->trigger();
        // Exactly one report per trigger; when none came, the texts of the dialogs that were shown
        // explain why.
        ASSERT_EQ(getoond.size(), 1u) << g.actie << dialogs.texts().join('|').toStdString();
        const report::PreparedReport& r = getoond.front();
        EXPECT_EQ(r.name, QString::fromLatin1(g.sjabloon)) << g.actie;
        const QString tekst = Tekst(r);
        EXPECT_TRUE(tekst.contains(huidige)) << g.actie;
        // For example, ARapportNAW1 has `alle` false, so the other employee's name must be absent,
        // while ARapportNAWAlle must contain it.
        EXPECT_EQ(tekst.contains(andere), g.alle) << g.actie;
    }
    // Lookup needs the full action name: the stem without "Alle" or "1" finds no command.
    EXPECT_EQ(ZoekRapportCommando(QStringLiteral("ARapportAanstellingen")), nullptr);
}

// Three menu items, one report each, caught in the order they are triggered.
TEST_F(RapportcommandoTest, TheMenuItemsRunTheirCommands) {
    venster->MIVerlof->trigger();
    venster->Verlofkaarten1->trigger();
    venster->MIZiektegegevens->trigger();
    ASSERT_EQ(getoond.size(), 3u);
    EXPECT_EQ(getoond[0].name, QStringLiteral("Verlofoverzicht"));
    EXPECT_EQ(getoond[1].name, QStringLiteral("Verlofkaart"));
    EXPECT_EQ(getoond[2].name, QStringLiteral("ZiekteOverzicht"));
}

TEST_F(RapportcommandoTest, AReportButtonsPopUpRunsThatButtonsCommands) {
    const struct {
        QPushButton* knop;
        const char* sjabloon;
    } gevallen[] = {
        {venster->BAanstellingsrapport, "Aanstellingen"},
        {venster->BVerlofRapport, "Verlofoverzicht"},
        {venster->BZiekteRapport, "ZiekteOverzicht"},
        {venster->BNAWRapport, "Werknemer"},
    };
    const QString andere = AndereNaam();
    for (const auto& g : gevallen) {
        ASSERT_TRUE(g.knop->isEnabled()) << g.sjabloon;
        venster->B_RapportClick(g.knop);
        EXPECT_TRUE(venster->PMRapportSelectie->isVisible()) << g.sjabloon;
        // Of the four buttons, only the appointments button shows the per-date item in the
        // selection popup.
        EXPECT_EQ(venster->MIPerdatum1->isVisible(), g.knop == venster->BAanstellingsrapport);
        // The popup is hidden before its items are triggered, so it does not stay open into the
        // next case.
        venster->PMRapportSelectie->hide();
        getoond.clear();
        // "This employee" runs first and "all employees" second, so getoond[0] must lack the other
        // name and getoond[1] must contain it.
        venster->MIDezewerknemer1->trigger();
        venster->MIAllewerknemers1->trigger();
        ASSERT_EQ(getoond.size(), 2u) << g.sjabloon;
        EXPECT_EQ(getoond[0].name, QString::fromLatin1(g.sjabloon));
        EXPECT_FALSE(Tekst(getoond[0]).contains(andere)) << g.sjabloon;
        EXPECT_EQ(getoond[1].name, QString::fromLatin1(g.sjabloon));
        EXPECT_TRUE(Tekst(getoond[1]).contains(andere)) << g.sjabloon;
    }
}

TEST_F(RapportcommandoTest, TheAppointmentsReportAsksForItsDateAndWhom) {
    QString titel;
    // Takes the place of the modal run of the dialog: it checks the dialog's starting state, picks
    // 1 March of this year and RadioButton2, and accepts.
    opDialoog = [&titel](QDialog& d) {
        auto& dlg = dynamic_cast<TDRapportWerknemers&>(d);
        titel = dlg.windowTitle();
        EXPECT_EQ(dlg.DTPRapportDatum->date(), sys::today());
        // The global pointer names the dialog only while it runs; after the run it is null again.
        EXPECT_EQ(DRapportWerknemers, &dlg);
        // Dutch buttons, as in every other dialog.
        EXPECT_EQ(dlg.OKBtn->text(), QStringLiteral("OK"));
        EXPECT_EQ(dlg.CancelBtn->text(), QStringLiteral("Annuleren"));
        dlg.DTPRapportDatum->setDate(QDate(sys::today().year(), 3, 1));
        dlg.RadioButton2->setChecked(true);
        return int(QDialog::Accepted);
    };
    const QString andere = AndereNaam();
    venster->MIAanstellingen->trigger();
    EXPECT_EQ(titel, QStringLiteral("Aanstellingsgegevens"));
    EXPECT_EQ(DRapportWerknemers, nullptr);
    ASSERT_EQ(getoond.size(), 1u);
    EXPECT_EQ(getoond[0].name, QStringLiteral("Aanstellingen"));
    EXPECT_FALSE(Tekst(getoond[0]).contains(andere));
    // The chosen date appears in the report text as "01-03", day before month.
    EXPECT_TRUE(Tekst(getoond[0]).contains(QStringLiteral("01-03")))
        << Tekst(getoond[0]).toStdString();

    // Cancelled: no report.
    opDialoog = [](QDialog&) {
        // Rejecting the dialog must produce no report.
        return int(QDialog::Rejected);
    };
    getoond.clear();
    venster->MIAanstellingen->trigger();
    EXPECT_TRUE(getoond.empty());
}

// Logs on as user RAPPORT, whose role may not see sickness reports.
class RapportRolTest : public RapportcommandoTest {
protected:
    QString Gebruiker() const override { return QStringLiteral("RAPPORT"); }
};

// Both sickness commands, the button and the menu item are off, while the leave reports stay on,
// so the role does not switch off every report.
TEST_F(RapportRolTest, ARoleThatMayNotSeeSicknessReportsHasTheirCommandsDisabled) {
    EXPECT_FALSE(Actie("ARapportZiekteAlle")->isEnabled());
    EXPECT_FALSE(Actie("ARapportZiekte1")->isEnabled());
    EXPECT_FALSE(venster->BZiekteRapport->isEnabled());
    EXPECT_FALSE(venster->MIZiektegegevens->isEnabled());
    EXPECT_TRUE(Actie("ARapportVerlofAlle")->isEnabled());
    EXPECT_TRUE(venster->BVerlofRapport->isEnabled());
}

} // namespace
} // namespace hoofdvenstertest
