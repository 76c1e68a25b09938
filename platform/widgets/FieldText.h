#pragma once

#include "data/Types.h"

#include <QString>

namespace data {
class Field;
}

namespace widgets {

// The text of field values as controls and grids show them: the program's own Dutch forms
// (decimal comma, "dd-mm-yyyy", "HH:mm"), or the field's display format when it has one.
// The edit text is what the user edits: a number keeps the display format's decimals but
// nothing else of it (no thousands points, no words around it), a date or time its plain form.
QString displayText(const data::Field& field);
// Numbers stand right-aligned.
bool isNumberField(const data::Field& field);
QString editText(const data::Field& field);
QString valueText(const data::Field& field, const data::Value& value, bool display);

// A number in a format pattern: "0" a digit always shown, "#" a digit shown when there is
// one, "." the decimal comma, "," thousands separated by points; characters before and
// after the digits are copied (quotes removed). For editing: digits and comma only.
QString formatNumber(double value, const QString& pattern, bool forEdit = false);
// A day serial in a date and time pattern: d dd ddd dddd, m mm mmm mmmm (minutes right
// after an hour), yy yyyy, h hh, n nn, s ss, "/" the date separator "-", quoted text copied;
// day and month names in Dutch. Letters are read without regard to case.
QString formatDateTime(double serial, const QString& pattern);

} // namespace widgets
