/*
 * Provides support for report tests: an in-memory row cursor whose field lookup ignores case, a
 * helper that parses XML into a template and prepares it, collectors of placed box texts, and
 * access to fixture files.
 */
#include "ReportTestSupport.h"

#include "report/TemplateReader.h"

#include <QFile>

namespace reporttest {

// Past the last row there is no value. Otherwise the first key equal to name ignoring case wins.
// QVariantMap iterates in key order, so if a row holds both "Naam" and "naam", a lookup of "NAAM"
// gets the value of "Naam".
std::optional<QVariant> VectorDataSet::fieldValue(const QString& name) const {
    if (pos_ >= static_cast<int>(rows_.size()))
        return std::nullopt;
    const QVariantMap& row = rows_[pos_];
    for (auto it = row.begin(); it != row.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return std::nullopt;
}

report::PreparedReport prepareXml(report::Report& report, const QString& xml) {
    // The template is parsed under the name "test.frf", and the parsed template replaces the
    // report's before preparing.
    report.setTemplate(report::parseTemplate(xml.toUtf8(), QStringLiteral("test.frf")));
    return report.prepare();
}

QStringList pageTexts(const report::PreparedReport& prepared, int page) {
    QStringList texts;
    for (const report::Box& box : prepared.pageAt(page).boxes)
        texts << box.text;
    return texts;
}

QStringList boxTexts(const report::PreparedReport& prepared) {
    QStringList texts;
    for (int p = 0; p < prepared.pageCount(); ++p)
        texts << pageTexts(prepared, p);
    return texts;
}

QString fixturePath(const QString& name) {
    // The folder comes from the KV_REPORT_FIXTURES string macro, so this file only builds when the
    // macro is defined.
    return QStringLiteral(KV_REPORT_FIXTURES "/") + name;
}

QByteArray readFixture(const QString& name) {
    QFile file(fixturePath(name));
    // A file that cannot be opened gives an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace reporttest
