#pragma once

#include "core/berekening/WerknemerData.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <span>

// The check of an employee's assigned leave arrangements: every assignment
// points to an existing arrangement, and together their validity periods
// cover the working year exactly once.

// Findings, as bits of one byte.
inline constexpr std::uint8_t CaoOnbekend = 1; // an assignment without an existing arrangement
inline constexpr std::uint8_t CaoDekking = 2;  // the year is not covered exactly once
inline constexpr std::uint8_t CaoOverlap = 4;  // a validity overlaps that of the last assignment

// Checks the assignments, given in the data set's order (employee,
// arrangement number); `caoBestaat` tells whether the arrangement table has a
// number. Uses the year's coverage map.
std::uint8_t ControleerCaoToekenningen(TWerknemerJaar& jaar,
                                       std::span<const TCaoLijstRij> toekenningen,
                                       const std::function<bool(std::int32_t)>& caoBestaat);

// The check of the current employee of the central data module: the rows of
// its assigned arrangements (CDU->TbCaoLijst) against CDU->TbCao. Neither data
// set's position changes.
std::uint8_t ControleerCaoToekenningen(TWerknemerJaar& jaar);

// The error-list lines of the findings, in the order 1, 4, 2. The error list
// (TFFoutmeldingen) shows them; ToonCaoFouten adds them to it.
QStringList CaoFoutregels(std::uint8_t bits, const QString& naam, int jaar);
