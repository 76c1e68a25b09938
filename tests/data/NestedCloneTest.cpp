/*
 * Exercises the master-detail tree from memtables::EmployeeTree: which appointments the detail
 * shows for each employee, and how detail changes add to the master's pending change count and are
 * reverted with it. It also covers a filter on the detail and cloned cursors. A clone shares the
 * rows and pending changes of its source but keeps its own position, order, filter and range. A
 * cloned detail follows the master it is bound to, or the source's master when it is bound to
 * none.
 */
#include "MemoryTables.h"
#include "data/Error.h"

#include <gtest/gtest.h>

namespace {

using memtables::column;
using memtables::date;

// Shadows the shared fixture with the same name in this namespace so TEST_F can use a helper.
class EmployeeTree : public memtables::EmployeeTree {
protected:
    // Reads the employee the master cursor stands on, to show whether a detail or a clone moved
    // it.
    int employee() { return employees.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(); }
};

TEST_F(EmployeeTree, DetailsShowTheRowsOfTheCurrentMaster) {
    // Ordered by BEGINDATUM, employee 1's 2008 appointment comes before the 2009 one.
    EXPECT_EQ(column(appointments, QStringLiteral("SOORT")),
              (QStringList{QStringLiteral("Vast"), QStringLiteral("Tijdelijk")}));
    employees.next();
    EXPECT_EQ(column(appointments, QStringLiteral("SOORT")), QStringList{QStringLiteral("Oproep")});
    employees.next();
    EXPECT_TRUE(appointments.isEmpty());

    // A new row takes its master's key, also when the master had no rows yet.
    appointments.append();
    // After two next() calls the master is on Smit, number 3, who had no appointments of his own.
    EXPECT_EQ(appointments.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(), 3);
    appointments.fieldByName(QStringLiteral("BEGINDATUM")).setValue(date(2008, 6, 1));
    appointments.fieldByName(QStringLiteral("EINDDATUM")).setValue(date(2008, 6, 1));
    appointments.fieldByName(QStringLiteral("SOORT")).setAsString(QStringLiteral("Vast"));
    appointments.post();
    // first() then locate brings the master back to 3, so the detail is read again for that
    // employee.
    employees.first();
    employees.locate(QStringLiteral("WERKNEMERNUMMER"), {3});
    EXPECT_EQ(appointments.recordCount(), 1);

    // Rows for a master that is still being entered: the master is posted first.
    employees.append();
    employees.fieldByName(QStringLiteral("WERKNEMERNUMMER")).setAsInteger(8);
    // Appending a detail while the master is being inserted posts the master first, leaving it in
    // Browse on number 8.
    appointments.append();
    EXPECT_EQ(employees.state(), data::DataSetState::Browse);
    EXPECT_EQ(employee(), 8);
    EXPECT_EQ(appointments.fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger(), 8);
    // Cancelling the detail row leaves the posted master 8 without appointments.
    appointments.cancel();
    EXPECT_TRUE(appointments.isEmpty());
}

TEST_F(EmployeeTree, MasterChangesCountTheirDetailsAndRevertTogether) {
    appointments.first();
    appointments.edit();
    appointments.fieldByName(QStringLiteral("CONTRACTUREN")).setAsFloat(38);
    appointments.post();
    appointments.last();
    appointments.remove();
    // Both detail changes also count on the master: one edit plus one removal gives 2 on each
    // cursor.
    EXPECT_EQ(employees.changeCount(), 2);
    EXPECT_EQ(appointments.changeCount(), 2);
    employees.edit();
    employees.fieldByName(QStringLiteral("NAAM")).setAsString(QStringLiteral("Jansma"));
    employees.post();
    // The master's own edit adds one more, so changes in the master and in its details count
    // separately.
    EXPECT_EQ(employees.changeCount(), 3);

    employees.next();
    appointments.first();
    appointments.edit();
    appointments.fieldByName(QStringLiteral("SOORT")).setAsString(QStringLiteral("Vast"));
    appointments.post();
    // An edit under employee 2 raises the master's count to 4.
    EXPECT_EQ(employees.changeCount(), 4);

    // Taking back the first employee takes back its appointments, not the second's.
    employees.first();
    // revertRecord on employee 1 undoes its name edit and both detail changes: 4 - 3 leaves 1,
    // employee 2's edit. The removed 2009 row returns with its 20 hours.
    employees.revertRecord();
    EXPECT_EQ(employees.fieldByName(QStringLiteral("NAAM")).asString(), QStringLiteral("Jansen"));
    EXPECT_EQ(column(appointments, QStringLiteral("CONTRACTUREN")),
              (QStringList{QStringLiteral("36"), QStringLiteral("20")}));
    EXPECT_EQ(employees.changeCount(), 1);

    // A deleted master counts once, whatever its details held.
    employees.next();
    // Removing employee 2, who carries one pending detail edit, leaves the count at 1: the
    // deletion takes the place of that edit rather than adding to it.
    employees.remove();
    EXPECT_EQ(employees.changeCount(), 1);
    // cancelUpdates drops the deletion, so employee 2 and its original Oproep appointment come
    // back.
    employees.cancelUpdates();
    EXPECT_EQ(employees.changeCount(), 0);
    EXPECT_EQ(employees.recordCount(), 4);
    employees.locate(QStringLiteral("WERKNEMERNUMMER"), {2});
    EXPECT_EQ(column(appointments, QStringLiteral("SOORT")), QStringList{QStringLiteral("Oproep")});
}

TEST_F(EmployeeTree, AFilterOnTheDetailsAppliesUnderEveryMaster) {
    // The filter is set once on the detail and applies under each master. Employee 1 keeps its
    // 2009 row, while employee 2's only row begins in March 2008 and is filtered out.
    appointments.setFilter(QStringLiteral("BEGINDATUM >= '01-01-2009'"));
    appointments.setFiltered(true);
    EXPECT_EQ(column(appointments, QStringLiteral("SOORT")),
              QStringList{QStringLiteral("Tijdelijk")});
    employees.next();
    EXPECT_TRUE(appointments.isEmpty());
    // With filtering off, employee 2's row shows again, since the master has stayed on 2.
    appointments.setFiltered(false);
    EXPECT_EQ(appointments.recordCount(), 1);
}

TEST_F(EmployeeTree, AClonePartsTheRowsButNotTheCursor) {
    // The name is changed before cloning so the clone can be seen to share pending edits, not just
    // stored rows.
    employees.locate(QStringLiteral("WERKNEMERNUMMER"), {2});
    employees.edit();
    employees.fieldByName(QStringLiteral("NAAM")).setAsString(QStringLiteral("Visser"));
    employees.post();

    data::DataSet clone;
    // The clone starts on the source's current row, number 2, and copies its index field names.
    clone.cloneCursor(employees);
    EXPECT_EQ(clone.fieldByName(QStringLiteral("NAAM")).asString(), QStringLiteral("Visser"));
    EXPECT_EQ(clone.indexFieldNames(), QStringLiteral("WERKNEMERNUMMER"));

    // Its own order, filter and range leave the source alone.
    clone.setIndexFieldNames(QStringLiteral("NAAM"));
    clone.setFilter(QStringLiteral("Geslacht = 'M'"));
    clone.setFiltered(true);
    EXPECT_EQ(column(clone, QStringLiteral("NAAM")),
              (QStringList{QStringLiteral("Jansen"), QStringLiteral("Smit")}));
    // The range bounds apply to the clone's index, now NAAM: Jansen sorts below K and drops out,
    // while Smit stays.
    clone.setRange({"K"}, {"Z"});
    EXPECT_EQ(column(clone, QStringLiteral("NAAM")), QStringList{QStringLiteral("Smit")});
    EXPECT_EQ(employee(), 2);
    EXPECT_EQ(employees.recordCount(), 4);
    EXPECT_FALSE(employees.isFiltered());

    // Changes through either one are pending changes of both.
    clone.edit();
    clone.fieldByName(QStringLiteral("VOORNAAM")).setAsString(QStringLiteral("Klaas"));
    clone.post();
    employees.locate(QStringLiteral("WERKNEMERNUMMER"), {3});
    EXPECT_EQ(employees.fieldByName(QStringLiteral("VOORNAAM")).asString(),
              QStringLiteral("Klaas"));
    // Visser and Klaas are two pending changes, and both cursors report the same count.
    EXPECT_EQ(employees.changeCount(), 2);
    EXPECT_EQ(clone.changeCount(), 2);
    employees.append();
    employees.fieldByName(QStringLiteral("WERKNEMERNUMMER")).setAsInteger(5);
    employees.fieldByName(QStringLiteral("NAAM")).setAsString(QStringLiteral("Mulder"));
    employees.fieldByName(QStringLiteral("GESLACHT")).setAsString(QStringLiteral("M"));
    employees.post();
    // Mulder, appended through the source, is M and so appears in the clone once the range is
    // lifted, sorted between Jansen and Smit.
    clone.cancelRange();
    EXPECT_EQ(
        column(clone, QStringLiteral("NAAM")),
        (QStringList{QStringLiteral("Jansen"), QStringLiteral("Mulder"), QStringLiteral("Smit")}));
    // Cancelling through the source undoes all three changes for the clone too: Mulder goes, and
    // Smit's first name is Kees again.
    employees.cancelUpdates();
    EXPECT_EQ(column(clone, QStringLiteral("VOORNAAM")),
              (QStringList{QStringLiteral("Piet"), QStringLiteral("Kees")}));
}

TEST_F(EmployeeTree, ClonedDetailsFollowTheirOwnMaster) {
    // A second module with cursors on the same tree, as the reports have.
    data::DataSet reportEmployees;
    data::DataSet reportAppointments;
    // Clones of the central cursors, with no dataset field of their own.
    reportEmployees.cloneCursor(employees);
    reportAppointments.cloneCursor(appointments);
    // Without a binding of its own, the cloned detail takes the source's master.
    EXPECT_EQ(reportAppointments.master(), &employees);

    data::DataSet ownEmployees;
    data::DataSet ownAppointments;
    // A master whose nested field has no provider, so it does not hold the table of the source
    // detail.
    ownEmployees.addNestedField(QStringLiteral("tbPAanstellingen"), nullptr);
    ownAppointments.setDataSetField(ownEmployees, QStringLiteral("tbPAanstellingen"));
    EXPECT_THROW(ownAppointments.cloneCursor(appointments), data::Error); // not its master's table

    data::DataSet moduleEmployees;
    data::DataSet moduleAppointments;
    moduleEmployees.cloneCursor(employees);
    moduleAppointments.setDataSetField(moduleEmployees, QStringLiteral("tbPAanstellingen"));
    // Binding the detail to the cloned master before cloning makes the clone follow that master
    // instead of the central one.
    moduleAppointments.cloneCursor(appointments);
    EXPECT_EQ(moduleAppointments.master(), &moduleEmployees);

    // Moving the module master to 2 changes only the module detail. The central master stays on 1
    // with its two appointments.
    moduleEmployees.locate(QStringLiteral("WERKNEMERNUMMER"), {2});
    EXPECT_EQ(column(moduleAppointments, QStringLiteral("SOORT")),
              QStringList{QStringLiteral("Oproep")});
    EXPECT_EQ(employee(), 1);
    EXPECT_EQ(appointments.recordCount(), 2);
    EXPECT_EQ(moduleAppointments.indexFieldNames(), QStringLiteral("BEGINDATUM"));

    // A pending change under the central master shows in the module.
    employees.locate(QStringLiteral("WERKNEMERNUMMER"), {2});
    // The edit goes through the central cursors and is still pending, yet the module detail reads
    // it because the rows are shared.
    appointments.edit();
    appointments.fieldByName(QStringLiteral("SOORT")).setAsString(QStringLiteral("Vast"));
    appointments.post();
    EXPECT_EQ(column(moduleAppointments, QStringLiteral("SOORT")),
              QStringList{QStringLiteral("Vast")});
}

} // namespace
