#include "report/PageRenderer.h"

#include "report/ReportError.h"
#include "report/TextLayout.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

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

// Fonts and metrics of the styles, made once per drawing run.
class StyleCache {
public:
    explicit StyleCache(const PreparedReport& report)
        : report_(report)
        , fonts_(report.styles.size()) {}

    struct Entry {
        QFont font;
        QFontMetricsF metrics;
    };

    const Entry& operator[](int style) {
        auto& e = fonts_[style];
        if (!e) {
            const QFont font = makeFont(report_.styles[style].font);
            e = std::make_unique<Entry>(Entry{font, QFontMetricsF(font)});
        }
        return *e;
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
              const StyleCache::Entry& font) {
    const double pad = kTextPadMm * kUnitsPerMm;
    const double padTop = kTextPadTopMm * kUnitsPerMm;
    const double innerWidth = r.width() - 2 * pad;
    const QStringList lines = layoutLines(box.text, font.metrics, innerWidth, style.wordWrap);
    const double lineHeight = font.metrics.lineSpacing();
    const double total = lines.size() * lineHeight;
    double y = r.top() + padTop;
    if (style.valign == VAlign::Center)
        y = r.top() + (r.height() - total) / 2;
    else if (style.valign == VAlign::Bottom)
        y = r.bottom() - padTop - total;
    bool clip = total > r.height() - 2 * padTop;
    std::vector<double> widths;
    widths.reserve(lines.size());
    for (const QString& line : lines) {
        widths.push_back(font.metrics.horizontalAdvance(line));
        clip = clip || widths.back() > innerWidth;
    }
    // Clipping costs time on every device: only for text that runs over.
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    if (painter.font() != font.font)
        painter.setFont(font.font);
    painter.setPen(style.font.color);
    for (qsizetype i = 0; i < lines.size(); ++i, y += lineHeight) {
        double x = r.left() + pad;
        if (style.align == HAlign::Right)
            x = r.right() - pad - widths[i];
        else if (style.align == HAlign::Center)
            x = r.left() + (r.width() - widths[i]) / 2;
        painter.drawText(QPointF(x, y + font.metrics.ascent()), lines[i]);
    }
    if (clip)
        painter.restore();
}

void paint(QPainter& painter, const PreparedReport& report, int pageIndex, double pxPerMm,
           const Box* highlight, StyleCache& styles) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(pxPerMm / kUnitsPerMm, pxPerMm / kUnitsPerMm);
    for (const Box& box : report.pages[pageIndex].boxes) {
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
            drawText(painter, r, box, style, styles[box.style]);
        }
        drawFrame(painter, r, style.frame);
        if (&box == highlight)
            painter.fillRect(r, QColor(255, 200, 0, 110));
    }
    painter.restore();
}

} // namespace

void paintPage(QPainter& painter, const PreparedReport& report, int pageIndex, double pxPerMm,
               const Box* highlight) {
    StyleCache styles(report);
    paint(painter, report, pageIndex, pxPerMm, highlight, styles);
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

void printReport(const PreparedReport& report, QPrinter& printer) {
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
        if (page > from)
            printer.newPage();
        paint(painter, report, page, pxPerMm, nullptr, styles);
    }
    painter.end();
}

void writePdf(const PreparedReport& report, QIODevice& device) {
    QPdfWriter writer(&device);
    writer.setTitle(report.name);
    writer.setResolution(1200);
    writer.setPageLayout(pageLayout(report.page));
    QPainter painter;
    if (!painter.begin(&writer))
        throw Error(QStringLiteral("Het PDF-bestand kan niet worden gemaakt."));
    StyleCache styles(report);
    const double pxPerMm = writer.resolution() / 25.4;
    for (int page = 0; page < report.pageCount(); ++page) {
        if (page > 0)
            writer.newPage();
        paint(painter, report, page, pxPerMm, nullptr, styles);
    }
    painter.end();
}

} // namespace report
