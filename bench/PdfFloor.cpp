/*
 * Writes a prepared report's pages straight to PDF, box by box: the fill, then the picture or the
 * text lines, then the frame, so later marks paint over earlier ones. A style's font, a picture
 * and a text's encoded lines are each added or encoded on first use and reused after that. Each
 * page runs between beginPage and endPage, and finish and flush come last.
 */
#include "PdfFloor.h"

#include "report/PdfWriter.h"
#include "report/ReportError.h"
#include "report/TextLayout.h"

#include <QFile>
#include <QHash>
#include <QRawFont>

#include <vector>

namespace {

constexpr double kPtPerMm = 72.0 / 25.4;
// Turns font metrics given in report units into points: units divided by units-per-mm give mm, and
// mm times 72/25.4 give points.
constexpr double kPtPerUnit = kPtPerMm / report::kUnitsPerMm;

// A style's font in the document, and the texts already written in it: their lines in glyphs
// (an empty line stays empty).
struct FloorFont {
    int id = -1;
    double sizePt = 0;
    double linePt = 0;
    double ascentPt = 0;
    // Keyed by the box's whole text. An empty line is kept as an empty array so that the baseline
    // still moves down past it.
    QHash<QString, std::vector<QByteArray>> texts;
};

FloorFont& fontOf(report::PdfWriter& pdf, const report::PreparedReport& prepared,
                  std::vector<FloorFont>& fonts, int style) {
    FloorFont& font = fonts[static_cast<std::size_t>(style)];
    // An id of -1 means not added yet. A style that no text box uses never has its font embedded.
    if (font.id < 0) {
        const QRawFont raw = QRawFont::fromFont(
            report::makeFont(prepared.styles[static_cast<std::size_t>(style)].font));
        font.id = pdf.addFont(raw);
        font.sizePt = raw.pixelSize() * kPtPerUnit;
        font.ascentPt = raw.ascent() * kPtPerUnit;
        // One line's height: ascent plus descent plus leading.
        font.linePt = (raw.ascent() + raw.descent() + raw.leading()) * kPtPerUnit;
    }
    return font;
}

} // namespace

void writeFloorPdf(const report::PreparedReport& prepared, const QString& file) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw report::Error(out.errorString());
    }
    report::PdfWriter pdf(out, prepared.name);
    std::vector<FloorFont> fonts(prepared.styles.size());
    // -1 means not written yet. A null image stays at -1, so its box gets no picture.
    std::vector<int> pictures(prepared.pictures.size(), -1);
    const QSizeF pageSize(prepared.page.widthMm * kPtPerMm, prepared.page.heightMm * kPtPerMm);
    for (int p = 0; p < prepared.pageCount(); ++p) {
        report::PdfContent& content = pdf.beginPage(pageSize);
        for (const report::Box& box : prepared.pageAt(p).boxes) {
            const QRectF r(box.rectMm.topLeft() * kPtPerMm, box.rectMm.size() * kPtPerMm);
            const report::BoxStyle& style = prepared.styles[static_cast<std::size_t>(box.style)];
            if (style.fill.isValid()) {
                content.setFillColor(style.fill);
                content.fillRect(r);
            }
            if (box.picture >= 0) {
                const QImage& image = prepared.pictures[static_cast<std::size_t>(box.picture)];
                int& written = pictures[static_cast<std::size_t>(box.picture)];
                if (written < 0 && !image.isNull()) {
                    written = pdf.addImage(image);
                }
                if (written >= 0) {
                    content.drawImage(written, r);
                }
            } else if (!box.text.isEmpty()) {
                FloorFont& font = fontOf(pdf, prepared, fonts, box.style);
                content.setFillColor(style.font.color);
                // The cache belongs to one style's font, so the same text in another style is
                // encoded again.
                auto lines = font.texts.constFind(box.text);
                if (lines == font.texts.constEnd()) {
                    std::vector<QByteArray> encoded;
                    for (const QString& line : box.text.split(u'\n')) {
                        encoded.push_back(line.isEmpty() ? QByteArray()
                                                         : pdf.encodeText(font.id, line));
                    }
                    lines = font.texts.insert(box.text, std::move(encoded));
                }
                // The first baseline sits one ascent below the box top; with a top of 10 pt and an
                // ascent of 8 pt it is at 18 pt, and each line then adds linePt.
                double baseline = r.top() + font.ascentPt;
                for (const QByteArray& line : *lines) {
                    if (!line.isEmpty()) {
                        content.drawText(font.id, font.sizePt, QPointF(r.left(), baseline), line);
                    }
                    baseline += font.linePt;
                }
            }
            if (style.frame.sides) {
                content.setStrokeColor(style.frame.color);
                content.setLineWidth(style.frame.widthMm * kPtPerMm);
                content.strokeRect(r);
            }
        }
        pdf.endPage();
    }
    pdf.finish();
    // Errors from writing the last buffered bytes show up here, after finish.
    if (!out.flush()) {
        throw report::Error(out.errorString());
    }
}
