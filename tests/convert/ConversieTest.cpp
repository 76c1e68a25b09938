#include "ConversieFixture.h"

#include "convert/ULogin.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/ULogin.h"
#include "fb/DateTimeSerial.h"
#include "system/DelimitedText.h"
#include "testutils/AnderProgramma.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <limits>
#include <sys/types.h>

namespace {

using converttest::ConversieTest;
using converttest::Rij;
using converttest::Rijen;
using converttest::VergelijkRijen;
using testutils::Datum;
using testutils::Tijd;
using testutils::Tijdstempel;
using Type = testutils::ScriptedDialogs::Shown::Type;

const fb::Value kLeeg;

const QString kDubbel = QStringLiteral(
    "Het toe te voegen bestand bevat een werknemer met een identieke\n\rNaam, Voornaam, "
    "Geboortedatum combinatie als een eerder toegevoegde\n\rwerknemer (Jansen Pieter 12-03-1965) . "
    "Deze werknemer wordt overgeslagen.\n\rDe aanstellingen, NAW-gegevens, verlof, ziekte, dagen "
    "en "
    "CAO-verlofregelingen van deze werknemer worden samengevoegd met die van de eerder "
    "toegevoegde werknemer.");

const QString kWerknemers = QStringLiteral(
    "SELECT NAAM, VOORNAAM, TUSSENVOEGSELS, SOFINUMMER, GEBOORTEDATUM, WERKNEMERNUMMER, GESLACHT, "
    "AFDELING, LABEL, AANTEKENINGEN, INDIENSTTREDING FROM WERKNEMER ORDER BY WERKNEMERNUMMER");
const QString kAanstellingen =
    QStringLiteral("SELECT * FROM AANSTELLINGEN ORDER BY WERKNEMERNUMMER, BEGINDATUM");
const QString kNaw = QStringLiteral("SELECT * FROM NAW ORDER BY WERKNEMERNUMMER");
const QString kVerlof = QStringLiteral("SELECT * FROM VERLOF ORDER BY WERKNEMERNUMMER, JAAR");
const QString kZiek = QStringLiteral("SELECT * FROM ZIEK ORDER BY WERKNEMERNUMMER");
const QString kDag = QStringLiteral("SELECT * FROM DAG ORDER BY WERKNEMERNUMMER, DAG, TIJDSOORT");
const QString kCao = QStringLiteral("SELECT * FROM CAO ORDER BY CAONUMMER");
const QString kCaoLijst =
    QStringLiteral("SELECT * FROM CAOLIJST ORDER BY WERKNEMERNUMMER, CAONUMMER");
const QString kNummer = QStringLiteral("SELECT * FROM NUMMER");

// The CAO row a converted CAO.db row becomes: its own number, then the old fields from the
// second on.
Rij CaoRij(const Rij& oud, int nummer) {
    Rij r = oud;
    r[0] = nummer;
    return r;
}

QStringList Teksten(const testutils::ScriptedDialogs& d) {
    return d.texts();
}

// Overwrites bytes of an old table at `offset` in its header, or from the end of its header
// (where the first data block starts with its next block's number) when `naKop` is set.
void PatchKop(const QString& tabel, qint64 offset, const QByteArray& bytes, bool naKop = false) {
    QFile f(tabel);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray kop = f.read(4);
    const qint64 kopgrootte =
        static_cast<unsigned char>(kop[2]) | (static_cast<unsigned char>(kop[3]) << 8);
    ASSERT_TRUE(f.seek((naKop ? kopgrootte : 0) + offset));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

void PatchNaKop(const QString& tabel, qint64 offset, const QByteArray& bytes) {
    PatchKop(tabel, offset, bytes, true);
}

TEST_F(ConversieTest, SampleSetIntoANewFileGivesExactlyTheseRows) {
    testutils::OudeGegevens oud = testutils::VoorbeeldOudeGegevens();
    oud.schrijf(bron());
    // The user's recent files are kept behind the new one.
    ASSERT_TRUE(
        sys::UserSettings::write("Kervamo database", "/data/a.kdb;\"/data/met spatie.kdb\""));

    ASSERT_TRUE(Converteer(AanmakenNieuw)) << Teksten(dialogs).join("|").toStdString();

    const QString bestand = QFileInfo(doelbestand()).absoluteFilePath();
    VergelijkRijen(
        Lees(bestand, kWerknemers),
        {
            {"Jansen", "Pieter", kLeeg, "123456782", Datum(1965, 3, 12), 1, "M", "Administratie",
             "A", kLeeg, Datum(1990, 1, 1)},
            {"Vries", "Anneke", kLeeg, "234567891", Datum(1972, 11, 30), 2, "V", "Verpleging",
             kLeeg, kLeeg, Datum(1998, 6, 1)},
            {"Bakker", "Jan", kLeeg, "111222333", Datum(1958, 7, 4), 3, "M", "Techniek", kLeeg,
             kLeeg, Datum(1985, 9, 1)},
            // No birth date: converted, and its details go with it.
            {"Smit", "Eva", kLeeg, "345678912", kLeeg, 4, "V", "Verpleging", "B", kLeeg,
             Datum(2003, 2, 1)},
            {QString::fromUtf8("Müller"), QString::fromUtf8("Zoë"), kLeeg, kLeeg,
             Datum(1980, 2, 29), 5, "V", QString::fromUtf8("Keuken & Café"), kLeeg, kLeeg, kLeeg},
        },
        "WERKNEMER");
    VergelijkRijen(
        Lees(bestand, kAanstellingen),
        {
            {1, Datum(2000, 1, 1), Datum(2004, 12, 31), "Vast", 36.0, 0.0, 4.0,
             Tijdstempel(2004, 12, 1, 9, 15)},
            // The second Jansen record's appointment joins the first's.
            {1, Datum(2001, 1, 1), Datum(2001, 1, 1), "Oproep", 0.0, 0.0, 1.0,
             Tijdstempel(2001, 1, 1, 8, 0)},
            // No end date: open-ended, end = begin.
            {1, Datum(2005, 1, 1), Datum(2005, 1, 1), "Vast", 38.0, 2.0, 1.0,
             Tijdstempel(2005, 1, 3, 10, 0)},
            {2, Datum(1998, 6, 1), Datum(2008, 12, 31), "Tijdelijk", 24.5, kLeeg, 2.0, kLeeg},
            {4, Datum(2003, 2, 1), Datum(2003, 2, 1), "Vast", 32.0, 0.0, 2.0,
             Tijdstempel(2003, 2, 1, 8, 0)},
        },
        "AANSTELLINGEN");
    VergelijkRijen(
        Lees(bestand, kNaw),
        {
            {1, "P.J.", "ing.", "Kerkweg 12", "6711 AA", "Ede", kLeeg, "pjansen@example.nl"},
            {2, "A.", kLeeg, "Dorpsstraat 1", "1234 AB", "Ede", "0318-123456", kLeeg},
            {5, "Z.", kLeeg, QString::fromUtf8("Café 't Hoekje, Rue de l'Été 3"), kLeeg,
             QString::fromUtf8("Liège"), kLeeg, kLeeg},
        },
        "NAW");
    VergelijkRijen(Lees(bestand, kVerlof),
                   {
                       {1, 2007, 99.0, 0.0, 0, 0.0, 0.0, 0}, // the second Jansen record's
                       {1, 2008, 12.5, 0.0, 0, 0.0, 0.0, 0},
                       {1, 2009, 8.25, 4.0, 3, 1.5, 0.0, 1},
                       {2, 2009, kLeeg, kLeeg, kLeeg, kLeeg, kLeeg, 2},
                       {4, 2009, 0.0, 0.0, 12, 0.0, 8.0, 0},
                   },
                   "VERLOF");
    VergelijkRijen(Lees(bestand, kZiek),
                   {
                       {2, Datum(2009, 3, 2), kLeeg, kLeeg, kLeeg},
                       {4, kLeeg, kLeeg, Datum(2009, 4, 1), Datum(2009, 8, 31)},
                   },
                   "ZIEK");
    VergelijkRijen(
        Lees(bestand, kDag),
        {
            {1, Datum(2009, 1, 5), 1, Tijd(8, 30), Tijd(17, 0), Tijdstempel(2009, 1, 5, 17, 5)},
            {1, Datum(2009, 1, 5), 512, Tijd(12, 0), Tijd(12, 30), Tijdstempel(2009, 1, 5, 17, 5)},
            {1, Datum(2009, 1, 6), 1, Tijd(8, 30), Tijd(17, 0), Tijdstempel(2009, 1, 6, 17, 2)},
            {1, Datum(2009, 1, 7), 1, Tijd(7, 0), Tijd(15, 0), kLeeg},
            {2, Datum(2009, 1, 5), 1, Tijd(9, 0), Tijd(13, 0), kLeeg},
            {4, Datum(2009, 1, 6), 4, Tijd(8, 0), Tijd(12, 0), Tijdstempel(2009, 1, 6, 12, 1)},
        },
        "DAG");
    // The first "CAO Zorg 2009" and "Gemeenten"; the second of that name and the nameless
    // one are not converted.
    VergelijkRijen(Lees(bestand, kCao), {CaoRij(oud.cao.rijen[0], 1), CaoRij(oud.cao.rijen[3], 2)},
                   "CAO");
    // Both old arrangements of one name lead to one assignment; the second Jansen record's
    // arrangement is Jansen's too.
    VergelijkRijen(Lees(bestand, kCaoLijst), {{1, 1}, {1, 2}, {2, 2}}, "CAOLIJST");
    VergelijkRijen(Lees(bestand, kNummer), {{7, 5, 0, 100}}, "NUMMER");

    // One duplicate message, the missing arrangements once, then the end.
    const auto& getoond = dialogs.shown();
    ASSERT_EQ(getoond.size(), 3u) << Teksten(dialogs).join("|").toStdString();
    EXPECT_EQ(getoond[0].type, Type::MessageBox);
    EXPECT_EQ(getoond[0].caption, "Foutmelding");
    EXPECT_EQ(getoond[0].text, kDubbel);
    EXPECT_EQ(getoond[1].text, QString::fromUtf8("Een der CAO-verlofregelingen niet gevonden\r\n"
                                                 "bij de werknemers:\r\nSmit\r\nMüller"));
    EXPECT_EQ(getoond[2].text, "De conversie is afgerond.");
    // A report that it is done, not a question.
    EXPECT_EQ(getoond[2].kind, sys::MessageKind::Information);

    EXPECT_EQ(sys::fromDelimitedText(sys::UserSettings::read("Kervamo database")),
              (QStringList{bestand, "/data/a.kdb", "/data/met spatie.kdb"}));

    // The gauge only moves forward, reaches 96 with the ninth step and ends on 100.
    ASSERT_FALSE(voortgang.empty());
    EXPECT_TRUE(std::is_sorted(voortgang.begin(), voortgang.end()));
    EXPECT_NE(std::find(voortgang.begin(), voortgang.end(), 96), voortgang.end());
    EXPECT_EQ(voortgang.back(), 100);
}

TEST_F(ConversieTest, TablesInADosCodePageConvertWithTheirAccents) {
    for (const int codetabel : {437, 850}) {
        SCOPED_TRACE(codetabel);
        QDir(bron()).removeRecursively();
        QDir(doel()).removeRecursively();
        testutils::VoorbeeldOudeGegevens().schrijf(bron(), codetabel);
        ASSERT_TRUE(Converteer(AanmakenNieuw)) << Teksten(dialogs).join("|").toStdString();
        VergelijkRijen(Lees(doelbestand(), "SELECT NAAM, VOORNAAM, AFDELING FROM WERKNEMER "
                                           "WHERE WERKNEMERNUMMER = 5"),
                       {{QString::fromUtf8("Müller"), QString::fromUtf8("Zoë"),
                         QString::fromUtf8("Keuken & Café")}},
                       "WERKNEMER");
        VergelijkRijen(
            Lees(doelbestand(), "SELECT ADRES, PLAATS FROM NAW WHERE WERKNEMERNUMMER = 5"),
            {{QString::fromUtf8("Café 't Hoekje, Rue de l'Été 3"), QString::fromUtf8("Liège")}},
            "NAW");
    }
}

TEST_F(ConversieTest, AddingToAnExistingFileJoinsWhatIsThere) {
    testutils::VoorbeeldOudeGegevens().schrijf(bron());
    QDir().mkpath(doel());
    ASSERT_TRUE(QFile::copy(testutils::templateFile(), doelbestand()));
    QFile(doelbestand()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // Already there: Pieter Jansen with arrangement "CAO Zorg 2009" (and a leave row).
    Voer(doelbestand(), {"INSERT INTO WERKNEMER (WERKNEMERNUMMER, NAAM, VOORNAAM, GEBOORTEDATUM) "
                         "VALUES (100, 'Jansen', 'Pieter', '1965-03-12')",
                         "INSERT INTO CAO (CAONUMMER, CAONAAM) VALUES (50, 'CAO Zorg 2009')",
                         "INSERT INTO CAOLIJST (WERKNEMERNUMMER, CAONUMMER) VALUES (100, 50)"});

    ASSERT_TRUE(Converteer(AanmakenToevoegen)) << Teksten(dialogs).join("|").toStdString();

    // Both old Jansens are reported; the file's Jansen takes the details of both.
    const QStringList teksten = Teksten(dialogs);
    EXPECT_EQ(teksten.count(kDubbel), 2);
    const Rijen werknemers = Lees(doelbestand(), "SELECT WERKNEMERNUMMER, NAAM FROM WERKNEMER "
                                                 "ORDER BY WERKNEMERNUMMER");
    VergelijkRijen(werknemers,
                   {{1, "Vries"},
                    {2, "Bakker"},
                    {3, "Smit"},
                    {4, QString::fromUtf8("Müller")},
                    {100, "Jansen"}},
                   "WERKNEMER");
    VergelijkRijen(Lees(doelbestand(), "SELECT WERKNEMERNUMMER, SOORT FROM AANSTELLINGEN "
                                       "ORDER BY WERKNEMERNUMMER, BEGINDATUM"),
                   {{1, "Tijdelijk"}, {3, "Vast"}, {100, "Vast"}, {100, "Oproep"}, {100, "Vast"}},
                   "AANSTELLINGEN");
    VergelijkRijen(
        Lees(doelbestand(), "SELECT WERKNEMERNUMMER, JAAR, TEGOEDVERLOFUREN FROM VERLOF "
                            "ORDER BY WERKNEMERNUMMER, JAAR"),
        {{1, 2009, kLeeg}, {3, 2009, 0.0}, {100, 2007, 99.0}, {100, 2008, 12.5}, {100, 2009, 8.25}},
        "VERLOF");
    // "CAO Zorg 2009" exists: not converted again; "Gemeenten" is new. The first Jansen
    // record's two assignments both mean the arrangement he already has; the second record
    // brings "Gemeenten".
    VergelijkRijen(Lees(doelbestand(), "SELECT CAONUMMER, CAONAAM FROM CAO ORDER BY CAONUMMER"),
                   {{1, "Gemeenten"}, {50, "CAO Zorg 2009"}}, "CAO");
    VergelijkRijen(Lees(doelbestand(), kCaoLijst), {{1, 1}, {100, 1}, {100, 50}}, "CAOLIJST");
    // Added to, never removed or renamed.
    EXPECT_TRUE(QFileInfo::exists(doelbestand()));
}

// A number the program would not take ends the run before anything is added, also the
// employees converted before the row that holds it.
TEST_F(ConversieTest, AnAbsurdNumberAddsNothingToTheFile) {
    const struct {
        const char* naam;
        std::function<void(testutils::OudeGegevens&)> pas;
        const char* plaats;
    } gevallen[] = {
        {"Contracturen",
         [](testutils::OudeGegevens& g) {
             g.aanstellingen.rijen[4][4] = std::numeric_limits<double>::max();
         },
         "aanstel.db, rij 5"},
        {"Fulltimeuren",
         [](testutils::OudeGegevens& g) { g.cao.rijen[0][4] = std::numeric_limits<double>::max(); },
         "CAO.db, rij 1"},
    };
    for (const auto& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        QDir(bron()).removeRecursively();
        QDir(doel()).removeRecursively();
        dialogs.clear();
        testutils::OudeGegevens g = testutils::VoorbeeldOudeGegevens();
        geval.pas(g);
        g.schrijf(bron());
        QDir().mkpath(doel());
        ASSERT_TRUE(QFile::copy(testutils::templateFile(), doelbestand()));
        QFile(doelbestand()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

        EXPECT_FALSE(Converteer(AanmakenToevoegen));

        const QString fout = Teksten(dialogs).back();
        EXPECT_TRUE(
            fout.startsWith(QStringLiteral("De conversie is afgebroken bij ") + geval.plaats))
            << fout.toStdString();
        EXPECT_TRUE(fout.contains(QStringLiteral("Veld \"%1\" van tabel ").arg(geval.naam)))
            << fout.toStdString();
        EXPECT_TRUE(fout.endsWith("Er is niets aan " + doelbestand() + " toegevoegd."))
            << fout.toStdString();
        for (const QString& sql :
             {kWerknemers, kAanstellingen, kNaw, kVerlof, kZiek, kDag, kCao, kCaoLijst, kNummer}) {
            EXPECT_TRUE(Lees(doelbestand(), sql).empty()) << sql.toStdString();
        }
    }
}

TEST_F(ConversieTest, ConvertingTheSameDataTwiceAddsNothingTheSecondTime) {
    testutils::VoorbeeldOudeGegevens().schrijf(bron());
    ASSERT_TRUE(Converteer(AanmakenNieuw));
    const QString bestand = QFileInfo(doelbestand()).absoluteFilePath();
    std::vector<Rijen> voor;
    for (const QString& sql :
         {kWerknemers, kAanstellingen, kNaw, kVerlof, kZiek, kDag, kCao, kCaoLijst, kNummer}) {
        voor.push_back(Lees(bestand, sql));
    }
    dialogs.clear();

    EXPECT_FALSE(Converteer(AanmakenToevoegen));

    // Every whole-keyed employee is a duplicate now; the first detail row the file's keys
    // refuse ends the run, and the whole run is undone.
    const QStringList teksten = Teksten(dialogs);
    ASSERT_FALSE(teksten.isEmpty());
    EXPECT_EQ(teksten.filter("Deze werknemer wordt overgeslagen.").size(), 5);
    const QString fout = teksten.back();
    EXPECT_TRUE(fout.startsWith("De conversie is afgebroken bij aanstel.db")) << fout.toStdString();
    EXPECT_TRUE(fout.endsWith("Er is niets aan " + bestand + " toegevoegd.")) << fout.toStdString();
    EXPECT_EQ(dialogs.shown().back().kind, sys::MessageKind::Error);
    int i = 0;
    for (const QString& sql :
         {kWerknemers, kAanstellingen, kNaw, kVerlof, kZiek, kDag, kCao, kCaoLijst, kNummer}) {
        VergelijkRijen(Lees(bestand, sql), voor[static_cast<std::size_t>(i++)],
                       sql.toUtf8().constData());
    }
    EXPECT_EQ(voortgang.back(), 0);
}

TEST_F(ConversieTest, AFailedRunRemovesTheNewFileAndPutsTheRecentFilesBack) {
    testutils::OudeGegevens oud = testutils::VoorbeeldOudeGegevens();
    oud.dag.rijen.push_back({2, kLeeg, 1, Tijd(9, 0), Tijd(10, 0), kLeeg}); // a day without a date
    oud.schrijf(bron());
    ASSERT_TRUE(sys::UserSettings::write("Kervamo database", "/data/a.kdb"));

    EXPECT_FALSE(Converteer(AanmakenNieuw));

    EXPECT_FALSE(QFileInfo::exists(doelbestand()));
    EXPECT_EQ(sys::UserSettings::read("Kervamo database"), "/data/a.kdb");
    const QString fout = Teksten(dialogs).back();
    EXPECT_TRUE(fout.startsWith("De conversie is afgebroken bij DAG.db, rij "))
        << fout.toStdString();
    // A Dutch cause naming the column, the engine's own text below it.
    EXPECT_TRUE(fout.contains(":\nEen waarde uit deze rij ontbreekt of is niet toegestaan in de "
                              "kolom van het databestand (kolom DAG van tabel DAG).\n(Melding "
                              "van de database: "))
        << fout.toStdString();
    EXPECT_TRUE(fout.endsWith("Het nieuwe databestand " + doelbestand() + " is niet gemaakt."))
        << fout.toStdString();
    EXPECT_FALSE(QFileInfo::exists(doel() + "/KV.KDB.conversie"));

    // A file the user agreed to replace stays as it was when the new one fails.
    QFile bestaand(doelbestand());
    ASSERT_TRUE(bestaand.open(QIODevice::WriteOnly));
    bestaand.write("oud");
    bestaand.close();
    dialogs.clear();
    dialogs.answer(sys::Button::Yes);
    EXPECT_FALSE(Converteer(AanmakenNieuw));
    EXPECT_TRUE(Teksten(dialogs).back().endsWith("Het nieuwe databestand " + doelbestand() +
                                                 " is niet gemaakt. Het bestaande bestand is "
                                                 "niet veranderd."))
        << Teksten(dialogs).back().toStdString();
    ASSERT_TRUE(bestaand.open(QIODevice::ReadOnly));
    EXPECT_EQ(bestaand.readAll(), "oud");
}

// A value the target column cannot take is told in Dutch with the value, the engine's
// English text only below it.
TEST_F(ConversieTest, AValueTheColumnCannotTakeIsToldInDutch) {
    testutils::OudeGegevens oud = testutils::VoorbeeldOudeGegevens();
    const int soort = oud.dag.veld("Tijdsoort");
    ASSERT_GE(soort, 0);
    oud.dag.velden[static_cast<std::size_t>(soort)] = {"Tijdsoort", paradox::FieldType::Alpha, 5,
                                                       0};
    ASSERT_FALSE(oud.dag.rijen.empty());
    for (auto& rij : oud.dag.rijen) {
        rij[static_cast<std::size_t>(soort)] = QStringLiteral("x");
    }
    oud.schrijf(bron());

    EXPECT_FALSE(Converteer(AanmakenNieuw));
    const QString fout = Teksten(dialogs).back();
    EXPECT_TRUE(fout.startsWith("De conversie is afgebroken bij DAG.db, rij "))
        << fout.toStdString();
    EXPECT_TRUE(fout.contains(":\nEen waarde uit deze rij past niet bij het soort gegeven van de "
                              "kolom in het databestand (de waarde \"x\").\n(Melding van de "
                              "database: "))
        << fout.toStdString();
    EXPECT_TRUE(fout.contains("conversion error")) << fout.toStdString();
}

TEST_F(ConversieTest, AConversionKilledHalfWayLeavesNoKvKdbAndTheNextRunCleansUp) {
    testutils::GroteOudeGegevens(30, 2009).schrijf(bron());
    const QString tijdelijk = doel() + "/KV.KDB.conversie";
    // The user's old file, which the child is allowed to replace.
    ASSERT_TRUE(QDir().mkpath(doel()));
    QFile oud(doelbestand());
    ASSERT_TRUE(oud.open(QIODevice::WriteOnly));
    oud.write("oud");
    oud.close();

    // A conversion in a process of its own, killed (kill -9) in the middle of its day rows.
    QProcess kind;
    kind.setProgram(QStringLiteral(KV_CONVERSIE_KIND));
    kind.setArguments({programma(), bron(), doel(), map.filePath("kind.conf"), "20"});
    kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kind.start();
    ASSERT_TRUE(kind.waitForStarted());
    int procent = 0;
    QElapsedTimer wacht; // only a guard against a child that hangs
    wacht.start();
    while (procent < 20 && kind.state() == QProcess::Running && wacht.elapsed() < 300000) {
        if (kind.canReadLine()) {
            procent = kind.readLine().trimmed().toInt();
        } else {
            kind.waitForReadyRead(1000);
        }
    }
    ASSERT_GE(procent, 20) << "de conversie eindigde voor ze gestopt kon worden";
    ASSERT_EQ(::kill(static_cast<pid_t>(kind.processId()), SIGKILL), 0);
    kind.waitForFinished();

    // Neither a half-filled KV.KDB nor none at all: the old file is there as it was.
    ASSERT_TRUE(oud.open(QIODevice::ReadOnly));
    EXPECT_EQ(oud.readAll(), "oud");
    oud.close();
    EXPECT_TRUE(QFileInfo::exists(tijdelijk)); // it was killed while it worked

    // The next run removes what the killed one left and converts whole.
    ASSERT_TRUE(Converteer(AanmakenNieuw)) << Teksten(dialogs).join("|").toStdString();
    EXPECT_FALSE(QFileInfo::exists(tijdelijk));
    EXPECT_EQ(Lees(doelbestand(), "SELECT COUNT(*) FROM WERKNEMER").at(0).at(0).toInt(), 30);
    EXPECT_EQ(Lees(doelbestand(), "SELECT COUNT(*) FROM DAG").at(0).at(0).toInt(), 30 * 261 * 2);
    EXPECT_EQ(sys::fromDelimitedText(sys::UserSettings::read("Kervamo database")),
              QStringList{QFileInfo(doelbestand()).absoluteFilePath()});
}

TEST_F(ConversieTest, AStopDuringTheReadOfALargeTableEndsTheRunThere) {
    // An employee table of more than 64 blocks of 16 KiB.
    testutils::OudeGegevens oud = testutils::LegeOudeGegevens();
    for (int w = 1; w <= 7000; ++w) {
        oud.werknemers.rijen.push_back(
            {w, "Jansen", QString::number(w), Datum(1970, 1, 1), kLeeg, "M", kLeeg, kLeeg, kLeeg});
    }
    oud.schrijf(bron());

    // The program is ending: the stop comes with the first report after the preparation's.
    int meldingen = 0;
    TConversie c([&](int) {
        if (++meldingen == 2) {
            c.Stoppen();
        }
    });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(c.Start(bron(), doel(), AanmakenNieuw));
    const QString fout = QString::fromStdString(testing::internal::GetCapturedStderr());

    // The read of the table asked, and ended there.
    EXPECT_TRUE(fout.startsWith("De conversie is gestopt omdat het programma beëindigd wordt bij "
                                "het lezen van Werkneme.db.\n"))
        << fout.toStdString();
    EXPECT_FALSE(QFileInfo::exists(doelbestand()));
    EXPECT_FALSE(QFileInfo::exists(doel() + "/KV.KDB.conversie"));
}

TEST_F(ConversieTest, RowsLeftOutAreCountedInTheClosingNotice) {
    testutils::OudeGegevens oud = testutils::VoorbeeldOudeGegevens();
    // Details of employees that are not there, or of none.
    oud.aanstellingen.rijen.push_back(
        {99, Datum(2001, 1, 1), kLeeg, "Vast", 36.0, 0.0, 1.0, kLeeg});
    oud.verlof.rijen.push_back({kLeeg, 2009, 1.0, 0.0, 0, 0.0, 0.0, 0});
    for (int d = 1; d <= 5; ++d) {
        oud.dag.rijen.push_back({77, Datum(2009, 2, d), 1, Tijd(8, 0), Tijd(9, 0), kLeeg});
    }
    // A second employee under Recordnummer 2: the details of 2 stay with the first one.
    oud.werknemers.rijen.push_back(
        {2, "Visser", "Kees", Datum(1970, 5, 5), "456789123", "M", kLeeg, kLeeg, kLeeg});
    oud.schrijf(bron());

    ASSERT_TRUE(Converteer(AanmakenNieuw)) << Teksten(dialogs).join("|").toStdString();

    const QString eerste = QStringLiteral(
        " alleen bij de eerste werknemer met hun %1 gezet: dat staat meer dan eens als "
        "Recordnummer in Werkneme.db ");
    const QString geen =
        QStringLiteral(" overgeslagen: hun %1 is leeg of staat niet als Recordnummer in "
                       "Werkneme.db ");
    EXPECT_EQ(Teksten(dialogs).back(),
              "De conversie is afgerond.\n\nRijen die niet (bij elke werknemer) zijn "
              "overgenomen:\naanstel.db: 1 rij" +
                  geen.arg("Werknemernummer") + "(rij 6: 99).\naanstel.db: 1 rij" +
                  eerste.arg("Werknemernummer") + "(rij 3: 2).\nNAW.db: 1 rij" +
                  eerste.arg("Werknemernummer") + "(rij 2: 2).\nverlof.db: 1 rij" +
                  geen.arg("Recordnummer") + "(rij 1: leeg).\nverlof.db: 1 rij" +
                  eerste.arg("Recordnummer") + "(rij 4: 2).\nziek.db: 1 rij" +
                  eerste.arg("Recordnummer") + "(rij 1: 2).\nDAG.db: 5 rijen" +
                  geen.arg("WERKNEMERNUMMER") +
                  "(rij 7: 77; rij 8: 77; rij 9: 77; ...).\nDAG.db: 1 rij" +
                  eerste.arg("WERKNEMERNUMMER") + "(rij 4: 2).\ncaolijst.db: 2 rijen" +
                  eerste.arg("WerknemerRecordnummer") + "(rij 3: 2; rij 4: 2).");
    // What the run does with them stays: the second employee 2 has no details, the others
    // are not converted.
    const QString bestand = doelbestand();
    EXPECT_EQ(
        Lees(bestand, "SELECT COUNT(*) FROM WERKNEMER WHERE NAAM = 'Visser'").at(0).at(0).toInt(),
        1);
    EXPECT_EQ(Lees(bestand, "SELECT COUNT(*) FROM AANSTELLINGEN").at(0).at(0).toInt(), 5);
    EXPECT_EQ(Lees(bestand, "SELECT COUNT(*) FROM DAG").at(0).at(0).toInt(), 6);
}

TEST_F(ConversieTest, OlderLayoutsAndEmptyTables) {
    struct Geval {
        const char* naam;
        std::function<void(testutils::OudeGegevens&)> pas;
        bool lukt;
        const char* melding;                             // part of the last message
        std::function<void(const QString&)> beschadig{}; // the written tables' folder
    };
    const std::vector<Geval> gevallen{
        {"zonder Afdeling, Label, Indiensttreding en TijdStempel",
         [](testutils::OudeGegevens& g) {
             for (const char* v : {"Afdeling", "Label", "Indiensttreding"}) {
                 g.werknemers.verwijderVeld(v);
             }
             g.aanstellingen.verwijderVeld("TijdStempel");
             g.dag.verwijderVeld("TijdStempel");
         },
         true, "De conversie is afgerond."},
        {"zonder Sofinummer",
         [](testutils::OudeGegevens& g) { g.werknemers.verwijderVeld("Sofinummer"); }, false,
         "Veld \"Sofinummer\" ontbreekt in tabel Werkneme.db."},
        {"zonder ziek.db", {}, false, "Tabel ziek.db niet gevonden"},
        // The joined details of one person collide with a key of their table.
        {"dubbele werknemer met een eigen adres",
         [](testutils::OudeGegevens& g) {
             g.naw.rijen.push_back(
                 {4, "P.", kLeeg, "Magazijnweg 3", "6700 ZZ", "Wageningen", kLeeg, kLeeg});
         },
         false, "De conversie is afgebroken bij NAW.db, rij "},
        // Values that are no values, refused as every other bad value.
        {"NaN in Tegoed verlofuren", [](testutils::OudeGegevens&) {}, false,
         "Veld \"Tegoed verlofuren\" van tabel verlof.db bevat in rij 1 geen getal maar NaN.",
         [](const QString& tabellen) {
             // The first record's number after Recordnummer and Jaar, as the file holds NaN.
             PatchNaKop(tabellen + "/verlof.db", 6 + 4 + 2, QByteArray("\xFF\xF8\0\0\0\0\0\0", 8));
         }},
        {"tab in een naam",
         [](testutils::OudeGegevens& g) { g.werknemers.rijen[0][1] = "Bak\tker"; }, false,
         "Veld \"Naam\" van tabel Werkneme.db bevat in rij 3 een stuurteken."},
        // A table whose chain of blocks loops is refused before anything follows it.
        {"rondlopende keten in verlof.db", [](testutils::OudeGegevens&) {}, false,
         "verlof.db is beschadigd: de keten van datablokken is rond: datablok 1 verwijst terug "
         "naar datablok 1.",
         [](const QString& tabellen) {
             // The first block's next block: itself.
             PatchNaKop(tabellen + "/verlof.db", 0, QByteArray("\x01\x00", 2));
         }},
        // A field list that does not fit its types, and a table protected with a password,
        // are refused before anything is read from them.
        {"Naam als getal", [](testutils::OudeGegevens&) {}, false,
         "Werkneme.db is beschadigd: veld \"Naam\" van soort getal is 40 bytes lang; een veld "
         "van die soort is 8 bytes lang.",
         [](const QString& tabellen) {
             // The type of the second field: 0x06, a number.
             PatchKop(tabellen + "/Werkneme.db", 0x78 + 2 * 1, QByteArray(1, '\x06'));
         }},
        {"Tijdsoort van 1 byte", [](testutils::OudeGegevens&) {}, false,
         "DAG.db is beschadigd: veld \"Tijdsoort\" van soort kort geheel getal is 1 bytes lang",
         [](const QString& tabellen) {
             PatchKop(tabellen + "/DAG.db", 0x78 + 2 * 2 + 1, QByteArray(1, '\x01'));
         }},
        // Text in a code page of more than one byte per character would lose characters.
        {"Werkneme.db in codetabel 65001", [](testutils::OudeGegevens&) {}, false,
         "Werkneme.db is geschreven in codetabel 65001; die tekens kan dit programma niet lezen.",
         [](const QString& tabellen) {
             PatchKop(tabellen + "/Werkneme.db", 0x6A, QByteArray("\xE9\xFD", 2));
         }},
        // A number the program would not take in its column, and the ends it does take.
        {"grootste getal in Contracturen",
         [](testutils::OudeGegevens& g) {
             g.aanstellingen.rijen[0][4] = std::numeric_limits<double>::max();
         },
         false,
         "Veld \"Contracturen\" van tabel aanstel.db bevat in rij 1 het getal "
         "1,797693134862316e+308; verwacht is een getal van 0 tot en met 168."},
        {"grootste getal in Fulltimeuren",
         [](testutils::OudeGegevens& g) { g.cao.rijen[3][4] = std::numeric_limits<double>::max(); },
         false,
         "Veld \"Fulltimeuren\" van tabel CAO.db bevat in rij 4 het getal "
         "1,797693134862316e+308; verwacht is een getal van 0 tot en met 60."},
        {"negatief rooster", [](testutils::OudeGegevens& g) { g.aanstellingen.rijen[1][6] = -1.0; },
         false,
         "Veld \"Roosterduur\" van tabel aanstel.db bevat in rij 2 het getal -1; verwacht is een "
         "getal van 0 tot en met 13."},
        {"tegoed van een miljard uren",
         [](testutils::OudeGegevens& g) { g.verlof.rijen[4][2] = 1e9; }, false,
         "Veld \"Tegoed verlofuren\" van tabel verlof.db bevat in rij 5 het getal 1000000000; "
         "verwacht is een getal van -35791394 tot en met 35791394."},
        {"de grenzen zelf en een negatief tegoed",
         [](testutils::OudeGegevens& g) {
             g.aanstellingen.rijen[0][4] = 168.0;
             g.aanstellingen.rijen[0][6] = 13.0;
             g.verlof.rijen[0][2] = -120.5; // more leave taken than there was
             g.verlof.rijen[0][3] = -16.0;  // a supplement below zero
             g.cao.rijen[0][4] = 60.0;
             g.cao.rijen[0][62] = -1; // LVGeldig: no age increments
         },
         true, "De conversie is afgerond."},
        {"verlof.db met een wachtwoord", [](testutils::OudeGegevens&) {}, false,
         "verlof.db is met een wachtwoord beveiligd",
         [](const QString& tabellen) {
             PatchKop(tabellen + "/verlof.db", 0x25, QByteArray("\x78\x56\x34\x12", 4));
         }},
        {"alle tabellen leeg",
         [](testutils::OudeGegevens& g) {
             for (testutils::OudeTabel* t : g.tabellen()) {
                 t->rijen.clear();
             }
         },
         true, "De conversie is afgerond."},
    };
    for (const Geval& geval : gevallen) {
        SCOPED_TRACE(geval.naam);
        QDir(bron()).removeRecursively();
        QDir(doel()).removeRecursively();
        dialogs.clear();
        voortgang.clear();
        testutils::OudeGegevens g = testutils::VoorbeeldOudeGegevens();
        if (geval.pas) {
            geval.pas(g);
        }
        g.schrijf(bron());
        if (!geval.pas) {
            QFile::remove(bron() + "/ziek.db");
        }
        if (geval.beschadig) {
            geval.beschadig(bron());
        }
        EXPECT_EQ(Converteer(AanmakenNieuw), geval.lukt);
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_TRUE(dialogs.texts().back().contains(QString::fromUtf8(geval.melding)))
            << dialogs.texts().back().toStdString();
        EXPECT_EQ(QFileInfo::exists(doelbestand()), geval.lukt);
        if (geval.lukt) {
            EXPECT_EQ(voortgang.back(), 100);
            EXPECT_TRUE(std::is_sorted(voortgang.begin(), voortgang.end()));
        }
    }
    // The first case's file is gone again; run it once more to look at its rows.
    testutils::OudeGegevens g = testutils::VoorbeeldOudeGegevens();
    for (const char* v : {"Afdeling", "Label", "Indiensttreding"}) {
        g.werknemers.verwijderVeld(v);
    }
    g.aanstellingen.verwijderVeld("TijdStempel");
    QDir(bron()).removeRecursively();
    QDir(doel()).removeRecursively();
    g.schrijf(bron());
    ASSERT_TRUE(Converteer(AanmakenNieuw));
    const Rijen w = Lees(doelbestand(), "SELECT AFDELING, LABEL, INDIENSTTREDING FROM WERKNEMER");
    ASSERT_EQ(w.size(), 5u);
    for (const Rij& r : w) {
        EXPECT_TRUE(r[0].isNull() && r[1].isNull() && r[2].isNull()) << converttest::Tekst(r);
    }
    // Without the old time stamps every row gets the time of its insert.
    const fb::Value nu = fb::Value::timestamp(fb::dateTimeToSerial(sys::now()));
    for (const Rij& r : Lees(doelbestand(), "SELECT TIJDSTEMPEL FROM AANSTELLINGEN")) {
        EXPECT_TRUE(converttest::Gelijk(r[0], nu)) << converttest::Tekst(r);
    }
}

TEST_F(ConversieTest, PreparationRefusesWhatCannotBeDone) {
    // No old tables.
    EXPECT_FALSE(Converteer(AanmakenNieuw));
    EXPECT_EQ(Teksten(dialogs), QStringList{"Te converteren Kervamo bestanden niet gevonden"});
    EXPECT_FALSE(QFileInfo::exists(doel()));

    testutils::OudeGegevens leeg = testutils::LegeOudeGegevens();
    leeg.schrijf(bron());

    // Adding to a missing file: the folder is made, then the warning with only Cancel.
    dialogs.clear();
    EXPECT_FALSE(Converteer(AanmakenToevoegen));
    EXPECT_TRUE(QFileInfo(doel()).isDir());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text,
              "Bestand " + doelbestand() + " niet gevonden. Data kan niet toegevoegd worden");
    EXPECT_EQ(dialogs.shown()[0].buttons, sys::Buttons(sys::Button::Cancel));

    // An existing file in new-file mode: No and Cancel leave it as it is.
    QFile bestaand(doelbestand());
    ASSERT_TRUE(bestaand.open(QIODevice::WriteOnly));
    bestaand.write("oud");
    bestaand.close();
    for (const sys::Button antwoord : {sys::Button::No, sys::Button::Cancel}) {
        dialogs.clear();
        dialogs.answer(antwoord);
        EXPECT_FALSE(Converteer(AanmakenNieuw));
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].text,
                  "Bestand " + doelbestand() + " bestaat al. Mag deze gewist worden?");
        ASSERT_TRUE(bestaand.open(QIODevice::ReadOnly));
        EXPECT_EQ(bestaand.readAll(), "oud");
        bestaand.close();
    }

    // A database file that is in use is not deleted, even when the user agrees.
    QFile::remove(doelbestand());
    ASSERT_TRUE(QFile::copy(testutils::templateFile(), doelbestand()));
    QFile(doelbestand()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    {
        fb::Attachment inGebruik;
        Verbind(inGebruik, doelbestand());
        dialogs.clear();
        dialogs.answer(sys::Button::Yes);
        EXPECT_FALSE(Converteer(AanmakenNieuw));
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.shown()[1].text,
                  "Bestand " + doelbestand() +
                      " kon niet gewist worden.\nHet bestand is in gebruik "
                      "bij een ander programma.");
        EXPECT_TRUE(QFileInfo::exists(doelbestand()));
        EXPECT_TRUE(inGebruik.isConnected());
    }

    // A target that differs in case only is the same file.
    QFile::rename(doelbestand(), doel() + "/kv.kdb");
    dialogs.clear();
    EXPECT_TRUE(Converteer(AanmakenToevoegen)) << Teksten(dialogs).join("|").toStdString();
    EXPECT_FALSE(QFileInfo::exists(doelbestand()));
}

TEST_F(ConversieTest, AFailedLogInSaysWhyAndKeepsTheRecentFiles) {
    testutils::LegeOudeGegevens().schrijf(bron());
    QDir().mkpath(doel());
    QFile geenDatabase(doelbestand());
    ASSERT_TRUE(geenDatabase.open(QIODevice::WriteOnly));
    geenDatabase.write(QByteArray(4096, 'x'));
    geenDatabase.close();
    ASSERT_TRUE(sys::UserSettings::write("Kervamo database", "/data/a.kdb;/data/b.kdb"));

    EXPECT_FALSE(Converteer(AanmakenToevoegen));

    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].caption, "Foutmelding");
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith("Kervamo databestand " + doelbestand() +
                                                   " kon niet geopend worden.\n\r"))
        << dialogs.shown()[0].text.toStdString();
    EXPECT_EQ(dialogs.shown()[1].text, "Login niet geslaagd.");
    EXPECT_EQ(dialogs.shown()[1].caption, "Foutmelding");
    EXPECT_EQ(LaatsteVerbindingsnaam, doelbestand());
    EXPECT_EQ(sys::UserSettings::read("Kervamo database"), "/data/a.kdb;/data/b.kdb");
}

// A target that another program holds is in use, named; not damaged, and kept.
TEST_F(ConversieTest, ATargetAnotherProgramHoldsIsToldAsInUse) {
    testutils::LegeOudeGegevens().schrijf(bron());
    QDir().mkpath(doel());
    ASSERT_TRUE(QFile::copy(testutils::templateFile(), doelbestand()));
    QFile::setPermissions(doelbestand(), QFile::ReadOwner | QFile::WriteOwner);
    testutils::AnderProgramma ander(doelbestand());
    ASSERT_TRUE(ander.open()) << ander.fout().toStdString();

    EXPECT_FALSE(Converteer(AanmakenToevoegen));

    ASSERT_FALSE(dialogs.shown().empty());
    const QString tekst = dialogs.shown()[0].text;
    EXPECT_TRUE(tekst.startsWith("Kervamo databestand " + doelbestand() +
                                 " kon niet geopend worden.\n\rHet databestand " + doelbestand() +
                                 " is in gebruik bij een ander programma"))
        << tekst.toStdString();
    EXPECT_FALSE(tekst.contains("beschadigd")) << tekst.toStdString();
    EXPECT_TRUE(QFileInfo::exists(doelbestand()));
}

TEST_F(ConversieTest, AliasZmwinGivesTheStartFolder) {
    const QString ini = programma() + "/KV.ini";
    const auto schrijfIni = [&](const QString& inhoud) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhoud.toUtf8());
    };
    QDir().mkpath(bron());
    QString gevonden = "onveranderd";
    EXPECT_FALSE(FindBdeAliasPath(gevonden)); // no KV.ini: no alias
    EXPECT_EQ(gevonden, "onveranderd");

    schrijfIni("[BDE]\nZMWIN=" + bron() + "\n");
    EXPECT_FALSE(FindBdeAliasPath(gevonden)); // a folder without Werkneme.db
    EXPECT_EQ(gevonden, "");

    QFile werknemers(bron() + "/WERKNEME.DB");
    ASSERT_TRUE(werknemers.open(QIODevice::WriteOnly));
    werknemers.close();
    schrijfIni("[bde]\nzmwin=" + bron() + "\n");
    EXPECT_TRUE(FindBdeAliasPath(gevonden));
    EXPECT_EQ(gevonden, bron());
}

TEST_F(ConversieTest, TheAdministratorsPasswordIsASetting) {
    const struct {
        const char* ini; // empty: no KV.ini
        const char* wachtwoord;
    } gevallen[] = {
        {"", "quillbark"},
        {"[Firebird]\nPassword=geheim\n", "geheim"},
        {"[firebird]\nuser=sysdba\npassword=geheim\n", "geheim"},
        {"[Firebird]\nUser=JAN\nPassword=van-jan\n", "quillbark"}, // not SYSDBA's
        {"[Firebird]\nPassword=\n", "quillbark"},
    };
    for (const auto& geval : gevallen) {
        QFile::remove(programma() + "/KV.ini");
        if (*geval.ini != '\0') {
            QFile f(programma() + "/KV.ini");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(geval.ini);
        }
        EXPECT_EQ(SysdbaWachtwoord(), QString::fromUtf8(geval.wachtwoord)) << geval.ini;
    }
}

TEST_F(ConversieTest, AConvertedFileOpensInTheDataModule) {
    testutils::VoorbeeldOudeGegevens().schrijf(bron());
    ASSERT_TRUE(Converteer(AanmakenNieuw));
    dialogs.clear();

    CDU = std::make_unique<TCDU>();
    Verbind(CDU->IBDatabase1, doelbestand());
    Gebruikersnaam = "SYSDBA";
    Databasebestand = doelbestand();
    Ingelogd = true;
    ASSERT_TRUE(CDU->OpenDatabase()) << Teksten(dialogs).join("|").toStdString();
    EXPECT_TRUE(dialogs.shown().empty()) << Teksten(dialogs).join("|").toStdString();

    QStringList namen;
    for (CDU->TbWerknemer->first(); !CDU->TbWerknemer->eof(); CDU->TbWerknemer->next()) {
        namen.append(CDU->TbWerknemer->fieldByName("NAAM").asString());
    }
    namen.sort();
    EXPECT_EQ(namen,
              (QStringList{"Bakker", "Jansen", QString::fromUtf8("Müller"), "Smit", "Vries"}));
    EXPECT_EQ(CDU->TbCao->recordCount(), 2);
}

} // namespace
