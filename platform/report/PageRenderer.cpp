#include "report/PageRenderer.h"

#include "report/PdfWriter.h"
#include "report/ReportError.h"
#include "report/TextLayout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>

#include <cmath>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <vector>

namespace report {

namespace {

QPageLayout pageLayout(const PageSetup& page) {
    const bool landscape = page.widthMm > page.heightMm;
    const QSizeF portrait =
        landscape ? QSizeF(page.heightMm, page.widthMm) : QSizeF(page.widthMm, page.heightMm);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// A text broken into lines, with the width of each line.
struct TextLines {
    QStringList lines;
    std::vector<double> widths;
    double widest = 0;
};

// Fonts and metrics of the styles, made once per drawing run, and the lines
// of the texts drawn so far: a report repeats the same few texts in the same
// boxes on every page, and measuring text is the costly part of drawing it.
class StyleCache {
public:
    explicit StyleCache(const PreparedReport& report)
        : report_(report)
        , fonts_(report.styles.size()) {}

    struct Entry {
        QFont font;
        QFontMetricsF metrics;
        QHash<std::pair<QString, qint64>, TextLines> layouts; // by text and width
    };

    Entry& operator[](int style) {
        auto& e = fonts_[style];
        if (!e) {
            const QFont font = makeFont(report_.styles[style].font);
            e = std::make_unique<Entry>(Entry{font, QFontMetricsF(font), {}});
        }
        return *e;
    }

    const TextLines& layout(int style, const QString& text, double width, bool wordWrap) {
        Entry& entry = (*this)[style];
        // Widths in hundredths of a millimetre are whole numbers in practice;
        // the key keeps a thousandth of that.
        const std::pair<QString, qint64> key(text, std::llround(width * 1000.0));
        auto it = entry.layouts.find(key);
        if (it != entry.layouts.end())
            return *it;
        if (entry.layouts.size() > 20000) // many different texts: start afresh
            entry.layouts.clear();
        TextLines out;
        out.lines = layoutLines(text, entry.metrics, width, wordWrap);
        out.widths.reserve(out.lines.size());
        for (const QString& line : out.lines) {
            out.widths.push_back(entry.metrics.horizontalAdvance(line));
            out.widest = std::max(out.widest, out.widths.back());
        }
        return *entry.layouts.insert(key, std::move(out));
    }

private:
    const PreparedReport& report_;
    std::vector<std::unique_ptr<Entry>> fonts_;
};

// A box's rectangle in the drawing units.
QRectF unitsRect(const Box& box) {
    return QRectF(box.rectMm.topLeft() * kUnitsPerMm, box.rectMm.size() * kUnitsPerMm);
}

// Calls `line` with the ends of each side of the rectangle that the frame
// draws (not all four: a full frame is drawn as one rectangle).
template <typename Line> void forEachSide(const QRectF& r, int sides, const Line& line) {
    if (sides & FrameLeft)
        line(r.topLeft(), r.bottomLeft());
    if (sides & FrameTop)
        line(r.topLeft(), r.topRight());
    if (sides & FrameRight)
        line(r.topRight(), r.bottomRight());
    if (sides & FrameBottom)
        line(r.bottomLeft(), r.bottomRight());
}

void drawFrame(QPainter& painter, const QRectF& r, const Frame& frame) {
    if (!frame.sides)
        return;
    QPen pen(frame.color);
    pen.setWidthF(frame.widthMm * kUnitsPerMm);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    if (frame.sides == FrameAll) {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
        return;
    }
    forEachSide(r, frame.sides,
                [&](const QPointF& from, const QPointF& to) { painter.drawLine(from, to); });
}

// Where the lines of a box's text go: the first line's top, the line height
// and whether the text runs over the box (and is clipped).
struct PlacedText {
    const TextLines* text = nullptr;
    const StyleCache::Entry* font = nullptr;
    double top = 0;
    double lineHeight = 0;
    bool clip = false;
};

PlacedText placeText(const QRectF& r, const Box& box, const BoxStyle& style, StyleCache& styles) {
    const double pad = kTextPadMm * kUnitsPerMm;
    const double padTop = kTextPadTopMm * kUnitsPerMm;
    const double innerWidth = r.width() - 2 * pad;
    PlacedText placed;
    placed.text = &styles.layout(box.style, box.text, innerWidth, style.wordWrap);
    placed.font = &styles[box.style];
    placed.lineHeight = placed.font->metrics.lineSpacing();
    const double total = placed.text->lines.size() * placed.lineHeight;
    placed.top = r.top() + padTop;
    if (style.valign == VAlign::Center)
        placed.top = r.top() + (r.height() - total) / 2;
    else if (style.valign == VAlign::Bottom)
        placed.top = r.bottom() - padTop - total;
    // Clipping costs time on every device: only for text that runs over.
    placed.clip = total > r.height() - 2 * padTop || placed.text->widest > innerWidth;
    return placed;
}

// The left end of a line of the given width, aligned in the box.
double lineLeft(const QRectF& r, const BoxStyle& style, double width) {
    const double pad = kTextPadMm * kUnitsPerMm;
    if (style.align == HAlign::Right)
        return r.right() - pad - width;
    if (style.align == HAlign::Center)
        return r.left() + (r.width() - width) / 2;
    return r.left() + pad;
}

// Calls `draw` with each line that is not empty, the start of its baseline
// and its width.
template <typename Draw>
void forEachLine(const PlacedText& placed, const QRectF& r, const BoxStyle& style,
                 const Draw& draw) {
    const double ascent = placed.font->metrics.ascent();
    const TextLines& text = *placed.text;
    double y = placed.top;
    for (qsizetype i = 0; i < text.lines.size(); ++i, y += placed.lineHeight) {
        if (!text.lines[i].isEmpty())
            draw(text.lines[i], QPointF(lineLeft(r, style, text.widths[i]), y + ascent),
                 text.widths[i]);
    }
}

void drawText(QPainter& painter, const QRectF& r, const Box& box, const BoxStyle& style,
              StyleCache& styles) {
    const PlacedText placed = placeText(r, box, style, styles);
    if (placed.clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    if (painter.font() != placed.font->font)
        painter.setFont(placed.font->font);
    if (painter.pen().color() != style.font.color || painter.pen().style() != Qt::SolidLine)
        painter.setPen(style.font.color);
    forEachLine(placed, r, style, [&](const QString& line, const QPointF& origin, double) {
        painter.drawText(origin, line);
    });
    if (placed.clip)
        painter.restore();
}

// A picture's place in its box: the whole box, or centred at its own
// proportions.
QRectF pictureTarget(const QRectF& r, const QImage& image, const BoxStyle& style) {
    if (!style.keepAspect || image.isNull())
        return r;
    const QSizeF size = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
    return QRectF(r.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void paint(QPainter& painter, const PreparedReport& report, const Page& page, double pxPerMm,
           int highlight, StyleCache& styles) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(pxPerMm / kUnitsPerMm, pxPerMm / kUnitsPerMm);
    for (size_t i = 0; i < page.boxes.size(); ++i) {
        const Box& box = page.boxes[i];
        const QRectF r = unitsRect(box);
        const BoxStyle& style = report.styles[box.style];
        if (style.fill.isValid())
            painter.fillRect(r, style.fill);
        if (box.picture >= 0) {
            const QImage& image = report.pictures[box.picture];
            painter.drawImage(pictureTarget(r, image, style), image);
        } else if (!box.text.isEmpty()) {
            drawText(painter, r, box, style, styles);
        }
        drawFrame(painter, r, style.frame);
        if (static_cast<int>(i) == highlight)
            painter.fillRect(r, QColor(255, 200, 0, 110));
    }
    painter.restore();
}

// Qt's PDF engine compresses every page through buffers of ten megabytes.
// Left to itself, glibc gives them back to the system after each page and
// maps them anew for the next, with page faults and TLB flushes on every page
// (most of the time of a long export): they are kept in the heap instead.
void keepLargeBuffers() {
#ifdef __GLIBC__
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(kept);
#endif
}

// Asks after every page whether to go on.
bool goOn(const Progress& progress, int done, int total) {
    return !progress || progress(done, total);
}

// ---- PDF ----------------------------------------------------------------

constexpr double kPtPerMm = 72.0 / 25.4;
constexpr double kPtPerUnit = kPtPerMm / kUnitsPerMm;

QPointF toPt(const QPointF& units) {
    return units * kPtPerUnit;
}

QRectF toPt(const QRectF& units) {
    return QRectF(units.topLeft() * kPtPerUnit, units.size() * kPtPerUnit);
}

// The styles' fonts in a PDF and the lines of text already put in their
// glyphs: a report repeats the same texts on page after page.
class PdfStyles {
public:
    PdfStyles(PdfWriter& pdf, StyleCache& styles, size_t count)
        : pdf_(pdf)
        , styles_(styles)
        , fonts_(count) {}

    struct Font {
        int id = -1;
        double sizePt = 0;
        QHash<QString, QByteArray> lines;
    };

    Font& font(int style) {
        Font& font = fonts_[static_cast<size_t>(style)];
        if (font.id < 0) {
            const QRawFont raw = QRawFont::fromFont(styles_[style].font);
            font.id = pdf_.addFont(raw);
            font.sizePt = raw.pixelSize() * kPtPerUnit;
        }
        return font;
    }

    const QByteArray& line(Font& font, const QString& text) {
        auto it = font.lines.constFind(text);
        if (it != font.lines.constEnd())
            return *it;
        if (font.lines.size() > 20000) // many different texts: start afresh
            font.lines.clear();
        return *font.lines.insert(text, pdf_.encodeText(font.id, text));
    }

private:
    PdfWriter& pdf_;
    StyleCache& styles_;
    std::vector<Font> fonts_;
};

void writeFrame(PdfContent& content, const QRectF& r, const Frame& frame) {
    if (!frame.sides)
        return;
    content.setStrokeColor(frame.color);
    content.setLineWidth(frame.widthMm * kPtPerMm);
    if (frame.sides == FrameAll) {
        content.strokeRect(r);
        return;
    }
    forEachSide(r, frame.sides,
                [&](const QPointF& from, const QPointF& to) { content.strokeLine(from, to); });
}

// A box's text as drawText places it, in the style's embedded font.
void writeText(PdfContent& content, const QRectF& r, const Box& box, const BoxStyle& style,
               StyleCache& styles, PdfStyles& pdfStyles) {
    const PlacedText placed = placeText(r, box, style, styles);
    if (placed.clip) {
        content.save();
        content.clipRect(toPt(r));
    }
    PdfStyles::Font& font = pdfStyles.font(box.style);
    content.setFillColor(style.font.color);
    const QFontMetricsF& metrics = placed.font->metrics;
    forEachLine(placed, r, style, [&](const QString& line, const QPointF& origin, double width) {
        content.drawText(font.id, font.sizePt, toPt(origin), pdfStyles.line(font, line));
        // Drawn as the painter draws an underline: a bar of the font's line width.
        if (style.font.underline)
            content.fillRect(toPt(QRectF(origin.x(), origin.y() + metrics.underlinePos(), width,
                                         metrics.lineWidth())));
    });
    if (placed.clip)
        content.restore();
}

void writeBox(PdfWriter& pdf, PdfContent& content, const PreparedReport& report, const Box& box,
              StyleCache& styles, PdfStyles& pdfStyles, std::vector<int>& pictures) {
    const QRectF r = unitsRect(box);
    const BoxStyle& style = report.styles[static_cast<size_t>(box.style)];
    if (style.fill.isValid()) {
        content.setFillColor(style.fill);
        content.fillRect(toPt(r));
    }
    if (box.picture >= 0) {
        const QImage& image = report.pictures[static_cast<size_t>(box.picture)];
        if (!image.isNull()) {
            int& written = pictures[static_cast<size_t>(box.picture)];
            if (written < 0)
                written = pdf.addImage(image);
            content.drawImage(written, toPt(pictureTarget(r, image, style)));
        }
    } else if (!box.text.isEmpty()) {
        writeText(content, r, box, style, styles, pdfStyles);
    }
    writeFrame(content, toPt(r), style.frame);
}

} // namespace

void paintPage(QPainter& painter, const PreparedReport& report, int pageIndex, double pxPerMm,
               int highlight) {
    StyleCache styles(report);
    paint(painter, report, report.pageAt(pageIndex), pxPerMm, highlight, styles);
}

QImage renderPage(const PreparedReport& report, int pageIndex, double dpi) {
    const double pxPerMm = dpi / 25.4;
    QImage image(qRound(report.page.widthMm * pxPerMm), qRound(report.page.heightMm * pxPerMm),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(pxPerMm * 1000));
    image.setDotsPerMeterY(qRound(pxPerMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, report, pageIndex, pxPerMm);
    return image;
}

bool printReport(const PreparedReport& report, QPrinter& printer, const Progress& progress) {
    keepLargeBuffers();
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(report.page));
    int from = 0;
    int to = report.pageCount() - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(0, printer.fromPage() - 1);
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() - 1 : to);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("Het afdrukken kan niet beginnen."));
    StyleCache styles(report);
    const double pxPerMm = printer.resolution() / 25.4;
    for (int page = from; page <= to; ++page) {
        if (!goOn(progress, page - from, to - from + 1)) {
            printer.abort();
            return false;
        }
        if (page > from)
            printer.newPage();
        paint(painter, report, report.pageAt(page), pxPerMm, -1, styles);
    }
    painter.end();
    return true;
}

bool writePdf(const PreparedReport& report, QIODevice& device, const Progress& progress) {
    PdfWriter pdf(device, report.name);
    StyleCache styles(report);
    PdfStyles pdfStyles(pdf, styles, report.styles.size());
    std::vector<int> pictures(report.pictures.size(), -1);
    const QSizeF pageSize(report.page.widthMm * kPtPerMm, report.page.heightMm * kPtPerMm);
    const int count = report.pageCount();
    for (int page = 0; page < count; ++page) {
        if (!goOn(progress, page, count))
            return false;
        PdfContent& content = pdf.beginPage(pageSize);
        for (const Box& box : report.pageAt(page).boxes)
            writeBox(pdf, content, report, box, styles, pdfStyles, pictures);
        pdf.endPage();
    }
    pdf.finish();
    return true;
}

} // namespace report
