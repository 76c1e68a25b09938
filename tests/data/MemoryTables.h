/*
 * Builds in-memory providers and a fixture for the data-set tests: an employee table with four
 * staff rows, appointments read per employee, and an empty day table. Helpers turn calendar values
 * into stored Values and read one field over the visible rows. EmployeeTree wires the staff and
 * appointments into a master with a nested detail data set, which the clone and nested tests build
 * on. Each provider function makes a new provider on every call, and each fixture instance holds
 * its own, so one test's changes do not reach another test.
 */
#pragma once

#include "data/DataSet.h"
#include "data/MemoryProvider.h"
#include "fb/DateTimeSerial.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

#include <memory>

// Small tables in memory shaped like the system's own, for the data-set tests.
namespace memtables {

using data::Value;

// Dates and times are stored as fb serial numbers, so expected values in the tests go through the
// same conversion.
inline Value date(int y, int m, int d) {
    return Value::date(fb::dateToSerial(QDate(y, m, d)));
}

inline Value time(int h, int m) {
    return Value::time(fb::timeToSerial(QTime(h, m)));
}

inline std::shared_ptr<data::MemoryProvider> employees() {
    // The employee number is the single key, and cascadeDeletes is set on this table alone.
    data::ProviderOptions options;
    options.tableName = QStringLiteral("WERKNEMER");
    options.keyFields = {QStringLiteral("WERKNEMERNUMMER")};
    options.cascadeDeletes = true;
    return std::make_shared<data::MemoryProvider>(
        std::vector<data::Column>{{QStringLiteral("WERKNEMERNUMMER"), data::FieldType::Integer},
                                  {QStringLiteral("NAAM"), data::FieldType::String, 40},
                                  {QStringLiteral("VOORNAAM"), data::FieldType::String, 20},
                                  {QStringLiteral("AFDELING"), data::FieldType::String, 40},
                                  {QStringLiteral("GEBOORTEDATUM"), data::FieldType::Date},
                                  {QStringLiteral("GESLACHT"), data::FieldType::String, 1},
                                  {QStringLiteral("AANTEKENINGEN"), data::FieldType::Memo}},
        options);
}

// Four employees; Smit has no department and no birth date.
inline std::shared_ptr<data::MemoryProvider> staff() {
    auto p = employees();
    // Values follow the column order, and no row gives a value for AANTEKENINGEN. Row 4 spells its
    // department in lower case and has accented names, which the filter and ordering tests use for
    // their case and collation checks.
    p->addRow({1, "Jansen", "Piet", "Balie", date(1970, 5, 1), "M"});
    p->addRow({2, "de Vries", "Anna", "Keuken", date(1985, 2, 14), "V"});
    // The braces leave AFDELING and GEBOORTEDATUM empty, so comparisons on those fields never keep
    // Smit in the filter tests.
    p->addRow({3, "Smit", "Kees", {}, {}, "M"});
    p->addRow({4, "Émile", "Zoë", "balie", date(1999, 12, 31), "V"});
    return p;
}

// Appointments, read per employee.
inline std::shared_ptr<data::MemoryProvider> appointments() {
    data::ProviderOptions options;
    options.tableName = QStringLiteral("AANSTELLINGEN");
    // Four key fields let one employee have several appointments, even two starting on the same
    // day with different kinds.
    options.keyFields = {QStringLiteral("WERKNEMERNUMMER"), QStringLiteral("BEGINDATUM"),
                         QStringLiteral("EINDDATUM"), QStringLiteral("SOORT")};
    // The extra WERKNEMERNUMMER list goes with reading per employee. The nested tests rely on
    // detail rows being matched to their master by this number.
    auto p = std::make_shared<data::MemoryProvider>(
        std::vector<data::Column>{{QStringLiteral("WERKNEMERNUMMER"), data::FieldType::Integer},
                                  {QStringLiteral("BEGINDATUM"), data::FieldType::Date},
                                  {QStringLiteral("EINDDATUM"), data::FieldType::Date},
                                  {QStringLiteral("SOORT"), data::FieldType::String, 20},
                                  {QStringLiteral("CONTRACTUREN"), data::FieldType::Float}},
        options, QStringList{QStringLiteral("WERKNEMERNUMMER")});
    // Employee 1 gets two appointments, 2 gets one, and 3 and 4 get none, which are the counts the
    // nested tests expect.
    p->addRow({1, date(2008, 1, 1), date(2008, 12, 31), "Vast", 36.0});
    p->addRow({1, date(2009, 1, 1), date(2009, 1, 1), "Tijdelijk", 20.0});
    p->addRow({2, date(2008, 3, 1), date(2008, 3, 1), "Oproep", 8.0});
    return p;
}

// Day rows: employee, day, kind, begin and end.
inline std::shared_ptr<data::MemoryProvider> days() {
    data::ProviderOptions options;
    options.tableName = QStringLiteral("DAG");
    options.keyFields = {QStringLiteral("WERKNEMERNUMMER"), QStringLiteral("DAG"),
                         QStringLiteral("TIJDSOORT")};
    // This table starts without rows.
    return std::make_shared<data::MemoryProvider>(
        std::vector<data::Column>{{QStringLiteral("WERKNEMERNUMMER"), data::FieldType::Integer},
                                  {QStringLiteral("DAG"), data::FieldType::Date},
                                  {QStringLiteral("TIJDSOORT"), data::FieldType::SmallInt},
                                  {QStringLiteral("BEGINTIJD"), data::FieldType::Time},
                                  {QStringLiteral("EINDTIJD"), data::FieldType::Time},
                                  {QStringLiteral("TIJDSTEMPEL"), data::FieldType::Timestamp}},
        options);
}

// The values of one field over the rows shown, in order; the cursor ends after the last.
inline QStringList column(data::DataSet& ds, const QString& field) {
    // Starts from first() whatever the current position, and reads each value through asString, so
    // numbers come back as text.
    QStringList values;
    for (ds.first(); !ds.eof(); ds.next()) {
        values.append(ds.fieldByName(field).asString());
    }
    return values;
}

// The employees with their appointments nested per employee, ordered by number and by
// begin date.
class EmployeeTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the nested field is added and the detail is bound to it before
        // employees.open(), so right after SetUp the detail already shows employee 1's
        // appointments.
        employees.setProvider(staffTable);
        employees.addNestedField(QStringLiteral("tbPAanstellingen"), appointmentTable);
        employees.setIndexFieldNames(QStringLiteral("WERKNEMERNUMMER"));
        appointments.setDataSetField(employees, QStringLiteral("tbPAanstellingen"));
        appointments.setIndexFieldNames(QStringLiteral("BEGINDATUM"));
        employees.open();
    }

    // Default member initializers run before SetUp, so the providers exist when SetUp hands them
    // over.
    std::shared_ptr<data::MemoryProvider> staffTable = memtables::staff();
    std::shared_ptr<data::MemoryProvider> appointmentTable = memtables::appointments();
    data::DataSet employees;
    data::DataSet appointments;
};

} // namespace memtables
