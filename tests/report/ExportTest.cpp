#include "ReportTestSupport.h"

#include "report/Exports.h"
#include "report/ReportError.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reporttest;
using report::ExportFormat;

namespace {

// A small list over two pages with everything the exports must escape.
report::PreparedReport sampleReport() {
    static const std::vector<QVariantMap> rows = [] {
        const struct {
            const char* name;
            double hours;
            const char* remark;
        } data[] = {
            {"Jansen", 8.5, "gewoon"},       {"Müller-Lüdenscheidt", 0, "a;b en \"citaat\""},
            {"de Vries", -3.25, "=SOM(A1)"}, {"Bakker", 12, "<b>vet</b> & zo"},
            {"Visser", 1.5, "@thuis"},       {"Smit", 2, "+31 6 1234"},
            {"Meijer", 4, "twee\nregels"},   {"Bos", 6.75, "-5"},
        };
        std::vector<QVariantMap> out;
        for (const auto& d : data)
            out.push_back({{QStringLiteral("NAAM"), QString::fromUtf8(d.name)},
                           {QStringLiteral("UREN"), d.hours},
                           {QStringLiteral("OPMERKING"), QString::fromUtf8(d.remark)}});
        return out;
    }();
    VectorDataSet dataSet(rows);
    report::DataSetSource source(dataSet);
    report::Report report;
    report.setSource(QStringLiteral("emp"), &source);
    report.setValueHandler([](const QString& name, QVariant& value) {
        if (name == QLatin1String("TOTAAL"))
            value = QStringLiteral("  31,50  ");
    });
    return prepareXml(report, QStringLiteral(R"(<report name="Uren &amp; verlof">
  <page width="120" height="70" left="5" top="5" right="5" bottom="5"/>
  <pageHeader height="6">
    <memo x="0" y="0" width="110" height="5" bold="true">Overzicht uren &amp; verlof {2024}</memo>
  </pageHeader>
  <pageFooter height="5">
    <memo x="60" y="0" width="50" height="5" align="right" size="8">Pagina [PAGE#] van [TOTALPAGES]</memo>
  </pageFooter>
  <master source="emp">
    <header height="5">
      <memo x="0" y="0" width="40" height="5" frame="all" fill="#e0e0e0">Naam</memo>
      <memo x="40" y="0" width="20" height="5" frame="all" fill="#e0e0e0" align="right">Uren</memo>
      <memo x="60" y="0" width="50" height="5" frame="all" fill="#e0e0e0">Opmerking</memo>
    </header>
    <band height="5">
      <memo x="0" y="0" width="40" height="5" frame="all">[NAAM]</memo>
      <memo x="40" y="0" width="20" height="5" frame="all" align="right">[UREN]</memo>
      <memo x="60" y="0" width="50" height="5" frame="all">[OPMERKING]</memo>
    </band>
    <footer height="5">
      <memo x="0" y="0" width="40" height="5" italic="true">Totaal</memo>
      <memo x="40" y="0" width="20" height="5" align="right">[TOTAAL]</memo>
    </footer>
  </master>
</report>)"));
}

// Compares with a golden file; KV_UPDATE_GOLDEN=1 writes the files instead.
void expectGolden(const QByteArray& actual, const QString& name) {
    if (qEnvironmentVariableIntValue("KV_UPDATE_GOLDEN") == 1) {
        QFile file(fixturePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(actual);
        return;
    }
    const QByteArray expected = readFixture(name);
    ASSERT_FALSE(expected.isEmpty()) << "missing golden file " << name.toStdString();
    EXPECT_EQ(QString::fromUtf8(actual).toStdString(), QString::fromUtf8(expected).toStdString())
        << name.toStdString();
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool ownerOnly(const QString& fileName) {
    const auto p = QFile::permissions(fileName);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (p & QFileDevice::ReadOwner) && (p & QFileDevice::WriteOwner) && !(p & others);
}

TEST(ReportExport, TextCsvAndHtmlMatchTheirGoldenFiles) {
    const auto prepared = sampleReport();
    ASSERT_EQ(prepared.pageCount(), 2);
    expectGolden(report::exportToBytes(prepared, ExportFormat::Text), QStringLiteral("sample.txt"));
    expectGolden(report::exportToBytes(prepared, ExportFormat::FramedText),
                 QStringLiteral("sample-framed.txt"));
    expectGolden(report::exportToBytes(prepared, ExportFormat::Csv), QStringLiteral("sample.csv"));
    expectGolden(report::exportToBytes(prepared, ExportFormat::Html),
                 QStringLiteral("sample.html"));
}

TEST(ReportExport, TextKeepsAmountsOfNarrowColumnsWhole) {
    // A cross-tab-like row of 7 mm cells, as on the leave card: amounts and times stay on one
    // line and in their column order, in both text forms.
    report::Report report;
    const auto prepared = prepareXml(report, QStringLiteral(R"(<report name="Kaart">
  <page width="120" height="40" left="5" top="5" right="5" bottom="5"/>
  <title height="9">
    <memo x="0" y="0" width="20" height="9">Januari</memo>
    <memo x="20" y="0" width="7" height="9" frame="all" align="right">8,00</memo>
    <memo x="27" y="0" width="7" height="9" frame="all" align="right">12,50</memo>
    <memo x="34" y="0" width="7" height="9" frame="all" align="right">8:30</memo>
    <memo x="41" y="0" width="7" height="9" frame="all" align="right">4,00&#10;-2,5</memo>
  </title>
</report>)"));
    for (const ExportFormat format : {ExportFormat::Text, ExportFormat::FramedText}) {
        const QString text = QString::fromUtf8(report::exportToBytes(prepared, format));
        const QRegularExpression rij(QStringLiteral("Januari\\s.*8,00\\W+12,50\\W+8:30\\W+4,00"));
        EXPECT_TRUE(rij.match(text).hasMatch()) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("-2,5"))) << text.toStdString();
    }
}

TEST(ReportExport, CsvFieldsAreQuotedAndFormulasNeutralised) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"gewoon", "gewoon"},
        {"", ""},
        {"a;b", "\"a;b\""},
        {"zei \"ja\"", "\"zei \"\"ja\"\"\""},
        {"twee\nregels", "\"twee\nregels\""},
        {"=SOM(A1)", "\"'=SOM(A1)\""},
        {"+31 6", "\"'+31 6\""},
        {"-1+2", "\"'-1+2\""},
        {"@thuis", "\"'@thuis\""},
        {"\tx", "\"'\tx\""},
        {"\rx", "\"'\rx\""},
        {"-5", "-5"},
        {"-3,25", "-3,25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(report::csvField(QString::fromUtf8(c.text)), QString::fromUtf8(c.field))
            << c.text;
}

TEST(ReportExport, RtfEscapesItsControlCharactersAndNonAscii) {
    const QByteArray rtf = report::exportToBytes(sampleReport(), ExportFormat::Rtf);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
    EXPECT_TRUE(rtf.contains("M\\u252?ller-L\\u252?denscheidt"));
    EXPECT_TRUE(rtf.contains("verlof \\{2024\\}"));
    EXPECT_TRUE(rtf.contains("twee\\line regels"));
    EXPECT_EQ(rtf.count("\\page"), 1);
}

TEST(ReportExport, XlsxHoldsTheCells) {
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed (scripts/deps.sh installs it)";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("uren.xlsx"));
    report::exportToFile(sampleReport(), ExportFormat::Xlsx, file);
    EXPECT_TRUE(ownerOnly(file));
    const QString strings = run(QStringLiteral("unzip"), {QStringLiteral("-p"), file,
                                                          QStringLiteral("xl/sharedStrings.xml")});
    const QString sheet =
        run(QStringLiteral("unzip"),
            {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_FALSE(sheet.isEmpty());
    for (const char* text : {"Overzicht uren &amp; verlof {2024}", "Müller-Lüdenscheidt",
                             "=SOM(A1)", "&lt;b&gt;vet&lt;/b&gt; &amp; zo", "Pagina 2 van 2"})
        EXPECT_TRUE(strings.contains(QString::fromUtf8(text))) << text;
    // Numbers are numbers; a text that looks like a formula stays text.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>8.5</v>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>-3.25</v>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>31.5</v>")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("<f>")));
    // Jansen's row: name in column A, hours in column B.
    const auto row = QRegularExpression(QStringLiteral("<row r=\"3\".*?</row>")).match(sheet);
    ASSERT_TRUE(row.hasMatch());
    EXPECT_TRUE(row.captured().contains(QStringLiteral("<c r=\"B3\"")));
}

TEST(ReportExport, PdfHasOnePageForEachReportPage) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("uren.pdf"));
    report::exportToFile(sampleReport(), ExportFormat::Pdf, file);
    EXPECT_TRUE(ownerOnly(file));
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
        << info.toStdString();
    // 120 x 70 mm
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Page size:\\s+340(\\.\\d+)? x 198(\\.\\d+)? pts"))))
        << info.toStdString();
}

TEST(ReportExport, ExportsReplaceFilesAtomicallyForTheOwnerOnly) {
    QTemporaryDir dir;
    const auto prepared = sampleReport();
    for (const ExportFormat format : {ExportFormat::Csv, ExportFormat::Xlsx}) {
        const QString file =
            dir.filePath(QStringLiteral("oud.") + report::exportFormatInfo(format).suffix);
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("oud");
        old.close();
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther);
        report::exportToFile(prepared, format, file);
        EXPECT_TRUE(ownerOnly(file));
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_GT(written.size(), 100);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
            << "no temporary file left behind";
        QFile::remove(file);
    }
}

TEST(ReportExport, AFileThatCannotBeWrittenIsAClearError) {
    const auto prepared = sampleReport();
    for (const ExportFormat format : {ExportFormat::Csv, ExportFormat::Xlsx, ExportFormat::Pdf}) {
        const QString file =
            QStringLiteral("/bestaat/niet/uren.") + report::exportFormatInfo(format).suffix;
        try {
            report::exportToFile(prepared, format, file);
            ADD_FAILURE() << "no error for " << file.toStdString();
        } catch (const report::Error& e) {
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("Het bestand \"%1\" kan niet worden geschreven: ").arg(file)))
                << e.message().toStdString();
        }
    }
}

} // namespace
