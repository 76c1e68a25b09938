#pragma once

#include "report/DataSource.h"
#include "report/PreparedReport.h"
#include "report/Report.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <ostream>
#include <vector>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace reporttest {

// An in-memory data set: rows of named values, a cursor.
class VectorDataSet : public report::DataSetAdapter {
public:
    explicit VectorDataSet(std::vector<QVariantMap> rows)
        : rows_(std::move(rows)) {}

    void moveFirst() override { pos_ = 0; }
    void moveNext() override {
        if (pos_ < static_cast<int>(rows_.size()))
            ++pos_;
    }
    bool atEnd() const override { return pos_ >= static_cast<int>(rows_.size()); }
    std::optional<QVariant> fieldValue(const QString& name) const override;

    int pos() const { return pos_; }
    void setPos(int pos) { pos_ = pos; }

private:
    std::vector<QVariantMap> rows_;
    int pos_ = 0;
};

// Builds a template from XML text and prepares it with the report's sources.
report::PreparedReport prepareXml(report::Report& report, const QString& xml);

// The texts of all boxes, page by page, in the order they were placed.
QStringList boxTexts(const report::PreparedReport& prepared);
QStringList pageTexts(const report::PreparedReport& prepared, int page);

QByteArray readFixture(const QString& name);
QString fixturePath(const QString& name);

} // namespace reporttest
