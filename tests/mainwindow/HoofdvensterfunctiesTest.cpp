/*
 * Tests drive the main window's appointment, arrangement and entitlement features through its
 * actions, buttons, menus and page changes on the fixture's demo database. They then check the
 * datasets, rows read back with direct queries, and the messages collected by the fixture's dialog
 * stub. Dialogs that an action opens are handed to the opDialoog hook, which fills fields and
 * clicks buttons; questions are answered beforehand with dialogs.answer. Edits stay cached in the
 * datasets until the navigator moves to another employee, so database counts are compared before
 * and after Druk(Nav::Next). A subclass switches the user to a reader to check that writing
 * actions are disabled.
 */
#include "HoofdvensterFixture.h"

#include "core/berekening/WerknemerControles.h"
#include "core/gegevens/Databronnen.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "ui/DBDateTimePicker.h"
#include "ui/FormAanstelling.h"
#include "ui/FormWizard.h"
#include "ui/RadioGroep.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBGrid.h"
#include "widgets/DBLineEdit.h"
#include "widgets/DBRadioGroup.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <memory>

namespace hoofdvenstertest {
namespace {

using Nav = widgets::DBNavigator::Button;

// The appointment, arrangement and entitlement commands of the main window's pages on the
// demo database. Bakker, the first employee, has one appointment and one arrangement valid
// for years; Berg, the second, has two arrangements that split the year in July.
class PaginafunctiesTest : public HoofdvensterTest {
protected:
    data::DataSet& Aanstellingen() { return *CDU->TbAanstellingen; }
    data::DataSet& CaoLijst() { return *CDU->TbCaoLijst; }
    // Returns the text of status panel i; the cast turns the int index into the size_t index that
    // StatusBar1 takes.
    QString Paneel(int i) { return venster->StatusBar1[static_cast<std::size_t>(i)]->text(); }
    // Counts rows with a direct query, so it sees only what has been stored in the database, not
    // what is still cached in the dataset.
    int AantalInDatabase(int nummer) {
        return Waarde(
                   QStringLiteral("select count(*) from AANSTELLINGEN where WERKNEMERNUMMER = ?"),
                   {nummer})
            .toInt();
    }
};

TEST_F(PaginafunctiesTest, AnAppointmentAddedThroughTheDialogIsStoredByPost) {
    const int nummer = Nummer();
    // Taken before the dialog so the stored count can be compared with it after posting.
    const int voor = AantalInDatabase(nummer);
    // The hook receives the dialog the action opens; it checks the defaults, enters the hours and
    // closes the dialog, and its return value is passed on as the dialog's result.
    opDialoog = [&](QDialog& d) {
        auto* a = dynamic_cast<TFAanstelling*>(&d);
        EXPECT_NE(a, nullptr);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Nieuwe Aanstelling Toevoegen"));
        // Begin and end both start on the same day, here 15 March of the test year.
        EXPECT_EQ(a->DBDTPBegindatum->date(), QDate(jaar, 3, 15));
        EXPECT_EQ(a->DBDTPEindedatum->date(), QDate(jaar, 3, 15));
        EXPECT_EQ(a->DBCBSoort->currentText(), QStringLiteral("Vast"));
        Focus(a->DBEWerktijd);
        // Ctrl+A selects the field's current text, so typing "12" replaces it instead of appending
        // to it.
        QTest::keyClick(a->DBEWerktijd, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(a->DBEWerktijd, QStringLiteral("12"));
        QTest::mouseClick(a->BSluiten, Qt::LeftButton);
        return d.result();
    };
    venster->Aanstellingsrecordtoevoegen1->trigger();
    // The dialog object is not kept once it is closed.
    EXPECT_EQ(FAanstelling, nullptr);
    // Back in Browse means the new row was posted into the dataset, though not yet into the
    // database.
    EXPECT_EQ(Aanstellingen().state(), data::DataSetState::Browse);
    Druk(Nav::Next); // moving on stores the employee tree
    EXPECT_EQ(AantalInDatabase(nummer), voor + 1);
    // The row is found by employee and by the default begin date 15 March, and must carry the 12
    // hours typed in the dialog.
    EXPECT_DOUBLE_EQ(Waarde(QStringLiteral("select CONTRACTUREN from AANSTELLINGEN where "
                                           "WERKNEMERNUMMER = ? and BEGINDATUM = ?"),
                            {nummer, fb::Value::date(fb::dateToSerial(QDate(jaar, 3, 15)))})
                         .toDouble(),
                     12.0);
}

TEST_F(PaginafunctiesTest, ANewAppointmentOutsideTheYearStartsOnItsFirstDayAndCancelAddsNothing) {
    // The clock is fixed at 1 February of the next year, outside the working year, so the new
    // appointment's dates fall back to 1 January of the test year.
    sys::setFixedNow(QDateTime(QDate(jaar + 1, 2, 1), QTime(9, 0)));
    const int rijen = Aanstellingen().recordCount();
    opDialoog = [&](QDialog& d) {
        auto* a = dynamic_cast<TFAanstelling*>(&d);
        EXPECT_EQ(a->DBDTPBegindatum->date(), QDate(jaar, 1, 1));
        EXPECT_EQ(a->DBDTPEindedatum->date(), QDate(jaar, 1, 1));
        // Button1 leaves the dialog without storing, so the checks below expect no new row and no
        // pending change.
        QTest::mouseClick(a->Button1, Qt::LeftButton);
        return d.result();
    };
    venster->Aanstellingsrecordtoevoegen1->trigger();
    EXPECT_EQ(Aanstellingen().recordCount(), rijen);
    EXPECT_EQ(Werknemers().changeCount(), 0);
}

TEST_F(PaginafunctiesTest, DeletingAnAppointmentAsksAndIsCachedTillPost) {
    const int nummer = Nummer();
    const int voor = AantalInDatabase(nummer);
    // The first question is answered No, so the record must stay.
    dialogs.answer(sys::Button::No);
    venster->Aanstellingsrecordverwijderen1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Record verwijderen?")});
    // The dataset is compared with the database count, which assumes it holds exactly this
    // employee's appointments.
    EXPECT_EQ(Aanstellingen().recordCount(), voor);
    dialogs.answer(sys::Button::Yes);
    venster->Aanstellingsrecordverwijderen1->trigger();
    EXPECT_EQ(Aanstellingen().recordCount(), voor - 1);
    // After the deletion is confirmed the row is gone from the dataset but still in the database
    // until the tree is stored.
    EXPECT_EQ(AantalInDatabase(nummer), voor);
    Druk(Nav::Next);
    EXPECT_EQ(AantalInDatabase(nummer), voor - 1);
}

TEST_F(PaginafunctiesTest, LeavingTheAppointmentsPageTellsAnOverlap) {
    // Adds a short appointment from 1 to 3 May that falls inside Bakker's appointment of several
    // years.
    Aanstellingen().append();
    Aanstellingen()
        .fieldByName(QStringLiteral("BEGINDATUM"))
        .setAsDateTime(fb::dateToSerial(QDate(jaar, 5, 1)));
    Aanstellingen()
        .fieldByName(QStringLiteral("EINDDATUM"))
        .setAsDateTime(fb::dateToSerial(QDate(jaar, 5, 3)));
    Aanstellingen().fieldByName(QStringLiteral("CONTRACTUREN")).setAsFloat(8.0);
    Aanstellingen().post();
    // Switching to the employee page is what runs the overlap check.
    venster->PCAanstellingen->setCurrentWidget(venster->TSNAW);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const auto& melding = dialogs.shown()[0];
    // The overlap is told in dd-MM-yyyy form; because the new period lies wholly inside the old
    // one, the overlap equals the new period, 01-05 to 03-05 of the test year.
    EXPECT_EQ(melding.text,
              QStringLiteral("Overlap in aanstellingsperioden van 01-05-%1 tot en met 03-05-%1. "
                             "Controleer de aanstellingen en splits deze zonodig.")
                  .arg(jaar));
    EXPECT_EQ(melding.kind, sys::MessageKind::Error);
    // The error offers only a Yes button, and the page change goes ahead afterwards.
    EXPECT_EQ(melding.buttons, sys::Buttons(sys::Button::Yes));
    // The change is allowed; coming back and leaving a page without checks tells nothing.
    EXPECT_EQ(venster->PCAanstellingen->currentWidget(), venster->TSNAW);
    venster->PCAanstellingen->setCurrentWidget(venster->TSVerlof);
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(PaginafunctiesTest, LeavingTheArrangementPageForTheEmployeeFieldsChecksTheYear) {
    Druk(Nav::Next); // Berg
    venster->PCAanstellingen->setCurrentWidget(venster->TSCAO);
    // Removing one of Berg's two arrangements leaves part of the year without one.
    venster->MICAOVerwijder1->trigger();
    // Focus moving inside the arrangement page raises nothing yet.
    Focus(venster->DBGCao);
    EXPECT_TRUE(dialogs.shown().empty());
    Focus(venster->ENaam); // the page stays, the focus leaves it
    // The check is seen only after pending events are processed, so the focus change has to be
    // followed by this call.
    QApplication::processEvents();
    EXPECT_EQ(dialogs.texts(), QStringList{CaoDekkingMelding(jaar)});
    // Within the page nothing is checked.
    Focus(venster->BCao);
    Focus(venster->DBGCao);
    QApplication::processEvents();
    EXPECT_EQ(dialogs.shown().size(), 1u);
}

// Whatever a panel is given, both panels stay inside the window at its smallest width, with the
// same margin at the right as at the left; a text that does not fit keeps its whole value.
TEST_F(PaginafunctiesTest, BothStatusPanelsStayInsideTheWindowWhateverTheirText) {
    venster->show();
    QApplication::processEvents();
    // The window must be at its smallest width, where the panels have the least room.
    ASSERT_EQ(venster->width(), venster->minimumWidth());
    // Three copies of a long entitlement text, far wider than the window can show.
    const QString lang =
        QStringLiteral("Totaal verlof: 8784,00 uren, Totaal ATV: 8784,00 uren").repeated(3);
    // The panels are tried with an empty text, a short one and the overlong one.
    for (const QString& tekst : {QString(), QStringLiteral("Totaal verlof: 8,00 uren"), lang}) {
        venster->StatusBar1[0]->setText(QStringLiteral("Verlofrecht: 8784,00 uren"));
        venster->StatusBar1[1]->setText(tekst);
        QApplication::processEvents();
        // The left edge of the first panel is the left margin; each panel's right edge must stay
        // that far from the window's right side, e.g. a margin of 4 in an 800-pixel window allows
        // a right edge up to 795.
        const int links = venster->StatusBar1[0]->mapTo(venster, QPoint(0, 0)).x();
        for (const QLabel* paneel : venster->StatusBar1) {
            const QRect vlak(paneel->mapTo(venster, QPoint(0, 0)), paneel->size());
            EXPECT_GE(vlak.left(), links) << tekst.toStdString();
            EXPECT_LE(vlak.right(), venster->width() - 1 - links) << tekst.toStdString();
            // Each panel keeps more than 100 pixels of width, even when its text is empty.
            EXPECT_GT(vlak.width(), 100) << tekst.toStdString();
        }
        // A text too wide for its panel is not shortened.
        EXPECT_EQ(Paneel(1), tekst);
    }
}

TEST_F(PaginafunctiesTest, TheEntitlementGoesIntoTheStatusBar) {
    const struct {
        const char* naam;
        int stappen;
        bool atv;
    } gevallen[] = {{"Bakker, office", 0, false}, {"Berg, production with ATV", 1, true}};
    // The steps add up across cases: Bakker needs no press and Berg one more Next from Bakker.
    for (const auto& g : gevallen) {
        for (int i = 0; i < g.stappen; ++i) {
            Druk(Nav::Next);
        }
        venster->PCAanstellingen->setCurrentWidget(venster->TSVerlof);
        KiesDatabron(2); // a report chose its own data last: the window still reads its own
        QTest::mouseClick(venster->BBereken, Qt::LeftButton);
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
        // The data source selected before is back at 0 after the calculation.
        EXPECT_EQ(Databron, 0);
        // What the calculation gives, in the panels' words.
        // Computed again in a year of the test's own, apart from the window's.
        const auto eigenJaar = std::make_unique<TWerknemerJaar>(venster->Jaar().Werkjaar);
        eigenJaar->AantalWerkperioden = BouwWerkperioden(*eigenJaar, eigenJaar->Werkperioden);
        TVerlofrechtRecord r;
        // An empty string from the calculation means it raised no error; the flex-leave choice is
        // read from the window so both calculations use the same option.
        EXPECT_EQ(BerekenVerlofrecht(*eigenJaar, r, eigenJaar->Werkperioden,
                                     eigenJaar->AantalWerkperioden,
                                     venster->RGFlexVerlof->itemIndex(), true),
                  QString());
        EXPECT_GT(r.WettelijkVerlofMinuten, 0) << g.naam;
        EXPECT_EQ(r.ATVMinuten != 0, g.atv) << g.naam;
        // The two panel texts are built from the same record, so the panels must show exactly
        // these.
        const std::array<QString, 2> teksten = VerlofrechtStatusteksten(r);
        EXPECT_EQ(Paneel(0), teksten[0]) << g.naam;
        EXPECT_EQ(Paneel(1), teksten[1]) << g.naam;
        // The first panel mentions ATV-recht only for the employee with ATV.
        EXPECT_EQ(Paneel(0).contains(QStringLiteral("ATV-recht")), g.atv) << g.naam;
        // Both panels lie inside the window and show their whole text, also with the widest
        // figures a year can give.
        venster->show();
        QApplication::processEvents();
        TVerlofrechtRecord breed = r;
        // All four minute totals are set to 8784 × 60 = 527040 minutes, the widest figure a year
        // can give.
        for (std::int32_t* minuten : {&breed.WettelijkVerlofMinuten, &breed.ATVMinuten,
                                      &breed.TotaalVerlofMinuten, &breed.TotaalATVMinuten}) {
            *minuten = 8784 * 60; // every hour of a leap year
        }
        // ATV minutes stay zero for the employee without ATV, so the text keeps that case's shape.
        breed.ATVMinuten = g.atv ? breed.ATVMinuten : 0;
        const std::array<QString, 2> breedst = VerlofrechtStatusteksten(breed);
        // 527040 minutes appear as 8784,00 hours, with a decimal comma.
        EXPECT_TRUE(breedst[1].contains(QStringLiteral("8784,00"))) << breedst[1].toStdString();
        venster->StatusBar1[0]->setText(breedst[0]);
        venster->StatusBar1[1]->setText(breedst[1]);
        QApplication::processEvents();
        for (const QLabel* paneel : venster->StatusBar1) {
            const QRect vlak(paneel->mapTo(venster, QPoint(0, 0)), paneel->size());
            EXPECT_LE(vlak.right(), venster->width() - 1) << g.naam;
            // The text's pixel width must fit the label's contents area, so no part of it is cut
            // off.
            EXPECT_LE(paneel->fontMetrics().horizontalAdvance(paneel->text()),
                      paneel->contentsRect().width())
                << g.naam << " " << paneel->text().toStdString();
        }
    }
}

TEST_F(PaginafunctiesTest, AnEntitlementThatCannotBeCalculatedIsToldOnce) {
    // Bakker's arrangement loses its full-time hours (another user's change, read again).
    {
        // A separate connection and transaction make the change as another user would, outside the
        // window's own transaction.
        fb::Attachment a;
        a.connect(db.params());
        fb::Transaction tx(a);
        fb::execute(tx,
                    QStringLiteral("update CAO set FULLTIMEUREN = 0 where CAONUMMER in (select "
                                   "CAONUMMER from CAOLIJST where WERKNEMERNUMMER = ?)"),
                    {Nummer()});
        tx.commit();
    }
    // Rereading the CAO table lets the window see the committed zero.
    CDU->TbCao->refresh();
    venster->PCAanstellingen->setCurrentWidget(venster->TSVerlof);
    QTest::mouseClick(venster->BBereken, Qt::LeftButton);
    // The calculation stops with exactly one error message.
    ASSERT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("Cao bevat ongeldig aantal fulltime-uren.")});
    EXPECT_EQ(dialogs.shown()[0].kind, sys::MessageKind::Error);
}

TEST_F(PaginafunctiesTest, AYearNotCoveredOnceStopsTheEntitlementAndIsToldOnLeavingThePage) {
    Druk(Nav::Next); // Berg
    // Berg starts with exactly two arrangements, split in July.
    ASSERT_EQ(CaoLijst().recordCount(), 2);
    venster->PCAanstellingen->setCurrentWidget(venster->TSCAO);
    // Removing one of the two leaves half a year without arrangement; no question.
    venster->MICAOVerwijder1->trigger();
    EXPECT_EQ(CaoLijst().recordCount(), 1);
    EXPECT_TRUE(dialogs.shown().empty());

    // Leaving the arrangement page with the year half covered gives one warning.
    venster->PCAanstellingen->setCurrentWidget(venster->TSVerlof);
    const QString melding = CaoDekkingMelding(jaar);
    ASSERT_EQ(dialogs.texts(), QStringList{melding});
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Kervamo"));
    EXPECT_EQ(dialogs.shown()[0].kind, sys::MessageKind::Warning);

    // A marker text shows whether the calculation overwrites the panel.
    venster->StatusBar1[0]->setText(QStringLiteral("vorige"));
    QTest::mouseClick(venster->BBereken, Qt::LeftButton);
    // The work periods tell their own finding first; the coverage check runs nonetheless.
    ASSERT_EQ(dialogs.texts().size(), 3);
    EXPECT_TRUE(dialogs.texts()[1].startsWith(QStringLiteral("Verlofberekening Pieter Berg")));
    EXPECT_EQ(dialogs.texts()[2], melding);
    // The panel keeps its marker, so no entitlement was written.
    EXPECT_EQ(Paneel(0), QStringLiteral("vorige"));
}

TEST_F(PaginafunctiesTest, TheArrangementItemsOpenTheWizardPrepared) {
    Druk(Nav::Next); // Berg
    const int werknemer = Nummer();
    // The name of the arrangement currently selected for Berg, which the editing items must
    // preselect.
    const QString gekozen = CaoLijst().fieldByName(QStringLiteral("CAONAAM")).asString();
    ASSERT_FALSE(gekozen.isEmpty());
    // Each case names a menu item, the radio button and group the wizard must start on with its
    // index, the expected preselected employee, and the arrangement shown in the combo box.
    const struct {
        QAction* item;
        const char* knop;
        const char* groep;
        int index;
        int voorselectie;
        QString keuze;
    } gevallen[] = {
        {venster->MIBewerkCAO, "RBCaobewerken", "RGCaobewerken", 1, 0, gekozen},
        {venster->MIInsertCAO, "RBCaobewerken", "RGCaobewerken", 0, 0, QString()},
        {venster->MICAOToewijzen1, "RBToekenningenbewerken", "RGToekenningenbewerken", 0, werknemer,
         QString()},
        {venster->MICAOVoegToeAlle, "RBToekenningenbewerken", "RGToekenningenbewerken", 0, -9999,
         gekozen},
        {venster->MICAOVerwijderALLE, "RBToekenningenbewerken", "RGToekenningenbewerken", 1, -9999,
         gekozen},
        {venster->MIVerwijderCAO, "RBCaobewerken", "RGCaobewerken", 2, 0, gekozen},
    };
    for (const auto& g : gevallen) {
        bool gezien = false;
        opDialoog = [&](QDialog& d) {
            auto* w = dynamic_cast<TFWizardForm*>(&d);
            EXPECT_NE(w, nullptr);
            gezien = true;
            EXPECT_TRUE(w->findChild<QRadioButton*>(QString::fromLatin1(g.knop))->isChecked());
            EXPECT_EQ(w->findChild<TRadioGroep*>(QString::fromLatin1(g.groep))->ItemIndex(),
                      g.index);
            EXPECT_EQ(w->VoorselectieWerknemer, g.voorselectie);
            EXPECT_EQ(w->DBCBKiesCao->currentText(), g.keuze);
            // Rejecting the wizard leaves everything unchanged for the next case.
            return QDialog::Rejected;
        };
        g.item->trigger();
        EXPECT_TRUE(gezien) << g.item->objectName().toStdString();
    }
    // A double click on the list edits the selected arrangement.
    int geopend = dialogen;
    opDialoog = [&](QDialog& d) {
        EXPECT_EQ(dynamic_cast<TFWizardForm&>(d).DBCBKiesCao->currentText(), gekozen);
        return QDialog::Rejected;
    };
    venster->PCAanstellingen->setCurrentWidget(venster->TSCAO);
    QApplication::processEvents();
    auto* grid = venster->DBGCao;
    // Double-clicks the centre of the first cell in the arrangement list.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                       grid->visualRect(grid->model()->index(0, 0)).center());
    EXPECT_EQ(dialogen, geopend + 1);
}

TEST_F(PaginafunctiesTest, TheEditButtonsShowTheirPopUps) {
    const struct {
        QPushButton* knop;
        QMenu* menu;
        // Empty strings stand for the separators in the menu.
        QStringList items;
    } gevallen[] = {
        {venster->BBewerk,
         venster->PMAanstellingen,
         {"Aanstellingsrecord toevoegen", "Aanstellingsgegevens bewerken",
          "Aanstellingsrecord verwijderen"}},
        {venster->BCao,
         venster->PMCaoLijst,
         {"Bewerk geselecteerde  CAO", "Voeg nieuwe CAO toe aan CAO-bestand", "",
          "Voeg CAO toe aan deze werknemer", "Verwijder geselecteerde CAO bij deze werknemer", "",
          "Voeg geselecteerde CAO toe bij ALLE werknemers",
          "Verwijder geselecteerde CAO bij ALLE werknemers", "", "Verwijder CAO uit CAO-bestand"}},
    };
    for (const auto& g : gevallen) {
        // The page holding the button is its grandparent widget, so that page is made current
        // first.
        venster->PCAanstellingen->setCurrentWidget(g.knop->parentWidget()->parentWidget());
        QApplication::processEvents();
        ASSERT_TRUE(g.knop->isEnabled());
        QStringList items;
        for (QAction* a : g.menu->actions()) {
            items << a->text();
            // For this user every item other than a separator is enabled.
            EXPECT_TRUE(a->isSeparator() || a->isEnabled()) << a->objectName().toStdString();
        }
        EXPECT_EQ(items, g.items);
        g.knop->click();
        QApplication::processEvents();
        EXPECT_TRUE(g.menu->isVisible());
        // The menu is hidden again so the next case starts without an open pop-up.
        g.menu->hide();
    }
}

TEST_F(HoofdvensterTest, TheYearChoiceKeepsItsYearWhenTheDaysCannotBeSaved) {
    // A leave booking that another user made first: the database refuses it as a duplicate.
    const double dag = fb::dateToSerial(QDate(jaar, 1, 1));
    data::DataSet& dagen = *CDU->TbDag;
    dagen.append();
    dagen.fieldByName(QStringLiteral("WERKNEMERNUMMER")).setAsInteger(Nummer());
    dagen.fieldByName(QStringLiteral("DAG")).setAsDateTime(dag);
    dagen.fieldByName(QStringLiteral("TIJDSOORT")).setAsInteger(4);
    // Times are fractions of a day: 8/24 is 08:00 and 12/24 is 12:00.
    dagen.fieldByName(QStringLiteral("BEGINTIJD")).setAsDateTime(8 / 24.0);
    dagen.fieldByName(QStringLiteral("EINDTIJD")).setAsDateTime(12 / 24.0);
    // Posting only caches the booking in the dataset; it has not been stored yet.
    dagen.post();
    {
        // A separate connection commits a booking for the same employee and day first, so storing
        // the cached one is refused as a duplicate.
        fb::Attachment a;
        a.connect(db.params());
        fb::Transaction tx(a);
        fb::Statement(tx, QStringLiteral("insert into DAG values (?, ?, 4, '13:00', '16:30', "
                                         "current_timestamp)"))
            .execute({Nummer(), fb::Value::date(dag)});
        tx.commit();
    }
    opDialoog = [&](QDialog& d) {
        // Chooses the previous year and confirms with Bok.
        d.findChild<QSpinBox*>(QStringLiteral("SEJaarkeuze"))->setValue(jaar - 1);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Bok")), Qt::LeftButton);
        return d.result();
    };
    venster->MIJaarkeuze->trigger();
    // The failed store is reported in exactly one message.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(
        QStringLiteral("Uw wijzigingen aan de Dagenadministratie zijn niet opgeslagen.")))
        << dialogs.shown()[0].text.toStdString();
    // Nothing lost, nothing moved into another year.
    EXPECT_EQ(venster->Jaar().Werkjaar, jaar);
    // The cached changes are still pending, so nothing was discarded.
    EXPECT_GT(dagen.changeCount(), 0);
    // The 08:00 booking never reached the database.
    EXPECT_EQ(Waarde(QStringLiteral("select count(*) from DAG where WERKNEMERNUMMER = ? and "
                                    "DAG = ? and BEGINTIJD = '08:00'"),
                     {Nummer(), fb::Value::date(dag)})
                  .toInt(),
              0);
}

// "Rapporteur Verlofdagen" reads appointments and arrangements but writes neither.
class PaginafunctiesLezerTest : public PaginafunctiesTest {
protected:
    // These tests run as the user RAPPORT instead of the fixture's default user.
    QString Gebruiker() const override { return QStringLiteral("RAPPORT"); }
};

TEST_F(PaginafunctiesLezerTest, WhatWritesIsDisabledAndDoesNothing) {
    // The pop-up is opened once and closed again before the actions' enabled states are checked.
    venster->BBewerk->click();
    venster->PMAanstellingen->hide();
    for (QAction* a :
         {venster->Aanstellingsrecordtoevoegen1, venster->Aanstellingsrecordverwijderen1,
          venster->MIInsertCAO, venster->MICAOToewijzen1, venster->MICAOVerwijder1,
          venster->MICAOVoegToeAlle, venster->MICAOVerwijderALLE, venster->MIVerwijderCAO}) {
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        a->trigger(); // a disabled action runs nothing
    }
    // No dialog opened, no message was shown and no employee data changed.
    EXPECT_EQ(dialogen, 0);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(Werknemers().changeCount(), 0);
}

} // namespace
} // namespace hoofdvenstertest
