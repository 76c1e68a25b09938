#include "report/PageRenderer.h"

#include "report/ReportError.h"
#include "report/TextLayout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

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
    if (frame.sides & FrameLeft)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.sides & FrameTop)
        painter.drawLine(r.topLeft(), r.topRight());
    if (frame.sides & FrameRight)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (frame.sides & FrameBottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void drawText(QPainter& painter, const QRectF& r, const Box& box, const BoxStyle& style,
              StyleCache& styles) {
    const double pad = kTextPadMm * kUnitsPerMm;
    const double padTop = kTextPadTopMm * kUnitsPerMm;
    const double innerWidth = r.width() - 2 * pad;
    const TextLines& text = styles.layout(box.style, box.text, innerWidth, style.wordWrap);
    const StyleCache::Entry& font = styles[box.style];
    const double lineHeight = font.metrics.lineSpacing();
    const double total = text.lines.size() * lineHeight;
    double y = r.top() + padTop;
    if (style.valign == VAlign::Center)
        y = r.top() + (r.height() - total) / 2;
    else if (style.valign == VAlign::Bottom)
        y = r.bottom() - padTop - total;
    // Clipping costs time on every device: only for text that runs over.
    const bool clip = total > r.height() - 2 * padTop || text.widest > innerWidth;
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    if (painter.font() != font.font)
        painter.setFont(font.font);
    if (painter.pen().color() != style.font.color || painter.pen().style() != Qt::SolidLine)
        painter.setPen(style.font.color);
    const double ascent = font.metrics.ascent();
    for (qsizetype i = 0; i < text.lines.size(); ++i, y += lineHeight) {
        const QString& line = text.lines[i];
        if (line.isEmpty())
            continue;
        double x = r.left() + pad;
        if (style.align == HAlign::Right)
            x = r.right() - pad - text.widths[i];
        else if (style.align == HAlign::Center)
            x = r.left() + (r.width() - text.widths[i]) / 2;
        painter.drawText(QPointF(x, y + ascent), line);
    }
    if (clip)
        painter.restore();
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
        const QRectF r(box.rectMm.x() * kUnitsPerMm, box.rectMm.y() * kUnitsPerMm,
                       box.rectMm.width() * kUnitsPerMm, box.rectMm.height() * kUnitsPerMm);
        const BoxStyle& style = report.styles[box.style];
        if (style.fill.isValid())
            painter.fillRect(r, style.fill);
        if (box.picture >= 0) {
            const QImage& image = report.pictures[box.picture];
            QRectF target = r;
            if (style.keepAspect && !image.isNull()) {
                const QSizeF size = QSizeF(image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                target = QRectF(r.center() - QPointF(size.width() / 2, size.height() / 2), size);
            }
            painter.drawImage(target, image);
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
    keepLargeBuffers();
    QPdfWriter writer(&device);
    writer.setTitle(report.name);
    writer.setResolution(1200);
    writer.setPageLayout(pageLayout(report.page));
    QPainter painter;
    if (!painter.begin(&writer))
        throw Error(QStringLiteral("Het PDF-bestand kan niet worden gemaakt."));
    StyleCache styles(report);
    const double pxPerMm = writer.resolution() / 25.4;
    const int count = report.pageCount();
    for (int page = 0; page < count; ++page) {
        if (!goOn(progress, page, count)) {
            painter.end();
            return false;
        }
        if (page > 0)
            writer.newPage();
        paint(painter, report, report.pageAt(page), pxPerMm, -1, styles);
    }
    painter.end();
    return true;
}

} // namespace report
