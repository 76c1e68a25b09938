#pragma once

#include "report/DataSource.h"
#include "report/PreparedReport.h"
#include "report/Template.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace report {

// Asked for every [name] of a template, after the engine looked the name up
// (data field, report variable, system value); may replace the value. Names
// come as the template writes them.
using ValueHandler = std::function<void(const QString& name, QVariant& value)>;

// A report: a template, the sources it walks, its variables and its value
// handler. prepare() evaluates every band instance exactly once, in document
// order, and lays the results out on pages. Measuring text needs the fonts of
// a QGuiApplication.
class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Throws report::Error when the file is missing or not a valid template;
    // the template held before stays.
    void loadFromFile(const QString& fileName);
    void setTemplate(Template t);
    bool hasTemplate() const { return templ_ != nullptr; }
    const Template& reportTemplate() const { return *templ_; }

    // Sources by the name the template uses (case-insensitive); not owned.
    // nullptr removes one.
    void setSource(const QString& name, DataSource* source);
    DataSource* source(const QString& name) const;

    // Report variables (case-insensitive names).
    void setVariable(const QString& name, const QVariant& value);
    std::optional<QVariant> variable(const QString& name) const;
    void clearVariables() { variables_.clear(); }

    void setValueHandler(ValueHandler handler) { handler_ = std::move(handler); }
    const ValueHandler& valueHandler() const { return handler_; }

    // Throws report::Error for a template that names an unknown source or
    // when no template is loaded; whatever a source or the handler throws
    // passes through.
    PreparedReport prepare();

private:
    friend class Preparer; // looks variables up by names it lowered once

    std::unique_ptr<Template> templ_;
    QHash<QString, DataSource*> sources_;
    QHash<QString, QVariant> variables_;
    ValueHandler handler_;
};

// A value as a memo shows it, in the program's fixed Dutch formats: decimal
// comma, "dd-mm-yyyy", "HH:mm"; booleans as 1 and 0.
QString displayText(const QVariant& value);

} // namespace report
