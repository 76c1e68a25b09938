/*
 * Drives report::Report through prepareXml with in-memory data sets and callback sources, and
 * records every name the value handler is asked for, to pin down evaluation order, count and name
 * resolution. Sources are registered by name with setSource before preparing. The handler set with
 * setValueHandler sees each value and may overwrite it. The assertions then read the prepared
 * pages through boxTexts, pageTexts and pageAt to check page breaks, split and stretched bands,
 * conditional visibility and fill, and page numbers filled in after layout. A last test fills a
 * PreparedReport directly with many large pages and checks that a copy reads them back unchanged.
 */
#include "ReportTestSupport.h"

#include "report/ReportError.h"
#include "report/TextLayout.h"
#include "system/Clock.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace reporttest;
using report::DataSetSource;
using report::Report;
using report::UserSource;

namespace {

// Builds one memo element 5 mm high at y 0. The multi-argument arg puts extra into %3 as raw
// attributes and text into %4, so callers pass already escaped XML.
QString memo(const QString& text, double x = 0, double width = 60, const QString& extra = {}) {
    return QStringLiteral("<memo x=\"%1\" y=\"0\" width=\"%2\" height=\"5\" %3>%4</memo>")
        .arg(x)
        .arg(width)
        .arg(extra, text);
}

// One row per employee with only NAAM set, numbered from 1: n = 3 gives "Werknemer 1" to
// "Werknemer 3".
std::vector<QVariantMap> employees(int n) {
    std::vector<QVariantMap> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({{QStringLiteral("NAAM"), QStringLiteral("Werknemer %1").arg(i + 1)}});
    return rows;
}

// The card's shape: 13 rows (a header row and twelve months) of 31 day cells
// per employee, totals after the months and a footer after the employees.
TEST(ReportEvaluation, CallsTheHandlerOncePerNameInDocumentOrder) {
    VectorDataSet dataSet(employees(3));
    DataSetSource employeesSource(dataSet);
    // Both counters start at -1, so the expected log can tell whether a source's first callback
    // has run yet.
    int row = -1;
    int column = -1;
    // The first callback resets the counter and the next callback advances it, and the count 13
    // ends the source; the third and fourth callbacks are left empty.
    UserSource rows({[&] { row = 0; }, [&] { ++row; }, {}, {}}, 13);
    UserSource columns({[&] { column = 0; }, [&] { ++column; }, {}, {}}, 31);

    Report report;
    report.setSource(QStringLiteral("Werknemer"), &employeesSource);
    report.setSource(QStringLiteral("CrossRow"), &rows);
    report.setSource(QStringLiteral("CrossColumn"), &columns);
    QStringList calls;
    QStringList names;
    report.setValueHandler([&](const QString& name, QVariant& value) {
        calls << QStringLiteral("%1@%2.%3").arg(name).arg(row).arg(column);
        names << value.toString();
        // Only CELL is replaced, with the row and column it was asked in, so the laid-out cell
        // texts can be checked against the counters.
        if (name == QLatin1String("CELL"))
            value = QStringLiteral("%1.%2").arg(row).arg(column);
    });
    // The slots %1 to %6 take the master band's NAAM, the row header, one day cell, the row
    // trailer, the cross-tab footer and the master footer.
    const auto prepared = prepareXml(
        report,
        QStringLiteral(R"(
<report>
  <page size="A4" orientation="landscape"/>
  <master source="Werknemer">
    <band height="8" prepare="VPREPAREDATA">%1</band>
    <crosstab rows="CrossRow" columns="CrossColumn">
      <rowHeader width="25" height="6">%2</rowHeader>
      <cell width="7" height="6">%3</cell>
      <rowTrailer width="20" height="6">%4</rowTrailer>
      <footer height="6">%5</footer>
    </crosstab>
    <footer height="6">%6</footer>
  </master>
</report>)")
            .arg(memo(QStringLiteral("[NAAM]")), memo(QStringLiteral("[MASTER POSITION]"), 0, 25),
                 memo(QStringLiteral("[CELL]"), 0, 7), memo(QStringLiteral("[MAANDTOTAAL]"), 0, 20),
                 memo(QStringLiteral("[TOTVERLOF]")), memo(QStringLiteral("[AANTAL]"))));

    // Rebuilds the log to expect. Each employee gets the two master band names, then for each of
    // 13 rows the row header, 31 cells and the trailer, then the cross-tab footer.
    QStringList expected;
    for (int e = 0; e < 3; ++e) {
        // The master band is evaluated before the cross-tab's row source starts,
        // so the counters still hold the previous employee's end values.
        const QString before = e == 0 ? QStringLiteral("-1.-1") : QStringLiteral("13.31");
        expected << QStringLiteral("VPREPAREDATA@") + before << QStringLiteral("NAAM@") + before;
        for (int r = 0; r < 13; ++r) {
            // Row 0's header is evaluated before the column source starts, so it still sees the
            // column left by the previous employee's last row, or -1 for the very first. Later
            // rows see 31, where the column source stopped after 31 cells.
            const QString previousColumn =
                r == 0 ? (e == 0 ? QStringLiteral("-1") : QStringLiteral("31"))
                       : QStringLiteral("31");
            expected << QStringLiteral("MASTER POSITION@%1.%2").arg(r).arg(previousColumn);
            for (int c = 0; c < 31; ++c)
                expected << QStringLiteral("CELL@%1.%2").arg(r).arg(c);
            // The trailer follows the last cell, after the column counter was advanced once more
            // to 31.
            expected << QStringLiteral("MAANDTOTAAL@%1.31").arg(r);
        }
        // After row 12 the row source was advanced once more, to 13, before it ended.
        expected << QStringLiteral("TOTVERLOF@13.31");
    }
    expected << QStringLiteral("AANTAL@13.31");
    // 3 × (2 + 13 × 33 + 1) + 1 = 1297: per employee two band names, 13 rows of header, 31 cells
    // and trailer, and the cross-tab footer, plus the one master footer at the end.
    ASSERT_EQ(calls.size(), 3 * (2 + 13 * 33 + 1) + 1);
    EXPECT_EQ(calls, expected);
    // The handler sees the field's value before it may replace it.
    EXPECT_EQ(names[1], QStringLiteral("Werknemer 1"));

    const QStringList texts = boxTexts(prepared);
    // "12.30" is written only in the last cell, row 12 and column 30, of each employee's card, so
    // three employees give three.
    EXPECT_EQ(texts.count(QStringLiteral("12.30")), 3);
    // Every cell text has the form row.column: 3 employees × 13 rows × 31 cells = 1209 texts.
    EXPECT_EQ(texts.filter(QRegularExpression(QStringLiteral("^\\d+\\.\\d+$"))).size(),
              3 * 13 * 31);
}

TEST(ReportEvaluation, NestedDetailsHeadersAndFootersComeInOrder) {
    // Sources without callbacks that end after a fixed count: 2 master rows, 2 detail rows per
    // master row, 1 sub row per detail row, and one that is empty.
    UserSource master({}, 2);
    UserSource detail({}, 2);
    UserSource sub({}, 1);
    UserSource none({}, 0);
    Report report;
    report.setSource(QStringLiteral("m"), &master);
    report.setSource(QStringLiteral("d"), &detail);
    report.setSource(QStringLiteral("s"), &sub);
    report.setSource(QStringLiteral("leeg"), &none);
    QStringList calls;
    report.setValueHandler([&](const QString& name, QVariant&) { calls << name; });
    // Wraps one memo showing [name] in an element of the given band tag, so each band logs its own
    // name when it is evaluated.
    auto band = [](const char* tag, const char* name) {
        return QStringLiteral("<%1 height=\"5\">%2</%1>")
            .arg(QLatin1String(tag), memo(QStringLiteral("[%1]").arg(QLatin1String(name))));
    };
    prepareXml(report,
               QStringLiteral("<report><page width=\"100\" height=\"400\"/>%1%2"
                              "<master source=\"m\">%3%4"
                              "<detail source=\"d\">%5%6<detail source=\"s\">%7</detail>%8</detail>"
                              "<detail source=\"leeg\">%9%10%11</detail>"
                              "%12</master>%13</report>")
                   .arg(band("title", "T"), band("pageHeader", "PH"), band("header", "MH"),
                        band("band", "M"), band("header", "DH"), band("band", "D"),
                        band("band", "S"), band("footer", "DF"), band("header", "LH"),
                        band("band", "L"), band("footer", "LF"))
                   .arg(band("footer", "MF"), band("summary", "SUM")));
    // The page header is evaluated before the title, and the master header once before the first
    // master row. Each master row then runs its detail header, two detail rows each followed by
    // its one sub row, and the detail footer. The empty detail logs nothing, not even its header
    // or footer.
    EXPECT_EQ(calls.join(u' '), QStringLiteral("PH T MH M DH D S D S DF M DH D S D S DF MF SUM"));
}

TEST(ReportEvaluation, BandsThatDoNotFitMoveOnWithoutBeingEvaluatedAgain) {
    constexpr int kRows = 60;
    std::vector<QVariantMap> rows;
    for (int i = 0; i < kRows; ++i)
        rows.push_back({{QStringLiteral("N"), QStringLiteral("rij %1").arg(i)}});
    VectorDataSet dataSet(rows);
    DataSetSource source(dataSet);
    Report report;
    report.setSource(QStringLiteral("rows"), &source);
    QMap<QString, int> counts;
    QStringList order;
    // Counts every name and records the N values in evaluation order, to compare later with the
    // order in which rows are placed.
    report.setValueHandler([&](const QString& name, QVariant& value) {
        ++counts[name];
        if (name == QLatin1String("N"))
            order << value.toString();
    });
    // A5 with 10 mm margins, a 10 mm header and footer: 170 mm of body holds
    // 17 rows of 10 mm (the title takes the first row's room on page 1).
    const auto prepared =
        prepareXml(report, QStringLiteral(R"(<report><page size="A5"/>
            <pageHeader height="10">%1</pageHeader><pageFooter height="10">%2</pageFooter>
            <title height="10">%3</title>
            <master source="rows"><band height="10">%4</band></master></report>)")
                               .arg(memo(QStringLiteral("[HEAD]")), memo(QStringLiteral("[FOOT]")),
                                    memo(QStringLiteral("[TITEL]")), memo(QStringLiteral("[N]"))));

    // Page 1 holds 16 rows after the title and pages 2 and 3 hold 17 each, so 60 rows need 16 + 17
    // + 17 + 10, which is four pages.
    ASSERT_EQ(prepared.pageCount(), 4);
    // Each row's N is asked exactly once, including the row that did not fit at the bottom of a
    // page and moved on.
    EXPECT_EQ(counts.value(QStringLiteral("N")), kRows);
    EXPECT_EQ(counts.value(QStringLiteral("TITEL")), 1);
    // The page header and footer are evaluated once per page, the title only on the first page.
    EXPECT_EQ(counts.value(QStringLiteral("HEAD")), 4);
    EXPECT_EQ(counts.value(QStringLiteral("FOOT")), 4);
    QStringList placed;
    for (int p = 0; p < prepared.pageCount(); ++p) {
        for (const auto& box : prepared.pageAt(p).boxes) {
            if (box.text.startsWith(QLatin1String("rij "))) {
                placed << box.text;
                // 20 mm is the 10 mm top margin plus the 10 mm page header.
                EXPECT_GE(box.rectMm.top(), 20.0 - 1e-6) << "below the page header";
                // 210 mm is the A5 height. The 10 mm bottom margin and the 10 mm page footer leave
                // 190 mm as the lowest bottom edge for a row.
                EXPECT_LE(box.rectMm.top() + 10.0, 210.0 - 20.0 + 1e-6) << "above the page footer";
            }
        }
    }
    // Placed texts in page order must equal the evaluation order, so no row was placed twice,
    // dropped or reordered.
    EXPECT_EQ(placed, order); // each row once, in order
    EXPECT_EQ(pageTexts(prepared, 1).filter(QStringLiteral("rij ")).size(), 17);
}

TEST(ReportEvaluation, ABandTallerThanAPageIsSplitBetweenLines) {
    // 120 numbered lines, far more than one A5 page holds, so the stretched memo has to continue
    // over several pages.
    QStringList lines;
    for (int i = 1; i <= 120; ++i)
        lines << QStringLiteral("regel %1").arg(i);
    Report report;
    int asked = 0;
    // Counts the requests, to check that the band is evaluated once however many pages it spans.
    report.setValueHandler([&](const QString& name, QVariant& value) {
        if (name == QLatin1String("OMSCHRIJVING")) {
            ++asked;
            // The lines are joined with CRLF. The split on \n below expects each placed box to
            // hold whole lines separated by a bare \n, with no \r left in them.
            value = lines.join(QStringLiteral("\r\n"));
        }
    });
    const auto prepared = prepareXml(report, QStringLiteral(R"(<report><page size="A5"/>
        <master><band height="10">
          <memo x="0" y="2" width="80" height="6" stretch="true" frame="all">[OMSCHRIJVING]</memo>
          <memo x="90" y="0" width="30" height="5">naast</memo>
        </band></master>
        <summary height="5">%1</summary></report>)")
                                                 .arg(memo(QStringLiteral("einde"))));
    EXPECT_EQ(asked, 1);
    ASSERT_GE(prepared.pageCount(), 2);
    QStringList shown;
    for (int p = 0; p < prepared.pageCount(); ++p) {
        for (const auto& box : prepared.pageAt(p).boxes) {
            // No box on any page may reach below 200 mm, so every part of the split band stays
            // within the printable page.
            EXPECT_LE(box.rectMm.bottom(), 200.0 + 1e-6);
            if (box.text.startsWith(QLatin1String("regel")))
                shown << box.text.split(u'\n');
        }
    }
    // The split pieces in page order must give every line once and in order, so the band breaks
    // only between lines.
    EXPECT_EQ(shown, lines);
    // The memo beside the stretched one is not stretched. It appears only once, with the first
    // part, and is not repeated on continuation pages.
    EXPECT_EQ(boxTexts(prepared).count(QStringLiteral("naast")), 1);
    // The summary comes after the last part of the split band, on the final page.
    EXPECT_EQ(pageTexts(prepared, prepared.pageCount() - 1).last(), QStringLiteral("einde"));
}

TEST(ReportEvaluation, ResolvesFieldsThenVariablesThenSystemValuesThenTheHandler) {
    // Fixes the clock so that DATE and TIME render a known moment.
    sys::setFixedNow(QDateTime(QDate(2024, 3, 15), QTime(9, 5)));
    VectorDataSet dataSet({{{QStringLiteral("NAAM"), QStringLiteral("Jansen")},
                            {QStringLiteral("JAAR"), 2007},
                            {QStringLiteral("UREN"), 8.5},
                            {QStringLiteral("DATUM"), QDate(2024, 2, 1)},
                            {QStringLiteral("WAAR"), true}}});
    DataSetSource source(dataSet);
    Report report;
    report.setSource(QStringLiteral("emp"), &source);
    // JAAR is also a field of emp, so this variable checks that the field wins.
    report.setVariable(QStringLiteral("JAAR"), QStringLiteral("variabele"));
    report.setVariable(QStringLiteral("vJAAR"), QStringLiteral("2008"));
    // The handler receives the name as written in the template, hence toUpper to match [Vervang].
    report.setValueHandler([](const QString& name, QVariant& value) {
        if (name.toUpper() == QLatin1String("VERVANG"))
            value = QStringLiteral("door handler");
        if (name == QLatin1String("NAAM2"))
            value = QString(value.toString() + QStringLiteral(" (gezien)"));
    });
    // The cases cover case-insensitive names, a field before a variable, system values from the
    // fixed clock, a source-qualified field, an unknown name rendered empty, Dutch number and date
    // formatting, true shown as 1, and [[ for a literal bracket.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"[NAAM]", "Jansen"},
        {"[naam]", "Jansen"},
        {"[JAAR]", "2007"}, // a field before a variable
        {"[vjaar]", "2008"},
        {"Datum: [DATE] [TIME]", "Datum: 15-03-2024 09:05"},
        {"[emp.NAAM]", "Jansen"},
        {"[ONBEKEND]", ""},
        {"[Vervang]!", "door handler!"},
        {"[UREN]", "8,5"},
        {"[DATUM]", "01-02-2024"},
        {"[WAAR]", "1"},
        {"[[niet] [NAAM]", "[niet] Jansen"},
    };
    QString band;
    // Stacks one memo per case, 5 mm apart: 12 cases fill 60 mm of the 80 mm band. Escaping keeps
    // each text valid XML content.
    for (size_t i = 0; i < std::size(cases); ++i)
        band += QStringLiteral("<memo x=\"0\" y=\"%1\" width=\"100\" height=\"5\">%2</memo>")
                    .arg(i * 5)
                    .arg(QString::fromUtf8(cases[i].text).toHtmlEscaped());
    const auto prepared = prepareXml(
        report,
        QStringLiteral(
            "<report><master source=\"emp\"><band height=\"80\">%1</band></master></report>")
            .arg(band));
    // Reset before any assertion, since a failing ASSERT returns early and would leave the fixed
    // time in place for later tests.
    sys::setFixedNow({});
    const QStringList texts = boxTexts(prepared);
    // The boxes come back in case order, so texts[i] pairs with cases[i].
    ASSERT_EQ(texts.size(), static_cast<int>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(texts[i], QString::fromUtf8(cases[i].expected)) << cases[i].text;
}

TEST(ReportEvaluation, ConditionsCompareOneValueWithALiteral) {
    // Conditions sit in an XML attribute, so &lt;&gt; stands for <> and &gt; for >. The cases show
    // that the string "0" counts as false, that the string "8,5" compares as the number 8.5, and
    // that a null value equals ''.
    const struct {
        QVariant value;
        const char* condition;
        bool shown;
    } cases[] = {
        {0, "[X] &lt;&gt; 0", false},
        {3, "[X] &gt; 2", true},
        {QStringLiteral("V"), "[X] = 'V'", true},
        {QStringLiteral("M"), "[X] = 'V'", false},
        {true, "[X]", true},
        {false, "not [X]", true},
        {QStringLiteral("0"), "[X]", false},
        {QStringLiteral("8,5"), "[X] &gt;= 8.5", true},
        {true, "[X] = true", true},
        {QVariant(), "[X] = ''", true},
    };
    for (const auto& c : cases) {
        // A new report for each case, since the handler captures the current case by reference.
        Report report;
        report.setValueHandler([&](const QString& name, QVariant& value) {
            if (name == QLatin1String("X"))
                value = c.value;
        });
        const auto prepared = prepareXml(
            report, QStringLiteral(
                        "<report><master><band height=\"5\">"
                        "<memo x=\"0\" y=\"0\" width=\"10\" height=\"5\" visibleIf=\"%1\">ja</memo>"
                        "</band></master></report>")
                        .arg(QLatin1String(c.condition)));
        // A hidden memo leaves no box at all, so the check is only whether "ja" appears.
        EXPECT_EQ(boxTexts(prepared).contains(QStringLiteral("ja")), c.shown)
            << c.condition << " with " << c.value.toString().toStdString();
    }
}

TEST(ReportEvaluation, AHiddenBandEvaluatesOnlyItsPrepareNamesOnce) {
    Report report;
    QStringList calls;
    // The handler reads prepareValue by reference at each request, so the second run sees 2.
    int prepareValue = 0;
    report.setValueHandler([&](const QString& name, QVariant& value) {
        calls << name;
        if (name == QLatin1String("VPREPAREDATA"))
            value = prepareValue;
    });
    // VPREPAREDATA is named three times: as the band's prepare name, in its visibility condition
    // and in the memo text.
    const QString xml = QStringLiteral(
        R"(<report><master><band height="5" prepare="VPREPAREDATA" visibleIf="[VPREPAREDATA] &lt;&gt; 0">
            <memo x="0" y="0" width="10" height="5" fill="#ffffff" fillIf="[GRIJS]" fillIfColor="#c0c0c0">[VPREPAREDATA] [A]</memo>
           </band></master></report>)");
    prepareXml(report, xml);
    // With 0 the band is hidden and VPREPAREDATA is asked only once, although three places name
    // it. Neither A nor GRIJS is asked.
    EXPECT_EQ(calls, QStringList{QStringLiteral("VPREPAREDATA")});

    calls.clear();
    prepareValue = 2;
    const auto prepared = prepareXml(report, xml);
    // The prepared value serves the rest of the band; the fill condition
    // comes after the text.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("VPREPAREDATA"), QStringLiteral("A"),
                                  QStringLiteral("GRIJS")}));
    // A is unknown and resolves to empty, leaving "2 " with its trailing space.
    ASSERT_EQ(boxTexts(prepared), QStringList{QStringLiteral("2 ")});
    // GRIJS is unknown, so the fill condition fails and the memo keeps its white fill.
    EXPECT_EQ(prepared.styles[prepared.pageAt(0).boxes[0].style].fill, QColor(Qt::white));
}

TEST(ReportEvaluation, ConditionalFillChangesTheBoxFill) {
    Report report;
    report.setValueHandler([](const QString& name, QVariant& value) {
        if (name == QLatin1String("WEEKEND"))
            value = true;
    });
    const auto prepared = prepareXml(report, QStringLiteral(R"(<report><master><band height="5">
        <memo x="0" y="0" width="10" height="5" fillIf="[WEEKEND]" fillIfColor="#c0c0c0">za</memo>
        <memo x="10" y="0" width="10" height="5" fillIf="not [WEEKEND]" fillIfColor="#c0c0c0">ma</memo>
        </band></master></report>)"));
    const auto first = prepared.pageAt(0);
    const auto& boxes = first.boxes;
    ASSERT_EQ(boxes.size(), 2u);
    // The true condition gives the memo the fillIfColor, although it has no fill attribute.
    EXPECT_EQ(prepared.styles[boxes[0].style].fill, QColor(0xc0, 0xc0, 0xc0));
    // With no fill attribute and a false condition, the style's fill stays an invalid QColor.
    EXPECT_FALSE(prepared.styles[boxes[1].style].fill.isValid());
}

TEST(ReportEvaluation, StretchedMemosGrowWithTheirTextAndPushTheNextBand) {
    Report report;
    report.setValueHandler([](const QString& name, QVariant& value) {
        if (name == QLatin1String("VIJF"))
            value = QStringLiteral("een\r\ntwee\r\ndrie\r\nvier\r\nvijf");
        if (name == QLatin1String("LANG"))
            value =
                QStringLiteral("dit is een lange zin die in een smal vak niet op een regel past");
    });
    const auto prepared = prepareXml(report, QStringLiteral(R"(<report><master><band height="6">
        <memo x="0" y="0" width="40" height="1" stretch="true">een</memo>
        <memo x="40" y="0" width="40" height="6" stretch="true">[VIJF]</memo>
        <memo x="80" y="0" width="40" height="6">[VIJF]</memo>
        <memo x="120" y="0" width="20" height="6" stretch="true">[LANG]</memo>
        <memo x="140" y="0" width="20" height="6" stretch="true" wrap="false">[LANG]</memo>
        </band></master><summary height="5">%1</summary></report>)")
                                                 .arg(memo(QStringLiteral("onder"))));
    const auto first = prepared.pageAt(0);
    const auto& boxes = first.boxes;
    // Five memos, plus the one in the summary.
    ASSERT_EQ(boxes.size(), 6u);
    // The first memo is 1 mm high but stretched, so its height becomes one line of text plus
    // padding, which is more than 1 mm.
    const double oneLine = boxes[0].rectMm.height();
    EXPECT_GT(oneLine, 1.0);
    // Without twice kTextPadTopMm of padding, the five-line memo's text height must be exactly
    // five times a single line's.
    EXPECT_NEAR(boxes[1].rectMm.height() - 2 * report::kTextPadTopMm,
                5 * (oneLine - 2 * report::kTextPadTopMm), 1e-6);
    // Not stretched, it keeps its 6 mm although it holds five lines.
    EXPECT_DOUBLE_EQ(boxes[2].rectMm.height(), 6.0);
    EXPECT_GT(boxes[3].rectMm.height(), 2 * oneLine); // wrapped in a narrow box
    EXPECT_DOUBLE_EQ(boxes[4].rectMm.height(), 6.0);  // no wrap: one line
    // The summary starts at the bottom of the wrapped memo, so the band grew to fit that memo.
    EXPECT_NEAR(boxes[5].rectMm.top(), boxes[3].rectMm.bottom(), 1e-6) << "the band grew";
}

TEST(ReportEvaluation, PageNumbersAndTotalPagesAreFilledInAfterLayout) {
    UserSource rows({}, 3);
    Report report;
    report.setSource(QStringLiteral("r"), &rows);
    int totalAsked = 0;
    report.setValueHandler(
        [&](const QString& name, QVariant&) { totalAsked += name == QLatin1String("TOTALPAGES"); });
    // newPage puts each of the 3 rows on a page of its own, so the footer appears three times.
    const auto prepared = prepareXml(
        report, QStringLiteral(R"(<report><page size="A5"/><pageFooter height="5">%1</pageFooter>
            <master source="r" newPage="true"><band height="5">%2</band></master></report>)")
                    .arg(memo(QStringLiteral("Pagina [PAGE#] van [TOTALPAGES]")),
                         memo(QStringLiteral("rij"))));
    ASSERT_EQ(prepared.pageCount(), 3);
    EXPECT_EQ(totalAsked, 3); // once per page footer, never again for the fill-in
    // Each footer must show its own page number and the final total of 3, which is known only
    // after all pages are laid out.
    for (int p = 0; p < 3; ++p)
        EXPECT_TRUE(pageTexts(prepared, p).contains(QStringLiteral("Pagina %1 van 3").arg(p + 1)));
}

TEST(ReportEvaluation, DataSetSourcesWalkAllRowsOrOnlyTheCurrentOne) {
    VectorDataSet dataSet(
        {{{QStringLiteral("N"), QStringLiteral("a")}},
         {{QStringLiteral("N"), QStringLiteral("b")}, {QStringLiteral("SKIP"), true}},
         {{QStringLiteral("N"), QStringLiteral("c")}, {QStringLiteral("SKIP"), true}},
         {{QStringLiteral("N"), QStringLiteral("d")}}});
    DataSetSource source(dataSet);
    Report report;
    report.setSource(QStringLiteral("ds"), &source);
    const QString xml = QStringLiteral("<report><master source=\"ds\"><band height=\"5\">%1</band>"
                                       "</master></report>")
                            .arg(memo(QStringLiteral("[N]")));
    // Without hooks, every row is walked.
    EXPECT_EQ(boxTexts(prepareXml(report, xml)).join(QString()), QStringLiteral("abcd"));

    // A first or next hook that moves on skips rows, as a selection does.
    auto skip = [&] {
        // field returns an optional, so a row without SKIP counts as not skipped. eof is tested
        // first, so the loop stops at the end of the data.
        while (!source.eof() && source.field(QStringLiteral("SKIP")).value_or(false).toBool())
            source.next();
    };
    source.setOnFirst(skip);
    source.setOnNext(skip);
    // Rows b and c carry SKIP, and the hooks pass over them.
    EXPECT_EQ(boxTexts(prepareXml(report, xml)).join(QString()), QStringLiteral("ad"));

    // The hooks are cleared first, so the current-record run is not filtered.
    source.setOnFirst({});
    source.setOnNext({});
    source.setRange(DataSetSource::Range::CurrentRecord);
    dataSet.setPos(2);
    // With CurrentRecord only the row at the cursor is reported: index 2, which is "c".
    EXPECT_EQ(boxTexts(prepareXml(report, xml)).join(QString()), QStringLiteral("c"));
    EXPECT_EQ(dataSet.pos(), 2) << "the cursor stays on the current record";
}

TEST(ReportEvaluation, UserSourcesEndWhereTheirCallbackSays) {
    int first = 0;
    int last = 0;
    int day = 0;
    // The callbacks set day to first, advance it by one, end the source once day passes last
    // (keeping any end already reported), and serve DAG and no other name.
    UserSource days({[&] { day = first; }, [&] { ++day; },
                     [&](bool& eof) { eof = eof || day > last; },
                     [&](const QString& name) -> std::optional<QVariant> {
                         if (name == QLatin1String("DAG"))
                             return day;
                         return std::nullopt;
                     }});
    Report report;
    report.setSource(QStringLiteral("Kalenderdagen"), &days);
    const QString xml =
        QStringLiteral("<report><master source=\"Kalenderdagen\">"
                       "<header height=\"5\">%1</header><band height=\"5\">%2</band>"
                       "</master></report>")
            .arg(memo(QStringLiteral("kop")), memo(QStringLiteral("[DAG]")));
    // The comma operator sets both bounds in one statement.
    first = 10, last = 12;
    // Days 10 to 12 give three rows after the header.
    EXPECT_EQ(boxTexts(prepareXml(report, xml)),
              (QStringList{QStringLiteral("kop"), QStringLiteral("10"), QStringLiteral("11"),
                           QStringLiteral("12")}));
    first = 0, last = -1; // an empty period: no rows, no header
    EXPECT_TRUE(boxTexts(prepareXml(report, xml)).isEmpty());
}

TEST(ReportEvaluation, AnUnknownSourceIsATemplateError) {
    Report report;
    try {
        prepareXml(report, QStringLiteral("<report><master source=\"nergens\"/></report>"));
        FAIL() << "no error";
    } catch (const report::Error& e) {
        // The expected message names the template and the missing source.
        EXPECT_EQ(e.message(), QStringLiteral("Het rapportsjabloon \"test.frf\" is onjuist: de "
                                              "gegevensbron \"nergens\" bestaat niet."));
    }
}

} // namespace

namespace {

// Pages beyond a few megabytes are kept in a temporary file: what is read
// back is what was added, the page numbers filled in, copies sharing it.
TEST(ReportEvaluation, ManyPagesAreKeptAndReadBackAsTheyWere) {
    // A bare PreparedReport with one default style, so style index 0 is valid for every box.
    report::PreparedReport prepared;
    prepared.styles.emplace_back();
    // A fixed seed makes the noise text the same on every run.
    std::uint32_t seed = 12345;
    const auto noise = [&seed](int length) {
        QString text;
        for (int i = 0; i < length; ++i) {
            // A linear congruential step in 32-bit unsigned arithmetic, which wraps. Its upper
            // bits, taken modulo 26, pick a letter from a to z.
            seed = seed * 1103515245u + 12345u;
            text += QChar(u'a' + static_cast<char16_t>((seed >> 16) % 26));
        }
        return text;
    };
    std::vector<report::Page> added;
    // 1000 pages of 20000 characters each, about 40 MB as UTF-16, far past the few megabytes
    // mentioned above.
    for (int p = 0; p < 1000; ++p) {
        report::Page page;
        // The top edge moves with p, so each page's rectangle differs. The fourth member, read
        // back below as picture, is -1 here and 2 in the next box.
        page.boxes.push_back({QRectF(1.5, 2.25 + p, 30.125, 4), noise(20000), 0, -1});
        page.boxes.push_back(
            {QRectF(0, 0, 1, 1), QStringLiteral("Pagina \uE000 van \uE001"), 0, 2});
        page.boxes.push_back({QRectF(0, 0, 1, 1), QString(), 0, -1});
        prepared.addPage(page);
        // Keeps copies of pages 0, 331, 662, 993 and 999 to compare against; that is five pages.
        if (p % 331 == 0 || p == 999)
            added.push_back(page);
    }
    // Every read goes through a copy, to check that copies share the stored pages.
    const report::PreparedReport copy = prepared;
    ASSERT_EQ(copy.pageCount(), 1000);
    int checked = 0;
    for (int p = 0; p < 1000; ++p) {
        if (p % 331 != 0 && p != 999)
            continue;
        const report::Page& expected = added[static_cast<size_t>(checked++)];
        const report::Page page = copy.pageAt(p);
        ASSERT_EQ(page.boxes.size(), 3u);
        EXPECT_EQ(page.boxes[0].rectMm, expected.boxes[0].rectMm);
        EXPECT_EQ(page.boxes[0].text, expected.boxes[0].text);
        // For example, page index 0 must read "Pagina 1 van 1000".
        EXPECT_EQ(page.boxes[1].text, QStringLiteral("Pagina %1 van 1000").arg(p + 1));
        EXPECT_EQ(page.boxes[1].picture, 2);
        EXPECT_TRUE(page.boxes[2].text.isEmpty());
    }
    EXPECT_EQ(checked, 5);
    // One past the last page index throws instead of returning a page.
    EXPECT_THROW(copy.pageAt(1000), report::Error);
}

} // namespace
