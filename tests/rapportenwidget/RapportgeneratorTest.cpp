/*
 * Drives the report generator form on a fixed clock of 15 April 2009 and a global working year set
 * in SetUp. The tests check which presets and choices are enabled or shown, how the date pickers
 * follow a clicked preset, and which report type and selection the form reports. The role flags
 * that hide report choices are globals, and TearDown resets them together with the clock and the
 * data module. Messages the form shows are recorded by ScriptedDialogs instead of being shown, so
 * a refused OK can be checked by its text and by the form staying open.
 */
#include "ui/FormRapGen2.h"

#include "core/gegevens/CDU_SA.h"
#include "core/basis/Datumfuncties.h"
#include "system/Clock.h"
#include "testutils/ScriptedDialogs.h"
#include "ui/RadioGroep.h"

#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

class Rapportgenerator : public ::testing::Test {
protected:
    void SetUp() override {
        CDU = std::make_unique<TCDU>();
        CDU->Werkjaar = 2009;
        // A fixed now makes "this year" and the presets, such as last month, give the same dates
        // on every run.
        sys::setFixedNow(QDateTime(QDate(2009, 4, 15), QTime(9, 0)));
    }
    void TearDown() override {
        VerbergRoosterrapporten = false;
        VerbergZiekterapporten = false;
        sys::setFixedNow({});
        CDU.reset();
    }
    testutils::ScriptedDialogs dialogs;
};

TEST_F(Rapportgenerator, BeginwaardenEnVoorkeuzes) {
    TFrapportGenerator form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Rapportgenerator"));
    EXPECT_EQ(form.RGWerknemerSelectie->ItemIndex(), 1);
    EXPECT_TRUE(form.RBInroostering->isChecked());
    EXPECT_FALSE(form.RGZiekteselectie->isEnabled());
    // The working year is this year: the presets of this year, both pickers on 31 December.
    EXPECT_TRUE(form.RGDatumSelectie->isEnabled());
    EXPECT_FALSE(form.RGVoorgaandjaar->isEnabled());
    // With the working year equal to the current year, both pickers start on 31 December.
    EXPECT_EQ(form.DTPvan->date(), QDate(2009, 12, 31));
    EXPECT_EQ(form.DTPtot->date(), QDate(2009, 12, 31));
    form.RGDatumSelectie->Knop(7)->click(); // Vorige maand
    EXPECT_EQ(form.DTPvan->date(), QDate(2009, 3, 1));
    EXPECT_EQ(form.DTPtot->date(), QDate(2009, 3, 31));
    form.RBZiektegegevens->click();
    EXPECT_TRUE(form.RGZiekteselectie->isEnabled());
    form.RGZiekteselectie->Knop(1)->click();
    EXPECT_EQ(form.GekozenSoort(), 5);
    EXPECT_EQ(form.GekozenSelectie(), 1);
}

TEST_F(Rapportgenerator, GeenRapportGekozen) {
    TFrapportGenerator form;
    form.show();
    // Auto-exclusive radio buttons cannot be unchecked directly, so that is turned off to leave no
    // report chosen.
    form.RBInroostering->setAutoExclusive(false);
    form.RBInroostering->setChecked(false);
    EXPECT_EQ(form.GekozenSoort(), -1);
    form.BOK->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Er is geen rapport geselecteerd")});
    EXPECT_TRUE(form.isVisible());
}

TEST_F(Rapportgenerator, EenAnderJaarBiedtDeMaandenVanDatJaar) {
    CDU->Werkjaar = 2008;
    TFrapportGenerator form;
    // A year other than the current one disables the presets for the current year and offers that
    // year's months instead.
    EXPECT_FALSE(form.RGDatumSelectie->isEnabled());
    EXPECT_TRUE(form.RGVoorgaandjaar->isEnabled());
    form.show();
    // Index 1 is February, and 2008 is a leap year, so the month ends on the 29th.
    form.RGVoorgaandjaar->Knop(1)->click(); // February of a leap year
    EXPECT_EQ(form.DTPvan->date(), QDate(2008, 2, 1));
    EXPECT_EQ(form.DTPtot->date(), QDate(2008, 2, 29));
}

TEST_F(Rapportgenerator, DeRolVerbergtKeuzes) {
    VerbergRoosterrapporten = true;
    VerbergZiekterapporten = true;
    TFrapportGenerator form;
    form.show();
    for (QWidget* w : std::initializer_list<QWidget*>{
             form.RBInroostering, form.RBOproepbaarheid, form.RBFlexuren, form.RBZiektegegevens,
             form.RGZiekteselectie, form.RBBevallingsgegevens, form.RGBevallingsselectie}) {
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    }
    EXPECT_TRUE(form.RBVerlofkaarten->isVisible());
    // It opens on the first report the role may make.
    EXPECT_TRUE(form.RBVerlofkaarten->isChecked());
    // With both roles hidden, the form opens on the leave cards, report type 3.
    EXPECT_EQ(form.GekozenSoort(), 3);
}

TEST_F(Rapportgenerator, EenGeweigerdRapportLaatDeGeneratorOpen) {
    VerbergRoosterrapporten = true;
    TFrapportGenerator form;
    form.show();
    // A hidden choice can still be checked by code; OK then refuses it and the dialog result stays
    // 0.
    form.RBInroostering->setChecked(true); // hidden, yet chosen
    form.BOK->click();
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("U heeft geen rechten om dit rapport te maken.")});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.result(), 0);
}

} // namespace
