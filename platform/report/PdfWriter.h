#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <initializer_list>
#include <memory>
#include <vector>

class QIODevice;

namespace report {

class PdfFont;

// The drawing operators of one page. Coordinates are in points from the
// page's top left corner, y downwards, as on screen.
class PdfContent {
public:
    void setFillColor(const QColor& color);
    void setStrokeColor(const QColor& color);
    void setLineWidth(double widthPt);

    void fillRect(const QRectF& rect);
    void strokeRect(const QRectF& rect);
    void strokeLine(const QPointF& from, const QPointF& to);

    // Graphics state: save, restore, and narrowing the clip to a rectangle
    // until the matching restore.
    void save();
    void restore();
    void clipRect(const QRectF& rect);

    // Draws a picture of the document (PdfWriter::addImage) into a rectangle.
    void drawImage(int image, const QRectF& target);

    // Draws a text encoded by PdfWriter::encodeText with its font at the given
    // size, the start of its baseline at `origin`, in the fill colour.
    void drawText(int font, double sizePt, const QPointF& origin, const QByteArray& encoded);

private:
    friend class PdfWriter;

    struct State {
        QRgb fill = qRgb(0, 0, 0);
        QRgb stroke = qRgb(0, 0, 0);
        double lineWidth = 1.0;
        int font = -1;
        double fontSize = 0;
    };

    void begin(double heightPt);
    void number(double value);
    void numbers(std::initializer_list<double> values); // separated by blanks
    void color(QRgb rgb, const char* op);
    void rect(const QRectF& rect);

    QByteArray ops_;
    State state_;
    std::vector<State> saved_;
};

// Writes a PDF document to a device while it is being made: pages are
// written as they are finished, pictures when first added, fonts and the
// cross-reference table at the end. TrueType fonts keep only the outlines of
// the glyphs used. Only the page being drawn is held in memory, besides a
// few numbers per page. Write errors throw report::Error.
class PdfWriter {
public:
    PdfWriter(QIODevice& device, const QString& title);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // A font for texts, embedded when the document is finished. The same
    // typeface given twice (at any size) gives the same number.
    int addFont(const QRawFont& font);
    // A text in a font's glyphs, ready for PdfContent::drawText; the glyphs
    // are kept for the embedded font and its text extraction. Characters the
    // font lacks show as its missing glyph.
    QByteArray encodeText(int font, const QString& text);

    // Writes a picture (with its transparency, if any) and returns its number.
    int addImage(const QImage& image);

    // Starts a page of the given size; draw on the content returned, then
    // call endPage.
    PdfContent& beginPage(const QSizeF& sizePt);
    void endPage();

    // Writes the fonts, the page tree and the cross-reference table.
    void finish();

private:
    int reserveObject();
    void beginObject(int id);
    void endObject();
    // A stream object of Flate-compressed data.
    void writeStream(int id, const QByteArray& dictionary, const QByteArray& deflated);
    void write(const QByteArray& bytes);
    void write(const char* text);
    void flush();
    void writeFont(PdfFont& font);
    void writeResources();

    QIODevice& device_;
    QByteArray buffer_;
    qint64 written_ = 0;          // bytes handed to the device
    std::vector<qint64> offsets_; // by object number - 1
    std::vector<int> pages_;
    std::vector<std::unique_ptr<PdfFont>> fonts_;
    std::vector<int> images_;
    PdfContent content_;
    QSizeF pageSize_;
    int catalog_ = 0;
    int pageTree_ = 0;
    int resources_ = 0;
    int info_ = 0;
    QString title_;
    bool finished_ = false;
    bool openType_ = false; // a font embedded whole as OpenType
};

} // namespace report
