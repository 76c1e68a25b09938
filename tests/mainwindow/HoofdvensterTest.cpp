/*
 * Drives the employee main window through the HoofdvensterTest fixture and checks both the widgets
 * and the database behind them. Each test clicks controls, types keys or triggers menu actions on
 * `venster`. Modal forms go through `opDialoog`, and message boxes are answered from the queue in
 * `dialogs`. Results are read back with `Waarde`, which opens its own attachment, so a value it
 * sees has been committed. Subclasses override `Gebruiker` to log on in other roles, and a
 * parameterised suite repeats one closing check for every page and both ways of ending the
 * program.
 */
#include "HoofdvensterFixture.h"
#include "core/basis/Datumfuncties.h"
#include "core/beheer/AdminTool.h"

#include "core/berekening/WerknemerData.h"
#include "core/dagen/JaarDagen.h"
#include "data/Field.h"
#include "system/Dialogs.h"
#include "ui/DBDateTimePicker.h"
#include "ui/JaarOvergang.h"
#include "ui/KVSA.h"
#include "ui/frmAdminToolU.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBGrid.h"
#include "widgets/DBLineEdit.h"
#include "widgets/DBRadioGroup.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

namespace hoofdvenstertest {
namespace {

using Nav = widgets::DBNavigator::Button;

// After SetUp the first record is expected to be the first employee in name order, and LRecNo
// counts records from 1.
TEST_F(HoofdvensterTest, NavigatingShowsEachEmployeeInTheBoundControls) {
    // The employee list is sorted on name and first name.
    EXPECT_EQ(venster->ENaam->text(), QStringLiteral("Bakker"));
    EXPECT_EQ(venster->DBEVoornaam->text(), QStringLiteral("Fatima"));
    EXPECT_EQ(venster->LRecNo->text(), QStringLiteral("Nr = 1"));
    // Kept so that the return to the first record at the end can be compared with what was shown
    // before any move.
    const QString plaats = venster->DBEPlaats->text();
    EXPECT_FALSE(plaats.isEmpty());

    // Each navigator click goes through `Druk`, which clicks the button with the mouse as a user
    // would, so any handlers the window attaches to the click run too.
    Druk(Nav::Next);
    EXPECT_EQ(venster->ENaam->text(), QStringLiteral("Berg"));
    EXPECT_EQ(venster->DBEVoornaam->text(), QStringLiteral("Pieter"));
    EXPECT_EQ(venster->DBEVoorletters->text(), QStringLiteral("P.J."));
    EXPECT_EQ(venster->DBEAfdeling->currentText(), QStringLiteral("Productie"));
    EXPECT_EQ(venster->EGeboortedatum->text(), QStringLiteral("23-06-1984"));
    EXPECT_EQ(venster->DBRGGeslacht->itemIndex(), 0); // M
    EXPECT_EQ(venster->LRecNo->text(), QStringLiteral("Nr = 2"));
    // The detail grids follow the current master record, so these row counts belong to the second
    // employee, not the first.
    EXPECT_EQ(venster->DBGAanstellingsgegevens->model()->rowCount(), 1);
    EXPECT_EQ(venster->DBGCao->model()->rowCount(), 2); // the two production arrangements

    Druk(Nav::Last);
    EXPECT_EQ(venster->ENaam->text(), QStringLiteral("Wit"));
    EXPECT_EQ(venster->DBRGGeslacht->itemIndex(), 1); // V
    Druk(Nav::First);
    EXPECT_EQ(venster->ENaam->text(), QStringLiteral("Bakker"));
    // The place read at the start must come back unchanged, which shows that navigation alone
    // wrote nothing into the address data set.
    EXPECT_EQ(venster->DBEPlaats->text(), plaats);
    // The departments in use, once each, in the list's own order.
    EXPECT_EQ(venster->DBEAfdeling->items(),
              (QStringList{QStringLiteral("Administratie"), QStringLiteral("Magazijn"),
                           QStringLiteral("Productie"), QStringLiteral("Verkoop")}));
    // No message box may have appeared; on failure the texts of everything shown are joined with
    // '|' into the failure output. The same check closes many tests below.
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(HoofdvensterTest, AnEditedNameIsInTheDatabaseAfterMovingOn) {
    // Read before the move, because after Next `Nummer()` returns the next employee's number.
    const int nummer = Nummer();
    Focus(venster->ENaam);
    // End puts the cursor after the existing name, so the typed text becomes a suffix rather than
    // a replacement.
    QTest::keyClick(venster->ENaam, Qt::Key_End);
    QTest::keyClicks(venster->ENaam, QStringLiteral("-Groen"));
    Druk(Nav::Next);

    EXPECT_EQ(venster->ENaam->text(), QStringLiteral("Berg"));
    // A change count of zero means no cached update is left; the read through a separate
    // attachment then shows the edit was committed, not merely posted.
    EXPECT_EQ(Werknemers().changeCount(), 0);
    EXPECT_EQ(
        Waarde(QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = ?"), {nummer})
            .toString(),
        QStringLiteral("Bakker-Groen"));
    // The move is expected to end the employee transaction rather than leave it open after
    // applying.
    EXPECT_FALSE(CDU->TranWerknemer.inTransaction());
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(HoofdvensterTest, PostStoresTheRecordAndItsAddressAtOnce) {
    const int nummer = Nummer();
    // The address page is made current so that DBEPlaats is visible and can take the focus.
    venster->PCAanstellingen->setCurrentWidget(venster->TSNAW);
    Focus(venster->DBEPlaats);
    // Ctrl+A selects the whole place text, so the typed text replaces it.
    QTest::keyClick(venster->DBEPlaats, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(venster->DBEPlaats, QStringLiteral("Ede"));
    // Moving the focus away from the place writes it to its field before the name is changed, so
    // Post finds changes in two data sets.
    Focus(venster->ENaam);
    QTest::keyClick(venster->ENaam, Qt::Key_End);
    QTest::keyClicks(venster->ENaam, QStringLiteral("s"));
    Druk(Nav::Post);

    EXPECT_EQ(Werknemers().changeCount(), 0);
    EXPECT_EQ(
        Waarde(QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = ?"), {nummer})
            .toString(),
        QStringLiteral("Bakkers"));
    // The place is checked in NAW, a second table, to show that one Post stores the detail row
    // together with the employee row.
    EXPECT_EQ(Waarde(QStringLiteral("select PLAATS from NAW where WERKNEMERNUMMER = ?"), {nummer})
                  .toString(),
              QStringLiteral("Ede"));
}

TEST_F(HoofdvensterTest, AnInsertedEmployeeIsStoredByPost) {
    // Insert starts a new empty employee; its number is read at once because later checks look
    // that row up by number.
    Druk(Nav::Insert);
    const int nummer = Nummer();
    EXPECT_GT(nummer, 0); // from the database's number procedure
    Focus(venster->ENaam);
    QTest::keyClicks(venster->ENaam, QStringLiteral("Nieuwkomer"));
    Druk(Nav::Post);
    // After Post nothing is left cached, so the new row was applied and committed together with
    // its typed name.
    EXPECT_EQ(Werknemers().changeCount(), 0);
    EXPECT_EQ(
        Waarde(QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = ?"), {nummer})
            .toString(),
        QStringLiteral("Nieuwkomer"));
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(HoofdvensterTest, AConflictWithAnotherUserIsToldAndTheMoveGoesOn) {
    const int nummer = Nummer();
    {
        // A second attachment changes and commits the same employee row first, so the window's
        // later update of that row meets a conflict.
        fb::Attachment ander;
        ander.connect(db.params());
        fb::Transaction tx(ander);
        fb::execute(tx,
                    QStringLiteral("update WERKNEMER set NAAM = 'Bakker-Ander' where "
                                   "WERKNEMERNUMMER = ?"),
                    {nummer});
        tx.commit();
    }
    Focus(venster->ENaam);
    QTest::keyClick(venster->ENaam, Qt::Key_End);
    QTest::keyClicks(venster->ENaam, QStringLiteral("-Mijn"));
    // The failed apply must not block the move: the next employee shows, and exactly one message
    // says the previous record could not be stored.
    Druk(Nav::Next);

    EXPECT_EQ(venster->ENaam->text(), QStringLiteral("Berg"));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral(
                                   "Wijzigingen aan het vorige record konden niet doorgevoerd "
                                   "worden")});
    // The other user's committed name stays in the database; the window's own suffix was dropped.
    EXPECT_EQ(
        Waarde(QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = ?"), {nummer})
            .toString(),
        QStringLiteral("Bakker-Ander"));
    Druk(Nav::Prior); // the other user's name shows
    EXPECT_EQ(venster->ENaam->text(), QStringLiteral("Bakker-Ander"));
    // After the conflict the employee transaction must not be left open either.
    EXPECT_FALSE(CDU->TranWerknemer.inTransaction());
}

TEST_F(HoofdvensterTest, CancelRevertsTheCurrentEmployeeOnly) {
    // An edit of the next employee that was posted but not yet applied stays.
    Druk(Nav::Next);
    // Changes the second employee straight through the data set, bypassing the controls, to create
    // a posted but unapplied change.
    Werknemers().edit();
    Werknemers().fieldByName(QStringLiteral("LABEL")).setAsString(QStringLiteral("nieuw"));
    Werknemers().post();
    Druk(Nav::Prior); // applies it
    // Asserted, so that the part below starts with nothing pending from the other employee.
    ASSERT_EQ(Werknemers().changeCount(), 0);

    // Posted, not applied, then typed again: Cancel takes both back.
    Werknemers().edit();
    // Builds two layers on the first employee: a posted but unapplied first name, then unposted
    // typing in the name control.
    Werknemers().fieldByName(QStringLiteral("VOORNAAM")).setAsString(QStringLiteral("Fenna"));
    Werknemers().post();
    Focus(venster->ENaam);
    QTest::keyClicks(venster->ENaam, QStringLiteral("xyz"));
    // The typing puts the data set back into edit on top of the posted change, which is the state
    // Cancel must undo completely.
    ASSERT_EQ(Werknemers().state(), data::DataSetState::Edit);
    Druk(Nav::Cancel);

    EXPECT_EQ(Werknemers().state(), data::DataSetState::Browse);
    EXPECT_EQ(Werknemers().changeCount(), 0);
    EXPECT_EQ(venster->ENaam->text(), QStringLiteral("Bakker"));
    EXPECT_EQ(venster->DBEVoornaam->text(), QStringLiteral("Fatima"));
    // The label applied for the second employee survives the Cancel, showing that only the current
    // record was reverted.
    Druk(Nav::Next);
    EXPECT_EQ(venster->DBELabel->text(), QStringLiteral("nieuw"));
}

TEST_F(HoofdvensterTest, DeleteAnsweredOtherThanYesDeletesNothing) {
    // Both answers other than Yes are tried in turn; the queue is cleared each pass so the two
    // expected messages belong to that pass alone.
    for (sys::Button antwoord : {sys::Button::No, sys::Button::Cancel}) {
        dialogs.clear();
        const int aantal = Werknemers().recordCount();
        // The one scripted answer goes to the confirmation; the second message, the abort notice,
        // needs no answer.
        dialogs.answer(antwoord);
        Druk(Nav::Delete);

        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Weet u zeker dat u ALLE gegevens van "
                                                          "werknemer Bakker wilt verwijderen?"));
        EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Werknemergegevens wissen"));
        // The question offers Yes, No and Cancel, which is why Cancel is a valid answer to test
        // next to No.
        EXPECT_EQ(dialogs.shown()[0].buttons,
                  sys::Button::Yes | sys::Button::No | sys::Button::Cancel);
        EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("Wissen werknemer afgebroken."));
        EXPECT_EQ(Werknemers().recordCount(), aantal);
        EXPECT_EQ(Werknemers().changeCount(), 0);
        EXPECT_EQ(venster->ENaam->text(), QStringLiteral("Bakker"));
    }
}

TEST_F(HoofdvensterTest, DeleteAnsweredYesGoesWithTheNextMove) {
    const int nummer = Nummer();
    // Yes removes the employee from the data set at once, and the window shows the next one.
    dialogs.answer(sys::Button::Yes);
    Druk(Nav::Delete);
    EXPECT_EQ(venster->ENaam->text(), QStringLiteral("Berg"));
    EXPECT_EQ(
        Waarde(QStringLiteral("select count(*) from WERKNEMER where WERKNEMERNUMMER = ?"), {nummer})
            .toInt(),
        1); // cached until the next apply
    // The next move applies the cached delete, and the employee's DAG rows are expected to be gone
    // with it.
    Druk(Nav::Next);
    EXPECT_EQ(
        Waarde(QStringLiteral("select count(*) from WERKNEMER where WERKNEMERNUMMER = ?"), {nummer})
            .toInt(),
        0);
    EXPECT_EQ(Waarde(QStringLiteral("select count(*) from DAG where WERKNEMERNUMMER = ?"), {nummer})
                  .toInt(),
              0);
}

TEST_F(HoofdvensterTest, TheDatePickerPostsAndResets) {
    const int nummer = Nummer();
    Focus(venster->EGeboortedatum);
    // Ctrl+A selects the whole date text so the typed date replaces it; the typing alone puts the
    // data set in edit.
    QTest::keyClick(venster->EGeboortedatum, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(venster->EGeboortedatum, QStringLiteral("02-02-1990"));
    EXPECT_EQ(Werknemers().state(), data::DataSetState::Edit);
    // Escape brings back the stored birth date, the demo value for the first employee, without
    // posting the typed one.
    QTest::keyClick(venster->EGeboortedatum, Qt::Key_Escape);
    EXPECT_EQ(venster->EGeboortedatum->date(), QDate(1991, 1, 30));

    QTest::keyClick(venster->EGeboortedatum, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(venster->EGeboortedatum, QStringLiteral("02-02-1990"));
    // Typed again and posted this time; the column holds a date serial, which serialToDate turns
    // back into a QDate for the comparison.
    Druk(Nav::Post);
    EXPECT_EQ(fb::serialToDate(Waarde(QStringLiteral("select GEBOORTEDATUM from WERKNEMER "
                                                     "where WERKNEMERNUMMER = ?"),
                                      {nummer})
                                   .toDouble()),
              QDate(1990, 2, 2));
}

TEST_F(HoofdvensterTest, TheHelpFileFollowsTheContext) {
    // Each case pairs a help context with the help file expected in the program folder, which
    // SetUp points at `map`. Contexts 5000 and 6000 go to one file and 5001 and 5500 to the other.
    const struct {
        int context;
        const char* bestand;
    } gevallen[] = {{5500, "/KervamoCS.chm"},
                    {5000, "/KVHtmlHelp.chm"},
                    {6000, "/KVHtmlHelp.chm"},
                    {5001, "/KervamoCS.chm"}};
    // NepHulp stores the help file current at the moment of each request, so every pair shows the
    // file FormHelp chose for that context.
    for (const auto& g : gevallen) {
        venster->FormHelp(g.context);
        ASSERT_FALSE(hulp.verzoeken.empty());
        EXPECT_EQ(hulp.verzoeken.back(),
                  std::make_pair(QString(map.path() + QString::fromLatin1(g.bestand)), g.context));
    }
    // The page help buttons and F1 on a control go the same way.
    QTest::mouseClick(venster->BhelpVerlof, Qt::LeftButton);
    // The leave page's help button sends its own context; only the number is checked here.
    EXPECT_EQ(hulp.verzoeken.back().second, 3910);
    Focus(venster->ENaam);
    // F1 on a bound control sends that control's context, 3880, with its help file.
    QTest::keyClick(venster->ENaam, Qt::Key_F1);
    EXPECT_EQ(hulp.verzoeken.back(),
              std::make_pair(QString(map.path() + QStringLiteral("/KVHtmlHelp.chm")), 3880));
}

TEST_F(HoofdvensterTest, CtrlPPrintsTheWindow) {
    // A non-empty file name makes NepPrinter accept and send the output to a PDF; an empty name
    // would make choosePrinter report a cancel.
    printer.pdf = QDir(map.path()).filePath(QStringLiteral("venster.pdf"));
    Focus(venster->ENaam);
    QTest::keyClick(venster->ENaam, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printer.gevraagd, 1);
    // The size bound only shows that something was rendered into the file, not what it looks like.
    EXPECT_GT(QFileInfo(printer.pdf).size(), 1000);
    EXPECT_EQ(Werknemers().state(), data::DataSetState::Browse); // no character was typed
    // The print button does the same.
    QFile::remove(printer.pdf);
    // The file was removed first, so this size check can only pass on the print button's own
    // output.
    QTest::mouseClick(venster->sbPrint, Qt::LeftButton);
    EXPECT_EQ(printer.gevraagd, 2);
    EXPECT_GT(QFileInfo(printer.pdf).size(), 1000);
}

TEST_F(HoofdvensterTest, SortItemsSetTheOrderAndTheCaption) {
    // Each case holds the menu action, the expected index field names separated by ';', the
    // expected title of the sort menu and the name expected on the first record in that order.
    const struct {
        QAction* item;
        const char* volgorde;
        const char* titel;
        const char* eerste;
    } gevallen[] = {
        {venster->MISorterenOpLabel, "Label;Naam;Voornaam", "Sorteren op Label", "Bakker"},
        {venster->MISorterenopafdeling, "Afdeling;Naam;Voornaam", "Sorteren op Afdeling", "Groot"},
        {venster->MISorterenopGeboortedatum, "Geboortedatum;Naam;Voornaam",
         "Sorteren op Geboortedatum", "Mulder"},
        {venster->MISorterenopnaam, "Naam;Voornaam", "Sorteren op Naam", "Bakker"},
    };
    for (const auto& g : gevallen) {
        // Triggering the item is expected to set the index, check the item and put the chosen
        // order into the submenu's title.
        g.item->trigger();
        EXPECT_EQ(Werknemers().indexFieldNames(), QString::fromLatin1(g.volgorde));
        EXPECT_TRUE(g.item->isChecked());
        EXPECT_EQ(venster->MISorteren->title(), QString::fromLatin1(g.titel));
        // first() is called because resorting may leave the cursor on the record that was current
        // before.
        Werknemers().first();
        EXPECT_EQ(venster->ENaam->text(), QString::fromLatin1(g.eerste)) << g.volgorde;
    }
}

TEST_F(HoofdvensterTest, TheSelectionFiltersTheEmployees) {
    TFWerknemerselectie& s = *FWerknemerselectie;
    // Each case holds the field typed into the name combo, the comparison index, the text typed,
    // the text expected in the edit afterwards, the status tip that shows the filter and the
    // resulting count. The hints show index 0 as '=', 2 as '<' and 3 as '>='; the first case shows
    // "vrouw" turned into "V".
    const struct {
        const char* veld;
        int vergelijking;
        const char* tekst;
        const char* tekstNa;
        const char* hint;
        int aantal;
    } gevallen[] = {
        {"Geslacht", 0, "vrouw", "V", "Geslacht = 'V'", 12},
        {"Naam", 3, "S", "S", "Naam >= 'S'", 6},
        {"Geboortedatum", 2, "01-01-1965", "01-01-1965", "Geboortedatum < '01-01-1965'", 3},
        {"Afdeling", 0, "verkoop", "verkoop", "Afdeling = 'verkoop'", 0}, // case counts
        {"Naam", 0, "", "", "", 25}, // an empty text switches the selection off
    };
    for (const auto& g : gevallen) {
        // Labels any failure in this loop with the typed text of its case.
        SCOPED_TRACE(g.tekst);
        // Called from the modal handler once the selection dialog is shown: it fills the dialog,
        // clicks BitBtn1 and returns the dialog's result as the modal result.
        opDialoog = [&](QDialog&) {
            s.CBVeldnaam->setEditText(QString::fromLatin1(g.veld));
            s.CBVergelijking->setCurrentIndex(g.vergelijking);
            s.ESelectie->setText(QString::fromLatin1(g.tekst));
            QTest::mouseClick(s.BitBtn1, Qt::LeftButton);
            return s.result();
        };
        // The menu item opens the selection dialog modally, which runs `opDialoog` through the
        // fixture's handler.
        venster->MIWerknemerSelectie->trigger();
        EXPECT_EQ(Werknemers().recordCount(), g.aantal);
        EXPECT_EQ(s.ESelectie->text(), QString::fromLatin1(g.tekstNa));
        // The item is expected to be checked exactly while a filter is active; 25 is the
        // unfiltered number of employees.
        EXPECT_EQ(venster->MIWerknemerSelectie->isChecked(), g.aantal != 25);
        EXPECT_EQ(venster->MIWerknemerSelectie->statusTip(), QString::fromLatin1(g.hint));
    }
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();

    // Any other field of the employee data set, by its own name.
    int indienst = 0;
    // DatumVanJMD gives the date as the same kind of value asDateTime returns, so the two compare
    // directly.
    const double grens = DatumVanJMD(2000, 1, 1);
    // The last case switched the filter off, so this loop counts over all employees those hired on
    // or after that date; a null date is not counted.
    for (Werknemers().first(); !Werknemers().eof(); Werknemers().next()) {
        const data::Field& f = Werknemers().fieldByName(QStringLiteral("INDIENSTTREDING"));
        indienst += !f.isNull() && f.asDateTime() >= grens;
    }
    // The field is typed in mixed case; the expected hint shows that it is matched to the data
    // set's field and written under its own upper-case name.
    opDialoog = [&](QDialog&) {
        s.CBVeldnaam->setEditText(QStringLiteral("Indiensttreding"));
        s.CBVergelijking->setCurrentIndex(3);
        s.ESelectie->setText(QStringLiteral("01-01-2000"));
        QTest::mouseClick(s.BitBtn1, Qt::LeftButton);
        return s.result();
    };
    venster->MIWerknemerSelectie->trigger();
    EXPECT_EQ(Werknemers().recordCount(), indienst);
    EXPECT_TRUE(venster->MIWerknemerSelectie->isChecked());
    EXPECT_EQ(venster->MIWerknemerSelectie->statusTip(),
              QStringLiteral("INDIENSTTREDING >= '01-01-2000'"));
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();

    // A field the data set does not have, a detail table or a date that is no date changes
    // nothing, says why, and leaves the check mark on with the filter.
    venster->MIWerknemerSelectie->trigger(); // on to "Geslacht = 'V'"
    // Sets the filter that the rejected inputs below must leave in place; its count of 12 matches
    // the first case above.
    opDialoog = [&](QDialog&) {
        s.CBVeldnaam->setEditText(QStringLiteral("Geslacht"));
        s.ESelectie->setText(QStringLiteral("v"));
        QTest::mouseClick(s.BitBtn1, Qt::LeftButton);
        return s.result();
    };
    venster->MIWerknemerSelectie->trigger();
    ASSERT_EQ(Werknemers().recordCount(), 12);
    // Four inputs that must be refused: a field the data set does not have, a detail table's name,
    // a text that is not a single field name, and a date text given in another form.
    for (const auto& [veld, tekst] :
         {std::pair{"Werknemernr", "1"}, std::pair{"TbWerknemerTbPZiek", "1"},
          std::pair{"Naam = 'x' or Naam", "1"}, std::pair{"Geboortedatum", "1-1-70"}}) {
        opDialoog = [&](QDialog&) {
            s.CBVeldnaam->setEditText(QString::fromLatin1(veld));
            s.ESelectie->setText(QString::fromLatin1(tekst));
            QTest::mouseClick(s.BitBtn1, Qt::LeftButton);
            return s.result();
        };
        // Cleared each pass, so that each refusal has to show exactly one message of its own.
        dialogs.clear();
        venster->MIWerknemerSelectie->trigger();
        EXPECT_EQ(dialogs.shown().size(), 1u) << veld;
        EXPECT_EQ(Werknemers().recordCount(), 12) << veld;
        EXPECT_EQ(venster->MIWerknemerSelectie->statusTip(), QStringLiteral("Geslacht = 'V'"));
        EXPECT_TRUE(venster->MIWerknemerSelectie->isChecked()) << veld;
    }
    // "Selectie Uit" switches it off.
    opDialoog = [&](QDialog&) {
        // The opened dialog is closed with the other button alone, which switches the filter off
        // and brings all 25 employees back.
        QTest::mouseClick(s.BitBtn2, Qt::LeftButton);
        return s.result();
    };
    venster->MIWerknemerSelectie->trigger();
    EXPECT_EQ(Werknemers().recordCount(), 25);
    EXPECT_FALSE(venster->MIWerknemerSelectie->isChecked());
}

// The administration commands save what the user changed, close the database while the tool
// is shown on their page, and open it again with all its data after.
TEST_F(HoofdvensterTest, AdministrationCommandsHandTheDatabaseToTheTool) {
    // frmAdminTool is created on the window for this test and deleted at its end.
    frmAdminTool = new TfrmAdminTool(venster);
    const int nummer = Nummer();
    // An unposted label edit is left open, to show that each command stores it before closing the
    // database.
    Werknemers().edit();
    Werknemers().fieldByName(QStringLiteral("LABEL")).setAsString(QStringLiteral("beheer"));
    // Each administration action is paired with the page of the tool that it must show.
    const std::pair<QAction*, QWidget*> commando[] = {
        {venster->Backupmaken1, frmAdminTool->tabBackup},
        {venster->Backupterugzetten1, frmAdminTool->tabRestore},
        {venster->ValideerRepareer1, frmAdminTool->tabValidate},
        {venster->Kengetallen1, frmAdminTool->tabStatistics},
    };
    for (const auto& [actie, pagina] : commando) {
        bool getoond = false;
        // The init-capture copies the structured binding, which a plain lambda capture cannot name
        // in C++17.
        opDialoog = [&, pagina = pagina](QDialog& d) {
            getoond = true;
            EXPECT_EQ(&d, frmAdminTool);
            EXPECT_EQ(frmAdminTool->PCAdmin->currentWidget(), pagina);
            // While the tool is shown, the window's connection is expected to be closed and the
            // tool to hold the database's path.
            EXPECT_FALSE(CDU->IBDatabase1.isConnected());
            EXPECT_EQ(frmAdminTool->edtDatabaseName->text(), db.path());
            EXPECT_EQ(AdminDatabaseFile, db.path());
            // Rejecting ends the tool, after which the window is expected to connect again and
            // reopen its data sets.
            return int(QDialog::Rejected);
        };
        ASSERT_TRUE(actie->isEnabled());
        ASSERT_TRUE(venster->BDagenadministratie->isEnabled());
        actie->trigger();
        EXPECT_TRUE(getoond) << actie->objectName().toStdString();
        EXPECT_TRUE(CDU->IBDatabase1.isConnected());
        // Both the employee set and the day table must be active again, and the window back on the
        // employee it showed before.
        EXPECT_TRUE(Werknemers().isActive());
        ASSERT_NE(CDU->TbDag, nullptr);
        EXPECT_TRUE(CDU->TbDag->isActive());
        // Back on the same employee, its commands are there again.
        EXPECT_EQ(Nummer(), nummer);
        EXPECT_TRUE(venster->BDagenadministratie->isEnabled());
    }
    // The label edit made before the first command was committed before the database was closed.
    EXPECT_EQ(
        Waarde(QStringLiteral("select LABEL from WERKNEMER where WERKNEMERNUMMER = ?"), {nummer})
            .toString(),
        QStringLiteral("beheer"));
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
    delete frmAdminTool;
}

TEST_F(HoofdvensterTest, TheMenuHoldsEveryItemAndLaterCommandsAreDisabled) {
    const struct {
        const char* naam;
        const char* tekst;
        bool beschikbaar;
    } items[] = {
        {"MINieuwleegdatabestand1", "Nieuw leeg databestand", true},
        {"MIJaarkeuze", "Jaarkeuze", true},
        {"MIOpties", "Opties", true},
        {"ImporteerCAOverlofregeling1", "Importeer CAO-verlofregeling ..", true},
        {"ExporteerCAOverlofregeling1", "Exporteer CAO-verlofregeling ..", true},
        {"Backupmaken1", "Backup maken", true},
        {"Backupterugzetten1", "Backup terugzetten", true},
        {"ValideerRepareer1", "Valideer && Repareer", true},
        {"Kengetallen1", "Kengetallen", true},
        {"MIJaarovergang", "Overgang naar nieuw jaar", true},
        {"MIAfsluiten", "Afsluiten", true},
        {"Zoeken1", "Zoeken", true},
        {"MIVerlofregelingenAssistent1", "Verlofregelingen Assistent", true},
        {"MIRapportgenerator", "Rapport generator", true},
        {"MIInroostering", "Inroostering vandaag", true},
        {"MIBeschikbaarheid", "Beschikbaarheid vandaag", true},
        {"Verlofkaarten1", "Verlofkaarten", true},
        {"MIVerlof", "Verlofoverzicht", true},
        {"MIZiektegegevens", "Ziektegegevens", true},
        {"MIAanstellingen", "&Aanstellingen werknemers", true},
        {"MICaogegevens", "CAO-verlofregelingen", true},
        {"MIZoeken", "Zoeken Werknemer", true},
        {"MIWerknemerSelectie", "Selecteer Werknemers ...", true},
        {"MISorterenopnaam", "op Naam", true},
        {"MISorterenopafdeling", "op Afdeling", true},
        {"MISorterenOpLabel", "op Label", true},
        {"MISorterenOpSofinummer", "op Personeel ID", true},
        {"MISorterenopGeboortedatum", "op Geboortedatum", true},
        {"MISorterenopGeslacht", "op Geslacht", true},
        {"Inhoud1", "Inhoud", true},
        {"Index1", "Hulp voor beginners", true},
        {"Rondleiding1", "Rondleiding", true},
        {"Hoekanik1", "Hoe kan ik?", true},
        {"MIHulpperEmail1", "Hulp per E-mail ", true},
        {"Over1", "Over ...", true},
    };
    for (const auto& i : items) {
        // Kind looks the action up by object name among the window's descendants and flags a
        // missing one with that name.
        auto* a = Kind<QAction>(i.naam);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(i.tekst)) << i.naam;
        EXPECT_EQ(a->isEnabled(), i.beschikbaar) << i.naam;
        // isVisible on a QAction reads the action's own visibility flag, not whether its menu is
        // open.
        EXPECT_TRUE(a->isVisible()) << i.naam;
    }
    QStringList menus;
    // The top-level menu titles are read in menu bar order.
    for (QAction* a : venster->menuBar()->actions()) {
        menus << a->text();
    }
    EXPECT_EQ(menus, (QStringList{"Bestand", "Bewerken", "Rapport", "&Selectie", "Help"}));
    EXPECT_EQ(venster->MIRapportgenerator->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_EQ(venster->MIZoeken->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_TRUE(venster->MINaarWWW->text().startsWith(QStringLiteral("Naar ")));
}

TEST_F(HoofdvensterTest, WebAndMailGoToTheDesktopAndAFailureIsTold) {
    // While `shell.lukt` is true NepShell reports success, so both commands only record their
    // targets.
    venster->MINaarWWW->trigger();
    venster->MIHulpperEmail1->trigger();
    ASSERT_EQ(shell.geopend.size(), 2);
    EXPECT_TRUE(shell.geopend[0].endsWith(QStringLiteral("/kervamo.htm")));
    EXPECT_EQ(shell.geopend[0], QStringLiteral("https://www.morvelsoftware.example/kervamo.htm"));
    // The subject is encoded, so that the mail program reads it whole.
    EXPECT_EQ(shell.geopend[1], QStringLiteral("mailto:") + SupportadresMaker() +
                                    QStringLiteral("?subject=Vraag%20Kervamo:%20"));
    // A successful open shows no message.
    EXPECT_TRUE(dialogs.shown().empty());
    // With `lukt` false, open reports failure, and each command is expected to show its own
    // message.
    shell.lukt = false;
    venster->MINaarWWW->trigger();
    venster->MIHulpperEmail1->trigger();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Kan webpagina niet openen"),
                                            QStringLiteral("Kan mailprogramma niet openen")}));
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("Kervamo"));
}

TEST_F(HoofdvensterTest, TheYearChoiceAppliesTheYearAndReloadsTheDays) {
    const int vorig = jaar - 1;
    // The year dialog must offer the current working year with 2000 as its minimum; the test
    // chooses the previous year and clicks Bok.
    opDialoog = [&](QDialog& d) {
        auto* spin = d.findChild<QSpinBox*>(QStringLiteral("SEJaarkeuze"));
        EXPECT_EQ(spin->value(), jaar);
        EXPECT_EQ(spin->minimum(), 2000);
        spin->setValue(vorig);
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Bok")), Qt::LeftButton);
        // The result that clicking Bok set becomes the modal result.
        return d.result();
    };
    venster->MIJaarkeuze->trigger();
    // Jaar() holds the working year the window uses; the caption and the leave label are expected
    // to show the new year.
    EXPECT_EQ(venster->Jaar().Werkjaar, vorig);
    EXPECT_EQ(venster->windowTitle(),
              QStringLiteral("Kervamo SA Werknemergegevens ") + QString::number(vorig));
    EXPECT_EQ(venster->Lverloftoeslag->text(),
              QStringLiteral("&Verloftoeslag in uren ") + QString::number(vorig));
    data::DataSet& dag = *CDU->TbDag;
    // Loads every day row of the new working year; the first row must fall in that year, showing
    // the day table follows the choice.
    CDU->LaadAlleDagRijen(venster->Jaar().WerkjaarBegin, venster->Jaar().WerkjaarEinde);
    ASSERT_FALSE(dag.isEmpty());
    dag.first();
    EXPECT_EQ(fb::serialToDate(dag.fieldByName(QStringLiteral("DAG")).asDateTime()).year(), vorig);

    // Cancelled: nothing changes.
    opDialoog = nullptr;
    // With `opDialoog` empty the modal handler returns Rejected, so the year stays as it was.
    venster->MIJaarkeuze->trigger();
    EXPECT_EQ(venster->Jaar().Werkjaar, vorig);
}

TEST_F(HoofdvensterTest, TheDayAdministrationLoadsTheEmployeesYear) {
    Druk(Nav::Next); // Berg, one appointment
    // The day administration button loads the working year's days for the current employee into
    // Jaar().
    venster->BDagenadministratie->click();
    EXPECT_TRUE(JaarDagenGeladen(venster->Jaar()));
    EXPECT_EQ(venster->Jaar().JaarDagenHouder.Werknemernummer, Nummer());
    EXPECT_EQ(venster->Jaar().AantalJaarAanstellingen, 1);
    // Expects no range to be left on the day table after loading.
    EXPECT_FALSE(CDU->TbDag->hasRange());
    int gevuld = 0;
    // Counts the day records that differ from a default-constructed one, which are the days
    // holding data.
    for (const TDagRecord& d : venster->Jaar().JaarDagen) {
        gevuld += d != TDagRecord{} ? 1 : 0;
    }
    EXPECT_GT(gevuld, 200); // a working year of booked days
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

// The year transition's confirmation offers Help on its own topic; any answer but Yes stops.
TEST_F(HoofdvensterTest, TheYearTransitionsConfirmationOffersHelp) {
    dialogs.answer(sys::Button::Yes); // a backup has been made
    // The second answer goes to the confirmation; No stops the transition there.
    dialogs.answer(sys::Button::No);
    venster->MIJaarovergang->trigger();
    ASSERT_EQ(dialogs.shown().size(), 2u) << dialogs.texts().join('|').toStdString();
    // The first message asks about a backup; the second is the confirmation.
    const auto& vraag = dialogs.shown()[1];
    EXPECT_TRUE(vraag.text.startsWith(QStringLiteral("Jaarovergang van ")));
    EXPECT_EQ(vraag.buttons, sys::Button::Yes | sys::Button::No | sys::Button::Help);
    // Context 4340 ties the confirmation's Help button to its own topic.
    EXPECT_EQ(vraag.helpContext, 4340);
    // No VERLOF rows exist for the next year, showing that nothing was carried over.
    EXPECT_EQ(
        Waarde(QStringLiteral("select count(*) from VERLOF where JAAR = ?"), {jaar + 1}).toInt(),
        0);
}

// The window's widgets go after its own part: while they go, the application's focus changes
// may no longer reach it.
TEST_F(HoofdvensterTest, NoFocusChangeReachesTheWindowWhileItsWidgetsGo) {
    // Spion is a child of the window, so it is deleted among the window's children after the
    // window's own destructor has run.
    struct Spion final : QWidget {
        Spion(QWidget* ouder, QObject* venster, bool& verbonden)
            : QWidget(ouder)
            , venster_(venster)
            , verbonden_(verbonden) {}
        // disconnect returns true only if some signal of qApp was still connected to the window,
        // so `verbonden` records whether one was.
        ~Spion() override { verbonden_ = QObject::disconnect(qApp, nullptr, venster_, nullptr); }
        QObject* venster_;
        bool& verbonden_;
    };
    bool verbonden = true;
    // Owned by the window and deleted with it.
    new Spion(venster, venster, verbonden);
    // Giving a page control the focus involves the window in the application's focus state before
    // it is deleted.
    Focus(Kind<QWidget>("PCAanstellingen"));
    delete venster;
    // Cleared, so that the modal handler can no longer make the deleted window active.
    venster = nullptr;
    EXPECT_FALSE(verbonden);
}

TEST_F(HoofdvensterTest, ANewEmptyDatabaseIsACopyOfTheTemplate) {
    // The program folder is `map`, so the template is put in the DATASTRUC folder below it, where
    // this test expects the command to find it.
    ASSERT_TRUE(QDir().mkpath(map.filePath(QStringLiteral("DATASTRUC"))));
    ASSERT_TRUE(QFile::copy(testutils::templateFile(),
                            map.filePath(QStringLiteral("DATASTRUC/DATASTRUC_KV.kdb"))));
    const QString nieuw = map.filePath(QStringLiteral("nieuw.kdb"));

    // The scripted save dialog returns this path.
    dialogs.answerFile(nieuw);
    venster->MINieuwleegdatabestand1->trigger();
    // The new file must have exactly the template's size.
    EXPECT_EQ(QFileInfo(nieuw).size(), QFileInfo(testutils::templateFile()).size());
    ASSERT_EQ(dialogs.shown().size(), 2u);
    // The command asks about an existing file itself: the save dialog does not ask as well.
    EXPECT_EQ(dialogs.shown()[0].type, testutils::ScriptedDialogs::Shown::Type::SaveFile);
    // The save dialog is asked not to warn about overwriting, because the command asks about an
    // existing file itself.
    EXPECT_FALSE(dialogs.shown()[0].asksOverwrite);
    EXPECT_TRUE(dialogs.shown()[1].text.startsWith(
        QStringLiteral("Het nieuwe, lege databestand is aangemaakt.\n\rNaam: ") + nieuw));

    // The open database is never replaced.
    dialogs.clear();
    // Choosing the open database's own file must be refused with a message and leave both the data
    // and the file untouched.
    dialogs.answerFile(db.path());
    venster->MINieuwleegdatabestand1->trigger();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_TRUE(dialogs.shown()[1].text.contains(QStringLiteral("is het geopende databestand")));
    EXPECT_TRUE(CDU->TbWerknemer->recordCount() > 0);
    EXPECT_EQ(QFileInfo(db.path()).size(), QFileInfo(testutils::demoFile()).size());

    // An existing file stays when the answer is No; a cancelled choice does nothing.
    QFile::resize(nieuw, 10);
    dialogs.clear();
    dialogs.answerFile(nieuw);
    // No answers the overwrite question, so the file must keep its shrunk size.
    dialogs.answer(sys::Button::No);
    venster->MINieuwleegdatabestand1->trigger();
    EXPECT_EQ(QFileInfo(nieuw).size(), 10);
    EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("Bestand ") + nieuw +
                                           QStringLiteral(" bestaat al. Mag deze gewist worden?"));
    dialogs.clear();
    // No file is queued this time, so the save dialog gives no file and the command is expected to
    // stop after it.
    venster->MINieuwleegdatabestand1->trigger();
    EXPECT_EQ(dialogs.shown().size(), 1u); // the save dialog only
}

TEST_F(HoofdvensterTest, TheOptionButtonsShowTheOptionsOnTheirPage) {
    QStringList paginas;
    // Records the options dialog's current page each time it is shown, and checks that the shared
    // options instance is the one shown.
    opDialoog = [&](QDialog& d) {
        EXPECT_EQ(&d, DOpties.get());
        paginas << DOpties->PCOpties->currentWidget()->objectName();
        return QDialog::Rejected;
    };
    // BOpties is expected to open the general page, while Opties2 and the menu item open the
    // sickness days page.
    QTest::mouseClick(venster->BOpties, Qt::LeftButton);
    QTest::mouseClick(venster->Opties2, Qt::LeftButton);
    venster->MIOpties->trigger();
    EXPECT_EQ(paginas, (QStringList{QStringLiteral("TSAlgemeen"), QStringLiteral("TSZiektedagen"),
                                    QStringLiteral("TSZiektedagen")}));
}

TEST_F(HoofdvensterTest, ClosingSavesWhatIsPendingAndClosesTheDatabase) {
    const int nummer = Nummer();
    // The spin box value is set without the dialog being shown.
    DOpties->SEDuurTaakcyclus->setValue(3); // changed in the dialog, stored on closing
    Focus(venster->ENaam);
    QTest::keyClick(venster->ENaam, Qt::Key_End);
    QTest::keyClicks(venster->ENaam, QStringLiteral("-Vos"));
    // Closing from the menu must hide the window, store the typed name and close the connection,
    // all without asking anything.
    venster->MIAfsluiten->trigger();
    EXPECT_FALSE(venster->isVisible());
    EXPECT_FALSE(CDU->IBDatabase1.isConnected());
    EXPECT_EQ(
        Waarde(QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = ?"), {nummer})
            .toString(),
        QStringLiteral("Bakker-Vos"));
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

// Closing with a refused change: the conflict is told, but the name the database accepted is
// committed, not cancelled with the refused address.
TEST_F(HoofdvensterTest, ClosingKeepsWhatTheDatabaseAcceptedNextToAConflict) {
    const int nummer = Nummer();
    // Two pending changes are made, the place on the address page and a name suffix, so the
    // closing has two rows to store.
    venster->PCAanstellingen->setCurrentWidget(venster->TSNAW);
    Focus(venster->DBEPlaats);
    QTest::keyClick(venster->DBEPlaats, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(venster->DBEPlaats, QStringLiteral("Ede"));
    Focus(venster->ENaam);
    QTest::keyClick(venster->ENaam, Qt::Key_End);
    QTest::keyClicks(venster->ENaam, QStringLiteral("-Vos"));
    {
        // A second attachment commits another place for the same NAW row, so the window's update
        // of the place conflicts.
        fb::Attachment ander;
        ander.connect(db.params());
        fb::Transaction tx(ander);
        fb::execute(tx, QStringLiteral("update NAW set PLAATS = 'Epe' where WERKNEMERNUMMER = ?"),
                    {nummer});
        tx.commit();
    }
    // Closing applies both changes: the name is expected to be stored, while the place update is
    // refused.
    venster->MIAfsluiten->trigger();

    EXPECT_FALSE(CDU->IBDatabase1.isConnected());
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join('|').toStdString();
    // The only message is the standard reconcile message that SetUp installed.
    EXPECT_EQ(dialogs.shown()[0].text, StandaardReconcileMelding());
    EXPECT_EQ(
        Waarde(QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = ?"), {nummer})
            .toString(),
        QStringLiteral("Bakker-Vos"));
    // The other user's place stays in the database.
    EXPECT_EQ(Waarde(QStringLiteral("select PLAATS from NAW where WERKNEMERNUMMER = ?"), {nummer})
                  .toString(),
              QStringLiteral("Epe"));
}

// ---- What the pages hold when the window lets go of its data ----------------------------------

// One page's typing, left in edit in its data set of the employee tree (Tab writes the field,
// nothing posts the row), and the query that counts 1 once it is stored (parameters: the
// employee's number; %1 is the working year).
struct PaginaInvoer {
    // The case name, also used in the generated test name.
    const char* naam;
    // Leaves typing in edit on one page without posting its row.
    std::function<void(TFWerknemer&)> typ;
    // A count query that returns 1 once the typing is stored; its one parameter is the employee
    // number and %1 is replaced by the working year.
    const char* opgeslagen;
};

// The two ways the program ends: the menu item, or the termination signal path.
enum class Einde { Afsluiten, Signaal };

// With `vervang` true, Ctrl+A selects the text so the new text replaces it; otherwise End moves
// the cursor so the text is appended.
void TypEnTab(widgets::DBLineEdit* veld, const QString& tekst, bool vervang) {
    veld->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(veld, vervang ? Qt::Key_A : Qt::Key_End,
                    vervang ? Qt::ControlModifier : Qt::NoModifier);
    QTest::keyClicks(veld, tekst);
    // Tab leaves the control, which writes the text to its field but posts nothing.
    QTest::keyClick(veld, Qt::Key_Tab);
}

// One case per page of the employee tree; the index into this array is the first test parameter.
const PaginaInvoer kPaginaInvoer[] = {
    {"Werknemer", [](TFWerknemer& v) { TypEnTab(v.ENaam, QStringLiteral(" bis"), false); },
     "select count(*) from WERKNEMER where WERKNEMERNUMMER = ? and NAAM = 'Bakker bis'"},
    {"NAW",
     [](TFWerknemer& v) {
         // The page is made current first, so that its controls are visible and can take the
         // focus.
         v.PCAanstellingen->setCurrentWidget(v.TSNAW);
         TypEnTab(v.DBEAdres, QStringLiteral(" bis"), false);
     },
     "select count(*) from NAW where WERKNEMERNUMMER = ? and ADRES like '% bis'"},
    {"Verlof",
     [](TFWerknemer& v) {
         v.PCAanstellingen->setCurrentWidget(v.TSVerlof);
         TypEnTab(v.EUitbetaaldverlof, QStringLiteral("4"), true);
     },
     "select count(*) from VERLOF where WERKNEMERNUMMER = ? and JAAR = %1 and "
     "UITBETAALDVERLOF = 4"},
    {"Ziektegegevens",
     [](TFWerknemer& v) {
         v.PCAanstellingen->setCurrentWidget(v.TSZiektegegevens);
         TypEnTab(v.EZiektedagen1jan, QStringLiteral("7"), true);
     },
     "select count(*) from VERLOF where WERKNEMERNUMMER = ? and JAAR = %1 and "
     "ZIEKTEDAGENTOT1JAN = 7"},
    {"Aanstellingen",
     [](TFWerknemer& v) {
         v.PCAanstellingen->setCurrentWidget(v.TSAanstellingen);
         auto* grid = v.DBGAanstellingsgegevens;
         // An ASSERT inside this void lambda only returns from the lambda, leaving the rest of the
         // test to run.
         ASSERT_GT(grid->model()->rowCount(), 0);
         grid->setFocus(Qt::TabFocusReason);
         // Row 0, column 3 is the contract hours column of the first appointment.
         grid->setCurrentIndex(grid->model()->index(0, 3)); // Contracturen
         // F2 opens the cell editor, which takes the focus, so the following keys go to
         // focusWidget() rather than to the grid.
         QTest::keyClick(grid, Qt::Key_F2);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
         QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("31"));
         // Return ends the cell editor and writes the value to its field, leaving the appointment
         // row in edit.
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         QApplication::processEvents();
     },
     "select count(*) from AANSTELLINGEN where WERKNEMERNUMMER = ? and CONTRACTUREN = 31"},
};

// The parameter is a case index into kPaginaInvoer together with the way the program ends.
class PaginaBewaardTest : public HoofdvensterTest,
                          public ::testing::WithParamInterface<std::tuple<int, Einde>> {
protected:
    void TearDown() override {
        sys::setUnattended(false); // a signal makes the program answer nothing
        HoofdvensterTest::TearDown();
    }
};

// Closing the window, from the menu or by a termination signal, stores what a page still
// holds in edit in any data set of the employee tree, without a question.
TEST_P(PaginaBewaardTest, ClosingStoresWhatThePageHolds) {
    // The case index and the ending for this instance of the test.
    const auto [index, einde] = GetParam();
    const PaginaInvoer& invoer = kPaginaInvoer[index];
    const int nummer = Nummer();
    const int werkjaar = CDU->Werkjaar;
    invoer.typ(*venster);
    // Confirms that the typing left a pending change, so the count query can only find the value
    // if the closing stored it.
    ASSERT_TRUE(CDU->WerknemersGewijzigd());
    if (einde == Einde::Afsluiten) {
        venster->MIAfsluiten->trigger();
    } else {
        // Runs the program's termination signal path instead of the menu item.
        KVSAEindigtOpSignaal();
    }
    EXPECT_FALSE(venster->isVisible());
    EXPECT_FALSE(CDU->IBDatabase1.isConnected());
    // %1 is filled with the working year read before the closing, while the database was still
    // open.
    const QString opgeslagen = QString::fromUtf8(invoer.opgeslagen)
                                   .replace(QStringLiteral("%1"), QString::number(werkjaar));
    EXPECT_EQ(Waarde(opgeslagen, {nummer}).toInt(), 1);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

// Every case is combined with both endings: 5 pages times 2 endings gives 10 tests.
INSTANTIATE_TEST_SUITE_P(
    Paginas, PaginaBewaardTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kPaginaInvoer))),
                       ::testing::Values(Einde::Afsluiten, Einde::Signaal)),
    [](const ::testing::TestParamInfo<PaginaBewaardTest::ParamType>& p) {
        // The generated name joins the page name and the ending, for example the leave page with
        // the signal ending.
        return std::string(kPaginaInvoer[std::get<0>(p.param)].naam) +
               (std::get<1>(p.param) == Einde::Afsluiten ? "Afsluiten" : "Signaal");
    });

// The year choice and the administration tool let go of the data too: what the leave page
// holds is stored first.
TEST_F(HoofdvensterTest, TheYearChoiceAndTheToolStoreWhatTheLeavePageHolds) {
    frmAdminTool = new TfrmAdminTool(venster);
    const int nummer = Nummer();
    const int werkjaar = CDU->Werkjaar;
    const QString opgeslagen = QStringLiteral(
        "select UITBETAALDVERLOF from VERLOF where WERKNEMERNUMMER = ? and JAAR = %1");
    venster->PCAanstellingen->setCurrentWidget(venster->TSVerlof);
    // Each command is given its own hours value, so the value read after each pass can only come
    // from that pass.
    const struct {
        QAction* commando;
        const char* uren;
    } gevallen[] = {{venster->MIJaarkeuze, "5"}, {venster->Backupmaken1, "6"}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.uren);
        // The tool is rejected while the database must be closed; any other modal dialog, the year
        // choice, is accepted without changing the year.
        opDialoog = [&](QDialog& d) {
            if (&d == frmAdminTool) {
                EXPECT_FALSE(CDU->IBDatabase1.isConnected());
                return int(QDialog::Rejected);
            }
            return int(QDialog::Accepted); // the year choice keeps the year
        };
        // Leaves the paid leave hours in edit on the leave page before each command runs.
        TypEnTab(venster->EUitbetaaldverlof, QString::fromLatin1(g.uren), true);
        g.commando->trigger();
        // The hours are expected to be stored by the time the command returns.
        EXPECT_EQ(Waarde(opgeslagen.arg(werkjaar), {nummer}).toDouble(),
                  QString::fromLatin1(g.uren).toDouble());
    }
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
    delete frmAdminTool;
}

// While the tool holds the database the window shows no employee: no text, no date, no row.
TEST_F(HoofdvensterTest, WhileTheToolHoldsTheDatabaseTheWindowShowsNoEmployee) {
    frmAdminTool = new TfrmAdminTool(venster);
    // Before the tool is opened, both date controls are confirmed to show something, so the empty
    // check below means something.
    ASSERT_FALSE(venster->DBDateTimePicker1->text().isEmpty());
    ASSERT_FALSE(venster->EGeboortedatum->text().isEmpty());
    QStringList gevuld;
    opDialoog = [&](QDialog&) {
        // Each page is made current in turn, with events processed, before the controls are read.
        for (QWidget* pagina : {venster->TSAanstellingen, venster->TSNAW, venster->TSVerlof,
                                venster->TSZiektegegevens}) {
            venster->PCAanstellingen->setCurrentWidget(pagina);
            QApplication::processEvents();
        }
        // Records every non-empty line edit in the central widget as parent/name=text for the
        // failure output.
        for (const auto* e : venster->centralWidget()->findChildren<QLineEdit*>()) {
            if (!e->text().isEmpty()) {
                gevuld << e->parentWidget()->objectName() + QLatin1Char('/') + e->objectName() +
                              QLatin1Char('=') + e->text();
            }
        }
        // Every grid that still has rows is recorded as well.
        for (const auto* g : venster->centralWidget()->findChildren<widgets::DBGrid*>()) {
            if (g->model()->rowCount() > 0) {
                gevuld << g->objectName();
            }
        }
        return int(QDialog::Rejected);
    };
    venster->Backupmaken1->trigger();
    EXPECT_TRUE(gevuld.isEmpty()) << gevuld.join(QLatin1Char('|')).toStdString();
    // Back with the data, every control shows the employee again.
    EXPECT_FALSE(venster->DBDateTimePicker1->text().isEmpty());
    EXPECT_FALSE(venster->EGeboortedatum->text().isEmpty());
    delete frmAdminTool;
}

// ---- A role that may only read ---------------------------------------------------------------

class AlleenLezenTest : public HoofdvensterTest {
protected:
    // Logs on in the read-only reporting role.
    QString Gebruiker() const override { return QStringLiteral("RAPPORT"); }
};

TEST_F(AlleenLezenTest, NoControlAndNoNavigatorButtonChangesAnything) {
    // "Rapporteur Verlofdagen": reads employees, appointments, leave and days; writes nothing.
    EXPECT_EQ(venster->PCAanstellingen->count(), 4);
    // The sickness page is taken out of the tab widget, not just disabled: indexOf returns -1.
    EXPECT_EQ(venster->PCAanstellingen->indexOf(venster->TSZiektegegevens), -1);
    const QString naam = venster->ENaam->text();

    for (QTabWidget* tabs : {venster->PCAanstellingen}) {
        for (int p = 0; p < tabs->count(); ++p) {
            tabs->setCurrentIndex(p);
            QApplication::processEvents();
            // Typing is tried in every visible line edit; a control passes when it is read-only,
            // unbound, bound to a read-only field or on a link that cannot modify.
            for (auto* e : venster->findChildren<widgets::DBLineEdit*>()) {
                if (!e->isVisible()) {
                    continue;
                }
                Focus(e);
                QTest::keyClicks(e, QStringLiteral("12"));
                QTest::keyClick(e, Qt::Key_Delete);
                EXPECT_TRUE(e->isReadOnly() || !e->field() || e->field()->isReadOnly() ||
                            !e->dataLink()->canModify())
                    << e->objectName().toStdString();
            }
            for (auto* r : venster->findChildren<widgets::DBRadioGroup*>()) {
                if (r->isVisible()) {
                    // The last and then the first radio button are clicked, which would change the
                    // value if the group allowed it.
                    QTest::mouseClick(r->button(r->items().size() - 1), Qt::LeftButton);
                    QTest::mouseClick(r->button(0), Qt::LeftButton);
                }
            }
            for (auto* d : venster->findChildren<TDBDateTimePicker*>()) {
                if (d->isVisible()) {
                    Focus(d);
                    // Key_Up and a typed date are tried on each visible date picker.
                    QTest::keyClick(d, Qt::Key_Up);
                    QTest::keyClicks(d, QStringLiteral("01-01-2000"));
                }
            }
            for (auto* g : venster->findChildren<widgets::DBGrid*>()) {
                if (g->isVisible() && g->model()->rowCount() > 0) {
                    Focus(g);
                    // The cell in column 1 of the first row is opened with F2 and typed into.
                    g->setCurrentIndex(g->model()->index(0, 1));
                    QTest::keyClick(g, Qt::Key_F2);
                    QTest::keyClicks(g->viewport(), QStringLiteral("5"));
                    QTest::keyClick(g, Qt::Key_Return);
                }
            }
            auto* afdeling = venster->DBEAfdeling;
            Focus(afdeling);
            QTest::keyClicks(afdeling, QStringLiteral("Balie"));
            // After all these attempts on the page, the data set must still be in browse state.
            EXPECT_EQ(Werknemers().state(), data::DataSetState::Browse);
        }
    }
    // The navigator's change buttons must be disabled; they are clicked anyway, with Yes queued in
    // case a delete question appears.
    for (Nav k : {Nav::Insert, Nav::Delete, Nav::Edit}) {
        EXPECT_FALSE(venster->DBNWerknemer->button(k)->isEnabled());
        dialogs.answer(sys::Button::Yes);
        venster->DBNWerknemer->click(k);
    }
    // Moving forth and back would apply any cached change, so the checks below also cover changes
    // the attempts might have left.
    Druk(Nav::Next);
    Druk(Nav::Prior);

    EXPECT_EQ(Werknemers().changeCount(), 0);
    EXPECT_EQ(Werknemers().state(), data::DataSetState::Browse);
    EXPECT_EQ(Werknemers().recordCount(), 25);
    EXPECT_EQ(venster->ENaam->text(), naam);
    // The count through another attachment shows nothing was inserted or deleted.
    EXPECT_EQ(Waarde(QStringLiteral("select count(*) from WERKNEMER")).toInt(), 25);
    // Read-only data shows in the sand colour; what the role may not read is gone.
    EXPECT_EQ(venster->ENaam->palette().color(QPalette::Base), QColor(255, 255, 225));
    EXPECT_FALSE(venster->BBewerk->isVisible());
    EXPECT_FALSE(venster->MIZiektegegevens->isVisible());
    EXPECT_FALSE(venster->MIInroostering->isVisible());
    EXPECT_TRUE(venster->BDagenadministratie->isVisible());
}

// ---- A role the database refuses a change -----------------------------------------------------

class RoosterTest : public HoofdvensterTest {
protected:
    // Logs on in a role that the database refuses changes to employee data.
    QString Gebruiker() const override { return QStringLiteral("ROOSTER"); }
};

// A change the user has no right to make is told once; then the window shows what the database
// holds, and neither the next moves nor closing tell it again.
TEST_F(RoosterTest, ARefusedChangeIsToldOnceAndUndone) {
    // Positions the data set on the employee with this name; its department must be Magazijn
    // before the test starts.
    ASSERT_TRUE(Werknemers().locate(QStringLiteral("NAAM"), {QStringLiteral("Visser")}));
    const int nummer = Nummer();
    ASSERT_EQ(venster->DBEAfdeling->currentText(), QStringLiteral("Magazijn"));
    Focus(venster->DBEAfdeling);
    QTest::keyClick(venster->DBEAfdeling, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(venster->DBEAfdeling, QStringLiteral("Verkoop"));
    // Moving away applies the department change, which the database refuses; exactly one message
    // tells the user so.
    Druk(Nav::First);
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("U heeft geen rechten")))
        << dialogs.shown()[0].text.toStdString();
    // The refused change is not left in the cache.
    EXPECT_EQ(Werknemers().changeCount(), 0);

    // Last comes back to the same employee, which is last in name order; it shows the department
    // the database holds.
    Druk(Nav::Last);
    EXPECT_EQ(Nummer(), nummer);
    EXPECT_EQ(venster->DBEAfdeling->currentText(), QStringLiteral("Magazijn"));
    Druk(Nav::First);
    // Neither the moves nor closing add a message: the count stays at the one from the refusal.
    venster->MIAfsluiten->trigger();
    EXPECT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(
        Waarde(QStringLiteral("select AFDELING from WERKNEMER where WERKNEMERNUMMER = ?"), {nummer})
            .toString(),
        QStringLiteral("Magazijn"));
}

// The year transition needs rights on every employee and a role that changes the leave and the
// days: for a reporting role the command is disabled, and reached another way it is refused with
// what the role lacks.
TEST_F(AlleenLezenTest, TheYearTransitionIsRefusedWithTheRightsTheRoleLacks) {
    // For the reporting role the year transition item is disabled.
    EXPECT_FALSE(venster->MIJaarovergang->isEnabled());
    // The greyed item says why, in its tool tip and on the status line.
    const QString waarom = QStringLiteral("U mag de jaarovergang niet uitvoeren. Uw rol mag de "
                                          "verlofgegevens niet wijzigen. Uw rol mag de "
                                          "dagenadministratie niet wijzigen.");
    // The tool tip and status tip hold the reasons on one line; the error message below gives the
    // same reasons on separate lines.
    EXPECT_EQ(venster->MIJaarovergang->toolTip(), waarom);
    EXPECT_EQ(venster->MIJaarovergang->statusTip(), waarom);
    // Tool tips must be switched on for the File menu, or the item's tool tip would never show.
    EXPECT_TRUE(venster->Bestand->toolTipsVisible());
    // The mouse on the greyed item shows the reason on the status line, until it leaves the item
    // or the menu closes.
    QMenuBar* balk = venster->menuBar();
    QMenu* bestand = venster->Bestand;
    // A click on the File menu's title in the menu bar opens that menu.
    QTest::mouseClick(balk, Qt::LeftButton, {},
                      balk->actionGeometry(bestand->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bestand));
    // Moves the mouse to the centre of one item in the open menu and lets the hover events run.
    const auto wijs = [bestand](QAction* item) {
        QTest::mouseMove(bestand, bestand->actionGeometry(item).center());
        QApplication::processEvents();
    };
    wijs(venster->MIJaarovergang);
    EXPECT_EQ(venster->statusBar()->currentMessage(), waarom);
    wijs(venster->MIJaarkeuze);
    // Hovering an item without that status tip clears the message again.
    EXPECT_EQ(venster->statusBar()->currentMessage(), QString());
    wijs(venster->MIJaarovergang);
    EXPECT_EQ(venster->statusBar()->currentMessage(), waarom);
    // Escape closes the menu, and the message must be gone as well.
    QTest::keyClick(bestand, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(bestand->isVisible());
    EXPECT_EQ(venster->statusBar()->currentMessage(), QString());
    // Calls the click handler directly, bypassing the disabled action.
    MIJaarovergangClick(venster);
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("U mag de jaarovergang niet uitvoeren.\nUw rol mag de "
                             "verlofgegevens niet wijzigen.\nUw rol mag de dagenadministratie "
                             "niet wijzigen."));
    EXPECT_EQ(dialogs.shown()[0].kind, sys::MessageKind::Error);
    // The working year is unchanged after the refusal.
    EXPECT_EQ(CDU->Werkjaar, jaar);
}

// Personnel affairs ("Administrateur Aanstellingsgegevens", every employee) may run it: the
// command is there and asks its questions.
class PersoneelszakenTest : public HoofdvensterTest {
protected:
    // Logs on in the personnel affairs role.
    QString Gebruiker() const override { return QStringLiteral("PERSONEELSZAKEN"); }
};

TEST_F(PersoneelszakenTest, TheYearTransitionIsOfferedAndAsksItsQuestions) {
    ASSERT_TRUE(venster->MIJaarovergang->isEnabled());
    dialogs.answer(sys::Button::Yes); // a backup has been made
    // No declines the confirmation, so nothing is carried over.
    dialogs.answer(sys::Button::No);
    venster->MIJaarovergang->trigger();
    ASSERT_EQ(dialogs.shown().size(), 2u) << dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(dialogs.shown()[1].text.startsWith(QStringLiteral("Jaarovergang van ")));
}

// VERLOF may run the transition but not make a backup: it is told that the database
// administrator makes the backup, and chooses to stop (No) or to go on without one (Yes). No
// door opens the administration tool for it.
class VerlofTest : public HoofdvensterTest {
protected:
    // Logs on in the role named VERLOF.
    QString Gebruiker() const override { return QStringLiteral("VERLOF"); }
};

TEST_F(VerlofTest, TheTransitionOpensNoToolAndLetsTheUserStopOrGoOnWithoutABackup) {
    frmAdminTool = new TfrmAdminTool(venster);
    // Any path to the backup page would open the tool modally and raise `dialogen`, which the
    // checks below expect to stay at zero.
    OpenBackuppagina = [](QWidget*) {
        ToonBeheerInstrument(TBeheerPagina::Backup);
    };
    // The expected question text comes from the program's own function.
    const QString vraag = JaarovergangZonderBackupVraag();

    ASSERT_TRUE(venster->MIJaarovergang->isEnabled());
    // No to the question about going on without a backup stops the transition at once.
    dialogs.answer(sys::Button::No);
    venster->MIJaarovergang->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(dialogs.shown()[0].text, vraag);
    EXPECT_EQ(dialogs.shown()[0].buttons, sys::Button::Yes | sys::Button::No);
    EXPECT_EQ(dialogen, 0); // no tool, no window at all
    EXPECT_EQ(CDU->Werkjaar, jaar);
    dialogs.clear();

    // Yes goes on without a backup, and the queued No then declines the confirmation.
    dialogs.answer(sys::Button::Yes);
    dialogs.answer(sys::Button::No); // the confirmation
    venster->MIJaarovergang->trigger();
    ASSERT_EQ(dialogs.shown().size(), 2u) << dialogs.texts().join('|').toStdString();
    EXPECT_TRUE(dialogs.shown()[1].text.startsWith(QStringLiteral("Jaarovergang van ")));
    EXPECT_EQ(dialogen, 0);
    dialogs.clear();

    // Reached another way, the tool is refused in Dutch.
    ToonBeheerInstrument(TBeheerPagina::Backup);
    // Opening the tool directly shows one refusal message instead of the tool.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, BeheerNietToegestaanTekst());
    EXPECT_EQ(dialogen, 0);
    // The global hooks are reset so that later tests start without them.
    OpenBackuppagina = nullptr;
    frmAdminTool = nullptr;
}

// The database administrator's "Nee" still opens the tool on its backup page.
TEST_F(HoofdvensterTest, TheAdministratorsNoOpensTheBackupPage) {
    // The administrator may make backups, so a No to the backup question is expected to open the
    // tool.
    frmAdminTool = new TfrmAdminTool(venster);
    OpenBackuppagina = [](QWidget*) {
        ToonBeheerInstrument(TBeheerPagina::Backup);
    };
    QWidget* pagina = nullptr;
    opDialoog = [&pagina](QDialog& d) {
        // qobject_cast matches only the tool; any other modal dialog is rejected without recording
        // a page.
        if (auto* tool = qobject_cast<TfrmAdminTool*>(&d)) {
            pagina = tool->PCAdmin->currentWidget();
        }
        return QDialog::Rejected;
    };
    // The first No answers whether a backup was made; the second declines the confirmation that
    // follows the tool.
    dialogs.answer(sys::Button::No);
    dialogs.answer(sys::Button::No); // the confirmation
    venster->MIJaarovergang->trigger();
    // The tool was shown on its backup page.
    EXPECT_EQ(pagina, frmAdminTool->tabBackup);
    OpenBackuppagina = nullptr;
    frmAdminTool = nullptr;
}

class EigenGegevensTest : public HoofdvensterTest {
protected:
    // Logs on in a role that sees only its own employee record.
    QString Gebruiker() const override { return QStringLiteral("MEDEWERKER"); }
};

TEST_F(EigenGegevensTest, OwnRecordOnlyHidesSearchSelectionAndLabel) {
    // The data set holds only the user's own record.
    EXPECT_EQ(Werknemers().recordCount(), 1);
    EXPECT_FALSE(venster->MISelectie->menuAction()->isVisible());
    // At least one of the search item and the selection menu must be disabled.
    EXPECT_FALSE(venster->MIZoeken->isEnabled() && venster->MISelectie->menuAction()->isEnabled());
    EXPECT_FALSE(venster->SBZoeken->isVisible());
    EXPECT_FALSE(venster->LLabel->isVisible());
    EXPECT_FALSE(venster->DBELabel->isVisible());
    EXPECT_FALSE(venster->MIRapporten1->menuAction()->isVisible());
    EXPECT_FALSE(venster->sbRapGen->isVisible());
    EXPECT_FALSE(venster->BDagenadministratie->isVisible());
    EXPECT_FALSE(venster->MINieuwleegdatabestand1->isEnabled()); // for the administrator only
    // Only the name-and-address page is left.
    ASSERT_EQ(venster->PCAanstellingen->count(), 1);
    EXPECT_EQ(venster->PCAanstellingen->widget(0), venster->TSNAW);
    // F3 finds no search.
    QTest::keyClick(venster->ENaam, Qt::Key_F3);
    EXPECT_EQ(dialogen, 0);
}

} // namespace
} // namespace hoofdvenstertest
