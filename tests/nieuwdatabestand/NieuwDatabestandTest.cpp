#include "cdu/CduFixture.h"
#include "core/UNieuwDatabestand.h"
#include "system/Folders.h"
#include "system/ModalDialogs.h"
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

QByteArray Inhoud(const QString& bestand) {
    QFile f(bestand);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool ZelfdeNaam(const QString& a, const QString& b) {
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

void Schrijf(const QString& bestand, const QByteArray& inhoud) {
    QFile f(bestand);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(inhoud);
}

// Logged on as SYSDBA to a copy of the demo database, with a program folder of its own
// that holds the template. The dialog is played by a script of steps, one per showing.
class NieuwDatabestandTest : public cdutest::CduTest {
protected:
    using Stap = std::function<int(TDNieuwDatabestand&)>;

    void SetUp() override {
        CduTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(programma() + "/DATASTRUC"));
        ASSERT_TRUE(QFile::copy(testutils::templateFile(), sjabloon()));
        sys::setProgramFolder(programma());
        sys::setModalHandler([this](QDialog& d) {
            auto& f = dynamic_cast<TDNieuwDatabestand&>(d);
            getoondMet.push_back(f.ENieuweDirnaam->text());
            if (stappen.empty()) {
                return int(QDialog::Rejected);
            }
            Stap stap = std::move(stappen.front());
            stappen.pop_front();
            return stap(f);
        });
        ASSERT_TRUE(Open(db));
        Wachtwoord = QStringLiteral("proef-wachtwoord");
    }
    void TearDown() override {
        sys::setModalHandler({});
        sys::setProgramFolder({});
        CduTest::TearDown();
    }

    QString programma() const { return map.path() + "/prog"; }
    QString sjabloon() const { return programma() + "/DATASTRUC/DATASTRUC_KV.kdb"; }

    // OK on `naam`, with or without the log-on to it.
    void Kies(const QString& naam, bool inloggen = false, const QString& wachtwoord = {}) {
        stappen.push_back([=](TDNieuwDatabestand& f) {
            f.ENieuweDirnaam->setText(naam);
            if (f.CBInloggen->isChecked() != inloggen) {
                f.CBInloggen->click();
            }
            f.LEWachtwoord->setText(wachtwoord);
            return int(QDialog::Accepted);
        });
    }

    // The demo database is still the open one.
    void DemoIsOpen() {
        EXPECT_TRUE(Ingelogd);
        EXPECT_EQ(Databasebestand, db.path());
        EXPECT_EQ(CDU->IBDatabase1.params().database, db.path());
        ASSERT_TRUE(CDU->TbWerknemer->isActive());
        EXPECT_EQ(CDU->TbWerknemer->recordCount(), 25);
    }

    testutils::TestDatabase db{testutils::demoFile()};
    QTemporaryDir map;
    std::deque<Stap> stappen;
    QStringList getoondMet; // the name box as each showing began
};

TEST_F(NieuwDatabestandTest, NeverReplacesTheOpenFileOrTheTemplate) {
    ASSERT_TRUE(QFile::link(db.path(), map.path() + "/koppeling.kdb"));
    const struct {
        QString naam;
        const char* melding;
    } gevallen[] = {
        {db.path(), "is het geopende databestand"},
        {map.path() + "/koppeling.kdb", "is het geopende databestand"},
        {db.dir() + "/../" + QDir(db.dir()).dirName() + "/test.kdb", "is het geopende databestand"},
        {sjabloon(), "is het lege sjabloon"},
        {QStringLiteral("KV.kdb"), "is geen volledige naam van een bestand op deze computer"},
        {QStringLiteral("dbhost:/data/KV.kdb"),
         "is geen volledige naam van een bestand op deze computer"},
    };
    const QByteArray leeg = Inhoud(sjabloon());
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam.toStdString());
        dialogs.clear();
        getoondMet.clear();
        Kies(g.naam);
        NieuwDatabestandAanmaken();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].kind, sys::MessageKind::Error);
        EXPECT_TRUE(dialogs.shown()[0].text.contains(QString::fromUtf8(g.melding)))
            << dialogs.shown()[0].text.toStdString();
        // Shown again with the refused name still in it (and then cancelled).
        EXPECT_EQ(getoondMet, (QStringList{QString(), g.naam}));
        EXPECT_EQ(Inhoud(sjabloon()), leeg);
        DemoIsOpen();
    }
    EXPECT_EQ(QDir(db.dir()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("test.kdb")});
}

TEST_F(NieuwDatabestandTest, CopiesTheTemplateIntoNewFolders) {
    const QString doel = map.path() + "/nieuw/data/KV.KDB";
    Kies(doel);
    TDNieuwDatabestand* getoond = nullptr;
    stappen.front() = [first = stappen.front(), &getoond](TDNieuwDatabestand& f) {
        getoond = &f;
        EXPECT_EQ(DNieuwDatabestand, &f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Nieuw databestand aanmaken"));
        EXPECT_EQ(f.property("helpContext").toInt(), 3760);
        EXPECT_EQ(f.MBestandsnaam->toPlainText(), Databasebestand);
        EXPECT_TRUE(f.ENieuweDirnaam->text().isEmpty());
        EXPECT_EQ(f.LEGebruiker->text(), QStringLiteral("SYSDBA"));
        EXPECT_FALSE(f.LEGebruiker->isEnabled());
        EXPECT_TRUE(f.CBInloggen->isChecked());
        EXPECT_EQ(f.OpenDialogTitel,
                  QStringLiteral("Bewaar nieuw, leeg databestand op de server als ..."));
        EXPECT_EQ(f.OpenDialogBestandsnaam, QStringLiteral("KV.KDB"));
        EXPECT_EQ(QDir(f.OpenDialogMap), QDir(QFileInfo(Databasebestand).path()));
        return first(f);
    };
    NieuwDatabestandAanmaken();
    EXPECT_NE(getoond, nullptr);
    EXPECT_EQ(DNieuwDatabestand, nullptr);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(Inhoud(doel), Inhoud(sjabloon()));
    EXPECT_EQ(QFile::permissions(doel) & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_EQ(QDir(map.path() + "/nieuw/data").entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("KV.KDB")});
    DemoIsOpen();
}

TEST_F(NieuwDatabestandTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo) {
    const QString doel = map.path() + "/KV.KDB";
    for (const sys::Button antwoord : {sys::Button::No, sys::Button::Yes}) {
        SCOPED_TRACE(antwoord == sys::Button::Yes ? "ja" : "nee");
        Schrijf(doel, "oude inhoud");
        dialogs.clear();
        dialogs.answer(antwoord);
        Kies(doel);
        NieuwDatabestandAanmaken();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        const auto& vraag = dialogs.shown()[0];
        EXPECT_EQ(vraag.text, doel + " bestaat al. Mag dit bestand overschreven worden?");
        EXPECT_EQ(vraag.caption, QStringLiteral("Kervamo"));
        EXPECT_EQ(vraag.kind, sys::MessageKind::Warning);
        EXPECT_EQ(vraag.buttons, sys::Button::Yes | sys::Button::No);
        EXPECT_EQ(Inhoud(doel),
                  antwoord == sys::Button::Yes ? Inhoud(sjabloon()) : QByteArray("oude inhoud"));
        DemoIsOpen();
    }
}

TEST_F(NieuwDatabestandTest, AFailedCopyIsReportedAndLeavesTheTargetAlone) {
    const QString doel = map.path() + "/KV.KDB";
    Schrijf(doel, "oude inhoud");
    ASSERT_TRUE(QFile::remove(sjabloon()));
    dialogs.answer(sys::Button::Yes);
    Kies(doel, true);
    NieuwDatabestandAanmaken();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_TRUE(dialogs.shown()[1].text.startsWith(QStringLiteral("Bestand kon niet worden "
                                                                  "gekopieerd.")));
    EXPECT_EQ(dialogs.shown()[1].kind, sys::MessageKind::Error);
    EXPECT_EQ(Inhoud(doel), QByteArray("oude inhoud"));
    DemoIsOpen();
}

TEST_F(NieuwDatabestandTest, LogsOnToTheNewFileWithTheWholeConnection) {
    const QString doel = map.path() + "/KV.KDB";
    SqlRol = QStringLiteral("KVGEBRUIKER");
    Kies(doel, true, QStringLiteral("geheim"));
    NieuwDatabestandAanmaken();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("\n").toStdString();
    EXPECT_TRUE(Ingelogd);
    EXPECT_EQ(Databasebestand, doel);
    EXPECT_EQ(Gebruikersnaam, QStringLiteral("SYSDBA"));
    EXPECT_EQ(Wachtwoord, QStringLiteral("geheim"));
    EXPECT_TRUE(Servernaam.isEmpty());
    const fb::ConnectParams p = CDU->IBDatabase1.params();
    EXPECT_EQ(p.database, doel);
    EXPECT_EQ(p.user, QStringLiteral("SYSDBA"));
    EXPECT_EQ(p.password, QStringLiteral("geheim"));
    EXPECT_EQ(p.role, QStringLiteral("KVGEBRUIKER"));
    EXPECT_EQ(p.charset, QStringLiteral("WIN1252"));
    EXPECT_TRUE(ZelfdeNaam(CDU->IBDatabase1.info().fileName, doel));
    ASSERT_TRUE(CDU->TbWerknemer->isActive());
    EXPECT_EQ(CDU->TbWerknemer->recordCount(), 0);
}

TEST_F(NieuwDatabestandTest, TheOldFileIsOpenedAgainWhenTheNewOneCannotBe) {
    Schrijf(sjabloon(), "geen database");
    const QString doel = map.path() + "/KV.KDB";
    Kies(doel, true);
    NieuwDatabestandAanmaken();
    const QStringList meldingen = dialogs.texts();
    ASSERT_EQ(meldingen.size(), 2) << meldingen.join("\n").toStdString();
    EXPECT_TRUE(meldingen[0].startsWith(QStringLiteral("Kevamo database kan niet worden "
                                                       "geopend.\r\n")));
    EXPECT_EQ(meldingen[1], "Het nieuwe databestand " + doel +
                                " is aangemaakt, maar kon niet worden geopend.\r\n"
                                "Het vorige databestand " +
                                db.path() + " is weer geopend.");
    DemoIsOpen();
    EXPECT_EQ(Gebruikersnaam, QStringLiteral("SYSDBA"));
    EXPECT_EQ(Wachtwoord, QStringLiteral("proef-wachtwoord"));
}

TEST_F(NieuwDatabestandTest, OnlyTheDatabaseAdministratorMayMakeOne) {
    Gebruikersrol = QStringLiteral("Administrateur Aanstellingsgegevens");
    Kies(map.path() + "/KV.KDB");
    NieuwDatabestandAanmaken();
    EXPECT_TRUE(getoondMet.isEmpty());
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Alleen een databasebeheerder kan een nieuw "
                                         "databestand aanmaken.")});
    EXPECT_FALSE(QFile::exists(map.path() + "/KV.KDB"));
}

TEST(NieuwDatabestand, CharacterReplacement) {
    const struct {
        const char* in;
        const char* uit;
    } gevallen[] = {{"C:/Data/KV.KDB", "C:\\Data\\KV.KDB"},
                    {"C:\\Data\\KV.KDB", "C:\\Data\\KV.KDB"},
                    {"", ""},
                    {"//", "\\\\"}};
    for (const auto& g : gevallen) {
        QString uit = QStringLiteral("oud");
        SlashesNaarBackslashes(QString::fromUtf8(g.in), uit);
        EXPECT_EQ(uit, QString::fromUtf8(g.uit)) << g.in;
    }
    QString uit;
    VervangTeken(QStringLiteral("a-b-c"), QLatin1Char('-'), QLatin1Char('+'), uit);
    EXPECT_EQ(uit, QStringLiteral("a+b+c"));
}

TEST(DNieuwDatabestand, ControlsCarryTheirNamesTextsAndHints) {
    TDNieuwDatabestand f;
    EXPECT_EQ(f.objectName(), QStringLiteral("DNieuwDatabestand"));
    EXPECT_EQ(f.property("helpContext").toInt(), 3760);
    EXPECT_GE(f.width(), 426);
    EXPECT_GE(f.height(), 206);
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
    f.CBInloggen->click();
    for (QWidget* w :
         {static_cast<QWidget*>(f.LEGebruiker), static_cast<QWidget*>(f.LEWachtwoord),
          static_cast<QWidget*>(f.LEGebruikerLabel), static_cast<QWidget*>(f.LEWachtwoordLabel)}) {
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    }
    f.CBInloggen->click();
    EXPECT_FALSE(f.LEWachtwoord->isHidden());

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
