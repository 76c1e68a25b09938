/*
 * Tests how a cached master-detail pair of data sets, employees over appointments, writes its
 * pending changes to in-memory tables through applyUpdates. Each table logs the statements it
 * receives and exposes its rows, so a test can change a row behind the cache to cause a conflict.
 * applyUpdates returns the number of errors, and each error goes to the handler installed in
 * SetUp. The handler's reply decides whether the change is kept, undone or replaced by the
 * database row. The tests also cover deletes with and without cascade, transactions that roll back
 * or commit, and merging changes without writing them.
 */
#include "MemoryTables.h"
#include "data/Error.h"

#include <gtest/gtest.h>

namespace {

using data::ReconcileAction;
using data::Value;
using memtables::column;
using memtables::date;

class ApplyTest : public memtables::EmployeeTree {
protected:
    void SetUp() override {
        memtables::EmployeeTree::SetUp();
        // Records every reconcile error and answers with the current action, which a test sets
        // before applying. The handler is installed on employees only, yet it also receives the
        // appointments' errors.
        employees.setOnReconcileError([this](const data::ReconcileError& e) {
            errors.push_back(e);
            return action;
        });
    }

    // Finds the employee by number, edits the name and posts, leaving one pending modification in
    // the cache.
    void setName(int employee, const QString& name) {
        employees.locate(QStringLiteral("WERKNEMERNUMMER"), {employee});
        employees.edit();
        employees.fieldByName(QStringLiteral("NAAM")).setAsString(name);
        employees.post();
    }

    // What "the database" holds for an employee.
    Value stored(int employee, const char* column) {
        // Reads the table directly, bypassing the cache, and matches the employee number in column
        // 0. A byte value marks a missing row because it cannot equal any stored name.
        for (const auto& row : staffTable->rows()) {
            if (row[0].toInt() == employee) {
                return row[static_cast<std::size_t>(
                    staffTable->columnIndex(QString::fromUtf8(column)))];
            }
        }
        return Value::bytes("absent");
    }

    // Skip unless a test sets another action.
    ReconcileAction action = ReconcileAction::Skip;
    std::vector<data::ReconcileError> errors;
};

// Makes three staff changes in the order modify, insert, delete, and the log shows them sent in
// that order. The new appointment is written after its employee, with employee number 5 in its
// first column.
TEST_F(ApplyTest, ChangesAreWrittenInTheOrderTheyWereMade) {
    setName(2, QStringLiteral("Visser"));
    employees.append();
    employees.fieldByName(QStringLiteral("WERKNEMERNUMMER")).setAsInteger(5);
    employees.fieldByName(QStringLiteral("NAAM")).setAsString(QStringLiteral("Mulder"));
    employees.post();
    appointments.append(); // under the new employee: written after it
    appointments.fieldByName(QStringLiteral("BEGINDATUM")).setValue(date(2008, 1, 1));
    appointments.fieldByName(QStringLiteral("EINDDATUM")).setValue(date(2008, 1, 1));
    appointments.fieldByName(QStringLiteral("SOORT")).setAsString(QStringLiteral("Vast"));
    appointments.post();
    employees.locate(QStringLiteral("WERKNEMERNUMMER"), {3});
    employees.remove();

    // -1 sets no error limit. A result of 0 means everything was written, the change log is empty
    // and the current row is unchanged again.
    EXPECT_EQ(employees.applyUpdates(-1), 0);
    EXPECT_EQ(staffTable->log(), (QStringList{QStringLiteral("UPDATE NAAM"),
                                              QStringLiteral("INSERT"), QStringLiteral("DELETE")}));
    EXPECT_EQ(appointmentTable->log(), QStringList{QStringLiteral("INSERT")});
    EXPECT_EQ(stored(2, "NAAM"), Value(QStringLiteral("Visser")));
    EXPECT_EQ(stored(5, "NAAM"), Value(QStringLiteral("Mulder")));
    EXPECT_EQ(stored(3, "NAAM"), Value::bytes("absent"));
    EXPECT_EQ(appointmentTable->rows().back()[0], Value(5));
    EXPECT_EQ(employees.changeCount(), 0);
    EXPECT_EQ(employees.updateStatus(), data::RowStatus::Unchanged);

    // The applied values are the originals now: a second edit finds its row.
    setName(2, QStringLiteral("Visscher"));
    EXPECT_EQ(employees.applyUpdates(0), 0);
    EXPECT_EQ(stored(2, "NAAM"), Value(QStringLiteral("Visscher")));
    EXPECT_EQ(employees.applyUpdates(0), 0); // nothing left to send
    // The first apply sent three statements and the second edit sent one more. The empty third
    // apply sent none.
    EXPECT_EQ(staffTable->log().size(), 4);
}

// The pending appointment edit is dropped along with its deleted employee, so only the employee's
// DELETE is sent.
TEST_F(ApplyTest, ADeletedMasterTakesItsDetailsWithoutStatements) {
    employees.first();
    appointments.first();
    appointments.edit();
    appointments.fieldByName(QStringLiteral("CONTRACTUREN")).setAsFloat(40);
    appointments.post();
    employees.remove();
    EXPECT_EQ(employees.applyUpdates(-1), 0);
    EXPECT_EQ(staffTable->log(), QStringList{QStringLiteral("DELETE")});
    EXPECT_TRUE(appointmentTable->log().isEmpty()); // the database cascades
}

// With cascadeDeletes off, the cache sends a DELETE for each of the employee's two appointments
// itself. One appointment row belonging to another employee remains.
TEST_F(ApplyTest, WithoutCascadeTheDetailsAreDeletedFirst) {
    auto options = staffTable->options();
    options.cascadeDeletes = false;
    staffTable->setOptions(options);
    employees.first();
    employees.remove();
    EXPECT_EQ(employees.applyUpdates(-1), 0);
    EXPECT_EQ(appointmentTable->log(),
              (QStringList{QStringLiteral("DELETE"), QStringLiteral("DELETE")}));
    EXPECT_EQ(appointmentTable->rows().size(), 1u);
}

// Another user changed the row after it was read: the update finds no row.
TEST_F(ApplyTest, AConflictGoesToTheReconcileHandler) {
    struct Case {
        ReconcileAction action;
        const char* nameAfter;
        int changesAfter;
    };
    const Case cases[] = {
        {ReconcileAction::Skip, "Visser", 1},     // kept, sent again next time
        {ReconcileAction::Cancel, "de Vries", 0}, // back to what was read
        {ReconcileAction::Refresh, "Bakker", 0},  // the other user's row
    };
    // Each round restores a clean cache and, at its end, the stored name. Row 1, column 1 of the
    // staff table is employee 2's NAAM, and overwriting it after the edit makes the update find no
    // row. Skip keeps the local value as one change for the next apply. Cancel returns to the name
    // that was read, and Refresh takes 'Bakker'. In every case the database keeps 'Bakker'.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        employees.cancelUpdates();
        employees.refresh();
        errors.clear();
        action = c.action;
        setName(2, QStringLiteral("Visser"));
        staffTable->rows()[1][1] = Value(QStringLiteral("Bakker")); // the other user
        EXPECT_EQ(employees.applyUpdates(-1), 1);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].conflict);
        EXPECT_EQ(errors[0].kind, data::UpdateKind::Modify);
        EXPECT_EQ(errors[0].tableName, QStringLiteral("WERKNEMER"));
        // Field names in the error are looked up without regard to case.
        EXPECT_EQ(errors[0].oldValue(QStringLiteral("naam")), Value(QStringLiteral("de Vries")));
        EXPECT_EQ(errors[0].newValue(QStringLiteral("NAAM")), Value(QStringLiteral("Visser")));
        EXPECT_EQ(employees.fieldByName(QStringLiteral("NAAM")).asString(),
                  QString::fromUtf8(c.nameAfter));
        EXPECT_EQ(employees.changeCount(), c.changesAfter);
        EXPECT_EQ(stored(2, "NAAM"), Value(QStringLiteral("Bakker")));
        staffTable->rows()[1][1] = Value(QStringLiteral("de Vries"));
    }
}

// Removes employee 3's row behind the cache. Refresh then drops the record, leaving three of the
// four rows and no pending change.
TEST_F(ApplyTest, ARowGoneFromTheDatabaseIsDroppedOnRefresh) {
    action = ReconcileAction::Refresh;
    setName(3, QStringLiteral("Smits"));
    staffTable->rows().erase(staffTable->rows().begin() + 2);
    EXPECT_EQ(employees.applyUpdates(-1), 1);
    EXPECT_EQ(employees.recordCount(), 3);
    EXPECT_FALSE(employees.locate(QStringLiteral("WERKNEMERNUMMER"), {3}));
    EXPECT_EQ(employees.changeCount(), 0);
}

// Employees 1 and 2 conflict; employee 4 does not. The limit is the number of errors tolerated: 0
// stops at the first error, and 1 stops at the second before employee 4 is written, so the name is
// still 'Émile'. -1 runs to the end and writes 'D'. The two skipped changes stay pending.
TEST_F(ApplyTest, TheApplyStopsWhenTheErrorsExceedTheLimit) {
    setName(1, QStringLiteral("A"));
    setName(2, QStringLiteral("B"));
    setName(4, QStringLiteral("D"));
    staffTable->rows()[0][1] = Value(QStringLiteral("X"));
    staffTable->rows()[1][1] = Value(QStringLiteral("Y"));
    EXPECT_EQ(employees.applyUpdates(0), 1);
    EXPECT_EQ(staffTable->log().size(), 1); // the first refusal ends it
    EXPECT_EQ(employees.applyUpdates(1), 2);
    EXPECT_EQ(stored(4, "NAAM"), Value(QStringLiteral("Émile")));
    EXPECT_EQ(employees.applyUpdates(-1), 2);
    EXPECT_EQ(stored(4, "NAAM"), Value(QStringLiteral("D")));
    EXPECT_EQ(employees.changeCount(), 2);
}

// Inserting an existing employee number fails with a duplicate-key error that is not a conflict.
// Under Skip the insert stays pending.
TEST_F(ApplyTest, OtherErrorsAreReportedAsThemselves) {
    employees.append();
    employees.fieldByName(QStringLiteral("WERKNEMERNUMMER")).setAsInteger(1); // exists
    employees.post();
    EXPECT_EQ(employees.applyUpdates(-1), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors[0].conflict);
    EXPECT_EQ(errors[0].kind, data::UpdateKind::Insert);
    EXPECT_EQ(errors[0].message, QStringLiteral("Dubbele sleutel in WERKNEMER."));
    EXPECT_EQ(employees.changeCount(), 1);
}

// Inside an open transaction, written changes leave the change count but are held, so a second
// apply does not resend them. Rollback returns both changes to the change log, and refresh throws
// while they are pending. After commit they become the originals, so a later edit of employee 1
// finds its row by the committed name.
TEST_F(ApplyTest, WritesBecomeOriginalsOnlyWhenTheirTransactionCommits) {
    staffTable->begin();
    setName(1, QStringLiteral("Jansma"));
    employees.locate(QStringLiteral("WERKNEMERNUMMER"), {4});
    employees.remove();
    EXPECT_EQ(employees.applyUpdates(-1), 0);
    EXPECT_EQ(employees.changeCount(), 0); // on their way
    EXPECT_EQ(employees.applyUpdates(-1), 0);
    EXPECT_EQ(staffTable->log().size(), 2); // and not sent twice
    staffTable->rollback();
    EXPECT_EQ(employees.changeCount(), 2);          // nothing of the user's work is lost
    EXPECT_THROW(employees.refresh(), data::Error); // which a refresh would throw away
    EXPECT_EQ(stored(1, "NAAM"), Value(QStringLiteral("Jansen")));

    staffTable->begin();
    EXPECT_EQ(employees.applyUpdates(-1), 0);
    staffTable->commit();
    EXPECT_EQ(employees.changeCount(), 0);
    EXPECT_EQ(stored(1, "NAAM"), Value(QStringLiteral("Jansma")));
    EXPECT_EQ(stored(4, "NAAM"), Value::bytes("absent"));
    setName(1, QStringLiteral("Jansen"));
    EXPECT_EQ(employees.applyUpdates(-1), 0); // found by its committed values
    EXPECT_EQ(stored(1, "NAAM"), Value(QStringLiteral("Jansen")));
}

// Taking back a change that is written but not yet committed: once it is committed, the
// cache owes the database the way back.
TEST_F(ApplyTest, ChangesTakenBackWhileOnTheirWayAreUndoneInTheDatabase) {
    // The insert and the edit are written, then cancelled in the cache before commit. After commit
    // the cache still counts two changes, and the next apply deletes employee 9 and restores
    // 'Jansen', leaving four records.
    staffTable->begin();
    employees.append();
    employees.fieldByName(QStringLiteral("WERKNEMERNUMMER")).setAsInteger(9);
    employees.post();
    setName(1, QStringLiteral("Jansma"));
    EXPECT_EQ(employees.applyUpdates(-1), 0);
    employees.cancelUpdates();
    staffTable->commit();
    EXPECT_EQ(employees.changeCount(), 2);
    EXPECT_EQ(employees.applyUpdates(-1), 0);
    EXPECT_EQ(stored(9, "NAAM"), Value::bytes("absent"));
    EXPECT_EQ(stored(1, "NAAM"), Value(QStringLiteral("Jansen")));
    EXPECT_EQ(employees.changeCount(), 0);
    EXPECT_EQ(employees.recordCount(), 4);
}

// mergeChangeLog makes the current values the originals without sending anything. The count drops
// to 0, the appointment stays removed, revertRecord has nothing to undo, and a later apply logs no
// statement.
TEST_F(ApplyTest, MergingTakesTheRowsAsTheyAreWithoutWriting) {
    setName(1, QStringLiteral("Jansma"));
    appointments.first();
    appointments.remove();
    employees.mergeChangeLog();
    EXPECT_EQ(employees.changeCount(), 0);
    EXPECT_EQ(appointments.recordCount(), 1);
    employees.revertRecord(); // nothing left to take back
    EXPECT_EQ(employees.fieldByName(QStringLiteral("NAAM")).asString(), QStringLiteral("Jansma"));
    EXPECT_EQ(employees.applyUpdates(-1), 0);
    EXPECT_TRUE(staffTable->log().isEmpty());
    EXPECT_TRUE(appointmentTable->log().isEmpty());
}

// Changes the first stored appointment row behind the cache so the edit conflicts. Under Cancel
// the edited 40 reverts to the 36 that was read, and no change remains.
TEST_F(ApplyTest, ADetailConflictUsesTheMastersHandler) {
    action = ReconcileAction::Cancel;
    appointments.first();
    appointments.edit();
    appointments.fieldByName(QStringLiteral("CONTRACTUREN")).setAsFloat(40);
    appointments.post();
    appointmentTable->rows()[0][4] = Value(32.0);
    EXPECT_EQ(employees.applyUpdates(-1), 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].tableName, QStringLiteral("AANSTELLINGEN"));
    EXPECT_EQ(appointments.fieldByName(QStringLiteral("CONTRACTUREN")).asFloat(), 36.0);
    EXPECT_EQ(employees.changeCount(), 0);
}

} // namespace
