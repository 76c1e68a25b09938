#pragma once

#include "report/Template.h"

#include <QByteArray>
#include <QString>

namespace report {

// Largest template (and largest picture file) we read: templates are small,
// embedded pictures make them grow to a few hundred kilobytes at most.
inline constexpr qint64 kMaxTemplateBytes = 16 * 1024 * 1024;

// Reads a template file. Throws report::Error with a Dutch message naming the
// file when it is missing, unreadable, too large or not a valid template.
Template loadTemplate(const QString& fileName);

// Reads a template from memory; fileName is used in messages and its folder
// is where picture files are looked up.
Template parseTemplate(const QByteArray& xml, const QString& fileName);

} // namespace report
