#pragma once

#include "cdu/CduFixture.h"
#include "core/gegevens/DagRijen.h"
#include "core/gegevens/Databronnen.h"
#include "core/dagen/JaarDagen.h"
#include "core/KernTest.h"
#include "core/berekening/WerknemerData.h"
#include "core/gegevens/WerknemerJaar.h"
#include "testutils/TestPaths.h"

#include <QHash>

#include <map>
#include <vector>

namespace databrontest {

using cdutest::Datum;

inline double Tijd(int uur, int minuut) {
    return (uur * 60 + minuut) / 1440.0;
}

// A row as another user reads it: fields by column name, upper case.
using TRuweRij = QHash<QString, fb::Value>;

// The first day number on which two year buffers differ; -1 when they are equal.
inline int EersteVerschil(const TJaarDagen& a, const TJaarDagen& b) {
    for (std::size_t d = 0; d < a.size(); ++d) {
        if (a[d] != b[d]) {
            return static_cast<int>(d);
        }
    }
    return -1;
}

// The day numbers of the first working days of a month of the loaded year on which only
// work and its break are booked.
inline std::vector<int> GewoneWerkdagen(const TWerknemerJaar& wj, int maand, std::size_t aantal) {
    std::vector<int> dagen;
    for (int d = 0; d <= LaatsteDagnummerWerkjaar(wj) && dagen.size() < aantal; ++d) {
        const TDagRecord& dag = wj.JaarDagen[static_cast<std::size_t>(d)];
        if (fb::serialToDate(wj.WerkjaarBegin + d).month() == maand &&
            dag.Vlaggen == (Vlag(tsWerk) | Vlag(tsWerkonderbreking))) {
            dagen.push_back(d);
        }
    }
    EXPECT_EQ(dagen.size(), aantal);
    return dagen;
}

// The central data module opened as the administrator on a private copy of
// the demo database, in the demo's last year (the one its day rows reach).
class DemoTest : public cdutest::CduTest {
protected:
    void SetUp() override {
        CduTest::SetUp();
        WisKern();
        // The demo stores its open-ended arrangements with an end equal to
        // their begin; the work periods read an arrangement's end as it is
        // stored, so the copy gets an explicit end.
        Vul(db, {"update CAO set GELDIGTOT = '2099-12-31' where GELDIGTOT = GELDIGVAN"});
        jaar = Waarde(db, QStringLiteral("select max(extract(year from DAG)) from DAG")).toInt();
        sys::setFixedNow(QDateTime(QDate(jaar, 6, 15), QTime(10, 0)));
        ASSERT_TRUE(Open(db)) << dialogs.texts().join('|').toStdString();
        ASSERT_EQ(CDU->Werkjaar, jaar);
        // As at start-up: the leave rows filtered on the working year.
        ZetWerkjaar(static_cast<std::uint16_t>(jaar));
        eigenJaar = std::make_unique<TWerknemerJaar>(static_cast<std::uint16_t>(jaar));
        dialogs.clear();
    }
    void TearDown() override {
        WisKern();
        CduTest::TearDown();
    }

    void WisKern() {
        KiesDatabron(0);
        RapportDatabronnen = nullptr;
        kerntest::WisDagenEnTabellen(wj());
    }

    // Makes the employee with this surname the current one of the central data
    // module; returns the employee's number.
    std::int32_t Kies(const QString& naam) {
        EXPECT_TRUE(CDU->TbWerknemer->locate(QStringLiteral("NAAM"), {naam})) << naam.toStdString();
        return CDU->TbWerknemer->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger();
    }

    // Rows of a query as another user sees the database.
    std::vector<TRuweRij> Rijen(const QString& sql, const std::vector<fb::Value>& parameters = {}) {
        fb::Attachment a;
        a.connect(db.params());
        fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
        fb::Statement s(tx, sql);
        s.execute(parameters);
        std::vector<TRuweRij> rijen;
        while (s.fetch()) {
            TRuweRij rij;
            for (int c = 0; c < s.columnCount(); ++c) {
                rij.insert(s.columnName(c), s.value(c));
            }
            rijen.push_back(rij);
        }
        return rijen;
    }

    // The employee's stored day rows of the year, as another user reads them.
    std::vector<TDagRij> OpgeslagenDagRijen(std::int32_t werknemer) {
        std::vector<TDagRij> uit;
        for (const TRuweRij& r :
             Rijen(QStringLiteral("select * from DAG where WERKNEMERNUMMER = ? and DAG between ? "
                                  "and ? order by DAG, TIJDSOORT"),
                   {werknemer, fb::Value::date(Datum(jaar, 1, 1)),
                    fb::Value::date(Datum(jaar, 12, 31))})) {
            uit.push_back({r.value("WERKNEMERNUMMER").toInt(), r.value("DAG").toDouble(),
                           r.value("TIJDSOORT").toInt(), r.value("BEGINTIJD").toDouble(),
                           r.value("EINDTIJD").toDouble(), r.value("TIJDSTEMPEL").toDouble()});
        }
        return uit;
    }

    // The year as the stored rows make it, read without the data sets.
    TJaarDagen OpgeslagenJaar(std::int32_t werknemer) {
        // A year of its own, so the test's loaded year is left as it is.
        auto apart = std::make_unique<TWerknemerJaar>(static_cast<std::uint16_t>(jaar));
        TJaarDagen jaarDagen{};
        LaadJaarDagen(*apart, werknemer, jaar, jaarDagen, OpgeslagenDagRijen(werknemer));
        return jaarDagen;
    }

    // Runs statements as another user and commits.
    void AndereGebruiker(const QString& sql, const std::vector<fb::Value>& parameters) {
        fb::Attachment a;
        a.connect(db.params());
        fb::Transaction tx(a, fb::TransactionOptions::readCommittedNoWait());
        fb::execute(tx, sql, parameters);
        tx.commit();
    }

    // Gives the employee one arrangement, valid for years, whose full-time hours are 0 (an
    // entitlement that cannot be calculated), as another user; the central module reads it.
    void GeefCaoZonderFulltimeUren(std::int32_t werknemer) {
        AndereGebruiker(
            QStringLiteral("insert into CAO (CAONUMMER, CAONAAM, GELDIGVAN, GELDIGTOT, "
                           "FULLTIMEUREN) values (990, 'Zonder fulltime-uren', ?, ?, 0)"),
            {fb::Value::date(Datum(jaar - 5, 1, 1)), fb::Value::date(Datum(2099, 12, 31))});
        AndereGebruiker(QStringLiteral("delete from CAOLIJST where WERKNEMERNUMMER = ?"),
                        {werknemer});
        AndereGebruiker(
            QStringLiteral("insert into CAOLIJST (WERKNEMERNUMMER, CAONUMMER) values (?, 990)"),
            {werknemer});
        CDU->TbCao->refresh();
        CDU->TbWerknemer->refresh();
    }

    // Leave booked on a date of the year: `uren` hours from 08:00.
    struct TVerlofDag {
        int maand, dag;
        double uren;
    };
    // Makes the employee's year one whose leave figures are known exactly: an arrangement of
    // its own with `wettelijk` statutory and `bovenwettelijk` above-statutory hours a year for
    // 38 hours a week (no rounding, no sickness deduction, no age increment), one appointment of
    // 38 hours a week on a weekly roster from 1 January on, a leave row of mode 0 without
    // balances that carries `meegenomen` statutory hours, and leave on the given days only.
    // The statutory and total entitlement are then `wettelijk` and `wettelijk` +
    // `bovenwettelijk` hours. As another user; the central module reads it.
    void MaakVerlofjaar(std::int32_t w, int cao, double wettelijk, double bovenwettelijk,
                        double meegenomen, const std::vector<TVerlofDag>& verlof) {
        AndereGebruiker(QStringLiteral("insert into CAO (CAONUMMER, CAONAAM, GELDIGVAN, "
                                       "GELDIGTOT, FULLTIMEUREN, WET_VERLOF, BASISURENVERLOF) "
                                       "values (?, ?, ?, ?, 38, ?, ?)"),
                        {cao, QStringLiteral("Regeling %1").arg(cao),
                         fb::Value::date(Datum(jaar - 5, 1, 1)),
                         fb::Value::date(Datum(2099, 12, 31)), wettelijk, bovenwettelijk});
        AndereGebruiker(QStringLiteral("delete from CAOLIJST where WERKNEMERNUMMER = ?"), {w});
        AndereGebruiker(
            QStringLiteral("insert into CAOLIJST (WERKNEMERNUMMER, CAONUMMER) values (?, ?)"),
            {w, cao});
        AndereGebruiker(QStringLiteral("delete from AANSTELLINGEN where WERKNEMERNUMMER = ?"), {w});
        AndereGebruiker(
            QStringLiteral("insert into AANSTELLINGEN (WERKNEMERNUMMER, BEGINDATUM, "
                           "EINDDATUM, SOORT, CONTRACTUREN, FLEXUREN, ROOSTERDUUR) "
                           "values (?, ?, ?, 'Vast', 38, 0, 1)"),
            {w, fb::Value::date(Datum(jaar, 1, 1)), fb::Value::date(Datum(jaar + 5, 12, 31))});
        AndereGebruiker(
            QStringLiteral("update or insert into VERLOF (WERKNEMERNUMMER, JAAR, "
                           "TEGOEDVERLOFUREN, VERLOFTOESLAG, ZIEKTEDAGENTOT1JAN, UITBETAALDEATV, "
                           "UITBETAALDVERLOF, GRONDSLAG, WET_VERLOFTEGOED) values (?, ?, 0, 0, 0, "
                           "0, 0, 260, ?) matching (WERKNEMERNUMMER, JAAR)"),
            {w, jaar, meegenomen});
        AndereGebruiker(
            QStringLiteral("delete from DAG where WERKNEMERNUMMER = ? and TIJDSOORT "
                           "= 4 and DAG between ? and ?"),
            {w, fb::Value::date(Datum(jaar, 1, 1)), fb::Value::date(Datum(jaar, 12, 31))});
        for (const TVerlofDag& v : verlof) {
            const double datum = Datum(jaar, v.maand, v.dag);
            AndereGebruiker(QStringLiteral("delete from DAG where WERKNEMERNUMMER = ? and DAG = ?"),
                            {w, fb::Value::date(datum)});
            AndereGebruiker(QStringLiteral("insert into DAG (WERKNEMERNUMMER, DAG, TIJDSOORT, "
                                           "BEGINTIJD, EINDTIJD) values (?, ?, 4, ?, ?)"),
                            {w, fb::Value::date(datum), fb::Value::time(8 / 24.0),
                             fb::Value::time((8 + v.uren) / 24.0)});
        }
        CDU->TbCao->refresh();
        CDU->TbWerknemer->refresh();
    }

    std::vector<int> GewoneWerkdagen(int maand, std::size_t aantal) {
        return databrontest::GewoneWerkdagen(wj(), maand, aantal);
    }

    // The employee's year the test works on (the demo's last year once set up).
    TWerknemerJaar& wj() { return *eigenJaar; }

    testutils::TestDatabase db{testutils::demoFile()};
    int jaar = 0;
    std::unique_ptr<TWerknemerJaar> eigenJaar = std::make_unique<TWerknemerJaar>();
};

} // namespace databrontest
