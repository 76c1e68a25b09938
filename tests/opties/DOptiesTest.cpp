/*
 * Tests the options dialog TDOpties with no database open. The fixture resets the globals, loads
 * StandaardOpties into Opties, sets the holiday year to 2008 and fills the controls through
 * OptiesNaarScherm. The tests cover the dialog's layout (object names, texts, tooltips, ranges and
 * help contexts), how the record and its holiday bit mask show in the controls, and what each
 * button does to the record and the holiday table. They also cover the calendar hook
 * KalenderFeestdagenBijwerken, the sort command run at start-up, and typed entry in the default
 * begin-time editor. ScriptedDialogs catches any message box, and NepHelp records help requests.
 */
#include "cdu/CduFixture.h"
#include "core/basis/Datumfuncties.h"
#include "core/dagen/Feestdagen.h"
#include "system/Help.h"
#include "testutils/TestPaths.h"
#include "ui/DOptie.h"
#include "ui/RadioGroep.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <functional>

#include <vector>

namespace {

// Uses EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function that returns
// a value. A missing child is reported but still returns nullptr to the caller.
template <typename T> T* Kind(QWidget& ouder, const char* naam) {
    T* w = ouder.findChild<T*>(QString::fromLatin1(naam));
    EXPECT_NE(w, nullptr) << naam;
    return w;
}

// Registers itself as the global help on construction and clears that on destruction, so it must
// outlive the click it observes. Copying is disabled because a copy's destructor would clear the
// registration as well.
class NepHelp final : public sys::Help {
public:
    NepHelp() { sys::setHelp(this); }
    ~NepHelp() override { sys::setHelp(nullptr); }
    NepHelp(const NepHelp&) = delete;
    NepHelp& operator=(const NepHelp&) = delete;
    // Records each requested context in order, so a test can check both which topic was shown and
    // how often.
    void showContext(int context) override { getoond.push_back(context); }
    std::vector<int> getoond;
};

// The dialog without a database: what it shows and how its buttons treat the record.
class DOptiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        cdutest::ResetGlobals();
        // Cleared so a calendar hook left by an earlier test cannot be called.
        KalenderFeestdagenBijwerken = nullptr;
        Opties = StandaardOpties();
        // Set before the controls are filled; the tests check holidays in 2008, such as 21 March
        // for Good Friday.
        f.Feestdagjaar = 2008;
        f.OptiesNaarScherm();
    }
    void TearDown() override {
        KalenderFeestdagenBijwerken = nullptr;
        cdutest::ResetGlobals();
    }

    testutils::ScriptedDialogs dialogs;
    // Declared after dialogs, so the scripted dialogs exist for the dialog's whole lifetime and
    // are destroyed after it.
    TDOpties f;
};

TEST_F(DOptiesTest, ControlsCarryTheirNamesTextsHintsAndHelp) {
    EXPECT_EQ(f.objectName(), QStringLiteral("DOpties"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Opties"));
    // The design size; a wider screen font widens it rather than clip a text.
    EXPECT_GE(f.width(), 427);
    EXPECT_GE(f.height(), 375);
    EXPECT_EQ(f.minimumSize(), f.maximumSize()); // a dialog border: not resizable
    EXPECT_EQ(f.property("helpContext").toInt(), 3980);

    auto* pc = Kind<QTabWidget>(f, "PCOpties");
    EXPECT_EQ(pc->property("helpContext").toInt(), 4050);
    const struct {
        const char* naam;
        const char* titel;
        int help;
    } tabs[] = {{"TSAlgemeen", "Algemeen", 3980},
                {"TSRoosteren", "Roosteren", 4060},
                {"TSFeestdagen", "Feestdagen", 0},
                {"TSZiektedagen", "Ziekte/Zwangerschap", 4390}};
    // Asserted first so the loop below cannot index past the four entries of tabs.
    ASSERT_EQ(pc->count(), 4);
    for (int i = 0; i < 4; ++i) {
        // The tab at each index must be the named page, so the tab order is fixed.
        EXPECT_EQ(pc->widget(i), Kind<QWidget>(f, tabs[i].naam));
        EXPECT_EQ(pc->tabText(i), QString::fromUtf8(tabs[i].titel));
        EXPECT_EQ(pc->widget(i)->property("helpContext").toInt(), tabs[i].help) << tabs[i].naam;
    }
    EXPECT_EQ(Kind<QWidget>(f, "GBFeestdagen")->property("helpContext").toInt(), 4070);

    const struct {
        const char* naam;
        const char* tekst;
        const char* hint;
    } teksten[] = {
        {"LDuurTaakcyclus", "&Duur roostercyclus in weken", ""},
        {"LInitialisatiewaarde", "Initialisatiewaarde voor nieuwe aanstellingsrecords", ""},
        {"LSorteervolgorde", "Sorteervolgorde werknemerrecords bij opstarten", ""},
        {"CBToondata", "&Toon begindata van roostercyclus",
         "Roostercycli die geheel of deels binnen de roosterperiode vallen"},
        {"LRoostercyclus", "&nr", ""},
        {"CBDefBegintijd", "Automatisch invullen &standaard", ""},
        {"LDefBegintijd", "&begintijd", ""},
        {"CBNieuwjaar", "&Nieuwjaar", ""},
        {"CBKoninginnedag", "&Koningsdag", ""}, // the holiday of 27 April
        {"CBBevrijdingsdag", "&Bevrijdingsdag", ""},
        {"CBCarnavalmaandag", "Carnaval&maandag", ""},
        {"CBCarnavaldinsdag", "Carnaval&dinsdag", ""},
        {"CBGoedeVrijdag", "&Goede Vrijdag", ""},
        {"CBPaasdag1", "&Eerste Paasdag", ""},
        {"CBPaasdag2", "&Tweede Paasdag", ""},
        {"CBHemelvaart", "&Hemelvaart", ""},
        {"CBPinksterdag1", "Eerste &Pinksterdag", ""},
        {"CBPinksterdag2", "Tweede P&inksterdag", ""},
        {"CBKerstdag1", "Eerste Ke&rstdag", ""},
        {"CBKerstdag2", "T&weede Kerstdag", ""},
        {"BInitFeestdagen", "Initialiseer &feestdagen",
         "Herinitialiseer deze feestdagen bij deze werknemer"},
        {"CBBijZiekteVerlofterugboeken", "Bij ziekte &Verlofuren automatisch terugboeken", ""},
        {"CBBijZiekteATVterugboeken", "Bij ziekte &ATV-uren automatisch terugboeken", ""},
        {"CBBijZwangerschapVerlofterugboeken",
         "Bij bevallings/zwangerschapsverlof V&erlofuren automatisch terugboeken", ""},
        {"CBBijZwangerschapATVterugboeken",
         "Bij bevallings/zwangerschapsverlof A&TV-uren automatisch terugboeken", ""},
        {"HelpBtn", "&Help", ""},
        {"CancelBtn", "Annuleren", ""},
        {"OKBtn", "OK", ""},
        {"BBewaar", "Ok && &Bewaar", ""},
    };
    for (const auto& t : teksten) {
        QWidget* w = Kind<QWidget>(f, t.naam);
        ASSERT_NE(w, nullptr);
        QString tekst;
        // Only buttons and labels yield a text; any other widget kind leaves it empty, so each
        // entry must name one of the two.
        if (auto* knop = qobject_cast<QAbstractButton*>(w)) {
            tekst = knop->text();
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            tekst = label->text();
        }
        EXPECT_EQ(tekst, QString::fromUtf8(t.tekst)) << t.naam;
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(t.hint)) << t.naam;
    }
    // The label's buddy lets its &D mnemonic move focus to the spin box.
    EXPECT_EQ(Kind<QLabel>(f, "LDuurTaakcyclus")->buddy(), f.SEDuurTaakcyclus);

    const struct {
        const char* naam;
        int min;
        int max;
        const char* hint;
    } spins[] = {{"SEDuurTaakcyclus", 1, 13, "Periode in weken waarin taken terugkomen"},
                 {"SERoostercyclus", 1, 8, "Nummer roostercyclus waarvan data getoond worden"}};
    for (const auto& s : spins) {
        auto* spin = Kind<QSpinBox>(f, s.naam);
        EXPECT_EQ(spin->minimum(), s.min);
        EXPECT_EQ(spin->maximum(), s.max);
        EXPECT_EQ(spin->toolTip(), QString::fromUtf8(s.hint));
    }

    const struct {
        const char* naam;
        const char* titel;
        QStringList items;
    } groepen[] = {
        {"RGSorteervolgorde",
         "Sorteervolgorde",
         {"op Naam", "op Afdeling", "op Label", "op Personeel ID", "op Geboortdatum",
          "op Geslacht"}},
        {"RGZatZondag",
         "&Zaterdag / zondag meeroosteren",
         {"Zaterdag en Zondag NIET meeroosteren", "Alleen zaterdag meeroosteren",
          "Zaterdag en Zondag meeroosteren"}},
        {"RGBoekingFlexuren", "&Automatische boeking flexuren", {"Per week", "Per roosterperiode"}},
        {"RGInvullen",
         "&Invulopties / auto update",
         {QStringLiteral("Begintijd, eindtijd én duur zelf invullen"),
          "Begintijd en Eindtijd invullen (Duur Auto Update)",
          "Duur invullen (begintijd en eindtijd Auto Update)"}},
    };
    for (const auto& g : groepen) {
        auto* rg = Kind<TRadioGroep>(f, g.naam);
        EXPECT_EQ(rg->title(), QString::fromUtf8(g.titel));
        // Order matters, since ItemIndex values are positions in this list.
        EXPECT_EQ(rg->Items(), g.items);
    }
    EXPECT_EQ(Kind<QGroupBox>(f, "GBInvullenRooster")->title(),
              QStringLiteral("Opties voor het invullen van een rooster"));
    EXPECT_EQ(Kind<QGroupBox>(f, "GBRoosterenDagInfo")->title(),
              QStringLiteral("Opties Roosteren en DagInfo"));
    EXPECT_EQ(Kind<QGroupBox>(f, "GBFeestdagen")->title(), QStringLiteral("Algemene Feestdagen"));
    EXPECT_EQ(Kind<QGroupBox>(f, "GBZiektedagen")->title(),
              QStringLiteral("Opties voor het roosteren van ziektedagen"));
    EXPECT_EQ(Kind<QGroupBox>(f, "GBZwangerschap")->title(),
              QStringLiteral("Opties voor het roosteren van bevallings/zwangerschapsverlof"));
    EXPECT_EQ(Kind<QTimeEdit>(f, "DTPDefBegintijd")->displayFormat(), QStringLiteral("HH:mm"));
    // "Ok & Bewaar" is the default button, so Enter triggers it rather than OK.
    EXPECT_TRUE(f.BBewaar->isDefault());
    EXPECT_FALSE(f.OKBtn->isDefault());
    // Hidden at first; the tests below make it visible before using or capturing it.
    EXPECT_TRUE(f.BInitFeestdagen->isHidden());
}

TEST_F(DOptiesTest, ControlsShowTheRecordAndTheHolidayBoxesItsMask) {
    Opties.LengteTaakcyclus = 4;
    Opties.ToonDataRoostercyclusnummer = 3;
    Opties.DefaultBegintijd = fb::timeToSerial(QTime(8, 30));
    // The 0x8000 bit has no box, so the mask read back later drops it.
    Opties.DefaultFeestdagen = 0x0029 | 0x8000; // 1 January, 5 May, Good Friday; a stray bit
    f.OptiesNaarScherm();
    EXPECT_EQ(f.SEDuurTaakcyclus->value(), 4);
    EXPECT_EQ(f.SERoostercyclus->value(), 3);
    // These three indexes come from StandaardOpties as loaded in SetUp, not from the values set
    // above.
    EXPECT_EQ(f.RGZatZondag->ItemIndex(), 2);
    EXPECT_EQ(f.RGInvullen->ItemIndex(), 1);
    EXPECT_EQ(f.RGBoekingFlexuren->ItemIndex(), 0);
    EXPECT_EQ(f.DTPDefBegintijd->time(), QTime(8, 30));
    std::vector<QString> aan;
    // Collects the checked boxes in the order Feestdagvakjes gives them.
    for (QCheckBox* vakje : f.Feestdagvakjes()) {
        if (vakje->isChecked()) {
            aan.push_back(vakje->objectName());
        }
    }
    EXPECT_EQ(aan, (std::vector<QString>{"CBNieuwjaar", "CBCarnavalmaandag", "CBGoedeVrijdag"}));
    std::uint16_t masker = 0;
    // The mask is rebuilt from the boxes alone: 0x0029 | 0x8000 comes back as 0x0029.
    f.FeestdagenMaskerUitScherm(masker);
    EXPECT_EQ(masker, 0x0029);
    // Comparing boxes with the record ignores bits that have no box, so the stray bit does not
    // count as a change.
    EXPECT_TRUE(f.FeestdagenOngewijzigd()); // the stray bit has no box
    f.CBKerstdag2->setChecked(true);
    EXPECT_FALSE(f.FeestdagenOngewijzigd());
    // Checking the second Christmas box adds 0x1000: 0x0029 becomes 0x1029.
    f.FeestdagenMaskerUitScherm(masker);
    EXPECT_EQ(masker, 0x1029);
}

// OK keeps the entries for this run, Annuleren takes them back, "Ok & Bewaar" keeps them
// (without a database there is nothing to store them in).
TEST_F(DOptiesTest, OkAndBewaarTakeTheEntriesCancelTakesThemBack) {
    const struct {
        const char* knop;
        QDialog::DialogCode resultaat;
        bool genomen;
    } gevallen[] = {{"OKBtn", QDialog::Accepted, true},
                    {"BBewaar", QDialog::Accepted, true},
                    {"CancelBtn", QDialog::Rejected, false}};
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.knop);
        // Record and controls are reset each round, so one button's effect cannot carry into the
        // next case.
        Opties = StandaardOpties();
        f.OptiesNaarScherm();
        // open() shows the dialog without blocking, so the click below runs and closes it.
        f.open();
        f.SEDuurTaakcyclus->setValue(6);
        f.CBGoedeVrijdag->setChecked(true);
        Kind<QPushButton>(f, g.knop)->click();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), g.resultaat);
        // 1 is the cycle length from StandaardOpties, kept when the entries are taken back.
        EXPECT_EQ(Opties.LengteTaakcyclus, g.genomen ? 6 : 1);
        // 8135 is the default mask; checking Good Friday adds one bit, worth 32, which gives 8167.
        EXPECT_EQ(Opties.DefaultFeestdagen, g.genomen ? 8167 : 8135);
        // Either way the controls show the record when the dialog is closed.
        EXPECT_EQ(f.SEDuurTaakcyclus->value(), Opties.LengteTaakcyclus);
        EXPECT_EQ(f.CBGoedeVrijdag->isChecked(), g.genomen);
        // The holiday table follows what the record holds: Good Friday 2008 is 21 March.
        EXPECT_EQ(IsFeestdag(DatumVanJMD(2008, 3, 21)), g.genomen);
    }
    // None of the three buttons raises a message when no database is open.
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DOptiesTest, ClosingTheWindowTakesTheEntriesBackLikeCancel) {
    f.open();
    f.RGSorteervolgorde->ZetItemIndex(3);
    // Closing the window rejects the dialog, so sort order 3 reverts to the record's 0.
    f.close();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(Opties.SorteerVolgorde, 0);
    EXPECT_EQ(f.RGSorteervolgorde->ItemIndex(), 0);
}

TEST_F(DOptiesTest, InitialisingTheHolidaysTakesOnlyTheMaskAndTellsTheCalendar) {
    int kalender = 0;
    // Counts the calls, to check the calendar is told exactly once per click.
    KalenderFeestdagenBijwerken = [&kalender] {
        ++kalender;
    };
    // Shown the way it appears on the Feestdagen page.
    f.BInitFeestdagen->setVisible(true);
    f.CBGoedeVrijdag->setChecked(true);
    // Changed as well, to show that the button takes only the holiday mask and leaves the cycle
    // length at 1.
    f.SEDuurTaakcyclus->setValue(9);
    EXPECT_FALSE(IsFeestdag(DatumVanJMD(2008, 3, 21)));
    f.BInitFeestdagen->click();
    EXPECT_EQ(Opties.DefaultFeestdagen, 8167);
    EXPECT_EQ(Opties.LengteTaakcyclus, 1);
    EXPECT_TRUE(IsFeestdag(DatumVanJMD(2008, 3, 21)));
    EXPECT_EQ(kalender, 1);

    // Without a calendar the record and the table change all the same.
    KalenderFeestdagenBijwerken = nullptr;
    f.CBGoedeVrijdag->setChecked(false);
    f.BInitFeestdagen->click();
    EXPECT_EQ(Opties.DefaultFeestdagen, 8135);
    EXPECT_FALSE(IsFeestdag(DatumVanJMD(2008, 3, 21)));
}

TEST_F(DOptiesTest, HelpShowsTheTopicOfTheOptions) {
    NepHelp help;
    f.HelpBtn->click();
    EXPECT_EQ(help.getoond, std::vector<int>{3980});
}

TEST_F(DOptiesTest, StartUpRunsTheSortCommandOfTheStoredOrder) {
    const struct {
        int volgorde;
        // Order 0 and the out-of-range values 6 and -1 run no sort command; 1 to 5 each run
        // exactly one.
        const char* item; // null: no sort command
    } gevallen[] = {{0, nullptr},
                    {1, "MISorterenopafdeling"},
                    {2, "MISorterenOpLabel"},
                    {3, "MISorterenOpSofinummer"},
                    {4, "MISorterenopGeboortedatum"},
                    {5, "MISorterenopGeslacht"},
                    {6, nullptr},
                    {-1, nullptr}};
    // The fake main window records the names of the sort menu items run while it exists.
    cdutest::NepHoofdvenster venster;
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.volgorde);
        // Cleared per case so only this order's command is compared.
        venster.Wis();
        Opties.SorteerVolgorde = g.volgorde;
        // FormCreate runs the command for the stored order without a logon, and it does not reload
        // the record.
        f.FormCreate(); // nobody logged on: the record stays as it is
        EXPECT_EQ(venster.gesorteerd,
                  g.item != nullptr ? QStringList{QString::fromUtf8(g.item)} : QStringList{});
    }
}

// The default begin time takes a time typed whole, however the field was entered.
TEST_F(DOptiesTest, TheDefaultBeginTimeTakesATypedTime) {
    // The window must be shown and active before synthetic mouse and key events reach the editor
    // and move focus.
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.PCOpties->setCurrentWidget(f.TSRoosteren);
    QTimeEdit* tijd = f.DTPDefBegintijd;
    auto* edit = tijd->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    // Focus goes to the checkbox first so each click enters the time field afresh, at the section
    // under x.
    const auto klik = [&](int x) {
        f.CBDefBegintijd->setFocus();
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(x, edit->height() / 2));
    };
    const struct {
        const char* hoe;
        std::function<void()> binnen;
        const char* reeks;
        QTime tijd;
    } gevallen[] = {
        {"click on the minutes", [&] { klik(edit->width() - 4); }, "08:30", QTime(8, 30)},
        {"click on the hours", [&] { klik(2); }, "0830", QTime(8, 30)},
        {"click", [&] { klik(edit->width() / 2); }, "8.30", QTime(8, 30)},
        {"click and a typo", [&] { klik(2); }, "x08:30", QTime(8, 30)},
        {"Ctrl+A",
         [&] {
             klik(edit->width() - 4);
             // Down changes the value first, then Ctrl+A or Home selects before typing, so the
             // stepped value must not survive.
             QTest::keyClick(tijd, Qt::Key_Down);
             QTest::keyClick(tijd, Qt::Key_A, Qt::ControlModifier);
         },
         "9:15", QTime(9, 15)},
        {"Home",
         [&] {
             klik(edit->width() - 4);
             QTest::keyClick(tijd, Qt::Key_Down);
             QTest::keyClick(tijd, Qt::Key_Home);
         },
         "0830", QTime(8, 30)},
        {"Tab",
         [&] {
             f.CBDefBegintijd->setFocus();
             // Tab enters the field from the checkbox without a click.
             QTest::keyClick(f.CBDefBegintijd, Qt::Key_Tab);
         },
         "7:45", QTime(7, 45)},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.hoe);
        // Reset before each case so the result can only come from what was typed.
        tijd->setTime(QTime(7, 0));
        g.binnen();
        ASSERT_TRUE(tijd->hasFocus());
        for (const char* c = g.reeks; *c != 0; ++c) {
            // ":" is sent with Shift, as it is typed on the keyboard.
            QTest::keyClick(tijd, *c, *c == ':' ? Qt::ShiftModifier : Qt::NoModifier);
        }
        // Moving focus away commits the typed text to the editor.
        f.CBDefBegintijd->setFocus();
        EXPECT_EQ(tijd->time(), g.tijd);
    }
}

// A typed time that is no time of day is refused in Dutch, as the day editor refuses one;
// the time that was there stays and the rest of what was typed is passed over.
TEST_F(DOptiesTest, TheDefaultBeginTimeRefusesATimeThatIsNoTimeOfDay) {
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.PCOpties->setCurrentWidget(f.TSRoosteren);
    QTimeEdit* tijd = f.DTPDefBegintijd;
    const struct {
        const char* reeks;
        const char* geweigerd; // empty: taken
        QTime tijd;
    } gevallen[] = {
        {"25:00", "25", QTime(8, 15)},  {"24", "24", QTime(8, 15)},
        {"8:75", "8:75", QTime(8, 15)}, {"08:301", "08:301", QTime(8, 15)},
        {"23:59", "", QTime(23, 59)},   {"0:00", "", QTime(0, 0)},
        {"945", "", QTime(9, 45)},
    };
    for (const auto& g : gevallen) {
        SCOPED_TRACE(g.reeks);
        dialogs.clear();
        // Each case starts from 8:15, the time that must survive a refusal.
        tijd->setTime(QTime(8, 15));
        f.CBDefBegintijd->setFocus();
        QTest::keyClick(f.CBDefBegintijd, Qt::Key_Tab);
        ASSERT_TRUE(tijd->hasFocus());
        for (const char* c = g.reeks; *c != 0; ++c) {
            QTest::keyClick(tijd, *c, *c == ':' ? Qt::ShiftModifier : Qt::NoModifier);
        }
        f.CBDefBegintijd->setFocus();
        EXPECT_EQ(tijd->time(), g.tijd);
        // An empty refused string means the time is taken and no message may appear.
        if (*g.geweigerd == '\0') {
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
        } else {
            EXPECT_EQ(dialogs.texts(),
                      QStringList{QStringLiteral("Onjuiste tijd \"%1\" als standaard begintijd: "
                                                 "een tijd loopt van 00:00 tot en met 23:59.")
                                      .arg(QString::fromLatin1(g.geweigerd))});
        }
    }
}

TEST_F(DOptiesTest, Screenshots) {
    f.show();
    // File-name suffixes in the index order of the tabs; the loop is bounded by the tab count,
    // which the first test pins at four.
    const char* tabs[] = {"Algemeen", "Roosteren", "Feestdagen", "Ziektedagen"};
    for (int i = 0; i < f.PCOpties->count(); ++i) {
        f.PCOpties->setCurrentIndex(i);
        // The initialise button is shown only on index 2, the Feestdagen page.
        f.BInitFeestdagen->setVisible(i == 2);
        const QImage beeld = f.grab().toImage();
        ASSERT_FALSE(beeld.isNull());
        // The grabbed image is the widget size scaled by the device pixel ratio.
        EXPECT_EQ(beeld.size(), f.size() * beeld.devicePixelRatio());
        // Each page is saved as its own PNG in the test output directory.
        const QString bestand = testutils::testOutputDir() + QStringLiteral("/DOpties_") +
                                QString::fromLatin1(tabs[i]) + QStringLiteral(".png");
        EXPECT_TRUE(beeld.save(bestand));
        EXPECT_TRUE(QFile::exists(bestand));
    }
}

} // namespace
