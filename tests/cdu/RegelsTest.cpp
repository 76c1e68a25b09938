/*
 * Tests the data module CDU against a local test database that SetUp fills with two employees, an
 * appointment, leave rows and a sickness row, and then opens through the fixture's Open. The tests
 * cover: numbers and time stamps taken from the server; the values filled in when rows are
 * appended or edited; the department list and record-number text the window receives; the sickness
 * dates set on the current employee; nested switching off of controls; how refused saves are
 * reported; saving on close; and the warning raised by a server event. The helpers locate an
 * employee, read a generator without moving it, and commit the employee cache through
 * TranWerknemer. Stored results are read back with Waarde on db, apart from CDU's cached datasets.
 */
#include "CduFixture.h"

#include "data/Error.h"
#include "testutils/EventLoop.h"

#include <cmath>

namespace {

using cdutest::CduTest;
using cdutest::Datum;
using Type = testutils::ScriptedDialogs::Shown::Type;

// Two employees with an appointment and a leave row each.
class RegelsTest : public CduTest {
protected:
    // The base SetUp runs first. Open comes only after every insert and the generator step, so the
    // datasets CDU opens already hold these rows.
    void SetUp() override {
        CduTest::SetUp();
        Vul(db, {"insert into WERKNEMER (WERKNEMERNUMMER, NAAM, AFDELING) values (1, 'Jansen', "
                 "'Zuid')",
                 "insert into WERKNEMER (WERKNEMERNUMMER, NAAM, AFDELING) values (2, 'Bakker', "
                 "'Noord')",
                 "insert into AANSTELLINGEN (WERKNEMERNUMMER, BEGINDATUM, EINDDATUM, SOORT, "
                 "CONTRACTUREN) values (1, '2005-01-01', '2005-01-01', 'Vast', 36)",
                 "insert into VERLOF (WERKNEMERNUMMER, JAAR) values (1, 2005)",
                 "insert into VERLOF (WERKNEMERNUMMER, JAAR) values (2, 2009)",
                 "insert into ZIEK (WERKNEMERNUMMER) values (1)",
                 // Numbers from the procedure come after those given here.
                 "execute block as declare n integer; begin n = gen_id(GEN_WERKNEMERNUMMER, 100); "
                 "end"});
        // An ASSERT in SetUp makes gtest skip the test body when opening fails.
        ASSERT_TRUE(Open(db));
    }
    // Dereferences TbWerknemer, so it is only usable while CDU is open.
    data::DataSet& Werknemers() { return *CDU->TbWerknemer; }
    // Converts the UTF-8 field name to a QString for fieldByName; the field is returned by
    // reference, so writes go to the dataset's current row.
    data::Field& Veld(data::DataSet& ds, const char* naam) {
        return ds.fieldByName(QString::fromUtf8(naam));
    }
    // Moves the employee cursor, and the detail datasets follow it. An ASSERT in a void helper
    // returns only from the helper, so the calling test goes on after a failed locate.
    void NaarWerknemer(int nummer) {
        ASSERT_TRUE(Werknemers().locate(QStringLiteral("WERKNEMERNUMMER"), {nummer}));
    }
    // Starts the employee transaction, applies every cached update (-1) and expects zero failures;
    // the shown dialog texts are printed when it is not zero. Only then does it commit.
    void SlaWerknemersOp() {
        CDU->TranWerknemer.ensureStarted();
        ASSERT_EQ(Werknemers().applyUpdates(-1), 0) << dialogs.texts().join('|').toStdString();
        CDU->TranWerknemer.commit();
    }
    // gen_id with step 0 reads the generator's current value without advancing it. RDB$DATABASE
    // has a single row, so the select yields exactly one value.
    int Generator(const char* naam) {
        return Waarde(db, QStringLiteral("select gen_id(%1, 0) from RDB$DATABASE")
                              .arg(QString::fromUtf8(naam)))
            .toInt();
    }
    // The server's clock against this machine's: the same machine here.
    static bool IsNu(double stempel) {
        // dateTimeToSerial gives days as a double, so the time of day is the fraction.
        const double nu = fb::dateTimeToSerial(QDateTime::currentDateTime());
        // 5.0 / (24 * 60) is five minutes in days, about 0.00347; a stamp within five minutes
        // either way counts as now.
        return std::fabs(stempel - nu) < 5.0 / (24 * 60);
    }

    // The database Vul fills and Waarde reads, separately from CDU's own connection.
    testutils::TestDatabase db;
};

TEST_F(RegelsTest, NumbersAndTimeStampsComeFromTheServer) {
    // The returned number equals the generator read right afterwards, so the call advances the
    // generator and hands back the new value; a second call gives one more.
    const int werknemer = CDU->NieuwWerknemernummer();
    EXPECT_EQ(werknemer, Generator("GEN_WERKNEMERNUMMER"));
    EXPECT_EQ(CDU->NieuwWerknemernummer(), werknemer + 1);
    // Arrangement numbers work the same way, from their own generator.
    const int cao = CDU->NieuwCaonummer();
    EXPECT_EQ(cao, Generator("GEN_CAONUMMER"));
    EXPECT_EQ(CDU->NieuwCaonummer(), cao + 1);
    EXPECT_TRUE(IsNu(CDU->GetTijdstempel()));
    // Each call ends its own transaction: nothing is kept open between calls.
    EXPECT_FALSE(CDU->IBTransaction1.inTransaction());

    // Once the database is closed, no stamp can be fetched, and the call must throw rather than
    // return a value.
    CDU->SluitDatabase();
    EXPECT_THROW(CDU->GetTijdstempel(), data::Error);
}

TEST_F(RegelsTest, NewAndEditedRowsGetTheirNumbersYearAndStamp) {
    // This option value must show up as ROOSTERDUUR of the appointment appended below.
    Opties.LengteTaakcyclus = 3;
    // Appending alone fills WERKNEMERNUMMER from GEN_WERKNEMERNUMMER, before any field is set by
    // hand.
    Werknemers().append();
    const int nummer = Veld(Werknemers(), "WERKNEMERNUMMER").asInteger();
    EXPECT_EQ(nummer, Generator("GEN_WERKNEMERNUMMER"));
    Veld(Werknemers(), "NAAM").setAsString(QStringLiteral("Visser"));
    Werknemers().post();

    data::DataSet& aanstellingen = *CDU->TbAanstellingen;
    // The new appointment takes the number of the employee posted just before, so TbAanstellingen
    // follows the current employee.
    aanstellingen.append();
    EXPECT_EQ(Veld(aanstellingen, "WERKNEMERNUMMER").asInteger(), nummer);
    EXPECT_EQ(Veld(aanstellingen, "ROOSTERDUUR").asInteger(), 3);
    Veld(aanstellingen, "BEGINDATUM").setAsDateTime(Datum(2009, 1, 1));
    Veld(aanstellingen, "EINDDATUM").setAsDateTime(Datum(2009, 1, 1));
    Veld(aanstellingen, "SOORT").setAsString(QStringLiteral("Vast"));
    aanstellingen.post();

    data::DataSet& verlof = *CDU->TbVerlof;
    verlof.append();
    // A new leave row gets the working year, 2009 here, and a zero rather than a null
    // WET_VERLOFTEGOED.
    EXPECT_EQ(Veld(verlof, "JAAR").asInteger(), 2009);
    EXPECT_FALSE(Veld(verlof, "WET_VERLOFTEGOED").isNull());
    EXPECT_EQ(Veld(verlof, "WET_VERLOFTEGOED").asFloat(), 0.0);
    verlof.post();

    // Editing stamps an appointment and moves a leave row to the working year.
    NaarWerknemer(1);
    // Putting the row into edit state alone, before any field changes, already sets TIJDSTEMPEL.
    aanstellingen.edit();
    EXPECT_TRUE(IsNu(Veld(aanstellingen, "TIJDSTEMPEL").asDateTime()));
    Veld(aanstellingen, "CONTRACTUREN").setAsFloat(32);
    aanstellingen.post();
    // Jansen's leave row was for 2005; editing it sets JAAR to 2009.
    verlof.edit();
    EXPECT_EQ(Veld(verlof, "JAAR").asInteger(), 2009);
    verlof.post();

    // The arrangement number is drawn on append, so the generator has moved even though the row is
    // cancelled.
    CDU->TbCao->append();
    EXPECT_EQ(Veld(*CDU->TbCao, "CAONUMMER").asInteger(), Generator("GEN_CAONUMMER"));
    CDU->TbCao->cancel();

    // The appointment and leave rows checked below reach the database through this employee save.
    SlaWerknemersOp();
    EXPECT_EQ(Waarde(db,
                     QStringLiteral("select ROOSTERDUUR from AANSTELLINGEN where "
                                    "WERKNEMERNUMMER = ?"),
                     {nummer})
                  .toInt(),
              3);
    // Three rows for 2009: Bakker's existing row, Visser's new row and Jansen's row moved from
    // 2005.
    EXPECT_EQ(Waarde(db, QStringLiteral("select count(*) from VERLOF where JAAR = 2009")).toInt(),
              3);
    EXPECT_TRUE(IsNu(
        Waarde(db, QStringLiteral("select TIJDSTEMPEL from AANSTELLINGEN where CONTRACTUREN = 32"))
            .toDouble()));
}

TEST_F(RegelsTest, DepartmentListHoldsEachDepartmentOnceInTheOrderMet) {
    // Bakker (Noord) comes before Jansen (Zuid) in name order.
    EXPECT_EQ(venster.afdelingen, (QStringList{QStringLiteral("Noord"), QStringLiteral("Zuid")}));
    // The first employee in name order, Bakker, is record 1.
    EXPECT_EQ(venster.recordnummer, QStringLiteral("Nr = 1"));

    // statusGewist is compared before and after the move, so each record change must raise it.
    const int gewist = venster.statusGewist;
    Werknemers().next();
    EXPECT_EQ(venster.recordnummer, QStringLiteral("Nr = 2"));
    EXPECT_GT(venster.statusGewist, gewist);

    Werknemers().edit();
    Veld(Werknemers(), "AFDELING").setAsString(QStringLiteral("noord")); // known, other case
    // A department not met before is added at the end of the list, not in sorted place.
    Veld(Werknemers(), "AFDELING").setAsString(QStringLiteral("Oost"));
    EXPECT_EQ(venster.afdelingen, (QStringList{QStringLiteral("Noord"), QStringLiteral("Zuid"),
                                               QStringLiteral("Oost")}));
}

TEST_F(RegelsTest, SicknessDatesAreSetOnTheCurrentEmployee) {
    using Zet = void (TCDU::*)(double);
    // Each setter is paired with the ZIEK field it must fill, and all four are called through the
    // same pointer-to-member type.
    const struct {
        Zet zet;
        const char* veld;
    } gevallen[] = {{&TCDU::ZetZiekmelding, "ZIEKMELDING"},
                    {&TCDU::ZetBetermelding, "BETERMELDING"},
                    {&TCDU::ZetBeginZwangerschapsverlof, "BEGINZWANGERSCHAPSVERLOF"},
                    {&TCDU::ZetEindeBevallingsverlof, "EINDEBEVALLINGSVERLOF"}};
    NaarWerknemer(1);
    // The date goes up by one day per setter, so BETERMELDING, the second, gets 2 February, as
    // read back below.
    double datum = Datum(2009, 2, 1);
    for (const auto& g : gevallen) {
        ((*CDU).*g.zet)(datum);
        // Browse state means the setter has already posted the row itself.
        EXPECT_EQ(CDU->TbZiek->state(), data::DataSetState::Browse) << g.veld;
        EXPECT_EQ(Veld(*CDU->TbZiek, g.veld).asDateTime(), datum) << g.veld;
        datum += 1;
    }
    // An employee without a sickness row gets one.
    NaarWerknemer(2);
    CDU->ZetZiekmelding(Datum(2009, 3, 1));
    // The sickness rows of both employees are written through the employee transaction.
    SlaWerknemersOp();
    EXPECT_EQ(Waarde(db, QStringLiteral("select BETERMELDING from ZIEK where WERKNEMERNUMMER = 1")),
              fb::Value::date(Datum(2009, 2, 2)));
    EXPECT_EQ(Waarde(db, QStringLiteral("select ZIEKMELDING from ZIEK where WERKNEMERNUMMER = 2")),
              fb::Value::date(Datum(2009, 3, 1)));
}

TEST_F(RegelsTest, ControlsStopAndResumeTogether) {
    const auto alle = [] {
        return std::vector<data::DataSet*>{CDU->TbWerknemer.get(), CDU->TbNAW.get(),
                                           CDU->TbVerlof.get(),    CDU->TbAanstellingen.get(),
                                           CDU->TbZiek.get(),      CDU->TbDag.get()};
    };
    // Switching off twice needs two switches on: after the first ZetControlsAan every dataset is
    // still disabled.
    CDU->ZetControlsUit();
    CDU->ZetControlsUit();
    CDU->ZetControlsAan();
    for (data::DataSet* ds : alle()) {
        EXPECT_TRUE(ds->controlsDisabled());
    }
    // The second call balances the second ZetControlsUit, and only now does every dataset show its
    // controls.
    CDU->ZetControlsAan();
    for (data::DataSet* ds : alle()) {
        EXPECT_FALSE(ds->controlsDisabled());
    }
}

// A change the database refuses for its own reasons is reported once per save,
// saying what failed, and stays in the cache; what the database accepted is kept.
TEST_F(RegelsTest, RefusedChangesAreReportedOncePerSaveAndKept) {
    NaarWerknemer(2);
    // This is Bakker's second leave row for the working year, and the database will refuse it.
    CDU->TbVerlof->append(); // 2009 exists already
    CDU->TbVerlof->post();
    NaarWerknemer(1);
    Werknemers().edit();
    // The rename is accepted, showing that one refusal does not stop the rest of the save.
    Veld(Werknemers(), "NAAM").setAsString(QStringLiteral("Jansma"));
    Werknemers().post();
    CDU->TbVerlof->append(); // a second row for 2009: fine on its own
    CDU->TbVerlof->post();
    CDU->TbVerlof->append(); // and a third: refused
    CDU->TbVerlof->post();

    // Both duplicate leave rows are refused, Bakker's and Jansen's third, yet a single dialog
    // reports them.
    const TOpslagResultaat r = CDU->BewaarWerknemers(-1);
    EXPECT_EQ(r.Uitkomst, TOpslagUitkomst::Mislukt);
    EXPECT_EQ(r.Geweigerd, 2);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const QString melding = dialogs.shown()[0].text;
    EXPECT_EQ(dialogs.shown()[0].kind, sys::MessageKind::Error);
    EXPECT_TRUE(melding.startsWith(QStringLiteral(
        "Uw wijzigingen aan de verlofgegevens zijn niet opgeslagen.\r\nDeze gegevens komen al "
        "voor.\n(Melding van de database: ")))
        << melding.toStdString();
    // A refusal on the database's own rules must not be worded as a change by another user.
    EXPECT_FALSE(melding.contains(QStringLiteral("andere gebruiker")));
    // The two refused rows stay in the cache as pending changes.
    EXPECT_EQ(Werknemers().changeCount(), 2);
    EXPECT_EQ(Waarde(db, QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = 1")),
              fb::Value(QStringLiteral("Jansma")));

    // The next save tells again; closing tries once more, reports, and keeps what the
    // database accepted.
    dialogs.clear();
    // Closing saves the pending rows again, which fail again, shows one new dialog, and
    // disconnects anyway.
    CDU->SluitDatabase();
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_FALSE(CDU->IBDatabase1.isConnected());
    EXPECT_EQ(Waarde(db, QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = 1")),
              fb::Value(QStringLiteral("Jansma")));
    // Three leave rows remain: the two seeded ones and Jansen's accepted second row for 2009.
    EXPECT_EQ(Waarde(db, QStringLiteral("select count(*) from VERLOF")).toInt(), 3);
}

TEST_F(RegelsTest, ClosingSavesPendingEmployeeChanges) {
    NaarWerknemer(2);
    Werknemers().edit();
    Veld(Werknemers(), "NAAM").setAsString(QStringLiteral("Bakkers"));
    Werknemers().post();
    // The rename is pending only in the cache; closing must write it without any dialog and
    // deactivate the datasets.
    CDU->SluitDatabase();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(CDU->IBDatabase1.isConnected());
    EXPECT_FALSE(Werknemers().isActive());
    EXPECT_FALSE(CDU->TbDag->isActive());
    EXPECT_EQ(Waarde(db, QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = 2")),
              fb::Value(QStringLiteral("Bakkers")));
}

TEST_F(RegelsTest, ShutdownEventWarnsTheUser) {
    // Gives the event loop 200 ms before the events are posted.
    testutils::processEventsUntil(200);
    // 'Anders' is posted as well, and the single dialog expected below shows it raises no warning.
    Vul(db, {"execute block as begin post_event 'Anders'; post_event 'Shutdown'; end"});
    // Waits up to 60 s for the first dialog, then 200 ms more so that a second dialog would be
    // counted.
    testutils::processEventsUntil(60000, [&] { return !dialogs.shown().empty(); });
    testutils::processEventsUntil(200);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].type, Type::MessageBox);
    EXPECT_EQ(dialogs.shown()[0].caption, QStringLiteral("KV Client waarschuwing"));
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("De Kervamo database wordt voor onderhoud over 5 minuten stilgelegd. "
                             "Sluit a.u.b. uw werk en de Kervamo af."));
    EXPECT_EQ(dialogs.shown()[0].buttons, sys::Buttons(sys::Button::Ok));
}

} // namespace
