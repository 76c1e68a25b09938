/*
 * Tests FbProvider against a test database. A master data set of WERKNEMER rows carries a nested
 * AANSTELLINGEN detail, and a DAG data set is limited by named year parameters. The fixture
 * inserts and commits rows through attachment a and opens the data sets in read-committed
 * transactions on a. Attachment b reads what another user sees. Changes stay cached in the data
 * sets until applyUpdates writes them in the provider's transaction, and b sees them only after
 * that commit. Each failure goes to the reconcile handler, which records it and answers with the
 * action the test chose.
 */
#include "data/FbProvider.h"
#include "data/DataSet.h"
#include "data/Error.h"
#include "fb/DateTimeSerial.h"
#include "fb/Statement.h"
#include "testutils/TestDatabase.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using data::ReconcileAction;
using data::Value;

// Builds a date Value from the same day serial the database layer uses, so it can be bound as a
// parameter, set into fields or used as a range key.
Value date(int y, int m, int d) {
    return Value::date(fb::dateToSerial(QDate(y, m, d)));
}

// The template database with two employees, their appointments and some day rows, and the
// employee tree and day data read the way the program reads them.
class FbData : public ::testing::Test {
protected:
    void SetUp() override {
        // Two attachments: a carries the data sets' transactions, and b plays another user.
        a.connect(db.params());
        b.connect(db.params());
        // The rows are committed before the providers open, so their read-committed transactions
        // can see them.
        fb::Transaction setup(a);
        for (const char* sql : {
                 "insert into WERKNEMER (WERKNEMERNUMMER, NAAM, VOORNAAM, AFDELING, GEBOORTEDATUM, "
                 "AANTEKENINGEN) values (1, 'Jansen', 'Piet', 'Balie', '1970-05-01', 'Notitie')",
                 "insert into WERKNEMER (WERKNEMERNUMMER, NAAM, VOORNAAM) values (2, 'de Vries', "
                 "'Anna')",
                 "insert into AANSTELLINGEN values (1, '2008-01-01', '2008-12-31', 'Vast', 36, 0, "
                 "1, null)",
                 "insert into AANSTELLINGEN values (1, '2009-01-01', '2009-01-01', 'Tijdelijk', "
                 "20.5, 0, 1, "
                 "'2008-12-01 10:11:12.3456')",
                 "insert into AANSTELLINGEN values (2, '2008-03-01', '2008-03-01', 'Oproep', 8, "
                 "null, 1, null)",
                 "insert into DAG values (1, '2008-01-02', 4, '08:30', '12:00', '2008-01-05 "
                 "10:11:12.3456')",
                 "insert into DAG values (1, '2008-01-02', 1, '08:30', '17:00', '2008-01-05 "
                 "10:11:12.3456')",
                 "insert into DAG values (2, '2008-01-02', 1, '09:00', '17:30:00.1234', null)",
                 "insert into DAG values (1, '2007-12-31', 1, '08:00', '16:00', null)",
             }) {
            fb::execute(setup, QString::fromUtf8(sql));
        }
        setup.commit();

        data::ProviderOptions options;
        options.tableName = QStringLiteral("WERKNEMER");
        options.keyFields = {QStringLiteral("WERKNEMERNUMMER")};
        // With both cascades set, deleting or renumbering an employee is left to the database, and
        // the appointments follow as the test further down checks.
        options.cascadeDeletes = true;
        options.cascadeUpdates = true;
        employees.setProvider(std::make_shared<data::FbProvider>(
            tx, QStringLiteral("select * from WERKNEMER"), options));
        data::ProviderOptions detail;
        detail.tableName = QStringLiteral("AANSTELLINGEN");
        detail.keyFields = {QStringLiteral("WERKNEMERNUMMER"), QStringLiteral("BEGINDATUM"),
                            QStringLiteral("EINDDATUM"), QStringLiteral("SOORT")};
        // The detail query takes :WERKNEMERNUMMER from the current master row, so appointments
        // shows only that employee's appointments.
        employees.addNestedField(
            QStringLiteral("tbPAanstellingen"),
            std::make_shared<data::FbProvider>(
                tx,
                QStringLiteral(
                    "select * from AANSTELLINGEN where WERKNEMERNUMMER = :WERKNEMERNUMMER"),
                detail));
        // Ordered by NAAM, employee 2 comes first, as the first test checks; the index name in
        // other case is accepted.
        employees.setIndexFieldNames(QStringLiteral("Naam"));
        appointments.setDataSetField(employees, QStringLiteral("tbPAanstellingen"));
        appointments.setIndexFieldNames(QStringLiteral("BEGINDATUM"));
        // Every reconcile error is recorded and answered with the fixture's action, which is Skip
        // unless a test sets another.
        employees.setOnReconcileError([this](const data::ReconcileError& e) {
            errors.push_back(e);
            return action;
        });
        employees.open();

        data::ProviderOptions dayOptions;
        dayOptions.tableName = QStringLiteral("DAG");
        dayOptions.keyFields = {QStringLiteral("WERKNEMERNUMMER"), QStringLiteral("DAG"),
                                QStringLiteral("TIJDSOORT")};
        dayProvider = std::make_shared<data::FbProvider>(
            dayTx,
            QStringLiteral(
                "select * from DAG where\n(DAG between :BEGINTHISYEAR and :ENDTHISYEAR)"),
            dayOptions);
        dayProvider->setParam(QStringLiteral("BEGINTHISYEAR"), date(2008, 1, 1));
        // The second parameter is set in lowercase, so parameter names are matched without case.
        dayProvider->setParam(QStringLiteral("endthisyear"), date(2008, 12, 31));
        days.setProvider(dayProvider);
        days.setIndexFieldNames(QStringLiteral("Werknemernummer;Dag;Tijdsoort"));
        days.open();
    }

    // What another user sees: the committed state.
    Value stored(const QString& sql) {
        // A fresh read-committed transaction on b sees only committed data. A query with no row
        // returns a separate bytes value instead of a column value.
        fb::Transaction t(b, fb::TransactionOptions::readCommittedNoWait());
        const auto row = fb::selectRow(t, sql);
        return row.empty() ? Value::bytes("absent") : row.at(0);
    }

    void rename(int employee, const QString& name) {
        // A fatal assertion inside a helper returns only from the helper, not from the test.
        ASSERT_TRUE(employees.locate(QStringLiteral("WERKNEMERNUMMER"), {employee}));
        employees.edit();
        employees.fieldByName(QStringLiteral("NAAM")).setAsString(name);
        employees.post();
    }

    testutils::TestDatabase db;
    fb::Attachment a;
    fb::Attachment b;
    fb::Transaction tx{a, fb::TransactionOptions::readCommittedNoWait()};
    fb::Transaction dayTx{a, fb::TransactionOptions::readCommittedNoWait()};
    std::shared_ptr<data::FbProvider> dayProvider;
    data::DataSet employees;
    data::DataSet appointments;
    data::DataSet days;
    // Set by a test before applyUpdates to choose how a conflict is reconciled.
    ReconcileAction action = ReconcileAction::Skip;
    std::vector<data::ReconcileError> errors;
};

TEST_F(FbData, ReadsTheTreeAndTheDaysWithTheColumnsTypes) {
    EXPECT_EQ(employees.recordCount(), 2);
    EXPECT_EQ(employees.fieldByName(QStringLiteral("NAAM")).asString(), QStringLiteral("de Vries"));
    EXPECT_EQ(appointments.recordCount(), 1);
    // Moving the master reloads the detail: employee 1 has two appointments.
    employees.next();
    EXPECT_EQ(appointments.recordCount(), 2);
    EXPECT_EQ(appointments.fieldByName(QStringLiteral("CONTRACTUREN")).asFloat(), 36.0);
    EXPECT_EQ(employees.fieldByName(QStringLiteral("AANTEKENINGEN")).asString(),
              QStringLiteral("Notitie"));

    // size is the declared length for strings and 0 for every other type.
    const struct {
        data::DataSet* ds;
        const char* field;
        data::FieldType type;
        int size;
    } types[] = {
        {&employees, "WERKNEMERNUMMER", data::FieldType::Integer, 0},
        {&employees, "NAAM", data::FieldType::String, 40},
        {&employees, "GEBOORTEDATUM", data::FieldType::Date, 0},
        {&employees, "AANTEKENINGEN", data::FieldType::Memo, 0},
        {&appointments, "CONTRACTUREN", data::FieldType::Float, 0},
        {&appointments, "TIJDSTEMPEL", data::FieldType::Timestamp, 0},
        {&days, "TIJDSOORT", data::FieldType::SmallInt, 0},
        {&days, "BEGINTIJD", data::FieldType::Time, 0},
    };
    for (const auto& t : types) {
        const data::Field& f = t.ds->fieldByName(QString::fromUtf8(t.field));
        EXPECT_EQ(f.dataType(), t.type) << t.field;
        EXPECT_EQ(f.size(), t.size) << t.field;
    }

    // Only the working year, in index order.
    EXPECT_EQ(days.recordCount(), 3);
    // setRange limits the visible rows to the keys between the bounds, here one employee and one
    // day. In index order, TIJDSOORT 1 comes before 4.
    days.setRange({1, date(2008, 1, 2)}, {1, date(2008, 1, 2)});
    EXPECT_EQ(days.fieldByName(QStringLiteral("TIJDSOORT")).asInteger(), 1);
    EXPECT_EQ(days.fieldByName(QStringLiteral("EINDTIJD")).asString(), QStringLiteral("17:00"));
    days.next();
    EXPECT_EQ(days.fieldByName(QStringLiteral("TIJDSOORT")).asInteger(), 4);
    // Timestamps are shown as dd-MM-yyyy HH:mm:ss, so the 1/10000 s part is not shown.
    EXPECT_EQ(days.fieldByName(QStringLiteral("TIJDSTEMPEL")).asString(),
              QStringLiteral("05-01-2008 10:11:12"));
}

TEST_F(FbData, AppliesInTheCallersTransactionAndMergesOnCommit) {
    rename(1, QStringLiteral("Jansma"));
    appointments.last(); // the one with a time stamp to the 1/10000 s
    appointments.edit();
    appointments.fieldByName(QStringLiteral("CONTRACTUREN")).setAsFloat(24);
    appointments.post();
    // Appended while employee 3 is current, the next appointment takes WERKNEMERNUMMER 3 from it,
    // which the count below confirms.
    employees.append();
    employees.fieldByName(QStringLiteral("WERKNEMERNUMMER")).setAsInteger(3);
    employees.fieldByName(QStringLiteral("NAAM")).setAsString(QStringLiteral("Mulder"));
    employees.fieldByName(QStringLiteral("AANTEKENINGEN"))
        .setAsString(QStringLiteral("Nieuw\nTwee regels"));
    employees.post();
    appointments.append();
    appointments.fieldByName(QStringLiteral("BEGINDATUM")).setValue(date(2008, 2, 1));
    appointments.fieldByName(QStringLiteral("EINDDATUM")).setValue(date(2008, 2, 1));
    appointments.fieldByName(QStringLiteral("SOORT")).setAsString(QStringLiteral("Vast"));
    appointments.post();

    // applyUpdates returns the number of failed rows. With none, every cached change is sent and
    // changeCount drops to 0.
    EXPECT_EQ(employees.applyUpdates(-1), 0);
    EXPECT_EQ(employees.changeCount(), 0);
    // Written, not committed: another user still sees the old state.
    EXPECT_EQ(stored(QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = 1")),
              Value(QStringLiteral("Jansen")));
    // Committing the caller's transaction is what makes the writes visible to b.
    tx.commit();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(stored(QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = 1")),
              Value(QStringLiteral("Jansma")));
    EXPECT_EQ(
        stored(QStringLiteral("select CONTRACTUREN from AANSTELLINGEN where SOORT = 'Tijdelijk'")),
        Value(24.0));
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from AANSTELLINGEN where WERKNEMERNUMMER = 3")),
        Value(1LL));
    EXPECT_EQ(
        stored(QStringLiteral("select AANTEKENINGEN from WERKNEMER where WERKNEMERNUMMER = 3"))
            .toString(),
        QStringLiteral("Nieuw\nTwee regels"));

    // Day rows: an edit finds its row by the exact original time stamp; a delete likewise.
    days.setRange({1, date(2008, 1, 2)}, {1, date(2008, 1, 2)});
    days.edit();
    days.fieldByName(QStringLiteral("EINDTIJD")).setAsString(QStringLiteral("16:30"));
    // next posts the end-time edit, and the row it moves to, TIJDSOORT 4, is removed.
    days.next();
    days.remove();
    days.setRange({2}, {2});
    days.edit(); // the end time has 1/10000 s that must match exactly
    days.fieldByName(QStringLiteral("BEGINTIJD")).setAsString(QStringLiteral("09:15"));
    days.post();
    // The day set applies in dayTx, which is committed separately from tx.
    EXPECT_EQ(days.applyUpdates(0), 0);
    dayTx.commit();
    EXPECT_EQ(stored(QStringLiteral(
                  "select count(*) from DAG where WERKNEMERNUMMER = 1 and DAG = '2008-01-02'")),
              Value(1LL));
    EXPECT_EQ(stored(QStringLiteral(
                  "select EINDTIJD from DAG where WERKNEMERNUMMER = 1 and TIJDSOORT = 1 "
                  "and DAG = '2008-01-02'")),
              Value::time(fb::timeToSerial(QTime(16, 30))));
    EXPECT_EQ(stored(QStringLiteral("select BEGINTIJD from DAG where WERKNEMERNUMMER = 2")),
              Value::time(fb::timeToSerial(QTime(9, 15))));
}

TEST_F(FbData, UnnamedParametersGoWithTheTextAndNamedOnesAreKept) {
    // setSql replaces the text and binds the unnamed ? from the list. The named parameters keep
    // their values from SetUp, and parameterNames lists only the named ones.
    dayProvider->setSql(QStringLiteral("select * from DAG where\n(DAG between :BEGINTHISYEAR and "
                                       ":ENDTHISYEAR) and WERKNEMERNUMMER in (select "
                                       "WERKNEMERNUMMER from WERKNEMER where AFDELING = ?)"),
                        {QStringLiteral("Balie")});
    EXPECT_EQ(dayProvider->parameterNames(),
              (QStringList{QStringLiteral("BEGINTHISYEAR"), QStringLiteral("ENDTHISYEAR")}));
    days.close();
    days.open();
    EXPECT_EQ(days.recordCount(), 2); // employee 1's days of 2008 only

    // setParams replaces the unnamed values. A department with no employees gives no days.
    dayProvider->setParams({QStringLiteral("Elders")});
    days.close();
    days.open();
    EXPECT_EQ(days.recordCount(), 0);
    // An empty list leaves the ? without a value and is refused.
    EXPECT_THROW(dayProvider->setParams({}), data::Error);
}

TEST_F(FbData, ARolledBackApplyKeepsTheChanges) {
    rename(2, QStringLiteral("Visser"));
    EXPECT_EQ(employees.applyUpdates(-1), 0);
    // After the rollback the change is still pending, so a second apply sends it again and the
    // commit then writes it.
    tx.rollback();
    EXPECT_EQ(employees.changeCount(), 1);
    EXPECT_EQ(stored(QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = 2")),
              Value(QStringLiteral("de Vries")));
    EXPECT_EQ(employees.applyUpdates(-1), 0);
    tx.commit();
    EXPECT_EQ(employees.changeCount(), 0);
    EXPECT_EQ(stored(QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = 2")),
              Value(QStringLiteral("Visser")));
}

TEST_F(FbData, OtherErrorsAreReportedAsThemselves) {
    employees.append();
    // Number 1 already exists, so applying this insert breaks the unique key.
    employees.fieldByName(QStringLiteral("WERKNEMERNUMMER")).setAsInteger(1);
    employees.post();
    EXPECT_EQ(employees.applyUpdates(-1), 1);
    ASSERT_EQ(errors.size(), 1u);
    // A key violation is not a conflict with another user. The database error is kept and its
    // message passed on as is.
    EXPECT_FALSE(errors[0].conflict);
    ASSERT_TRUE(errors[0].databaseError.has_value());
    EXPECT_TRUE(errors[0].databaseError->isUniqueViolation());
    EXPECT_EQ(errors[0].message, errors[0].databaseError->message());
    // Skip, the fixture's default, keeps the failed insert pending.
    EXPECT_EQ(employees.changeCount(), 1);
}

TEST_F(FbData, DeletesAndKeyChangesOfAnEmployeeAreLeftToTheDatabase) {
    rename(2, QStringLiteral("Visser")); // and give employee 2 a new number
    employees.edit();
    employees.fieldByName(QStringLiteral("WERKNEMERNUMMER")).setAsInteger(20);
    employees.post();
    employees.locate(QStringLiteral("WERKNEMERNUMMER"), {1});
    // Employee 1's appointments are not removed one by one. The count below shows them gone after
    // the commit all the same.
    employees.remove();
    EXPECT_EQ(employees.applyUpdates(-1), 0);
    tx.commit();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from AANSTELLINGEN where WERKNEMERNUMMER = 1")),
        Value(0LL));
    EXPECT_EQ(
        stored(QStringLiteral("select count(*) from AANSTELLINGEN where WERKNEMERNUMMER = 20")),
        Value(1LL));

    // The cached appointment followed the new number: changing it finds its row.
    employees.locate(QStringLiteral("WERKNEMERNUMMER"), {20});
    EXPECT_EQ(appointments.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(), 20);
    appointments.edit();
    // This change to the cached appointment is applied against WERKNEMERNUMMER 20 and finds the
    // renumbered row.
    appointments.fieldByName(QStringLiteral("FLEXUREN")).setAsFloat(2);
    appointments.post();
    EXPECT_EQ(employees.applyUpdates(-1), 0);
    tx.commit();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(
        stored(QStringLiteral("select FLEXUREN from AANSTELLINGEN where WERKNEMERNUMMER = 20")),
        Value(2.0));
}

// Another user got to the row first: committed a change, or holds an uncommitted one.
class FbConflict : public FbData,
                   public ::testing::WithParamInterface<std::tuple<bool, ReconcileAction>> {};

TEST_P(FbConflict, IsDetectedAndReconciled) {
    // locked means the other transaction holds its update uncommitted; otherwise it commits before
    // the apply.
    const auto [locked, chosen] = GetParam();
    action = chosen;
    rename(1, QStringLiteral("Jansma"));
    fb::Transaction other(b, fb::TransactionOptions::readCommittedNoWait());
    fb::execute(other,
                QStringLiteral("update WERKNEMER set NAAM = 'Bakker' where WERKNEMERNUMMER = 1"));
    if (!locked) {
        other.commit();
    }

    // One error, flagged as a conflict. With a lock, the database's lock-conflict error is
    // attached; after a committed change there is no database error.
    EXPECT_EQ(employees.applyUpdates(-1), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].conflict);
    EXPECT_EQ(errors[0].databaseError.has_value(), locked);
    if (locked) {
        EXPECT_TRUE(errors[0].databaseError->isLockConflict()) << errors[0].message.toStdString();
    }
    tx.commit();

    // Skip keeps the change; cancel shows what was read; refresh what is committed now.
    const QString committed = locked ? QStringLiteral("Jansen") : QStringLiteral("Bakker");
    // Refresh reads the committed value, which is still the old name while the other update holds
    // its lock. Only Skip leaves one change pending.
    const QString expected = chosen == ReconcileAction::Skip     ? QStringLiteral("Jansma")
                             : chosen == ReconcileAction::Cancel ? QStringLiteral("Jansen")
                                                                 : committed;
    EXPECT_EQ(employees.fieldByName(QStringLiteral("NAAM")).asString(), expected);
    EXPECT_EQ(employees.changeCount(), chosen == ReconcileAction::Skip ? 1 : 0);
    if (locked) {
        // The other user's update is rolled back only now, so its lock was held during the apply
        // and the reconcile.
        other.rollback();
    }
    EXPECT_EQ(stored(QStringLiteral("select NAAM from WERKNEMER where WERKNEMERNUMMER = 1")),
              Value(locked ? QStringLiteral("Jansen") : QStringLiteral("Bakker")));
}

// Runs every combination: 2 lock states times 3 actions gives 6 cases.
INSTANTIATE_TEST_SUITE_P(FbChangedOrLocked, FbConflict,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(ReconcileAction::Skip,
                                                              ReconcileAction::Cancel,
                                                              ReconcileAction::Refresh)));

} // namespace
