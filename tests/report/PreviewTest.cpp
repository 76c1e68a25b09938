/*
 * Checks the report preview window on a three-page report built from XML: paging through its named
 * tool buttons and page label, searching, exporting to CSV and PDF, printing and rendering a page
 * to an image. threePages drives a counter-based user source of three rows, and a value handler
 * fills [RIJ] from that counter. ScriptedDialogs records every dialog shown and supplies answers
 * to file dialogs, while PdfPrintDialogs replaces the print dialog so printing lands in a PDF file
 * that pdfinfo reads back.
 */
#include "ReportTestSupport.h"

#include "report/PageRenderer.h"
#include "report/PreviewWindow.h"
#include "system/PrintDialogs.h"
#include "testutils/ScriptedDialogs.h"
#include "testutils/TestPaths.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace reporttest;

namespace {

// Prints to a PDF file instead of asking the user.
class PdfPrintDialogs : public sys::PrintDialogs {
public:
    // Registers itself as the print dialogs for the whole program and unregisters in the
    // destructor, so it must outlive the print call.
    explicit PdfPrintDialogs(QString file)
        : file_(std::move(file)) {
        sys::setPrintDialogs(this);
    }
    ~PdfPrintDialogs() override { sys::setPrintDialogs(nullptr); }
    // Records the page count offered and always accepts, with the printer writing PDF to the given
    // file.
    bool choosePrinter(QPrinter& printer, int pageCount, QWidget*) override {
        pageCount_ = pageCount;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file_);
        return true;
    }
    int pageCount_ = 0;

private:
    QString file_;
};

report::PreparedReport threePages() {
    int row = 0;
    // The first callback resets row and the second advances it; row and counted are locals
    // captured by reference, so they are only valid while prepareXml runs below.
    report::UserSource counted({[&] { row = 0; }, [&] { ++row; }, {}, {}}, 3);
    report::Report report;
    report.setSource(QStringLiteral("r"), &counted);
    // [RIJ] becomes "Werknemer n" with n one more than the current row.
    report.setValueHandler([&](const QString& name, QVariant& value) {
        if (name == QLatin1String("RIJ"))
            value = QStringLiteral("Werknemer %1").arg(row + 1);
    });
    // An A5 page; newPage puts each of the three rows on its own page, which gives the three pages
    // the tests count.
    return prepareXml(report, QStringLiteral(R"(<report name="Proef"><page size="A5"/>
        <pageHeader height="12">
          <memo x="0" y="0" width="128" height="10" size="16" bold="true" align="center"
                valign="center" frame="bottom" frameWidth="0.5" fill="#dde8f0">Verlofkaart</memo>
        </pageHeader>
        <pageFooter height="6"><memo x="0" y="0" width="128" height="5" align="right" size="8">Pagina [PAGE#] van [TOTALPAGES]</memo></pageFooter>
        <master source="r" newPage="true"><band height="30">
          <memo x="0" y="0" width="60" height="6" frame="all">[RIJ]</memo>
          <memo x="60" y="0" width="68" height="6" frame="all" fill="#c0c0c0" align="right">8,00</memo>
          <memo x="0" y="8" width="128" height="6" stretch="true">Een langere tekst die over meer dan een regel loopt en daarom uitgerekt wordt.</memo>
        </band></master></report>)"));
}

// Pages are counted from 0 by currentPage, so lastPage gives 2 and disables nextPage.
TEST(ReportPreview, NavigatesFindsAndExports) {
    testutils::ScriptedDialogs dialogs;
    report::PreviewWindow preview(threePages());
    preview.show();
    auto* label = preview.findChild<QLabel*>(QStringLiteral("pageLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Pagina 1 van 3"));
    preview.findChild<QToolButton*>(QStringLiteral("nextPage"))->click();
    EXPECT_EQ(label->text(), QStringLiteral("Pagina 2 van 3"));
    preview.findChild<QToolButton*>(QStringLiteral("lastPage"))->click();
    EXPECT_EQ(preview.currentPage(), 2);
    EXPECT_FALSE(preview.findChild<QToolButton*>(QStringLiteral("nextPage"))->isEnabled());
    preview.findChild<QToolButton*>(QStringLiteral("firstPage"))->click();

    auto* find = preview.findChild<QLineEdit*>(QStringLiteral("findText"));
    // The search ignores case: "werknemer 3" finds "Werknemer 3" on the last page.
    find->setText(QStringLiteral("werknemer 3"));
    preview.findChild<QToolButton*>(QStringLiteral("findNext"))->click();
    EXPECT_EQ(preview.currentPage(), 2);
    ASSERT_NE(preview.foundBox(), nullptr);
    EXPECT_EQ(preview.foundBox()->text, QStringLiteral("Werknemer 3"));
    find->setText(QStringLiteral("bestaat niet"));
    preview.findChild<QToolButton*>(QStringLiteral("findNext"))->click();
    // A search without a match shows one message naming the searched text.
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("De tekst \"bestaat niet\" is niet gevonden.")});
    dialogs.clear();

    QTemporaryDir dir;
    // The answer has no suffix; the export must add ".csv" itself.
    dialogs.answerFile(dir.filePath(QStringLiteral("kaart"))); // the suffix is added
    preview.findChild<QAction*>(QStringLiteral("export_csv"))->trigger();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("kaart.csv"))));
    ASSERT_EQ(dialogs.shown().size(), 1u); // only the file dialog
    EXPECT_EQ(dialogs.shown()[0].type, testutils::ScriptedDialogs::Shown::Type::SaveFile);
    dialogs.clear();

    // A failing export is shown, not thrown out of the event handler.
    dialogs.answerFile(QStringLiteral("/bestaat/niet/kaart.pdf"));
    preview.findChild<QAction*>(QStringLiteral("export_pdf"))->trigger();
    ASSERT_EQ(dialogs.shown().size(), 2u); // the file dialog and the error
    EXPECT_EQ(dialogs.shown()[1].kind, sys::MessageKind::Error);
    EXPECT_TRUE(dialogs.shown()[1].text.startsWith(
        QStringLiteral("Het bestand \"/bestaat/niet/kaart.pdf\"")));

    // Saves a picture of the window to the test output folder.
    preview.grab().save(testutils::testOutputDir() + QStringLiteral("/report-preview.png"));
    preview.findChild<QToolButton*>(QStringLiteral("close"))->click();
    EXPECT_FALSE(preview.isVisible());
}

TEST(ReportPreview, PrintsEveryPageThroughThePrinter) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo is not installed";
    testutils::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("afdruk.pdf"));
    PdfPrintDialogs printing(file);
    report::PreviewWindow preview(threePages());
    preview.findChild<QToolButton*>(QStringLiteral("print"))->click();
    EXPECT_EQ(printing.pageCount_, 3);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {file});
    ASSERT_TRUE(pdfinfo.waitForFinished(60000));
    EXPECT_TRUE(QString::fromUtf8(pdfinfo.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
}

TEST(ReportPreview, RendersAPageAsAPicture) {
    const auto prepared = threePages();
    const QImage page = report::renderPage(prepared, 0, 150);
    // A5 at 150 dpi: 148 × 150 / 25.4 = 874.0 gives 874 pixels wide, and 210 mm gives 1240 high.
    EXPECT_EQ(page.size(), QSize(qRound(148 * 150 / 25.4), qRound(210 * 150 / 25.4)));
    const QString file = testutils::testOutputDir() + QStringLiteral("/report-page1.png");
    ASSERT_TRUE(page.save(file));
    // The grey fill of the hours box (page margin 10 mm, header 12 mm, box at x 70..138 mm).
    const double px = 150 / 25.4;
    // 100 mm lies within the hours box and 23 mm just below the band's top at 22 mm (margin 10
    // plus header 12).
    EXPECT_EQ(page.pixelColor(qRound(100 * px), qRound(23 * px)), QColor(0xc0, 0xc0, 0xc0));
    // Some text is drawn in the name box.
    int dark = 0;
    // Counts dark pixels over the name box from 10 to 70 mm across and 22 to 28 mm down; more than
    // 20 shows text was drawn.
    for (int x = qRound(10 * px); x < qRound(70 * px); ++x)
        for (int y = qRound(22 * px); y < qRound(28 * px); ++y)
            dark += page.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(dark, 20);
}

} // namespace
