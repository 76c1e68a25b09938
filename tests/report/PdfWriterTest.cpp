/*
 * Checks the PDF writer by writing sample reports into memory or temporary files and reading them
 * back with the poppler tools pdfinfo, pdftotext and pdftoppm; tests that need those tools skip
 * when any of them is missing. samplePage builds one page holding fills, frames, texts in several
 * styles and a picture, and withPages puts copies or variants of its pages into a report that
 * shares its styles and pictures. For the visual test the PDF's first page is rasterised and
 * compared with renderPage's image: compare yields a mean pixel difference and the worst block
 * average, and looksTheSame holds both against fixed limits. Further tests cover underlines,
 * picture and mask sharing, device write errors and stopping through the progress callback.
 */
#include "ReportTestSupport.h"

#include "report/PageRenderer.h"
#include "report/ReportError.h"
#include "report/TextLayout.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using report::Box;
using report::BoxStyle;
using report::Page;
using report::PreparedReport;

// True only when all three tools are found on the PATH, since the tests below call more than one
// of them.
bool havePoppler() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

// The result of writePdf is only an EXPECT, so the bytes written so far are still returned when
// writing fails and the test carries on.
QByteArray pdfOf(const PreparedReport& report) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(report::writePdf(report, buffer));
    return bytes;
}

// Writes the report as PDF into the folder and returns the file's name.
QString writeFile(const PreparedReport& report, const QTemporaryDir& dir) {
    // The name is fixed, so each call needs its own directory; a second call with the same
    // directory overwrites the file.
    const QString file = dir.filePath(QStringLiteral("rapport.pdf"));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    // The QFile is closed when out goes out of scope, so the file is complete before its path
    // reaches a tool.
    out.write(pdfOf(report));
    return file;
}

// Waits up to 60 seconds. On a timeout or a non-zero exit code it returns a marker holding the
// program name and its standard error instead of the output, so a caller's contains() check fails
// and prints the cause rather than the test stopping here.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

int addStyle(PreparedReport& report, const BoxStyle& style) {
    report.styles.push_back(style);
    return static_cast<int>(report.styles.size() - 1);
}

// Only size, weight, slant and alignment are set; every other field keeps the BoxStyle default.
BoxStyle textStyle(double size, bool bold, report::HAlign align, bool italic = false) {
    BoxStyle style;
    style.font.pointSize = size;
    style.font.bold = bold;
    style.font.italic = italic;
    style.align = align;
    return style;
}

// A page with what a report draws: fills, frames, texts in several styles and
// alignments (one running over its box, one with kerned pairs, one
// underlined), and a picture.
PreparedReport samplePage(double widthMm, double heightMm) {
    PreparedReport report;
    // The accented letter checks that pdfinfo reads the title back as UTF-8.
    report.name = QStringLiteral("Overzicht één");
    report.page.widthMm = widthMm;
    report.page.heightMm = heightMm;
    const int plain = addStyle(report, textStyle(10, false, report::HAlign::Left));
    const int bold = addStyle(report, textStyle(14, true, report::HAlign::Center));
    BoxStyle underlined = textStyle(9, false, report::HAlign::Right, true);
    underlined.font.underline = true;
    const int right = addStyle(report, underlined);
    BoxStyle framed = textStyle(10, false, report::HAlign::Left);
    framed.frame.sides = report::FrameAll;
    framed.frame.widthMm = 0.5;
    framed.fill = QColor(0x40, 0x80, 0xC0);
    framed.font.color = Qt::white;
    // Index 3: PageLooksAsOnScreen removes this fill to prove the comparison notices it.
    const int cell = addStyle(report, framed);
    BoxStyle line;
    line.frame.sides = report::FrameBottom | report::FrameLeft;
    line.frame.widthMm = 0.8;
    line.frame.color = QColor(200, 30, 30);
    const int lines = addStyle(report, line);
    BoxStyle picture;
    picture.keepAspect = true;
    const int pictureStyle = addStyle(report, picture);

    // A green 40 by 20 picture with its top-left quarter yellow, so a picture drawn flipped,
    // shifted or stretched changes the colours under the comparison's blocks.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(QColor(30, 160, 60));
    QPainter(&image).fillRect(0, 0, 20, 10, QColor(250, 220, 0));
    report.pictures.push_back(image);

    Page page;
    // Each box gives its rectangle in millimetres, its text and a style index; the picture box
    // below also names picture 0.
    page.boxes.push_back({QRectF(10, 10, 120, 12), QStringLiteral("Vakantie-uren één"), bold});
    page.boxes.push_back({QRectF(10, 25, 90, 20),
                          QStringLiteral("Müller-Lüdenscheidt heeft café-uren\nop de tweede regel"),
                          plain});
    page.boxes.push_back({QRectF(100, 25, 40, 8), QStringLiteral("12,50 uur"), right});
    // Kerned pairs: without kerning this line would end millimetres further.
    page.boxes.push_back({QRectF(10, 85, 85, 8), QStringLiteral("AVAVAVAV WAVA TAVAT"), plain});
    page.boxes.push_back({QRectF(10, 50, 60, 10), QStringLiteral("Ziek geméld"), cell});
    // The text is far too long for a 20 mm wide box, so the PDF must handle it the way the screen
    // renderer does.
    page.boxes.push_back({QRectF(75, 50, 20, 6),
                          QStringLiteral("Een tekst die veel te lang is voor dit vak"), plain});
    // An empty text with only the bottom and left frame lines of the lines style.
    page.boxes.push_back({QRectF(10, 65, 60, 15), QString(), lines});
    // The 40 by 30 mm box does not share the picture's 2:1 shape, so keepAspect has an effect.
    page.boxes.push_back({QRectF(100, 65, 40, 30), QString(), pictureStyle, 0});
    report.addPage(page);
    return report;
}

// Copies the page setup, styles and pictures but not the model's pages, so style and picture
// indices in the given pages keep pointing at the same entries.
PreparedReport withPages(const PreparedReport& model, const std::vector<Page>& pages) {
    PreparedReport out;
    out.name = model.name;
    out.page = model.page;
    out.styles = model.styles;
    out.pictures = model.pictures;
    for (const Page& page : pages)
        out.addPage(page);
    return out;
}

struct Difference {
    double mean = 0;  // mean absolute difference per channel, 0..255
    double worst = 0; // the largest difference of a block's average colour
};

// Only the common area is compared, as the two images may differ by a pixel in size. The image is
// cut into 12 by 12 pixel blocks; for example, a width of 100 gives (100 + 11) / 12 = 9 block
// columns. worst is a block's signed channel sum divided by 144, so a block of the cell's fill
// (red 0x40 = 64) against white paper differs by 255 − 64 = 191 in red.
Difference compare(const QImage& a, const QImage& b) {
    // RGB32 lets each scan line be read as an array of QRgb below.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    const int width = std::min(x.width(), y.width());
    const int height = std::min(x.height(), y.height());
    constexpr int block = 12;
    const int columns = (width + block - 1) / block;
    // Per block and channel: the sum of the differences with their sign, so
    // that a line drawn half a pixel elsewhere cancels out within its block.
    std::vector<double> blocks(static_cast<size_t>(3 * columns * ((height + block - 1) / block)),
                               0);
    double total = 0;
    for (int row = 0; row < height; ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < width; ++col) {
            const int dr = qRed(p[col]) - qRed(q[col]);
            const int dg = qGreen(p[col]) - qGreen(q[col]);
            const int db = qBlue(p[col]) - qBlue(q[col]);
            // The pixel's share of the mean: the average of its three absolute channel
            // differences.
            total += (std::abs(dr) + std::abs(dg) + std::abs(db)) / 3.0;
            // Block row times block columns plus block column gives the block number; times 3
            // picks its red slot, with green and blue after it.
            const size_t at = 3 * static_cast<size_t>(row / block * columns + col / block);
            blocks[at] += dr;
            blocks[at + 1] += dg;
            blocks[at + 2] += db;
        }
    }
    Difference out;
    // Averaged over every compared pixel; edge blocks in worst are still divided by the full 144
    // pixels.
    out.mean = total / (static_cast<double>(width) * height);
    for (const double sum : blocks)
        out.worst = std::max(out.worst, std::abs(sum) / (block * block));
    return out;
}

// Renders only the first page; -singlefile makes pdftoppm write prefix.png without a page number.
// If pdftoppm fails, no file exists and the returned image is null, which callers assert on. The
// image is loaded before the temporary directory is removed.
QImage pdfPage(const PreparedReport& report, int dpi) {
    QTemporaryDir dir;
    const QString file = writeFile(report, dir);
    const QString prefix = dir.filePath(QStringLiteral("pagina"));
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
         QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
         QStringLiteral("-singlefile"), file, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// What the page on screen and the PDF may differ by at 75 dpi: the two
// rasterisers smooth edges and glyphs differently and place them up to half a
// pixel apart (a mean of up to 2 and blocks of up to 23 seen); a text moved
// by a millimetre makes a block differ by 56 or more, a fill left out by 191.
constexpr int kDpi = 75;
constexpr double kMeanLimit = 3.0;
constexpr double kBlockLimit = 35.0;

// Both limits must hold; a small mean alone would hide one block that is clearly wrong.
bool looksTheSame(const Difference& d) {
    return d.mean <= kMeanLimit && d.worst <= kBlockLimit;
}

TEST(PdfWriter, PagesHaveTheReportsSizeCountAndTitle) {
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    const struct {
        double width, height;
        const char* size;
    } cases[] = {
        {210, 297, "595\\.276 x 841\\.89 pts"},
        {297, 210, "841\\.89 x 595\\.276 pts"},
    };
    for (const auto& c : cases) {
        const PreparedReport one = samplePage(c.width, c.height);
        // The empty page in the middle must still count as a page, giving three.
        const PreparedReport report = withPages(one, {one.pageAt(0), Page{}, one.pageAt(0)});
        QTemporaryDir dir;
        const QString info =
            run(QStringLiteral("pdfinfo"),
                {QStringLiteral("-enc"), QStringLiteral("UTF-8"), writeFile(report, dir)});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(
            QRegularExpression(QStringLiteral("Page size:\\s+%1").arg(QLatin1String(c.size)))))
            << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Overzicht één\n"))))
            << info.toStdString();
        EXPECT_FALSE(info.contains(QStringLiteral("Syntax Error"))) << info.toStdString();
    }
}

// The last argument "-" makes pdftotext write to standard output. Both lines of the two-line box
// must come back, each on its own.
TEST(PdfWriter, TextsComeBackAsText) {
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    QTemporaryDir dir;
    const QString text = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                              writeFile(samplePage(210, 297), dir), QStringLiteral("-")});
    for (const char* expected : {"Vakantie-uren één", "Müller-Lüdenscheidt heeft café-uren",
                                 "op de tweede regel", "12,50 uur", "Ziek geméld"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << " in:\n"
                                                                << text.toStdString();
}

TEST(PdfWriter, PageLooksAsOnScreen) {
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    // A landscape and a portrait page, each checked on its own.
    for (const auto& size : {QSizeF(150, 100), QSizeF(100, 150)}) {
        const PreparedReport report = samplePage(size.width(), size.height());
        const QImage pdf = pdfPage(report, kDpi);
        ASSERT_FALSE(pdf.isNull());
        const QImage screen = report::renderPage(report, 0, kDpi);
        // Rounding the page size to pixels may differ by one between the two rasterisers.
        EXPECT_LE(std::abs(pdf.width() - screen.width()), 1);
        EXPECT_LE(std::abs(pdf.height() - screen.height()), 1);
        const Difference same = compare(pdf, screen);
        EXPECT_TRUE(looksTheSame(same)) << "mean " << same.mean << ", worst " << same.worst;

        // The measure sees a text a millimetre off, and a fill left out.
        Page shifted = report.pageAt(0);
        // Every box except those in style 0 moves 1 mm right, about 3 pixels at 75 dpi; the result
        // must fail looksTheSame, which shows the limits still catch real errors.
        for (Box& box : shifted.boxes) {
            if (box.style != 0)
                box.rectMm.translate(1, 0);
        }
        const Difference moved =
            compare(pdf, report::renderPage(withPages(report, {shifted}), 0, kDpi));
        EXPECT_FALSE(looksTheSame(moved)) << "mean " << moved.mean << ", worst " << moved.worst;
        PreparedReport unfilled = report;
        // Style 3 is the blue cell; with its fill set to a default QColor the screen image must
        // differ from the PDF.
        unfilled.styles[3].fill = QColor();
        const Difference bare = compare(pdf, report::renderPage(unfilled, 0, kDpi));
        EXPECT_FALSE(looksTheSame(bare)) << "mean " << bare.mean << ", worst " << bare.worst;
    }
}

// An underline is a bar under the whole line, where the painter puts it.
TEST(PdfWriter, AnUnderlinedTextHasItsLine) {
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    for (const bool underline : {true, false}) {
        PreparedReport report;
        report.page.widthMm = 150;
        report.page.heightMm = 40;
        BoxStyle style = textStyle(16, false, report::HAlign::Left);
        style.font.underline = underline;
        report.styles.push_back(style);
        const QString text = QStringLiteral("Onderstreept");
        report.addPage(Page{{{QRectF(10, 10, 120, 15), text, 0}}});

        constexpr int dpi = 150;
        const QImage shown = pdfPage(report, dpi);
        ASSERT_FALSE(shown.isNull());
        // The test treats these metrics as report units, adding them to millimetre positions
        // scaled by kUnitsPerMm.
        const QFontMetricsF metrics(report::makeFont(style.font));
        // Pixels per mm at 150 dpi (150 / 25.4) divided by the units per millimetre gives pixels
        // per report unit.
        const double pxPerUnit = dpi / 25.4 / report::kUnitsPerMm;
        // The expected baseline: box top plus text padding, in units, plus the font's ascent.
        const double baseline =
            (10 + report::kTextPadTopMm) * report::kUnitsPerMm + metrics.ascent();
        const int left = qRound((10 + report::kTextPadMm) * report::kUnitsPerMm * pxPerUnit);
        const int right = left + qRound(metrics.horizontalAdvance(text) * pxPerUnit);
        // The darkest row below the baseline: how much of the line's width is dark.
        double darkest = 0;
        // Scans every row from the baseline down to the descent, counting dark pixels between the
        // text's left edge and the end of its advance; darkest is the largest fraction found in a
        // row.
        for (int y = qRound(baseline * pxPerUnit);
             y <= qRound((baseline + metrics.descent()) * pxPerUnit); ++y) {
            int dark = 0;
            for (int x = left; x < right; ++x)
                dark += qGray(shown.pixel(x, y)) < 128 ? 1 : 0;
            darkest = std::max(darkest, dark / double(right - left));
        }
        // An underline must darken at least 90% of a row; glyphs alone must stay below half.
        if (underline)
            EXPECT_GE(darkest, 0.9);
        else
            EXPECT_LT(darkest, 0.5);
    }
}

// A picture is written once however often it is drawn; transparency goes in a
// soft mask, so the paper shows through where the picture is transparent.
TEST(PdfWriter, PicturesWithAndWithoutTransparency) {
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    PreparedReport report;
    report.page.widthMm = 100;
    report.page.heightMm = 50;
    BoxStyle stretched;
    stretched.keepAspect = false;
    report.styles.push_back(stretched);
    // An opaque red picture and one whose left half is blue and right half fully transparent.
    QImage opaque(10, 10, QImage::Format_RGB32);
    opaque.fill(QColor(200, 0, 0));
    QImage clear(10, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 5; ++x)
            clear.setPixelColor(x, y, QColor(0, 0, 200));
    }
    report.pictures = {opaque, clear};
    Page page;
    // Both pictures appear on both pages, four draws in all, yet only three image objects may be
    // written: the two pictures once each and one soft mask, for the picture with alpha.
    page.boxes.push_back({QRectF(10, 10, 30, 30), QString(), 0, 0});
    page.boxes.push_back({QRectF(50, 10, 40, 30), QString(), 0, 1});
    report.addPage(page);
    report.addPage(page);

    const QByteArray pdf = pdfOf(report);
    EXPECT_EQ(pdf.count("/Subtype/Image"), 3) << "two pictures and one mask";
    EXPECT_EQ(pdf.count("/SMask"), 1);

    const QImage shown = pdfPage(report, kDpi);
    ASSERT_FALSE(shown.isNull());
    const double px = kDpi / 25.4;
    // Converts millimetres to pixels of the 75 dpi render; 25 mm gives pixel 74.
    const auto at = [&](double xMm, double yMm) {
        return shown.pixelColor(qRound(xMm * px), qRound(yMm * px));
    };
    // The middle of the red box; the blue half of the stretched picture covers 50 to 70 mm and its
    // transparent half 70 to 90 mm, so 80 mm must show the white paper.
    EXPECT_EQ(at(25, 25), QColor(200, 0, 0));
    EXPECT_EQ(at(60, 25), QColor(0, 0, 200));
    EXPECT_EQ(at(80, 25), QColor(Qt::white));
}

// A device that takes the first bytes and then fails, as a full disk does.
class FailingDevice : public QIODevice {
public:
    // Opened write-only here, so the writer can use the device at once.
    explicit FailingDevice(qint64 room)
        : room_(room) {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Writes succeed while the total fits in room; the first that does not fits fails with the
    // error string and consumes nothing.
    qint64 writeData(const char*, qint64 size) override {
        if (size > room_) {
            setErrorString(QStringLiteral("Geen ruimte meer op het apparaat"));
            return -1;
        }
        room_ -= size;
        return size;
    }

private:
    qint64 room_;
};

// Three hundred copies of the sample page are meant to outgrow the 100000 bytes of room, so
// writePdf must throw report::Error whose message joins a fixed Dutch text with the device's error
// string; returning without throwing is a failure.
TEST(PdfWriter, AWriteErrorIsAClearErrorAndAStopReturnsFalse) {
    const PreparedReport one = samplePage(210, 297);
    std::vector<Page> pages(300, one.pageAt(0));
    const PreparedReport report = withPages(one, pages);
    FailingDevice device(100000);
    try {
        report::writePdf(report, device);
        ADD_FAILURE() << "no error";
    } catch (const report::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Het PDF-bestand kan niet worden geschreven: Geen "
                                              "ruimte meer op het apparaat"));
    }

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    int told = 0;
    // The callback must see done counting up from 0 with total 300. It returns true for 0 to 4 and
    // false at 5, so it is called six times and writePdf reports the stop by returning false.
    EXPECT_FALSE(report::writePdf(report, buffer, [&](int done, int total) {
        EXPECT_EQ(done, told);
        EXPECT_EQ(total, 300);
        ++told;
        return done < 5;
    }));
    EXPECT_EQ(told, 6);
}

} // namespace
