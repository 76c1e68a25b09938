/*
 * Tests the leave-arrangement (CAO) code, first through its functions and then by clicking through
 * TFWizardForm, each test on a private copy of the demo database set up by DemoTest. The
 * Verlofregelingen fixture records the object name of every modal dialog and accepts it, and its
 * helpers read CAO and CAOLIJST rows straight by SQL, so what is stored is checked apart from the
 * data module's cursors. The function tests cover the round trip between a row and the screen
 * values, rules the pages switch off, refused saves, export and import files, assignments,
 * deletion and the assignment check. WizardWandeling adds button clicks and screenshots on top of
 * the same fixture. AndereGebruiker changes the database outside the data module, and a refresh
 * follows wherever the data module must see those rows.
 */
#include "databron/DemoFixture.h"

#include "core/cao/CaoBeheer.h"
#include "core/cao/CaoScherm.h"
#include "core/cao/CaoUitwisseling.h"
#include "data/DataSet.h"
#include "fb/DateTimeSerial.h"
#include "system/Clock.h"
#include "system/ModalDialogs.h"
#include "testutils/TestPaths.h"
#include "ui/FormWizard.h"
#include "ui/RadioGroep.h"
#include "widgets/TypedEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <algorithm>

namespace {

using cdutest::Datum;
using databrontest::TRuweRij;

// The arrangements on a private copy of the demo database.
class Verlofregelingen : public databrontest::DemoTest {
protected:
    // The base setup runs first so the demo copy exists before the handler is installed; returning
    // Accepted lets code that waits on a modal dialog go on as if the user confirmed it.
    void SetUp() override {
        DemoTest::SetUp();
        // map holds every file the tests export or write by hand; Pad builds paths inside it.
        ASSERT_TRUE(map.isValid());
        sys::setModalHandler([this](QDialog& d) {
            modaal << d.objectName();
            return static_cast<int>(QDialog::Accepted);
        });
    }
    void TearDown() override {
        // The handler is removed before the base teardown so no later test inherits this fixture's
        // recording lambda.
        sys::setModalHandler({});
        DemoTest::TearDown();
    }

    // Counts by fetching every matching row through Rijen; the tests use it for before/after
    // comparisons of table sizes.
    int Aantal(const QString& sql, const std::vector<fb::Value>& parameters = {}) {
        return static_cast<int>(Rijen(sql, parameters).size());
    }
    std::vector<TRuweRij> Regeling(const QString& naam) {
        // The match is on the exact stored text, so a name with a trailing blank is a different
        // row; callers expect one row or none.
        return Rijen(QStringLiteral("select * from CAO where CAONAAM = ?"), {naam});
    }
    int Toekenningen(std::int32_t caonummer) {
        // Number of assignment rows that point at this arrangement number.
        return Aantal(QStringLiteral("select * from CAOLIJST where CAONUMMER = ?"), {caonummer});
    }
    // The first demo arrangement, current in CDU->TbCao.
    QString EersteRegeling() {
        // Moves the TbCao cursor to the first record, so a caller that reads CAONUMMER right after
        // gets the number of the same arrangement.
        CDU->TbCao->first();
        return CDU->TbCao->fieldByName(QStringLiteral("CAONAAM")).asString();
    }
    QString Pad(const char* naam) const { return map.filePath(QLatin1String(naam)); }

    QTemporaryDir map;
    // Object names of the modal dialogs shown during the test, in the order they opened.
    QStringList modaal;
};

// Every column of the row the same, but the ones named.
// The twelfth age band has no controls: a copy made on the pages starts without it.
void VergelijkRijen(const TRuweRij& a, const TRuweRij& b, const QStringList& behalve) {
    // Only a's columns are walked; a column that b lacks is compared against the default value
    // b.value returns.
    for (auto it = a.begin(); it != a.end(); ++it) {
        // The suffix test skips every column whose name ends in 12, not only the age-band ones.
        if (!behalve.contains(it.key()) && !it.key().endsWith(QLatin1String("12"))) {
            EXPECT_EQ(it.value(), b.value(it.key()))
                << it.key().toStdString() << ": " << it.value().toString().toStdString() << " / "
                << b.value(it.key()).toString().toStdString();
        }
    }
}

TEST_F(Verlofregelingen, SchermEnRijGaanHeenEnWeerZonderVerlies) {
    // Every demo arrangement shown on the pages and written back into a new row keeps its rules.
    data::DataSet& cao = *CDU->TbCao;
    // Records are addressed from 1 up to recordCount for setRecNo.
    const int aantal = cao.recordCount();
    ASSERT_GT(aantal, 0);
    for (int r = 1; r <= aantal; ++r) {
        cao.setRecNo(r);
        // Reads the current TbCao record into the values the wizard pages hold.
        CaoSchermWaarden s = CaoNaarScherm(cao);
        const QString naam = s.naam;
        s.naam = naam + QStringLiteral(" kopie");
        // The false argument saves as a new arrangement, so the name must be free, which the "
        // kopie" suffix gives; on failure the collected message texts are printed.
        ASSERT_TRUE(BewaarCaoRegeling(s, false)) << dialogs.texts().join('|').toStdString();
        const auto origineel = Regeling(naam);
        const auto kopie = Regeling(s.naam);
        ASSERT_EQ(origineel.size(), 1u);
        ASSERT_EQ(kopie.size(), 1u);
        // The copy always gets its own number, and its name differs by the suffix.
        QStringList behalve = {QStringLiteral("CAONUMMER"), QStringLiteral("CAONAAM")};
        // Rules the pages switch off are stored as "off", whatever the row held.
        if (!s.leeftijdsverhoging) {
            behalve << QStringLiteral("LVGELDIG") << QStringLiteral("INDIENSTVOOR");
        }
        VergelijkRijen(origineel[0], kopie[0], behalve);
        // Puts the cursor back on the original record in case saving left it on the copy, so the
        // next setRecNo starts from a known position.
        cao.locate(QStringLiteral("CAONAAM"), {naam});
    }
}

TEST_F(Verlofregelingen, PaginasSchakelenRegelsUit) {
    // Starts from default screen values, not from a template, with only hours, the first age bound
    // and the ATV rule filled in.
    CaoSchermWaarden s;
    s.naam = QStringLiteral("Nieuw zonder sjabloon");
    s.uren = QStringLiteral("36");
    s.van[0] = QStringLiteral("50");
    s.verlofZiekte = false;
    s.atv = true;
    s.basisurenATV = QStringLiteral("12,5");
    s.atvRechtAfr = false;
    s.soortafrondingATV = {2, 2};
    ASSERT_TRUE(BewaarCaoRegeling(s, false));
    const TRuweRij rij = Regeling(s.naam).at(0);
    // Age increase was never switched on, so LVGELDIG is stored as -1 and INDIENSTVOOR as the date
    // expected here, whatever the screen values held.
    EXPECT_EQ(rij.value("LVGELDIG").toInt(), -1);
    EXPECT_EQ(rij.value("INDIENSTVOOR").toDouble(), Datum(2005, 1, 1));
    EXPECT_EQ(rij.value("VERHOGINGLEEFTIJDVAN1").toInt(), 0);
    // verlofZiekte is false, so the sick-leave columns are stored as SOORTZV3 -1 and ZIEKTEVERLOF3
    // 0.
    EXPECT_EQ(rij.value("SOORTZV3").toInt(), -1);
    EXPECT_EQ(rij.value("ZIEKTEVERLOF3").toDouble(), 0.0);
    // The decimal comma in "12,5" is read as 12.5.
    EXPECT_EQ(rij.value("BASISURENATV").toDouble(), 12.5);
    // atvRechtAfr is false, so ATVAFRONDENSOORT1 is stored as 0 although soortafrondingATV was set
    // to {2, 2}.
    EXPECT_EQ(rij.value("ATVAFRONDENSOORT1").toInt(), 0);
}

TEST_F(Verlofregelingen, OnbruikbareRegelingWordtGeweigerd) {
    const int voor = Aantal(QStringLiteral("select * from CAO"));
    CaoSchermWaarden geenUren;
    geenUren.naam = QStringLiteral("Geen uren");
    // No hours filled in: refused.
    EXPECT_FALSE(BewaarCaoRegeling(geenUren, false));
    CaoSchermWaarden verkeerdom;
    verkeerdom.naam = QStringLiteral("Verkeerdom");
    verkeerdom.uren = QStringLiteral("38");
    verkeerdom.begindatum = Datum(2020, 1, 1);
    // The end date lies one day before the begin date: refused.
    verkeerdom.einddatum = Datum(2019, 12, 31);
    EXPECT_FALSE(BewaarCaoRegeling(verkeerdom, false));
    // A copy of the current demo record, name included, so saving it as new collides with the
    // stored row.
    CaoSchermWaarden dubbel = CaoNaarScherm(*CDU->TbCao);
    EXPECT_FALSE(BewaarCaoRegeling(dubbel, false));
    EXPECT_TRUE(dialogs.texts().contains(
        QStringLiteral("Er is al een verlofregeling met deze naam opgeslagen")));
    // None of the three refusals adds a row to the table or leaves a pending change in TbCao.
    EXPECT_EQ(Aantal(QStringLiteral("select * from CAO")), voor);
    EXPECT_EQ(CDU->TbCao->changeCount(), 0);
    // Changing an arrangement under its own name is allowed.
    EXPECT_TRUE(BewaarCaoRegeling(dubbel, true)) << dialogs.texts().join('|').toStdString();
}

TEST_F(Verlofregelingen, ExportEnImportGevenKopieenMetVolgnummer) {
    const QString naam = EersteRegeling();
    ExporteerCaoBestand(Pad("regeling.cao"));
    QFile bestand(Pad("regeling.cao"));
    ASSERT_TRUE(bestand.open(QIODevice::ReadOnly));
    // The exported file must not be readable by group or others.
    EXPECT_EQ(bestand.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    const QByteArray inhoud = bestand.readAll();
    // Each line ends in CRLF and the count is pinned at 74, so writing another column or dropping
    // one shows up here.
    EXPECT_EQ(inhoud.count("\r\n"), 74);
    // Lines have the form KEY=value, and CAONAAM comes first.
    EXPECT_TRUE(inhoud.startsWith(QByteArray(QByteArray("CAONAAM=") + naam.toLatin1() + "\r\n")));

    // The name already exists, so the import appends _1; the second import appends _2 because _1
    // is taken by then.
    EXPECT_EQ(ImporteerCaoBestand(Pad("regeling.cao")), naam + QStringLiteral("_1"));
    EXPECT_EQ(ImporteerCaoBestand(Pad("regeling.cao")), naam + QStringLiteral("_2"));
    // The second copy carries every rule of the original; only number and name differ.
    VergelijkRijen(Regeling(naam).at(0), Regeling(naam + QStringLiteral("_2")).at(0),
                   {QStringLiteral("CAONUMMER"), QStringLiteral("CAONAAM")});
}

TEST_F(Verlofregelingen, FoutBestandSchrijftNiets) {
    ExporteerCaoBestand(Pad("goed.cao"));
    QFile goed(Pad("goed.cao"));
    ASSERT_TRUE(goed.open(QIODevice::ReadOnly));
    QByteArray fout = goed.readAll();
    // Puts the letters "vijf" before the FULLTIMEDAGEN value, so that value is no longer a number.
    fout.replace("FULLTIMEDAGEN=", "FULLTIMEDAGEN=vijf");
    QFile slecht(Pad("slecht.cao"));
    ASSERT_TRUE(slecht.open(QIODevice::WriteOnly));
    slecht.write(fout);
    slecht.close();

    const int voor = Aantal(QStringLiteral("select * from CAO"));
    // The import gives nullopt on a bad file and writes nothing: row count and TbCao's change
    // count stay as they were.
    EXPECT_EQ(ImporteerCaoBestand(Pad("slecht.cao")), std::nullopt);
    EXPECT_EQ(Aantal(QStringLiteral("select * from CAO")), voor);
    EXPECT_EQ(CDU->TbCao->changeCount(), 0);
    ASSERT_FALSE(dialogs.texts().isEmpty());
    EXPECT_TRUE(dialogs.texts().last().contains(QStringLiteral("slecht.cao is geen geldig "
                                                               "CAO-bestand: regel 5, kolom 15")))
        << dialogs.texts().last().toStdString();
}

TEST_F(Verlofregelingen, ToekennenEnWissenBijWerknemers) {
    const QString naam = EersteRegeling();
    const std::int32_t n = CDU->TbCao->fieldByName(QStringLiteral("CAONUMMER")).asInteger();
    CDU->TbWerknemer->first();
    // a and b are the first two employees in TbWerknemer's order.
    const std::int32_t a =
        CDU->TbWerknemer->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger();
    CDU->TbWerknemer->next();
    const std::int32_t b =
        CDU->TbWerknemer->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger();
    // Counts the CAOLIJST rows that link employee w to arrangement n; 1 means assigned once.
    const auto heeft = [&](std::int32_t w) {
        return Aantal(
            QStringLiteral("select * from CAOLIJST where WERKNEMERNUMMER = ? and CAONUMMER = ?"),
            {w, n});
    };
    // The third argument false assigns; true, as further on, removes.
    ASSERT_TRUE(WijzigToekenningen(naam, {a, b}, false));
    EXPECT_EQ(heeft(a), 1);
    EXPECT_EQ(heeft(b), 1);
    // Again: no second assignment, still success.
    ASSERT_TRUE(WijzigToekenningen(naam, {a, b}, false));
    EXPECT_EQ(heeft(a), 1);
    EXPECT_TRUE(dialogs.texts().last().endsWith(QStringLiteral("is toegekend aan de geselecteerde "
                                                               "werknemers.")));
    // Removing works per employee: only a loses the arrangement, b keeps it.
    ASSERT_TRUE(WijzigToekenningen(naam, {a}, true));
    EXPECT_EQ(heeft(a), 0);
    EXPECT_EQ(heeft(b), 1);
    // An empty selection is refused and explained in a message.
    EXPECT_FALSE(WijzigToekenningen(naam, {}, false));
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("Er zijn geen werknemers geselecteerd."));
}

TEST_F(Verlofregelingen, VerwijderenNeemtAlleToekenningenMee) {
    const QString naam = EersteRegeling();
    const std::int32_t n = CDU->TbCao->fieldByName(QStringLiteral("CAONUMMER")).asInteger();
    // The test needs the first arrangement to have at least one assignment in the demo data.
    ASSERT_GT(Toekenningen(n), 0);
    // An employee the data module has not read (another user added it) holds it too.
    AndereGebruiker(
        QStringLiteral("insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (9999, 'Buiten')"),
        {});
    // Employee 9999 gets the arrangement too, through a row the data module never read.
    AndereGebruiker(
        QStringLiteral("insert into CAOLIJST (WERKNEMERNUMMER, CAONUMMER) values (9999, ?)"), {n});
    CDU->TbCao->locate(QStringLiteral("CAONUMMER"), {n});
    // VerwijderCaoRegeling works on the current TbCao record, which the locate just above selects.
    ASSERT_TRUE(VerwijderCaoRegeling()) << dialogs.texts().join('|').toStdString();
    // Every assignment of n is gone, employee 9999's included.
    EXPECT_EQ(Toekenningen(n), 0);
    EXPECT_TRUE(Regeling(naam).empty());
    EXPECT_FALSE(CDU->TbCao->locate(QStringLiteral("CAONUMMER"), {n}));
    // Deleting leaves no pending change on TbWerknemer.
    EXPECT_EQ(CDU->TbWerknemer->changeCount(), 0);
}

TEST_F(Verlofregelingen, ControleVanToekenningen) {
    CDU->TbWerknemer->first();
    const std::int32_t a =
        CDU->TbWerknemer->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger();
    // Without any assignment the year is not covered.
    AndereGebruiker(QStringLiteral("delete from CAOLIJST where WERKNEMERNUMMER = ?"), {a});
    // The data module rereads employees so it sees the assignments deleted outside it.
    CDU->TbWerknemer->refresh();
    // The check takes pairs of employee number and display name plus the fixture's year; the name
    // is echoed in the report lines.
    const ToekenningControle c =
        ControleerToekenningen({{a, QStringLiteral("Jansen, Piet")}}, jaar);
    // One employee without any arrangement for the year gives one fault.
    EXPECT_EQ(c.aantalFouten, 1);
    ASSERT_FALSE(c.regels.isEmpty());
    EXPECT_TRUE(c.regels.join('\n').contains(QStringLiteral("Jansen, Piet")));
}

TEST(CaoVeldregels, DeEditVanDePaginaNeemtWatDeImportNeemt) {
    // The page's edit, built from a column's rule, takes a text typed key by key exactly when
    // the import takes it from a file.
    const char* kolommen[] = {"FULLTIMEUREN",          "FULLTIMEDAGEN",  "VERHOGINGLEEFTIJDVAN1",
                              "VERHOGINGLEEFTIJDTOT5", "VERHOGINGUREN1", "ATVAFRONDENOP2",
                              "ZIEKTEVERLOF1",         "WET_VERLOF",     "VERLOFAFRONDENOP1"};
    // Neighbouring pairs such as 7/8, 56/57, 60/61, 99/100 and 280/281 probe each column's range
    // edges; the rest try decimal commas, signs, an exponent, a dot decimal, a leading zero and
    // letters.
    const char* teksten[] = {"0",  "7",    "8",     "38",  "56",  "57",  "60",  "61",
                             "99", "100",  "280",   "281", "7,6", ",5",  "36,", "-1",
                             "-0", "-2,5", "1E300", "1.5", "07",  "abc", "0,25"};
    for (const char* kolom : kolommen) {
        const CaoVeldregel* regel = CaoVeldregelVoor(QLatin1String(kolom));
        ASSERT_NE(regel, nullptr) << kolom;
        for (const char* tekst : teksten) {
            // A fresh edit per text, so no validator state or text carries over between cases.
            widgets::TypedEdit e;
            ZetVeldregel(e, *regel);
            // Starts from "0", the value every edit of a new arrangement shows.
            e.setValue(QStringLiteral("0"));
            // As after Tab into the field: the text is selected, typing replaces it.
            QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(&e, QLatin1String(tekst));
            // The page accepts a text only if the edit kept every typed key and its validator
            // calls the result acceptable; a dropped key or intermediate input counts as refusal.
            const bool pagina = e.value() == QLatin1String(tekst) && e.hasAcceptableInput();
            // Must agree with the import's parser: it gives a value exactly when the page accepts
            // the text.
            EXPECT_EQ(pagina, LeesCaoInvoer(*regel, QLatin1String(tekst)).has_value())
                << kolom << " = " << tekst << " (the edit holds \"" << e.text().toStdString()
                << "\")";
        }
    }
}

TEST_F(Verlofregelingen, EenNaamVindtAltijdZijnEigenRij) {
    // An imported name with a blank behind it is the same name: it gets a suffix, and assigning
    // the copy by its name gives the employee the copy.
    const QString naam = EersteRegeling();
    ExporteerCaoBestand(Pad("r.cao"));
    QFile bron(Pad("r.cao"));
    ASSERT_TRUE(bron.open(QIODevice::ReadOnly));
    QByteArray inhoud = bron.readAll();
    // The first line exactly as the export writes it, CRLF included.
    const QByteArray regel = "CAONAAM=" + naam.toLatin1() + "\r\n";
    ASSERT_TRUE(inhoud.contains(regel));
    // Adds one blank behind the name in the file.
    inhoud.replace(regel, QByteArray("CAONAAM=" + naam.toLatin1() + " \r\n"));
    QFile blank(Pad("blank.cao"));
    ASSERT_TRUE(blank.open(QIODevice::WriteOnly));
    blank.write(inhoud);
    blank.close();
    // Trimmed, the name equals the stored one, so it gets the _1 suffix like any duplicate.
    ASSERT_EQ(ImporteerCaoBestand(Pad("blank.cao")), naam + QStringLiteral("_1"));
    const std::int32_t kopie =
        Regeling(naam + QStringLiteral("_1")).at(0).value("CAONUMMER").toInt();
    CDU->TbWerknemer->first();
    const std::int32_t w =
        CDU->TbWerknemer->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger();
    // Assigning by the copy's name must reach the copy's row, not the original's.
    ASSERT_TRUE(WijzigToekenningen(naam + QStringLiteral("_1"), {w}, false));
    EXPECT_EQ(
        Aantal(QStringLiteral("select * from CAOLIJST where WERKNEMERNUMMER = ? and CAONUMMER = ?"),
               {w, kopie}),
        1);

    // Saving takes the blanks away and counts a name that differs only by them as taken.
    CaoSchermWaarden s;
    // Hours are filled in so only the name decides whether saving is refused.
    s.uren = QStringLiteral("38");
    s.naam = naam + QStringLiteral("  ");
    // The name with two trailing blanks equals the stored name once trimmed, so it is refused as
    // taken.
    EXPECT_FALSE(BewaarCaoRegeling(s, false));
    EXPECT_EQ(dialogs.texts().last(),
              QStringLiteral("Er is al een verlofregeling met deze naam opgeslagen"));
    s.naam = QStringLiteral(" Nieuw ");
    // Saved with the blanks on both sides removed, so the row is found as "Nieuw".
    ASSERT_TRUE(BewaarCaoRegeling(s, false));
    EXPECT_EQ(Regeling(QStringLiteral("Nieuw")).size(), 1u);

    // Rows stored with blanks before are each found by their own text.
    AndereGebruiker(QStringLiteral("insert into CAO (CAONUMMER, CAONAAM, FULLTIMEUREN) values "
                                   "(901, 'Proef ', 38)"),
                    {});
    AndereGebruiker(QStringLiteral("insert into CAO (CAONUMMER, CAONAAM, FULLTIMEUREN) values "
                                   "(902, 'Proef', 38)"),
                    {});
    // TbCao rereads so it holds both inserted rows.
    CDU->TbCao->refresh();
    // The lookup matches the stored text exactly, blanks included; an unknown name gives nullopt.
    EXPECT_EQ(CaoNummerVanNaam(QStringLiteral("Proef ")), 901);
    EXPECT_EQ(CaoNummerVanNaam(QStringLiteral("Proef")), 902);
    EXPECT_EQ(CaoNummerVanNaam(QStringLiteral("Proef_9")), std::nullopt);
}

// ---- The form, as a user walks through it ----------------------------------------------------

class WizardWandeling : public Verlofregelingen {
protected:
    // Moves the wizard on as the user's click on the next button does.
    void Volgende(TFWizardForm& f) { f.BVolgende->click(); }
    void Schermafdruk(TFWizardForm& f, const char* naam) {
        // Keeps the width and sets the height to 520 pixels, then saves a PNG named
        // wizard-<naam>.png in the test output directory; the save must succeed.
        f.resize(f.width(), 520);
        EXPECT_TRUE(f.grab().save(testutils::testOutputDir() + QStringLiteral("/wizard-") +
                                  QLatin1String(naam) + QStringLiteral(".png")));
    }
};

// At the wizard's own size no page needs a scroll bar.
TEST_F(WizardWandeling, GeenPaginaSchuiftOpDeEigenMaat) {
    TFWizardForm f;
    f.show();
    // Visits every page by index, not by clicking next, so no page's checks can stop the loop.
    for (int i = 0; i < f.PC->count(); ++i) {
        f.PC->setCurrentIndex(i);
        // Lets layout run, so the scroll bar's visibility reflects the page just shown.
        QApplication::processEvents();
        // On failure the object name of the page shown is printed.
        EXPECT_FALSE(f.Panel1->verticalScrollBar()->isVisible())
            << f.PC->currentWidget()->objectName().toStdString();
    }
}

TEST_F(WizardWandeling, NieuweRegelingToekennenControlerenExporterenImporterenVerwijderen) {
    const QString sjabloon = EersteRegeling();
    TFWizardForm f;
    // Screenshot of the first page before any click.
    Schermafdruk(f, "keuze");
    Volgende(f); // choice 10: new arrangement
    EXPECT_EQ(f.Keuze, wizard::Nieuw);
    EXPECT_EQ(f.PC->currentIndex(), wizard::tsWelke);
    // The template is picked by its shown text in the combo box.
    f.DBCBKiesCao->setCurrentIndex(f.DBCBKiesCao->findText(sjabloon));
    Volgende(f);
    ASSERT_EQ(f.PC->currentIndex(), wizard::tsNaam);
    // The template's name is taken: the name page refuses it.
    Volgende(f);
    // The wizard stays on the name page, and the message asks for another name.
    EXPECT_EQ(f.PC->currentIndex(), wizard::tsNaam);
    EXPECT_EQ(dialogs.texts().last(),
              QStringLiteral("Deze naam is niet uniek. Wijzig deze naam en probeer opnieuw."));
    f.EUniekeNaam->setText(QStringLiteral("Wandelregeling"));
    // One click per page from the name page up to the save page, keeping every default, so each
    // click must move exactly one page on; the age page is photographed on its turn.
    for (int pagina = wizard::tsNaam; pagina < wizard::tsOpslaan; ++pagina) {
        if (pagina == wizard::tsLeeftijdverhoging) {
            Schermafdruk(f, "leeftijd");
        }
        Volgende(f);
    }
    ASSERT_EQ(f.PC->currentIndex(), wizard::tsOpslaan);
    Schermafdruk(f, "opslaan");
    f.BSave->click();
    ASSERT_EQ(Regeling(QStringLiteral("Wandelregeling")).size(), 1u)
        << dialogs.texts().join('|').toStdString();
    // The new row equals the template but for number and name; LVGELDIG and INDIENSTVOOR are left
    // out as in the round trip, where switched-off age rules are stored as off.
    VergelijkRijen(Regeling(sjabloon).at(0), Regeling(QStringLiteral("Wandelregeling")).at(0),
                   {QStringLiteral("CAONUMMER"), QStringLiteral("CAONAAM"),
                    QStringLiteral("LVGELDIG"), QStringLiteral("INDIENSTVOOR")});
    // After saving, next leads to the view page and stays enabled.
    Volgende(f);
    EXPECT_EQ(f.PC->currentIndex(), wizard::tsBekijken);
    EXPECT_TRUE(f.BVolgende->isEnabled());
    Volgende(f);
    ASSERT_EQ(f.PC->currentIndex(), wizard::tsToekennen);
    // On the assign page the next button turns into "&Klaar".
    EXPECT_EQ(f.BVolgende->text(), QStringLiteral("&Klaar"));

    // Assign to the first two employees of the list.
    ASSERT_GE(f.lvToekennen->topLevelItemCount(), 2);
    f.lvToekennen->topLevelItem(0)->setSelected(true);
    f.lvToekennen->topLevelItem(1)->setSelected(true);
    Schermafdruk(f, "toekennen");
    // Both selected employees get the new arrangement, so two CAOLIJST rows point at its number.
    f.BToekennen->click();
    const std::int32_t n =
        Regeling(QStringLiteral("Wandelregeling")).at(0).value("CAONUMMER").toInt();
    EXPECT_EQ(Toekenningen(n), 2);
    // Two arrangements now cover the year for them: the check finds that.
    f.BControleren->click();
    EXPECT_GT(f.AantalFouten, 0);
    // The list of faults opens as the modal dialog FFoutmeldingen, recorded by the fixture's
    // handler.
    EXPECT_TRUE(modaal.contains(QStringLiteral("FFoutmeldingen")));

    // Export it, import the file again, delete the copy.
    dialogs.answerFile(Pad("wandel.cao"));
    f.BExportClick();
    // The export writes over a file of that name without a question; the import's dialog has
    // a Help button on its own topic.
    const auto opslaan =
        std::find_if(dialogs.shown().rbegin(), dialogs.shown().rend(), [](auto& s) {
            return s.type == testutils::ScriptedDialogs::Shown::Type::SaveFile;
        });
    ASSERT_NE(opslaan, dialogs.shown().rend());
    EXPECT_FALSE(opslaan->asksOverwrite);
    // The same file is offered to the import's open dialog.
    dialogs.answerFile(Pad("wandel.cao"));
    f.BImporteerCaoClick();
    const auto openen = std::find_if(dialogs.shown().rbegin(), dialogs.shown().rend(), [](auto& s) {
        return s.type == testutils::ScriptedDialogs::Shown::Type::OpenFile;
    });
    ASSERT_NE(openen, dialogs.shown().rend());
    // The open dialog must carry help context 4350.
    EXPECT_EQ(openen->helpContext, 4350);
    EXPECT_EQ(Regeling(QStringLiteral("Wandelregeling_1")).size(), 1u);
    // After the import the name field shows the copy's name, and the copy is what the delete below
    // works on.
    EXPECT_EQ(f.EUniekeNaam->text(), QStringLiteral("Wandelregeling_1"));
    // Scripts Yes for the question the delete asks first.
    dialogs.answer(sys::Button::Yes);
    f.BCaoVerwijderenClick();
    EXPECT_TRUE(Regeling(QStringLiteral("Wandelregeling_1")).empty());
    // The success is told as information, not as a warning.
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(
        dialogs.shown().back().text,
        QStringLiteral("Deze verlofregeling en de bijbehorende toekenningen zijn verwijderd."));
    EXPECT_EQ(dialogs.shown().back().kind, sys::MessageKind::Information);
    // Only the imported copy was deleted; the arrangement saved earlier remains.
    EXPECT_EQ(Regeling(QStringLiteral("Wandelregeling")).size(), 1u);
    // With the current arrangement deleted, printing it is switched off.
    EXPECT_FALSE(f.BDezeCaoAfdrukken->isEnabled());
    Volgende(f); // "&Klaar"
    // The last click on "&Klaar" closes the wizard as accepted.
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

TEST_F(WizardWandeling, VoorinstellingVoorAlleWerknemersSelecteertIedereen) {
    const QString naam = EersteRegeling();
    TFWizardForm f;
    // Presets the assignment group with the first demo arrangement's number; 0 and -9999 pass as
    // they stand, and the checks below expect every employee selected.
    f.ZetVoorinstelling({wizard::Groep::ToekenningenBewerken, 0,
                         CDU->TbCao->fieldByName(QStringLiteral("CAONUMMER")).asInteger(), -9999});
    // Two clicks reach the assign page.
    Volgende(f);
    Volgende(f);
    ASSERT_EQ(f.PC->currentIndex(), wizard::tsToekennen);
    // Every employee of TbWerknemer is listed once and selected.
    EXPECT_EQ(f.lvToekennen->selectedItems().size(), f.lvToekennen->topLevelItemCount());
    EXPECT_EQ(f.lvToekennen->topLevelItemCount(), CDU->TbWerknemer->recordCount());
    // Back to the choice of arrangement, and from there to the first page, which empties the
    // choice; on again: a new choice is needed, and each employee shows once.
    f.BVorige->click();
    EXPECT_EQ(f.PC->currentIndex(), wizard::tsWelke);
    f.BVorige->click();
    EXPECT_EQ(f.PC->currentIndex(), wizard::tsWat);
    // Going back to the first page leaves no arrangement chosen.
    EXPECT_EQ(f.DBCBKiesCao->currentIndex(), -1);
    Volgende(f);
    // The second click is refused because no arrangement is chosen.
    Volgende(f);
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("U moet hier een verlofregeling selecteren."));
    f.DBCBKiesCao->setCurrentIndex(f.DBCBKiesCao->findText(naam));
    Volgende(f);
    ASSERT_EQ(f.PC->currentIndex(), wizard::tsToekennen);
    // The list is built again with one item per employee, not added to the earlier items.
    EXPECT_EQ(f.lvToekennen->topLevelItemCount(), CDU->TbWerknemer->recordCount());
}

TEST_F(WizardWandeling, WerknemerlijstKeertTerugNaarDeBeginwerknemer) {
    // Puts the employee cursor on the last record before the form moves it.
    CDU->TbWerknemer->last();
    const auto nummer = CDU->TbWerknemer->fieldByName(QStringLiteral("WERKNEMERNUMMER")).value();
    {
        TFWizardForm f;
        f.RBToekenningenbewerken->setChecked(true);
        Volgende(f);
        f.DBCBKiesCao->setCurrentIndex(0);
        Volgende(f);
        f.lvToekennen->topLevelItem(0)->setSelected(true);
        f.BToekennen->click();
        // Cancels the wizard after the assignment.
        f.reject();
    }
    // The employee cursor is back on the record it started on, and the data set's controls are
    // enabled again.
    EXPECT_EQ(CDU->TbWerknemer->fieldByName(QStringLiteral("WERKNEMERNUMMER")).value(), nummer);
    EXPECT_FALSE(CDU->TbWerknemer->controlsDisabled());
}

TEST_F(WizardWandeling, ToekennenVindtDeGekozenRegelingBijHaarEigenNaam) {
    // Two stored rows whose names differ only by a blank: the one chosen is the one assigned.
    AndereGebruiker(QStringLiteral("insert into CAO (CAONUMMER, CAONAAM, FULLTIMEUREN) values "
                                   "(901, 'Proef ', 38)"),
                    {});
    AndereGebruiker(QStringLiteral("insert into CAO (CAONUMMER, CAONAAM, FULLTIMEUREN) values "
                                   "(902, 'Proef', 38)"),
                    {});
    CDU->TbCao->refresh();
    TFWizardForm f;
    f.RBToekenningenbewerken->setChecked(true);
    Volgende(f);
    // Picks by stored number, because the two shown texts differ only by a trailing blank.
    f.DBCBKiesCao->setCurrentIndex(f.DBCBKiesCao->findData(901));
    Volgende(f);
    ASSERT_EQ(f.PC->currentIndex(), wizard::tsToekennen);
    f.lvToekennen->topLevelItem(0)->setSelected(true);
    f.BToekennen->click();
    // The chosen row 901 gets the assignment; 902 gets none.
    EXPECT_EQ(Toekenningen(901), 1) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(Toekenningen(902), 0);
}

TEST_F(WizardWandeling, VerwijderenMeldtAlleenZijnEigenUitkomst) {
    const QString naam = EersteRegeling();
    TFWizardForm f;
    // The third item of RGCaobewerken; with it two clicks reach the view page, where the delete
    // button shows.
    f.RGCaobewerken->ZetItemIndex(2);
    Volgende(f);
    f.DBCBKiesCao->setCurrentIndex(f.DBCBKiesCao->findText(naam));
    Volgende(f);
    ASSERT_EQ(f.PC->currentIndex(), wizard::tsBekijken);
    ASSERT_FALSE(f.BCaoVerwijderen->isHidden());
    // Emptied so only the question and messages of the deletion are counted.
    dialogs.clear();
    dialogs.answer(sys::Button::Yes);
    f.BCaoVerwijderen->click();
    EXPECT_TRUE(Regeling(naam).empty());
    // The question and the deletion's own message, nothing of the assignments' removal.
    ASSERT_EQ(dialogs.texts().size(), 2) << dialogs.texts().join('|').toStdString();
    // The first text is the confirmation question, answered Yes by the script above.
    EXPECT_TRUE(dialogs.texts().first().startsWith(QStringLiteral("Weet u zeker")));
    EXPECT_EQ(dialogs.texts().last(),
              QStringLiteral("Deze verlofregeling en de bijbehorende toekenningen zijn "
                             "verwijderd."));
}

TEST_F(WizardWandeling, BeginwaardenEnDatumsVanEenNieuweRegeling) {
    TFWizardForm f;
    // Every edit starts with "0", every date picker with today's date.
    for (const widgets::TypedEdit* e : f.findChildren<widgets::TypedEdit*>()) {
        EXPECT_EQ(e->value(), QStringLiteral("0")) << e->objectName().toStdString();
    }
    // Today as a serial date, the form in which the pickers and the stored columns give dates.
    const double vandaag = fb::dateToSerial(sys::today());
    for (const TDatumKiezer* d : {f.DTPBegindatum, f.DTPEinddatum, f.DPIndienstvoor}) {
        EXPECT_EQ(d->datum(), vandaag) << d->objectName().toStdString();
        EXPECT_EQ(d->dateTime(), vandaag) << d->objectName().toStdString();
    }

    // A new arrangement without a template; the user empties the end date and leaves it.
    f.show();
    // The form must be on screen and active, so focus changes and key events reach its widgets.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::setActiveWindow(&f);
    // Two clicks with no template chosen lead to the name page.
    Volgende(f);
    Volgende(f);
    ASSERT_EQ(f.PC->currentIndex(), wizard::tsNaam);
    // Emptied first, because keyClicks adds to the text already there.
    f.EUniekeNaam->setValue(QString());
    QTest::keyClicks(f.EUniekeNaam, QStringLiteral("Zonder sjabloon"));
    Volgende(f);
    ASSERT_EQ(f.PC->currentIndex(), wizard::tsGeldigheid);
    f.DTPEinddatum->setFocus();
    // Select all and Backspace empty the end date's text.
    QTest::keyClick(f.DTPEinddatum, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.DTPEinddatum, Qt::Key_Backspace);
    EXPECT_TRUE(f.DTPEinddatum->text().isEmpty());
    f.DTPBegindatum->setFocus();
    // Leaving the field fills the end date in again; the stored row below shows it became today.
    EXPECT_FALSE(f.DTPEinddatum->text().isEmpty());
    Volgende(f);
    // Hours must be filled in, or the save is refused.
    f.EUren->setValue(QString());
    QTest::keyClicks(f.EUren, QStringLiteral("38"));
    // Clicks on until the save page, however many pages lie between.
    while (f.PC->currentIndex() < wizard::tsOpslaan) {
        Volgende(f);
    }
    f.BSave->click();
    const auto rij = Regeling(QStringLiteral("Zonder sjabloon"));
    ASSERT_EQ(rij.size(), 1u) << dialogs.texts().join('|').toStdString();
    // Both dates are stored as today, and FULLTIMEDAGEN keeps the edit's start value 0.
    EXPECT_EQ(rij[0].value("GELDIGVAN").toDouble(), vandaag);
    EXPECT_EQ(rij[0].value("GELDIGTOT").toDouble(), vandaag);
    EXPECT_EQ(rij[0].value("FULLTIMEDAGEN").toDouble(), 0.0);
    f.reject();
}

} // namespace
