// Typing into the time cells of the roster editor and the day editor and into the date fields
// of the calendar's dialogs as people type: with colons (and the Shift before them), points,
// typos, lone modifier and function keys, and the editing and moving keys. Every sequence ends
// in the expected text or in a Dutch refusal, never in a crash.

#include "core/basis/Datumfuncties.h"
#include "core/berekening/WerknemerData.h"
#include "core/dagen/JaarDagen.h"
#include "core/dagen/Werkjaar.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/DagRecord.h"
#include "core/gegevens/OptiesRecord.h"
#include "core/gegevens/WerknemerJaar.h"
#include "core/kalender/Daglogica.h"
#include "core/rooster/Roosterlogica.h"
#include "system/Dialogs.h"
#include "system/ModalDialogs.h"
#include "testutils/ScriptedDialogs.h"
#include "ui/FormRooster.h"
#include "ui/FormVrijedagenRoostering.h"
#include "ui/FormWissen.h"
#include "ui/FormZiekmelding.h"
#include "ui/Formdag.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Types a sequence into the widget that has the focus. Characters are typed as themselves,
// ":" with Shift held as on a keyboard; a name in braces is one key alone: {Shift}, {Ctrl},
// {Alt}, {F2}, {F5}, {F12}, {BS}, {Del}, {Esc}, {Ret}, {Tab}, {Left}, {Right}, {Home}, {End};
// {Click} is a click on the current cell of the grid that has the focus.
void Typ(const QString& reeks) {
    static const std::pair<const char*, Qt::Key> kToetsen[] = {
        {"Shift", Qt::Key_Shift},  {"Ctrl", Qt::Key_Control}, {"Alt", Qt::Key_Alt},
        {"F2", Qt::Key_F2},        {"F5", Qt::Key_F5},        {"F12", Qt::Key_F12},
        {"BS", Qt::Key_Backspace}, {"Del", Qt::Key_Delete},   {"Esc", Qt::Key_Escape},
        {"Ret", Qt::Key_Return},   {"Tab", Qt::Key_Tab},      {"Left", Qt::Key_Left},
        {"Right", Qt::Key_Right},  {"Home", Qt::Key_Home},    {"End", Qt::Key_End},
    };
    for (qsizetype i = 0; i < reeks.size(); ++i) {
        QWidget* doel = QApplication::focusWidget();
        ASSERT_NE(doel, nullptr) << "no widget has the focus at " << i;
        const QChar c = reeks[i];
        if (c == u'{') {
            const qsizetype eind = reeks.indexOf(u'}', i);
            const QString naam = reeks.mid(i + 1, eind - i - 1);
            i = eind;
            if (auto* grid = qobject_cast<widgets::StringGrid*>(doel); naam == u"Click") {
                ASSERT_NE(grid, nullptr) << "a click goes to a grid";
                QTest::mouseClick(grid, Qt::LeftButton, {},
                                  grid->cellRect(grid->col(), grid->row()).center());
                continue;
            }
            bool gevonden = false;
            for (const auto& [n, toets] : kToetsen) {
                if (naam == QLatin1String(n)) {
                    QTest::keyClick(doel, toets);
                    gevonden = true;
                }
            }
            ASSERT_TRUE(gevonden) << naam.toStdString();
        } else if (c == u':') {
            QTest::keyClick(doel, ':', Qt::ShiftModifier);
        } else {
            QTest::keyClick(doel, c.toLatin1());
        }
    }
}

void Activeer(QWidget& venster) {
    venster.show();
    venster.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&venster));
}

struct Geval {
    const char* reeks;
    const char* tekst; // the cell's text after the sequence
};

// The time cells of both grids: the sequence starts on a cell holding "00:00" (or "08:00").
const Geval kTijdcellen[] = {
    {"0900{Ret}", "09:00"},
    {"09:00{Ret}", "09:00"},
    {"9:00{Ret}", "09:00"},
    {"9.00{Ret}", "09:00"},
    {"0930{Tab}", "09:30"},
    {"{Shift}{Ctrl}{Alt}{F5}{F12}", "08:00"},
    {"{Shift}0{Shift}9:{Shift}15{Ret}", "09:15"},
    {"ab{Ret}", "08:00"},
    {"1x2:3y0{Ret}", "12:30"},
    {"0900{Esc}", "08:00"},
    {"0900{BS}{BS}45{Ret}", "09:45"},
    {"1{Home}{Del}{Del}{Ret}", "00:00"},
    {"9999{Ret}", "99:99"}, // no time: refused in Dutch where the cells are read
    {"12{Left}{Right}:45{Ret}", "12:45"},
    {"7.5{Ret}", "7:5"}, // minutes of one digit: no time as written, refused where read
    // The editor opened on the cell that is already current: what is typed replaces its
    // text, and the arrows and Home still reach one digit.
    {"{Click}0930{Ret}", "09:30"},
    {"{Click}9:30{Tab}", "09:30"},
    {"{F2}0930{Ret}", "09:30"},
    {"{Ret}9.30{Ret}", "09:30"},
    {"{F2}{Home}{Right}9{Ret}", "09:00"},
    {"{Click}{End}{Left}3{Ret}", "08:03"},
};

class Toetsen : public ::testing::Test {
protected:
    void SetUp() override {
        AlleenLezen = false;
        Gebruikersrol.clear();
        Opties = TOptiesRecord{};
        Opties.InvullenAutoupdate = 0;
        Opties.ZatZondagMeeroosteren = 2;
        jaar->JaarAanstellingTabel[1] = {
            jaar->WerkjaarBegin, jaar->WerkjaarEinde, 36 * 60, 0, 1, 1, 10.0};
        jaar->AantalJaarAanstellingen = 1;
        sys::setModalHandler([](QDialog& form) {
            form.reject();
            return form.result();
        });
    }
    void TearDown() override { sys::setModalHandler({}); }

    std::unique_ptr<TWerknemerJaar> jaar = std::make_unique<TWerknemerJaar>(2008);

    testutils::ScriptedDialogs dialogs;
};

TEST_F(Toetsen, TheRosterEditorsTimeCellsTakeWhatPeopleType) {
    TFRooster f(*jaar);
    f.CBRoosterperioden->addItem(QStringLiteral(" 01-01-2008 t/m 31-12-2008"));
    f.CBRoosterperioden->setCurrentIndex(0);
    f.CBRoosterperiodenChange();
    Activeer(f);
    const int rij = RoosterRij(1, 1);
    for (const Geval& g : kTijdcellen) {
        SCOPED_TRACE(g.reeks);
        f.SGRooster->setCell(1, rij, QStringLiteral("08:00"));
        f.SGRooster->setCurrent(2, rij);
        f.SGRooster->setCurrent(1, rij);
        f.SGRooster->setFocus();
        Typ(QString::fromLatin1(g.reeks));
        f.SGRooster->commitEdit();
        EXPECT_EQ(f.SGRooster->cell(1, rij), QString::fromLatin1(g.tekst));
    }
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
    // The same on the cell that "Bestaand rooster opvragen" leaves current (it says that the
    // empty roster it finds has too few hours).
    f.MIBestaandroosteropvragen->trigger();
    f.SGRooster->setFocus();
    Typ(QStringLiteral("{Click}0930{Ret}"));
    EXPECT_EQ(f.SGRooster->cell(f.SGRooster->col(), f.SGRooster->row()), QStringLiteral("09:30"));
}

TEST_F(Toetsen, TheDayEditorsTimeCellsTakeWhatPeopleType) {
    TFDag f(*jaar);
    f.HuidigeDag = 13;
    jaar->DagKladRecord = TDagRecord{};
    f.ToonDag(jaar->DagKladRecord);
    Activeer(f);
    for (const Geval& g : kTijdcellen) {
        SCOPED_TRACE(g.reeks);
        f.SGDag->setCell(kolBegin, rijVerlof, QStringLiteral("08:00"));
        f.SGDag->setCurrent(kolEind, rijVerlof);
        f.SGDag->setCurrent(kolBegin, rijVerlof);
        f.SGDag->setFocus();
        Typ(QString::fromLatin1(g.reeks));
        f.SGDag->commitEdit();
        EXPECT_EQ(f.SGDag->cell(kolBegin, rijVerlof), QString::fromLatin1(g.tekst));
    }
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
    f.reject();
}

TEST_F(Toetsen, TheCalendarDialogsDateFieldsTakeWhatPeopleType) {
    const struct {
        const char* reeks;
        const char* datum; // the date after leaving the field ("" for the date it held)
    } gevallen[] = {
        {"14-03-2008", "14-03-2008"},
        {"{Shift}{Ctrl}{F5}{F12}", ""},
        {"14:03:2008", ""},
        {"abc", ""},
        {"31-02-2008", ""},
        {"14-03-2008{BS}{BS}{BS}{BS}2008", "14-03-2008"},
        {"14-03-2008{Home}{Del}2", "24-03-2008"},
        {"14-03-2009", "31-12-2008"}, // outside the working year: its nearest end
    };
    TFZiekmelding ziek(*jaar);
    TFVrijedagenRoostering vrij(*jaar);
    TFWissen wissen(*jaar);
    const std::pair<QDialog*, std::vector<TRoosterdatumKiezer*>> dialogen[] = {
        {&ziek, {ziek.DTPZiekmelding, ziek.DTPBetermelding}},
        {&vrij, {vrij.DTPVan, vrij.DTPTot}},
        {&wissen, {wissen.DTPvan, wissen.DTPtotenmet}},
    };
    const double begin = DatumVanJMD(2008, 3, 1);
    for (const auto& [dialoog, velden] : dialogen) {
        for (TRoosterdatumKiezer* veld : velden) {
            veld->setEnabled(true);
        }
        Activeer(*dialoog);
        for (TRoosterdatumKiezer* veld : velden) {
            for (const auto& g : gevallen) {
                SCOPED_TRACE(veld->objectName().toStdString() + " " + g.reeks);
                veld->setDateTime(begin);
                veld->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), veld);
                veld->selectAll();
                Typ(QString::fromLatin1(g.reeks));
                // Leaving the field shows its value.
                velden.front() == veld ? velden.back()->setFocus() : velden.front()->setFocus();
                const QString verwacht =
                    *g.datum ? QString::fromLatin1(g.datum) : KorteDatumTekst(begin);
                EXPECT_EQ(KorteDatumTekst(veld->dateTime()), verwacht);
                // Where one date is being typed, both show "dd-mm-yyyy".
                if (dialoog != &ziek) {
                    for (const TRoosterdatumKiezer* d : velden) {
                        EXPECT_EQ(d->displayText(), KorteDatumTekst(d->dateTime()))
                            << d->objectName().toStdString();
                    }
                }
            }
        }
        dialoog->hide();
    }
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

} // namespace

namespace {

// A program that ends on its own (a signal) registers what the user changed in the sickness
// dialog as OK would, when it is valid; an untouched proposal or dates that do not fit
// register nothing.
TEST_F(Toetsen, TheSicknessDialogKeepsAValidChangeWhenTheProgramEnds) {
    const double maart = DatumVanJMD(2008, 3, 10);
    const struct {
        const char* naam;
        bool ziek;
        bool beter;
        double eind;
        int uitkomst;
    } gevallen[] = {
        {"ticked", true, false, maart, QDialog::Accepted},
        {"untouched", false, false, maart, QDialog::Rejected},
        {"end before start", true, true, maart - 3, QDialog::Rejected},
    };
    sys::setUnattended(true);
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.naam);
        TFZiekmelding ziek(*jaar);
        ziek.DTPZiekmelding->setDateTime(maart);
        ziek.DTPBetermelding->setDateTime(maart);
        Activeer(ziek);
        ziek.CBZiekmelding->setChecked(g.ziek);
        ziek.CBBetermelding->setChecked(g.beter);
        ziek.DTPBetermelding->setDateTime(g.eind);
        ziek.close();
        EXPECT_EQ(ziek.result(), g.uitkomst);
    }
    sys::setUnattended(false);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

// A roster typed with one time that is no time ("7.5" in Wednesday's end shows "7:5"): a stray
// Escape on the grid asks first, and whichever way the editor closes, "Laatste gebruikte
// rooster Terughalen" brings the cells back as typed, the refused one included.
TEST_F(Toetsen, ARosterWithARefusedTimeIsKeptAsTypedAndEscapeAsksFirst) {
    const auto open = [this](TFRooster& f) {
        f.CBRoosterperioden->addItem(QStringLiteral(" 01-01-2008 t/m 31-12-2008"));
        f.CBRoosterperioden->setCurrentIndex(0);
        f.CBRoosterperiodenChange();
        Activeer(f);
    };
    const struct {
        int dag;
        const char* begin;
        const char* eind;
    } dagen[] = {{1, "08:00", "16:00"}, {2, "09:00", "17:30"}, {3, "08:30", "7.5"}};
    TFRooster f(*jaar);
    open(f);
    for (const auto& d : dagen) {
        for (const auto& [kolom, tekst] : {std::pair{1, d.begin}, std::pair{2, d.eind}}) {
            f.SGRooster->setCurrent(kolom, RoosterRij(1, d.dag));
            f.SGRooster->setFocus();
            Typ(QString::fromLatin1(tekst) + QStringLiteral("{Ret}"));
        }
    }
    ASSERT_EQ(f.SGRooster->cell(2, RoosterRij(1, 3)), QStringLiteral("7:5"));
    const auto getypt = [](const TFRooster& r) {
        QStringList cellen;
        for (int rij = 1; rij <= LaatsteRoosterrij; ++rij) {
            for (int kolom = 1; kolom <= LaatsteRoosterkolom; ++kolom) {
                cellen << r.SGRooster->cell(kolom, rij);
            }
        }
        return cellen;
    };
    const QStringList voor = getypt(f);

    // No: the editor stays open with the roster as it was.
    dialogs.answer(sys::Button::No);
    f.SGRooster->setFocus();
    Typ(QStringLiteral("{Esc}"));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(
        QStringLiteral("Het ingevulde rooster is niet toegepast.")));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(getypt(f), voor);
    // Yes: it closes.
    dialogs.answer(sys::Button::Yes);
    Typ(QStringLiteral("{Esc}"));
    EXPECT_EQ(dialogs.shown().size(), 2u);
    EXPECT_FALSE(f.isVisible());

    TFRooster weer(*jaar);
    open(weer);
    EXPECT_EQ(weer.SGRooster->cell(1, RoosterRij(1, 1)), QStringLiteral("00:00"));
    weer.MILaatste->trigger();
    EXPECT_EQ(getypt(weer), voor);
    weer.reject();

    // Escape on a grid as it was shown closes without a question.
    TFRooster leeg(*jaar);
    open(leeg);
    leeg.SGRooster->setFocus();
    Typ(QStringLiteral("{Esc}"));
    EXPECT_FALSE(leeg.isVisible());
    EXPECT_EQ(dialogs.shown().size(), 2u) << dialogs.texts().join('|').toStdString();
}

} // namespace
