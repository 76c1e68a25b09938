/*
 * Checks report::exportToBytes and exportToFile on a two-page sample, built with prepareXml from
 * rows full of characters that each format must escape. The text, framed text, CSV and HTML
 * exports are compared with golden fixture files, and CSV field quoting and RTF escaping are
 * checked case by case. The XLSX and PDF output is inspected with the external unzip and pdfinfo
 * tools, and those tests skip when the tools are absent. File exports are also checked for
 * owner-only permissions, for leaving no temporary file, for stopping through the progress
 * callback, and for a clear error when the path cannot be written.
 */
#include "ReportTestSupport.h"

#include "report/Exports.h"
#include "report/ReportError.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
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
    // Built once on the first call; each call then wraps the same rows in a new VectorDataSet.
    static const std::vector<QVariantMap> rows = [] {
        // Each remark holds something an export must handle: a CSV delimiter and quotes, a leading
        // =, @, + or -, HTML markup with &, or an embedded newline.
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
    // The body is 70 − 10 = 60 mm high, and less the 6 mm page header and 5 mm page footer that
    // leaves 49 mm. The master header, 8 rows and footer need 5 + 40 + 5 = 50 mm, so the list runs
    // onto a second page.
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
    // With KV_UPDATE_GOLDEN set to 1, the fixture is rewritten and the comparison is skipped.
    if (qEnvironmentVariableIntValue("KV_UPDATE_GOLDEN") == 1) {
        QFile file(fixturePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(actual);
        return;
    }
    const QByteArray expected = readFixture(name);
    // An empty fixture counts as missing, so a golden file cannot be empty.
    ASSERT_FALSE(expected.isEmpty()) << "missing golden file " << name.toStdString();
    // Compared as std::string so that a mismatch prints both texts in full.
    EXPECT_EQ(QString::fromUtf8(actual).toStdString(), QString::fromUtf8(expected).toStdString())
        << name.toStdString();
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A failed start, a timeout after 60 s or a nonzero exit all give an empty string, which
    // callers assert against.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// True only when the owner can read and write and no group or other bit is set.
bool ownerOnly(const QString& fileName) {
    const auto p = QFile::permissions(fileName);
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (p & QFileDevice::ReadOwner) && (p & QFileDevice::WriteOwner) && !(p & others);
}

TEST(ReportExport, TextCsvAndHtmlMatchTheirGoldenFiles) {
    const auto prepared = sampleReport();
    // Two pages, so every export must handle a page break.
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
    // Four 7 mm cells; the last holds two lines through &#10;.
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
        // \W+ between the amounts allows spaces or frame characters but no word, so the amounts
        // must stay in their order on one text line.
        const QRegularExpression rij(QStringLiteral("Januari\\s.*8,00\\W+12,50\\W+8:30\\W+4,00"));
        EXPECT_TRUE(rij.match(text).hasMatch()) << text.toStdString();
        // The cell's second line may land on another text line; it only has to appear.
        EXPECT_TRUE(text.contains(QStringLiteral("-2,5"))) << text.toStdString();
    }
}

TEST(ReportExport, TextBreaksNoWordOrDateOverTwoLines) {
    // Column headers and dates in narrow columns, as on the roster and sickness overviews:
    // each stays whole on one line; a text breaks between its words only.
    report::Report report;
    const auto prepared = prepareXml(report, QStringLiteral(R"(<report name="Lijst">
  <page width="120" height="40" left="5" top="5" right="5" bottom="5"/>
  <title height="9">
    <memo x="0" y="0" width="16" height="9" frame="all">Onderbreking</memo>
    <memo x="16" y="0" width="16" height="9" frame="all">Ouderschap verlof</memo>
    <memo x="32" y="0" width="20" height="9" frame="all">donderdag 01-01-2026</memo>
    <memo x="52" y="0" width="30" height="9" frame="all">Wit, J.</memo>
  </title>
</report>)"));
    for (const ExportFormat format : {ExportFormat::Text, ExportFormat::FramedText}) {
        const QString text = QString::fromUtf8(report::exportToBytes(prepared, format));
        // Each word, and the date together with its weekday, must appear unbroken.
        for (const char* heel : {"Onderbreking", "Ouderschap", "verlof", "donderdag 01-01-2026"})
            EXPECT_TRUE(text.contains(QLatin1String(heel))) << heel << "\n" << text.toStdString();
    }
    // A word too wide for the finest grid is cut at the box's edge, its rest not carried over.
    const auto smal = prepareXml(report, QStringLiteral(R"(<report name="Smal">
  <page width="120" height="40" left="5" top="5" right="5" bottom="5"/>
  <title height="9">
    <memo x="0" y="0" width="3" height="9">Onderbreking</memo>
  </title>
</report>)"));
    const QString text = QString::fromUtf8(report::exportToBytes(smal, ExportFormat::Text));
    // The whole expected output is the cut word and a newline.
    EXPECT_EQ(text, QStringLiteral("Onder\n"));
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
    // The cases show when a field is quoted and how. A field is quoted, with its quotes doubled,
    // when it holds ;, a quote or a newline. A leading =, +, @, tab, CR, or a - that does not
    // begin a plain number also gets an apostrophe and quotes. Negative numbers such as -5 and
    // -3,25 stay plain.
    for (const auto& c : cases)
        EXPECT_EQ(report::csvField(QString::fromUtf8(c.text)), QString::fromUtf8(c.field))
            << c.text;
}

// One page with a box for each text, one under the other.
report::PreparedReport boxesOf(const QStringList& texts) {
    report::PreparedReport prepared;
    // A 100 × 200 mm page with one default style, so style index 0 is valid.
    prepared.page.widthMm = 100;
    prepared.page.heightMm = 200;
    prepared.styles.emplace_back();
    report::Page page;
    for (qsizetype i = 0; i < texts.size(); ++i)
        page.boxes.push_back({QRectF(10, 10 + 5.0 * i, 40, 5), texts[i], 0, -1});
    prepared.addPage(page);
    return prepared;
}

TEST(ReportExport, RtfEscapesItsControlCharactersAndNonAscii) {
    const QByteArray rtf = report::exportToBytes(sampleReport(), ExportFormat::Rtf);
    // The header declares code page 1252, which the byte escapes below rely on.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // ü is byte 0xFC in Windows-1252.
    EXPECT_TRUE(rtf.contains("M\\'fcller-L\\'fcdenscheidt"));
    // Braces are escaped with a backslash.
    EXPECT_TRUE(rtf.contains("verlof \\{2024\\}"));
    // An embedded newline becomes \line.
    EXPECT_TRUE(rtf.contains("twee\\line regels"));
    // Two pages give one page break.
    EXPECT_EQ(rtf.count("\\page"), 1);
    // Windows-1252 as its bytes, its range 0x80-0x9f included; only what it
    // lacks as \uN (negative above 0x7fff, as RTF's numbers are 16-bit).
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"Café", "Caf\\'e9"},
        {"€ 5,00", "\\'80 5,00"},
        {"“quote” – Š", "\\'93quote\\'94 \\'96 \\'8a"},
        {"Łódź", "\\u321?\\'f3d\\u378?"},
        {"日", "\\u26085?"},
        {"\xef\xbf\xbd", "\\u-3?"},
    };
    // Worked example: 日 is 26085, which fits in 16 signed bits and stays positive. U+FFFD is
    // 65533, above 0x7fff, so it is written as 65533 − 65536 = −3.
    for (const auto& c : cases) {
        const QByteArray out =
            report::exportToBytes(boxesOf({QString::fromUtf8(c.text)}), ExportFormat::Rtf);
        EXPECT_TRUE(out.contains(c.escaped)) << c.text << "\n" << out.toStdString();
    }
}

TEST(ReportExport, XlsxHoldsTheCells) {
    // Skipped without unzip, which reads the sheet out of the archive.
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed (scripts/deps.sh installs it)";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("uren.xlsx"));
    report::exportToFile(sampleReport(), ExportFormat::Xlsx, file);
    EXPECT_TRUE(ownerOnly(file));
    const QString sheet =
        run(QStringLiteral("unzip"),
            {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_FALSE(sheet.isEmpty());
    // Texts appear XML-escaped, and the formula-looking remark stays a literal string.
    for (const char* text : {"Overzicht uren &amp; verlof {2024}", "Müller-Lüdenscheidt",
                             "=SOM(A1)", "&lt;b&gt;vet&lt;/b&gt; &amp; zo", "Pagina 2 van 2"})
        EXPECT_TRUE(sheet.contains(QString::fromUtf8(text))) << text;
    // Numbers are numbers; a text that looks like a formula stays text.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>8.5</v>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>-3.25</v>")));
    // The padded "  31,50  " total becomes the number 31.5.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>31.5</v>")));
    // No cell carries a formula.
    EXPECT_FALSE(sheet.contains(QStringLiteral("<f>")));
    // Jansen's row: name in column A, hours in column B.
    const auto row = QRegularExpression(QStringLiteral("<row r=\"3\".*?</row>")).match(sheet);
    ASSERT_TRUE(row.hasMatch());
    EXPECT_TRUE(row.captured().contains(QStringLiteral("<c r=\"B3\"")));
}

// Dates and times are numbers shown in the Dutch formats, so that a
// spreadsheet sorts and filters them; what only looks like one stays text.
TEST(ReportExport, XlsxWritesDatesAndTimesAsDateCells) {
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        GTEST_SKIP() << "unzip is not installed (scripts/deps.sh installs it)";
    // Worked example: 08:30 is 8.5 / 24 = 0.3541666… of a day. 38:30 is 1 + 14.5 / 24 =
    // 1.6041666…, which needs [h]:mm to show more than 24 hours.
    const struct {
        const char* text;
        const char* value;  // the cell's number; empty: a text cell
        const char* format; // its number format
    } cases[] = {
        {"15-06-2025", "45823", "dd-mm-yyyy"},
        {"08:30", "0.35416666", "hh:mm"},
        {"8:30", "0.35416666", "h:mm"},
        {"15-06-2025 08:30", "45823.35416666", "dd-mm-yyyy hh:mm"},
        {"38:30", "1.60416666", "[h]:mm"},
        {"31-02-2025", "", ""},
        {"15-06-2025 25:00", "", ""},
        {"12:75", "", ""},
        {"1-6-2025", "", ""},
    };
    // boxesOf puts the boxes one below another, so case i lands in cell A(i+1).
    QStringList texts;
    for (const auto& c : cases)
        texts << QString::fromLatin1(c.text);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data.xlsx"));
    ASSERT_TRUE(report::exportToFile(boxesOf(texts), ExportFormat::Xlsx, file));
    const QString sheet =
        run(QStringLiteral("unzip"),
            {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
    const QString styles =
        run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/styles.xml")});
    ASSERT_FALSE(sheet.isEmpty());
    // Number formats by id, and the cell formats (xf) by their index.
    QMap<QString, QString> formats;
    // Maps each custom number format id to its code, with &quot; turned back into a quote.
    for (const auto& m :
         QRegularExpression(QStringLiteral("<numFmt numFmtId=\"(\\d+)\" formatCode=\"([^\"]*)\""))
             .globalMatch(styles))
        formats.insert(m.captured(1), m.captured(2).replace(QStringLiteral("&quot;"), "\""));
    // Only the xf entries from <cellXfs onward are taken, so a cell's style index matches a
    // position in xfFormats.
    const QString cellXfs = styles.mid(styles.indexOf(QStringLiteral("<cellXfs")));
    QStringList xfFormats;
    for (const auto& m :
         QRegularExpression(QStringLiteral("<xf numFmtId=\"(\\d+)\"")).globalMatch(cellXfs))
        xfFormats << formats.value(m.captured(1));
    // The text cases are a date that does not exist, hours 25 and minutes 75 out of range, and a
    // date without two-digit day and month.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const QString ref = QStringLiteral("A%1").arg(i + 1);
        const auto cell =
            QRegularExpression(QStringLiteral("<c r=\"%1\"([^>]*)>(.*?)</c>").arg(ref))
                .match(sheet);
        ASSERT_TRUE(cell.hasMatch()) << c.text;
        // An empty expected value marks a text cell: only its string type is checked.
        if (*c.value == 0) {
            EXPECT_TRUE(cell.captured(1).contains(QStringLiteral("t=\"inlineStr\"")) ||
                        cell.captured(1).contains(QStringLiteral("t=\"s\"")))
                << c.text << " " << cell.captured().toStdString();
            continue;
        }
        // A number cell carries no t attribute.
        EXPECT_FALSE(cell.captured(1).contains(QStringLiteral("t=\""))) << c.text;
        // startsWith compares only the digits given for the serial, so longer fractions still
        // match.
        EXPECT_TRUE(cell.captured(2).startsWith(QStringLiteral("<v>") + QLatin1String(c.value)))
            << c.text << " " << cell.captured().toStdString();
        const auto style =
            QRegularExpression(QStringLiteral("s=\"(\\d+)\"")).match(cell.captured(1));
        ASSERT_TRUE(style.hasMatch()) << c.text;
        // The cell's s index picks an xf, whose numFmtId leads to the format code.
        EXPECT_EQ(xfFormats.value(style.captured(1).toInt()), QLatin1String(c.format)) << c.text;
    }
}

TEST(ReportExport, PdfHasOnePageForEachReportPage) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("uren.pdf"));
    report::exportToFile(sampleReport(), ExportFormat::Pdf, file);
    EXPECT_TRUE(ownerOnly(file));
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    // Two report pages must give two PDF pages.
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
        // An existing file with group and other read rights, to be replaced by the export.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("oud");
        old.close();
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther);
        report::exportToFile(prepared, format, file);
        // After the export the file is owner-only again, whatever rights the old file had.
        EXPECT_TRUE(ownerOnly(file));
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_GT(written.size(), 100);
        // Hidden files are counted too, so a dot-named temporary file would be caught.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1)
            << "no temporary file left behind";
        QFile::remove(file);
    }
}

// An export told of every page can be stopped: the file is then left as it
// was and nothing is left behind.
TEST(ReportExport, AStoppedExportLeavesTheFileAsItWas) {
    const auto prepared = sampleReport();
    // Runs for every format that exportFormats lists.
    for (const auto& info : report::exportFormats()) {
        SCOPED_TRACE(info.description.toStdString());
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("oud.") + info.suffix);
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("oud");
        old.close();
        std::vector<std::pair<int, int>> told;
        // The callback gets the pages done and the total. Returning d == 0 lets the export go on
        // after the first call and stops it at the second.
        const bool done = report::exportToFile(prepared, info.format, file, [&](int d, int t) {
            told.emplace_back(d, t);
            return d == 0;
        });
        EXPECT_FALSE(done);
        // Exactly two calls, so the stop takes effect at once.
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told[0].first, 0);
        EXPECT_EQ(told[1].first, 1);
        // The sample has two pages.
        EXPECT_GE(told[0].second, 2);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        // The old content is untouched, and the count below shows that no temporary file remains.
        EXPECT_EQ(old.readAll(), QByteArray("oud"));
        old.close();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // Told of every page and not stopped, it writes the file.
        int calls = 0;
        EXPECT_TRUE(report::exportToFile(prepared, info.format, file, [&](int, int) {
            ++calls;
            return true;
        }));
        // At least one call per page.
        EXPECT_GE(calls, 2);
        EXPECT_GT(QFileInfo(file).size(), 3);
    }
}

TEST(ReportExport, AFileThatCannotBeWrittenIsAClearError) {
    const auto prepared = sampleReport();
    for (const ExportFormat format : {ExportFormat::Csv, ExportFormat::Xlsx, ExportFormat::Pdf}) {
        // The directory does not exist, so nothing can be created there.
        const QString file =
            QStringLiteral("/bestaat/niet/uren.") + report::exportFormatInfo(format).suffix;
        try {
            report::exportToFile(prepared, format, file);
            ADD_FAILURE() << "no error for " << file.toStdString();
        } catch (const report::Error& e) {
            // Only the prefix is fixed; the reason after it is not checked.
            EXPECT_TRUE(e.message().startsWith(
                QStringLiteral("Het bestand \"%1\" kan niet worden geschreven: ").arg(file)))
                << e.message().toStdString();
        }
    }
}

} // namespace
