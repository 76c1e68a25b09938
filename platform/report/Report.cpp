/*
 * Holds a report's template, data sources and variables under lower-case names, and hands each
 * preparation to a fresh Preparer. displayText turns a value into the text a memo shows.
 */
#include "report/Report.h"

#include "report/Preparer.h"
#include "report/ReportError.h"
#include "report/TemplateReader.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace report {

namespace {

const QString& lowered(const QString& name) {
    // thread_local keeps one buffer per thread; the returned reference holds only until the next
    // call on the same thread, so callers use it at once.
    thread_local QString buffer;
    return asciiCase(name, false, buffer);
}

} // namespace

Report::Report() = default;
Report::~Report() = default;

void Report::loadFromFile(const QString& fileName) {
    // loadTemplate runs before setTemplate, so a throw leaves the current template in place.
    setTemplate(loadTemplate(fileName));
}

void Report::setTemplate(Template t) {
    templ_ = std::make_unique<Template>(std::move(t));
}

// Stored under toLower(name); a null source removes the entry instead of storing nullptr.
void Report::setSource(const QString& name, DataSource* source) {
    if (source)
        sources_.insert(name.toLower(), source);
    else
        sources_.remove(name.toLower());
}

DataSource* Report::source(const QString& name) const {
    return sources_.value(lowered(name), nullptr);
}

void Report::setVariable(const QString& name, const QVariant& value) {
    variables_.insert(name.toLower(), value);
}

std::optional<QVariant> Report::variable(const QString& name) const {
    const auto it = variables_.constFind(lowered(name));
    // nullopt tells an unset variable apart from one set to a null QVariant.
    if (it == variables_.constEnd())
        return std::nullopt;
    return *it;
}

PreparedReport Report::prepare() {
    if (!templ_)
        throw Error(QStringLiteral("Er is geen rapportsjabloon geladen."));
    // The throw above means Preparer never gets a missing template.
    return Preparer(*this, *templ_).run();
}

QString displayText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        // Booleans as 1 and 0, not true and false.
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: {
        // Up to 15 significant digits, then a decimal comma, with no grouping: 1234.5 gives
        // "1234,5".
        QString text = QString::number(value.toDouble(), 'g', 15);
        text.replace(u'.', u',');
        return text;
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd-MM-yyyy"));
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm"));
    default:
        return value.toString();
    }
}

} // namespace report
