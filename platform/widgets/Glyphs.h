#pragma once

#include <QIcon>

namespace widgets::glyphs {

// Small pictures drawn by the program itself, so they look alike on every machine.
enum class Navigator { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
enum class Indicator { Current, Editing, Inserting };

QIcon navigator(Navigator button);
QIcon indicator(Indicator state);
QIcon calendar();

} // namespace widgets::glyphs
