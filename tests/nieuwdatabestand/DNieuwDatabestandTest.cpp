/*
 * Tests NieuwDatabestandAanmaken and its dialog TDNieuwDatabestand. The fixture builds a temporary
 * program folder holding a template data file and sets the log-on globals to an administrator with
 * a current database file. It then installs a modal handler that records the name box text at each
 * showing and plays the next scripted step, answering Rejected once no steps are left. Tests queue
 * steps with Kies or their own lambdas, call NieuwDatabestandAanmaken, and then inspect the
 * showings, the messages and the made file. Tests without the fixture check the dialog's controls,
 * its check box, browsing, and a screenshot.
 */
#include "ui/DNieuwDatabestand.h"
#include "core/gegevens/CDU_SA.h"
#include "core/basis/Inlogwaarden.h"
#include "core/beheer/UNieuwDatabestand.h"
#include "system/Folders.h"
#include "system/ModalDialogs.h"
#include "testutils/ScriptedDialogs.h"
#include "testutils/TestPaths.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace {

// The dialog as NieuwDatabestandAanmaken shows it, played by a script of steps, one per
// showing; an administrator is logged on (no database is needed to refuse or copy a name).
class NieuwDatabestandDialoogTest : public ::testing::Test {
protected:
    using Stap = std::function<int(TDNieuwDatabestand&)>;

    void SetUp() override {
        // The template is copied into DATASTRUC under the folder that is set as the program folder
        // on the following line.
        ASSERT_TRUE(QDir().mkpath(map.path() + "/prog/DATASTRUC"));
        ASSERT_TRUE(QFile::copy(testutils::templateFile(),
                                map.path() + "/prog/DATASTRUC/DATASTRUC_KV.kdb"));
        sys::setProgramFolder(map.path() + "/prog");
        Ingelogd = true;
        Gebruikersrol = QStringLiteral("Databasebeheerder");
        // This current file reappears in the dialog's memo, and its folder, /data/kervamo, is
        // proposed as the browse folder.
        Databasebestand = QStringLiteral("/data/kervamo/personeel.kdb");
        // The reference dynamic_cast throws if any other dialog type is shown; the handler also
        // checks that the global DNieuwDatabestand is the dialog being shown.
        sys::setModalHandler([this](QDialog& d) {
            auto& f = dynamic_cast<TDNieuwDatabestand&>(d);
            EXPECT_EQ(DNieuwDatabestand, &f);
            getoondMet.push_back(f.ENieuweDirnaam->text());
            // With no step queued, a showing counts as Cancel; CancelOrAnEmptyNameMakesNothing
            // relies on this for its first call.
            if (stappen.empty()) {
                return int(QDialog::Rejected);
            }
            Stap stap = std::move(stappen.front());
            stappen.pop_front();
            return stap(f);
        });
    }
    // Every global set in SetUp is restored here, so no role, file, folder or handler carries over
    // to other tests.
    void TearDown() override {
        sys::setModalHandler({});
        sys::setProgramFolder({});
        Ingelogd = false;
        Gebruikersrol.clear();
        Databasebestand.clear();
    }

    // OK on `naam`, without the log-on to it.
    void Kies(const QString& naam) {
        // naam is captured by value because the step runs later, after Kies has returned; the
        // log-on box starts checked and is unchecked here so that no log-on to the new file
        // follows.
        stappen.push_back([=](TDNieuwDatabestand& f) {
            f.ENieuweDirnaam->setText(naam);
            if (f.CBInloggen->isChecked()) {
                f.CBInloggen->click();
            }
            return int(QDialog::Accepted);
        });
    }

    // Removed with all its contents when the fixture is destroyed, including the made files.
    QTemporaryDir map;
    testutils::ScriptedDialogs dialogs;
    std::deque<Stap> stappen;
    QStringList getoondMet; // the name box as each showing began
};

// The first step checks the proposed state and enters the bare name KV.kdb, which is refused as
// not a full name. The dialog is then shown again still holding that text, which gives getoondMet
// the values "" and "KV.kdb". The second step, from Kies, enters the full target path, which is
// made. Afterwards the global dialog pointer is null.
TEST_F(NieuwDatabestandDialoogTest, OpensAsProposedAndAsksAgainAfterARefusedName) {
    const QString doel = map.path() + "/nieuw/KV.KDB";
    stappen.push_back([](TDNieuwDatabestand& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Nieuw databestand aanmaken"));
        EXPECT_EQ(f.property("helpContext").toInt(), 3760);
        EXPECT_EQ(f.MBestandsnaam->toPlainText(), QStringLiteral("/data/kervamo/personeel.kdb"));
        EXPECT_TRUE(f.ENieuweDirnaam->text().isEmpty());
        EXPECT_EQ(f.LEGebruiker->text(), QStringLiteral("SYSDBA"));
        EXPECT_FALSE(f.LEGebruiker->isEnabled());
        EXPECT_TRUE(f.CBInloggen->isChecked());
        EXPECT_EQ(f.OpenDialogTitel,
                  QStringLiteral("Bewaar nieuw, leeg databestand op de server als ..."));
        EXPECT_EQ(f.OpenDialogBestandsnaam, QStringLiteral("KV.KDB"));
        EXPECT_EQ(f.OpenDialogMap, QStringLiteral("/data/kervamo"));
        f.ENieuweDirnaam->setText(QStringLiteral("KV.kdb"));
        return int(QDialog::Accepted);
    });
    Kies(doel);
    NieuwDatabestandAanmaken();
    // Shown again with the refused name still in it; the second name is made.
    EXPECT_EQ(getoondMet, (QStringList{QString(), QStringLiteral("KV.kdb")}));
    EXPECT_EQ(DNieuwDatabestand, nullptr);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(
        QStringLiteral("is geen volledige naam van een bestand op deze computer")));
    EXPECT_TRUE(QFile::exists(doel));
}

TEST_F(NieuwDatabestandDialoogTest, CancelOrAnEmptyNameMakesNothing) {
    // The first call has no steps, so it is rejected; the second enters only spaces. Both count as
    // showings, and neither produces a message.
    NieuwDatabestandAanmaken();
    Kies(QStringLiteral("  "));
    NieuwDatabestandAanmaken();
    EXPECT_EQ(getoondMet.size(), 2);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(NieuwDatabestandDialoogTest, WithoutTheAdministratorsRoleNoDialogOpens) {
    // The role check comes before any dialog, so the queued step is never used, nothing is shown,
    // and the file is not made.
    Gebruikersrol = QStringLiteral("Administrateur Aanstellingsgegevens");
    Kies(map.path() + "/KV.KDB");
    NieuwDatabestandAanmaken();
    EXPECT_TRUE(getoondMet.isEmpty());
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Alleen een databasebeheerder kan een nieuw "
                                         "databestand aanmaken.")});
    EXPECT_FALSE(QFile::exists(map.path() + "/KV.KDB"));
}

TEST(DNieuwDatabestand, ControlsCarryTheirNamesTextsAndHints) {
    TDNieuwDatabestand f;
    EXPECT_EQ(f.objectName(), QStringLiteral("DNieuwDatabestand"));
    EXPECT_EQ(f.property("helpContext").toInt(), 3760);
    EXPECT_GE(f.width(), 426);
    EXPECT_GE(f.height(), 206);
    // Equal minimum and maximum sizes mean the dialog has a fixed size.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_EQ(f.findChild<QGroupBox*>("GBBestemming")->title(),
              QStringLiteral("Huidig Kervamo databestand"));
    auto* memo = f.findChild<QPlainTextEdit*>("MBestandsnaam");
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    auto* label = f.findChild<QLabel*>("LSelectie");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(),
              QStringLiteral("Type nieuwe bestandsnaam of blader eerst naar een andere  map"));
    EXPECT_EQ(label->toolTip(), QStringLiteral("Het nieuwe databestand heeft een nieuwe, bij "
                                               "voorkeur lege directory nodig."));
    auto* naam = f.findChild<QLineEdit*>("ENieuweDirnaam");
    ASSERT_NE(naam, nullptr);
    EXPECT_EQ(naam->width(), 308);
    EXPECT_EQ(naam->toolTip(), QStringLiteral("Naam van het aan te  maken databestand."));
    auto* browse = f.findChild<QPushButton*>("BBrowse");
    ASSERT_NE(browse, nullptr);
    EXPECT_EQ(browse->text(), QStringLiteral("&Bladeren"));
    EXPECT_EQ(browse->toolTip(),
              QStringLiteral("Blader naar een andere directory of type een nieuwe directory in."));
    EXPECT_EQ(f.findChild<QCheckBox*>("CBInloggen")->text(),
              QStringLiteral("Inloggen op nieuw bestand als SYSDBA"));
    EXPECT_EQ(f.findChild<QLabel*>("LEGebruikerLabel")->text(), QStringLiteral("Gebruikersnaam"));
    EXPECT_EQ(f.findChild<QLabel*>("LEWachtwoordLabel")->text(), QStringLiteral("Wachtwoord"));
    EXPECT_EQ(f.findChild<QLineEdit*>("LEWachtwoord")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.findChild<QPushButton*>("OKBtn")->text(), QStringLiteral("OK"));
    EXPECT_EQ(f.findChild<QPushButton*>("CancelBtn")->text(), QStringLiteral("&Annuleren"));
}

TEST(DNieuwDatabestand, TheCheckBoxShowsTheLogOnBoxesAndBrowsingFillsTheName) {
    testutils::ScriptedDialogs dialogs;
    TDNieuwDatabestand f;
    f.OpenDialogTitel = QStringLiteral("Bewaar nieuw, leeg databestand op de server als ...");
    f.OpenDialogBestandsnaam = QStringLiteral("KV.KDB");
    f.OpenDialogMap = QStringLiteral("/data");
    // The box starts checked, so this first click hides the user name, password and their labels;
    // the second click shows them again.
    f.CBInloggen->click();
    for (QWidget* w :
         {static_cast<QWidget*>(f.LEGebruiker), static_cast<QWidget*>(f.LEWachtwoord),
          static_cast<QWidget*>(f.LEGebruikerLabel), static_cast<QWidget*>(f.LEWachtwoordLabel)}) {
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    }
    f.CBInloggen->click();
    EXPECT_FALSE(f.LEWachtwoord->isHidden());

    // Two file answers are queued for the two Browse clicks: the first fills the name box, while
    // the second, empty answer acts as a cancel and leaves that name in place.
    dialogs.answerFile(QStringLiteral("/data/kervamo/KV.kdb"));
    dialogs.answerFile(QString()); // cancelled
    f.BBrowse->click();
    f.BBrowse->click();
    EXPECT_EQ(f.ENieuweDirnaam->text(), QStringLiteral("/data/kervamo/KV.kdb"));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].type, testutils::ScriptedDialogs::Shown::Type::OpenFile);
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("Bewaar nieuw, leeg databestand op de server als ..."));
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Kervamo bestanden (*.kdb)|*.kdb"));
}

// Fills the dialog with sample names and saves an image of it as a PNG in the test output folder.
TEST(DNieuwDatabestand, Screenshot) {
    TDNieuwDatabestand f;
    f.MBestandsnaam->setPlainText(QStringLiteral("/home/anna/kervamo/personeel.kdb"));
    f.ENieuweDirnaam->setText(QStringLiteral("/home/anna/kervamo/nieuw/KV.KDB"));
    f.LEGebruiker->setText(QStringLiteral("SYSDBA"));
    f.LEGebruiker->setEnabled(false);
    f.show();
    const QImage beeld = f.grab().toImage();
    ASSERT_FALSE(beeld.isNull());
    const QString bestand = testutils::testOutputDir() + QStringLiteral("/DNieuwDatabestand.png");
    EXPECT_TRUE(beeld.save(bestand));
    EXPECT_TRUE(QFile::exists(bestand));
}

} // namespace
