/*
 * Tests the day calendar and its day editor on the in-memory year of `KalenderTest`. Days are
 * prepared in the buffer through `JaarDag`. The first call to `Kalender()` makes the calendar and
 * draws those days, so tests that check the cells prepare them first. Modal dialogs go to the
 * fixture's `Modaal`, which runs the `dageditor`, `optiesvenster` or `roosterresultaat` callback
 * set by the test. Loading and saving only count calls in `geladen` and `bewaard`, and `opslag`
 * decides whether a save succeeds. The tests cover cell letters and colours, the status bar,
 * typing and checking in the editor, browsing days, rights, OK and Cancel, reloading, options,
 * printing and help.
 */
#include "KalenderFixture.h"

#include "core/kalender/Kalenderlogica.h"
#include "system/Help.h"
#include "system/PrintDialogs.h"
#include "ui/RadioGroep.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

using kalendertest::KalenderTest;
using kalendertest::U;
using kalendertest::ZetRechten;

// `U` turns hours into a fraction of a day, so `U(8)` is 480/1440, about 0.333. The stamp is
// compared with the appointment's last field, 10.0.
void Werkdag(TDagRecord& dag, double stempel = 0) {
    dag.Zet(tsWerk);
    dag.Werk = {U(8), U(17), stempel};
}

// The colour in the lower right corner of a cell, away from its letter.
QColor Celkleur(const QImage& beeld, const widgets::StringGrid& grid, int kolom, int rij) {
    // Reading 3 pixels in from the lower right corner keeps the cell's letter out of the sample.
    const QRect cel = grid.cellRect(kolom, rij);
    return beeld.pixelColor(cel.right() - 3, cel.bottom() - 3);
}

// Registers itself as the global help on construction and unregisters on destruction, recording
// each context asked for. Copying is deleted so one object never registers or unregisters twice.
class NepHelp final : public sys::Help {
public:
    NepHelp() { sys::setHelp(this); }
    ~NepHelp() override { sys::setHelp(nullptr); }
    NepHelp(const NepHelp&) = delete;
    NepHelp& operator=(const NepHelp&) = delete;
    void showContext(int context) override { getoond.push_back(context); }
    std::vector<int> getoond;
};

TEST_F(KalenderTest, CellsShowTheLettersAndColoursOfTheYearBuffer) {
    Werkdag(JaarDag(1, 7));
    Werkdag(JaarDag(1, 8));
    JaarDag(1, 8).Zet(tsVerlof);
    JaarDag(1, 8).Verlof = {U(8), U(17), 0};
    JaarDag(1, 9).Zet(tsZiekte);
    JaarDag(1, 10).Vlaggen = Vlag(tsZiekte) | Vlag(tsBevallingsverlof);
    Werkdag(JaarDag(1, 11), 5.0); // stored before the appointment changed (stamp 10)
    JaarDag(1, 12).Zet(tsWeekend);
    JaarDag(1, 1).Vlaggen = Vlag(tsFeestdag);
    Werkdag(JaarDag(2, 29));
    Werkdag(JaarDag(7, 1));
    JaarDag(7, 1).Zet(tsOuderschapsverlof);
    JaarDag(7, 1).Ouderschapsverlof = {U(8), U(17), 0};

    TFDagenkalender& k = Kalender();
    // Moves the current cell to 15 June, which the table does not check, so its highlight cannot
    // colour a checked cell.
    k.SGkalender->setCurrent(15, 6);
    const QImage beeld = k.SGkalender->grab().toImage();
    using namespace kalenderkleur;
    struct Cel {
        int maand, dag;
        const char* letter;
        QColor kleur;
    };
    // Row 0 holds the year and column 0 the month names. 30 and 31 February and 31 April are not
    // days and are black. 1 January has only the holiday flag and shows "fe". 11 January is red
    // because its stamp 5.0 differs from the appointment's 10.0.
    const Cel cellen[] = {
        {1, 7, "W", Hemelsblauw}, {1, 8, "v", Limoen},    {1, 9, "", Geel},
        {1, 10, "", Groenblauw},  {1, 11, "W", Rood},     {1, 12, "|||||", Wit},
        {1, 1, "fe", Limoen},     {1, 14, "", Wit},       {2, 29, "W", Hemelsblauw},
        {2, 30, "", Zwart},       {2, 31, "", Zwart},     {4, 31, "", Zwart},
        {7, 1, "ov", Groenblauw}, {0, 0, "2008", Zilver}, {9, 0, "september", Zilver},
    };
    for (const Cel& c : cellen) {
        // `cell` takes the column first, so the day of the month is the column and the month is
        // the row.
        EXPECT_EQ(k.SGkalender->cell(c.dag, c.maand), QString::fromUtf8(c.letter))
            << c.maand << "-" << c.dag;
        EXPECT_EQ(Celkleur(beeld, *k.SGkalender, c.dag, c.maand), c.kleur)
            << c.maand << "-" << c.dag;
    }
}

TEST_F(KalenderTest, TheStatusBarShowsTheSelectedDayAndTheKeysMoveOnADay) {
    Werkdag(JaarDag(1, 11), 5.0);
    TFDagenkalender& k = Kalender();
    k.SGkalender->setCurrent(11, 1);
    EXPECT_EQ(k.SBPaneel0->text(), QStringLiteral("vrijdag 11 januari 2008"));
    EXPECT_EQ(k.SBPaneel1->text(),
              QStringLiteral("Roosterstatus: aanstellingsrecord is gewijzigd"));
    // Day numbers count from 0 at `WerkjaarBegin`, so 11 January is day 10.
    EXPECT_EQ(k.HuidigeRoosterdatum, Jaar().WerkjaarBegin + 10);

    k.SGkalender->setCurrent(30, 2);
    EXPECT_EQ(k.SBPaneel0->text(), QString());
    EXPECT_EQ(k.SBPaneel1->text(), QStringLiteral("Status: ongeldige datum"));
    dageditor = [](TFDag&) {
        ADD_FAILURE() << "the editor opened on 30 February";
    };
    // A double click on a non-day opens no editor, and the last valid day stays as the roster
    // date.
    QTest::mouseDClick(k.SGkalender, Qt::LeftButton, {}, k.SGkalender->cellRect(30, 2).center());
    EXPECT_EQ(FDag, nullptr);
    EXPECT_EQ(k.HuidigeRoosterdatum, Jaar().WerkjaarBegin + 10);

    // With no appointments left, the roster status is empty after its label.
    Jaar().AantalJaarAanstellingen = 0;
    k.SGkalender->setCurrent(28, 2);
    EXPECT_EQ(k.SBPaneel1->text(), QStringLiteral("Roosterstatus: "));

    // A letter key or space moves to the next day and does not edit. From 28 February, X goes to
    // 29 February, and space goes on to 1 March, column 1 of row 3.
    QTest::keyClick(k.SGkalender, Qt::Key_X);
    EXPECT_EQ(k.SGkalender->col(), 29);
    QTest::keyClick(k.SGkalender, Qt::Key_Space);
    EXPECT_EQ(k.SGkalender->col(), 1);
    EXPECT_EQ(k.SGkalender->row(), 3);
    EXPECT_EQ(k.SBPaneel0->text(), QStringLiteral("zaterdag 1 maart 2008"));
    k.SGkalender->setCurrent(31, 12);
    // On 31 December there is no next day, so the key neither moves nor writes into the cell.
    QTest::keyClick(k.SGkalender, Qt::Key_A);
    EXPECT_EQ(k.SGkalender->col(), 31);
    EXPECT_EQ(k.SGkalender->row(), 12);
    EXPECT_EQ(k.SGkalender->cell(31, 12), QString()) << "the calendar does not edit";
}

TEST_F(KalenderTest, TheDayEditorStoresTypedTimesWithOk) {
    Opties.InvullenAutoupdate = 1; // begin and end typed, the duration worked out
    OpenDag(1, 14, [](TFDag& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Daggegevens  (maandag 14-01-2008)"));
        // Each `Typ` leaves the previous cell, and leaving a cell writes it. The flex duration
        // 04:30 appears once the overtime begin is typed.
        Typ(f, kolBegin, rijFlex, QStringLiteral("0800"));
        Typ(f, kolEind, rijFlex, QStringLiteral("1230"));
        Typ(f, kolBegin, rijOverwerk, QStringLiteral("1230"));
        EXPECT_EQ(f.SGDag->cell(kolDuur, rijFlex), QStringLiteral("04:30"));
        Typ(f, kolEind, rijOverwerk, QStringLiteral("1300"));
        // `BitBtn2` accepts the day and stores it in the buffer.
        QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
    });
    const TDagRecord& dag = JaarDag(1, 14);
    EXPECT_EQ(dag.Vlaggen, Vlag(tsFlex) | Vlag(tsOverwerk));
    EXPECT_EQ(dag.Flex.Begin, U(8));
    EXPECT_EQ(dag.Flex.Eind, U(12, 30));
    // The overtime end is still open in its cell when OK is pressed.
    EXPECT_EQ(dag.Overwerk.Eind, U(13)) << "the open cell was written before reading";
    EXPECT_EQ(Kalender().SGkalender->cell(14, 1), QStringLiteral("F"));
    EXPECT_TRUE(Kalender().SBVerwerken->isEnabled());
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(KalenderTest, AnInvalidDayKeepsTheEditorOpenWithTheFirstRulesMessage) {
    Werkdag(JaarDag(1, 14));
    // The copy makes this work day part of the original, so cancelling must leave the buffer equal
    // to it.
    Jaar().JaarDagenOrigineel = Jaar().JaarDagen;
    OpenDag(1, 14, [this](TFDag& f) {
        f.CBWijzig->setChecked(true); // the contract hours may now be changed
        EXPECT_TRUE(f.Wijzigmodus);
        EXPECT_TRUE(f.CBControleerRooster->isChecked());
        // With the contract hours editable, an end of 16:00 breaks the work duration. OK shows the
        // message and keeps the editor open.
        Typ(f, kolEind, rijWerk, QStringLiteral("1600"));
        QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(dialogs.texts(),
                  QStringList{QStringLiteral("Daggegevens zijn onjuist: Onjuiste werkduur.")});

        dialogs.clear();
        // Two faults now: the flex begin 99:99 and the work end set back to 17:00. Only the first
        // rule that fails gives its message.
        Typ(f, kolBegin, rijFlex, QStringLiteral("9999"));
        Typ(f, kolEind, rijWerk, QStringLiteral("1700"));
        QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Daggegevens zijn onjuist: Onjuiste "
                                                              "tijd \"99:99\" als begintijd van "
                                                              "Flexuren.")});
        // `BitBtn1` cancels, so the buffer keeps its original and nothing is marked to process.
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(Jaar().JaarDagen, Jaar().JaarDagenOrigineel);
    EXPECT_FALSE(Kalender().SBVerwerken->isEnabled());
}

TEST_F(KalenderTest, CancelAfterThreeNextPressesRestoresEveryDay) {
    Opties.InvullenAutoupdate = 1;
    const TJaarDagen voor = Jaar().JaarDagen;
    OpenDag(1, 14, [this](TFDag& f) {
        // Three rounds of flex from 9 to 11, on 14, 15 and 16 January. Next stores each day in the
        // buffer while the editor stays open.
        for (int i = 0; i < 3; ++i) {
            Typ(f, kolBegin, rijFlex, QStringLiteral("0900"));
            Typ(f, kolEind, rijFlex, QStringLiteral("1100"));
            // Leaving the cell works out the duration; the day buttons do not.
            QTest::keyClick(f.SGDag, Qt::Key_Tab);
            EXPECT_EQ(f.SGDag->cell(kolDuur, rijFlex), QStringLiteral("02:00"));
            EXPECT_EQ(f.SGDag->col(), kolBegin);
            // Tab writes the end cell and moves to the begin column of the next row.
            EXPECT_EQ(f.SGDag->row(), rijOnderbreking);
            QTest::mouseClick(f.BVolgende, Qt::LeftButton);
        }
        EXPECT_EQ(f.HuidigeDag, Dag(1, 17)) << dialogs.texts().join('|').toStdString();
        EXPECT_EQ(FDagenkalender->HuidigeRoosterdatum, Jaar().WerkjaarBegin + Dag(1, 17));
        for (int d = 14; d <= 16; ++d) {
            EXPECT_EQ(JaarDag(1, d).Flex.Eind, U(11)) << d;
        }
        // The new day, 17 January, shows empty times.
        EXPECT_EQ(f.SGDag->cell(kolBegin, rijFlex), QStringLiteral("00:00"));
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    });
    // Cancelling after three Next presses puts back every day changed in this session, not only
    // the current one.
    EXPECT_EQ(Jaar().JaarDagen, voor);
    EXPECT_EQ(Kalender().SGkalender->col(), 17) << "the calendar follows to the editor's day";
    EXPECT_FALSE(Kalender().SBVerwerken->isEnabled());
}

TEST_F(KalenderTest, BrowsingThroughWholeDaysKeepsThem) {
    // Each day holds one kind that covers the whole day without times. The check is that browsing
    // past them and pressing OK rewrites none of them.
    JaarDag(1, 14).Vlaggen = Vlag(tsBevallingsverlof);
    JaarDag(1, 15).Vlaggen = Vlag(tsOuderschapsverlof);
    JaarDag(1, 16).Vlaggen = Vlag(tsCollectieveATV);
    JaarDag(1, 17).Vlaggen = Vlag(tsZiekte);
    Jaar().JaarDagenOrigineel = Jaar().JaarDagen;
    OpenDag(1, 14, [](TFDag& f) {
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(f.BVolgende, Qt::LeftButton);
        }
        QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
    });
    EXPECT_EQ(Jaar().JaarDagen, Jaar().JaarDagenOrigineel);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(KalenderTest, PreviousAndNextStopQuietlyAtTheEndsAndOnAWrongDay) {
    OpenDag(12, 31, [](TFDag& f) {
        QTest::mouseClick(f.BVolgende, Qt::LeftButton);
        // 2008 is a leap year, so 31 December is day 365, the last one. Next stays there without a
        // beep or a message.
        EXPECT_EQ(f.HuidigeDag, 365);
        // A leave duration without a begin or end fails the check, so Previous stays on the day.
        // No message or beep is expected for it.
        Typ(f, kolDuur, rijVerlof, QStringLiteral("0100"));
        QTest::mouseClick(f.BVorige, Qt::LeftButton);
        EXPECT_EQ(f.HuidigeDag, 365) << "a day that fails its check is not left";
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    });
    OpenDag(1, 1, [](TFDag& f) {
        QTest::mouseClick(f.BVorige, Qt::LeftButton);
        EXPECT_EQ(f.HuidigeDag, 0);
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    });
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(dialogs.beeps(), 0);
    // Contract-hours editing beeps at the edge of the roster period (one week here).
    Jaar().JaarAanstellingTabel[1].Roosterduur = 1;
    OpenDag(1, 7, [](TFDag& f) {
        f.CBWijzig->setChecked(true);
        const int laatste = f.LaatsteRoosterdag;
        EXPECT_GT(laatste, f.HuidigeDag);
        // The loop is capped at 8 presses so that a roster end that is never reached cannot hang
        // the test. The extra press after it must beep once at `LaatsteRoosterdag`.
        for (int i = 0; i < 8 && f.HuidigeDag < laatste; ++i) {
            QTest::mouseClick(f.BVolgende, Qt::LeftButton);
        }
        QTest::mouseClick(f.BVolgende, Qt::LeftButton);
        EXPECT_EQ(f.HuidigeDag, laatste);
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(dialogs.beeps(), 1);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(KalenderTest, AReadingUserSeesTheDayButChangesNothing) {
    ZetRechten(true, QStringLiteral("Rapporteur Verlofdagen"));
    // A time with seconds reads back without them: a save would change the day.
    JaarDag(1, 14).Zet(tsFlex);
    // One second past 8:00 displays as 08:00. If the day were stored, it would come back changed,
    // so the buffer must stay equal to its original.
    JaarDag(1, 14).Flex = {U(8) + 1.0 / 86400, U(12), 7};
    Jaar().JaarDagenOrigineel = Jaar().JaarDagen;
    TFDagenkalender& k = Kalender();
    for (QWidget* knop :
         {static_cast<QWidget*>(k.Bziekmelding), static_cast<QWidget*>(k.BWissen),
          static_cast<QWidget*>(k.BVrijeDagenRoostering), static_cast<QWidget*>(k.BRooster)}) {
        EXPECT_TRUE(knop->isHidden()) << knop->objectName().toStdString();
    }
    OpenDag(1, 14, [](TFDag& f) {
        EXPECT_FALSE(f.GBDagkenmerken->isEnabled());
        EXPECT_TRUE(f.CBWijzig->isHidden());
        EXPECT_TRUE(f.CBControleerRooster->isHidden());
        EXPECT_EQ(f.SGDag->cell(kolBegin, rijFlex), QStringLiteral("08:00"));
        const int kolom = f.SGDag->col();
        const int rij = f.SGDag->row();
        // For a reader, selecting another cell is refused, and typing leaves the cell's text as it
        // was.
        f.SGDag->setCurrent(kolEind, rijFlex);
        EXPECT_EQ(f.SGDag->col(), kolom) << "no cell can be selected";
        EXPECT_EQ(f.SGDag->row(), rij);
        QTest::keyClicks(f.SGDag, QStringLiteral("1300"));
        EXPECT_EQ(f.SGDag->cell(kolEind, rijFlex), QStringLiteral("12:00"));
        EXPECT_FALSE(f.SGDag->editorMode());
        QTest::mouseClick(f.BVolgende, Qt::LeftButton);
        QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
    });
    EXPECT_EQ(Jaar().JaarDagen, Jaar().JaarDagenOrigineel);
    EXPECT_FALSE(k.SBVerwerken->isEnabled());
    k.show();
    // OK with nothing changed closes without a save.
    QTest::mouseClick(k.Bok, Qt::LeftButton);
    EXPECT_FALSE(k.isVisible());
    EXPECT_EQ(bewaard, 0);
}

TEST_F(KalenderTest, AnAdministratorOfLeaveEditsOnlyTheLeaveRows) {
    ZetRechten(false, QStringLiteral("Administrateur Verlofdagen"));
    OpenDag(1, 14, [](TFDag& f) {
        EXPECT_TRUE(f.CBWijzig->isHidden());
        // Leave and ATV are the only rows this role may edit. Every move keeps the cursor on them,
        // though the column can still change.
        EXPECT_EQ(f.SGDag->row(), rijVerlof) << "the cursor starts on an editable row";
        f.SGDag->setCurrent(kolBegin, rijZiekte);
        EXPECT_EQ(f.SGDag->row(), rijVerlof);
        f.SGDag->setCurrent(kolEind, rijFlex);
        EXPECT_EQ(f.SGDag->col(), kolEind);
        EXPECT_EQ(f.SGDag->row(), rijVerlof);
        QTest::keyClick(f.SGDag, Qt::Key_Down);
        EXPECT_EQ(f.SGDag->row(), rijATV);
        QTest::keyClick(f.SGDag, Qt::Key_Down);
        EXPECT_EQ(f.SGDag->row(), rijVerlof) << "wraps round to the first editable row";
        QTest::mouseClick(f.BitBtn1, Qt::LeftButton);
    });
}

TEST_F(KalenderTest, ARosterCheckCancelledInItsResultUndoesTheEditorsChanges) {
    Opties.InvullenAutoupdate = 1;
    const TJaarDagen voor = Jaar().JaarDagen;
    QString melding;
    QString titel;
    roosterresultaat = [&](TFRoosterresultaat& r) {
        melding = r.Memo1->toPlainText();
        titel = r.GBRoosterresultaat->title();
        // `BitBtn1` of the result cancels. The editor closes, and the buffer returns to `voor`.
        QTest::mouseClick(r.BitBtn1, Qt::LeftButton);
    };
    OpenDag(1, 14, [&](TFDag& f) {
        f.CBWijzig->setChecked(true);
        // 14 January 2008 is a Monday, so the one-week roster runs from 14 to 20 January.
        EXPECT_EQ(f.EersteRoosterdag, Dag(1, 14)) << "a one-week roster from Monday";
        EXPECT_EQ(f.LaatsteRoosterdag, Dag(1, 20));
        Typ(f, kolBegin, rijWerk, QStringLiteral("0800"));
        // 8 to 17 gives 9 hours of work, which the roster check reports in its message.
        Typ(f, kolEind, rijWerk, QStringLiteral("1700"));
        QTest::mouseClick(f.BitBtn2, Qt::LeftButton);
        EXPECT_FALSE(f.isVisible()) << dialogs.texts().join('|').toStdString();
    });
    EXPECT_TRUE(melding.startsWith(QStringLiteral("Geroosterde werkuren zijn niet correct.\n"
                                                  "Geroosterde werktijd : 09:00 UU:MM.")))
        << melding.toStdString();
    EXPECT_TRUE(melding.endsWith(QStringLiteral("Klik op Annuleren om de wijzigingen ongedaan te "
                                                "maken")));
    EXPECT_EQ(titel, QStringLiteral("Fouten in rooster van 14-01-2008 t/m 20-01-2008"));
    EXPECT_EQ(Jaar().JaarDagen, voor);
}

TEST_F(KalenderTest, OkSavesAndAFailedSaveKeepsTheCalendarOpen) {
    TFDagenkalender& k = Kalender();
    Werkdag(JaarDag(3, 3));
    k.show();
    // The fixture's save only copies the buffer into the original on `Opgeslagen`. A failed save
    // therefore leaves the changes pending and the calendar open.
    opslag = TOpslagUitkomst::Mislukt;
    QTest::mouseClick(k.Bok, Qt::LeftButton);
    EXPECT_TRUE(k.isVisible());
    EXPECT_EQ(bewaard, 1);
    EXPECT_TRUE(k.SBVerwerken->isEnabled());

    opslag = TOpslagUitkomst::Opgeslagen;
    QTest::mouseClick(k.Bok, Qt::LeftButton);
    EXPECT_FALSE(k.isVisible());
    EXPECT_EQ(k.result(), QDialog::Accepted);
    EXPECT_EQ(bewaard, 2);
    EXPECT_FALSE(k.SBVerwerken->isEnabled());
}

TEST_F(KalenderTest, CancelAsksToSaveAndStaysWhenThatSaveFails) {
    TFDagenkalender& k = Kalender();
    k.show();
    // With no changes, Cancel closes without asking.
    QTest::mouseClick(k.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(k.isVisible()) << "nothing to ask";
    EXPECT_TRUE(dialogs.shown().empty());

    Werkdag(JaarDag(3, 3));
    k.show();
    dialogs.answer(sys::Button::No);
    QTest::mouseClick(k.BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(k.isVisible());
    EXPECT_EQ(bewaard, 0);

    k.show();
    opslag = TOpslagUitkomst::Mislukt;
    dialogs.answer(sys::Button::Yes);
    // Escape asks like Cancel. Yes leads to a save that fails, so the calendar stays open after
    // two questions in all.
    QTest::keyClick(&k, Qt::Key_Escape);
    EXPECT_TRUE(k.isVisible());
    EXPECT_EQ(bewaard, 1);
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Wijzigingen opslaan?"),
                                            QStringLiteral("Wijzigingen opslaan?")}));
    k.hide();
}

TEST_F(KalenderTest, ReloadingAsksBeforeReplacingUnsavedDays) {
    TFDagenkalender& k = Kalender();
    Werkdag(JaarDag(3, 3));
    // Marks the buffer as changed, which is what makes reloading ask first.
    k.SBVerwerken->setEnabled(true);
    dialogs.answer(sys::Button::No);
    QTest::mouseClick(k.SBVerversen, Qt::LeftButton);
    EXPECT_TRUE(geladen.empty());
    EXPECT_TRUE(JaarDag(3, 3).Heeft(tsWerk));

    dialogs.answer(sys::Button::Yes);
    // The fixture's load copies the original over the buffer, so the typed work day on 3 March
    // disappears from both the buffer and the cell.
    QTest::mouseClick(k.SBVerversen, Qt::LeftButton);
    ASSERT_EQ(geladen.size(), 1u);
    EXPECT_EQ(geladen[0].second, 2008);
    EXPECT_FALSE(JaarDag(3, 3).Heeft(tsWerk));
    EXPECT_EQ(k.SGkalender->cell(3, 3), QString());
    EXPECT_FALSE(k.SBVerwerken->isEnabled());
    EXPECT_EQ(dialogs.texts(),
              (QStringList(2, QStringLiteral("Bij het verversen worden uw wijzigingen vervangen. "
                                             "Is dat goed?"))));

    // Once the buffer is saved or reloaded, nothing can be lost, so reloading does not ask.
    QTest::mouseClick(k.SBVerversen, Qt::LeftButton);
    EXPECT_EQ(geladen.size(), 2u) << "nothing to lose: no question";
    EXPECT_EQ(dialogs.shown().size(), 2u);
}

TEST_F(KalenderTest, OptionsOpenOnTheSicknessPageWithTheDaysRosterCycle) {
    Jaar().JaarAanstellingTabel[1].Roosterduur = 2; // cycles of two weeks from Monday 24-12-2007
    // Made before the calendar so that its button works on this dialog. `TearDown` frees it again.
    DOpties = std::make_unique<TDOpties>();
    TFDagenkalender& k = Kalender();
    k.SGkalender->setCurrent(21, 1);
    optiesvenster = [](TDOpties& o) {
        EXPECT_EQ(o.PCOpties->currentWidget(), o.TSZiektedagen);
        EXPECT_EQ(o.SERoostercyclus->value(), 3);
        EXPECT_FALSE(o.BInitFeestdagen->isHidden());
        // Only New Year's Day stays ticked, so initialising flags just 1 January as a holiday. The
        // init button is hidden afterwards.
        for (QCheckBox* vakje : o.Feestdagvakjes()) {
            vakje->setChecked(vakje == o.CBNieuwjaar);
        }
        QTest::mouseClick(o.BInitFeestdagen, Qt::LeftButton);
        QTest::mouseClick(o.OKBtn, Qt::LeftButton);
    };
    QTest::mouseClick(k.BOpties, Qt::LeftButton);
    EXPECT_TRUE(DOpties->BInitFeestdagen->isHidden());
    EXPECT_TRUE(JaarDag(1, 1).Heeft(tsFeestdag)) << "the holidays were flagged again";
    EXPECT_EQ(k.SGkalender->cell(1, 1), QStringLiteral("fe"));
    EXPECT_TRUE(k.SBVerwerken->isEnabled());

    Opties.InvullenAutoupdate = 0;
    // The stored option says one entry mode and the dialog shows another. The editor follows the
    // dialog: only the duration column is filled in, and the cursor starts there.
    DOpties->RGInvullen->ZetItemIndex(2);
    OpenDag(1, 14, [](TFDag& f) {
        EXPECT_EQ(f.Invulkolommen, CelSet({kolDuur})) << "the entry mode the dialog shows";
        EXPECT_EQ(f.SGDag->col(), kolDuur);
        f.reject();
    });
}

TEST_F(KalenderTest, CtrlPPrintsTheForm) {
    class NepPrinter final : public sys::PrintDialogs {
    public:
        explicit NepPrinter(QString bestand)
            : bestand_(std::move(bestand)) {
            sys::setPrintDialogs(this);
        }
        ~NepPrinter() override { sys::setPrintDialogs(nullptr); }
        NepPrinter(const NepPrinter&) = delete;
        NepPrinter& operator=(const NepPrinter&) = delete;
        // Instead of showing a printer dialog, sends the print to a PDF file in the temporary
        // folder and counts the requests.
        bool choosePrinter(QPrinter& printer, int pagina, QWidget*) override {
            ++gevraagd;
            EXPECT_EQ(pagina, 1);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(bestand_);
            return true;
        }
        int gevraagd = 0;

    private:
        QString bestand_;
    };
    QTemporaryDir map;
    NepPrinter printer(map.filePath(QStringLiteral("kalender.pdf")));
    TFDagenkalender& k = Kalender();
    k.show();
    k.activateWindow();
    // Ctrl+P only reaches the form in the active window, so the test waits for activation before
    // pressing it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&k));
    QTest::keyClick(k.SGkalender, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printer.gevraagd, 1);
    // More than 1000 bytes shows that the form was actually printed into the PDF.
    EXPECT_GT(QFileInfo(map.filePath(QStringLiteral("kalender.pdf"))).size(), 1000);
    EXPECT_EQ(k.SGkalender->col(), 1) << "Ctrl+P is no key for the next day";
    k.hide();
}

TEST_F(KalenderTest, HelpOpensEachFormsTopic) {
    NepHelp help;
    QTest::mouseClick(Kalender().BHelp, Qt::LeftButton);
    OpenDag(1, 14, [](TFDag& f) {
        QTest::mouseClick(f.BHelp, Qt::LeftButton);
        f.reject();
    });
    // The calendar's help button asks for 3940, and the editor's asks for 3990.
    EXPECT_EQ(help.getoond, (std::vector<int>{3940, 3990}));
}

TEST_F(KalenderTest, F1OpensTheTopicOfTheFocusedPart) {
    NepHelp help;
    TFDagenkalender& k = Kalender();
    // F1 works in the active window, as a user presses it.
    const auto actief = [](QWidget& venster) {
        venster.show();
        QApplication::setActiveWindow(&venster);
        return QTest::qWaitForWindowActive(&venster);
    };
    ASSERT_TRUE(actief(k));
    // Each widget gets the focus before F1 is pressed. The topics are therefore recorded in this
    // order, followed by the editor's grid.
    for (QWidget* w : std::initializer_list<QWidget*>{k.SGkalender, k.BOpties, k.BHelp}) {
        w->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w, Qt::Key_F1);
    }
    OpenDag(1, 14, [&actief](TFDag& f) {
        EXPECT_TRUE(actief(f));
        f.SGDag->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f.SGDag, Qt::Key_F1);
        f.reject();
    });
    k.hide();
    // The grid has the calendar's topic, a button of the panel the panel's, Help its own.
    EXPECT_EQ(help.getoond, (std::vector<int>{3940, 4220, 3940, 3990}));
}

} // namespace
