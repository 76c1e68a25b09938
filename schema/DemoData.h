#pragma once

#include <QString>

// Builders of filled database files: the demo database that ships beside the
// program and the large databases for measuring. Both start from a copy of
// the empty template, work on a temporary file and rename it when complete.
namespace demo {

// A small organisation with about 25 employees in four departments, their
// appointments, addresses, leave arrangements, leave balances, sickness,
// access rows and day rows for the year before `year` and `year` itself.
// The content depends only on `year`. Holidays are those a new user gets.
void MaakDemoDatabase(const QString& templateFile, const QString& target, int year);

// `employees` generated employees with day rows for every year from
// `firstYear` to `lastYear`, for benchmarks.
void MaakGroteDatabase(const QString& templateFile, const QString& target, int employees,
                       int firstYear, int lastYear);

} // namespace demo
