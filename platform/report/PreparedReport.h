#pragma once

#include "report/Template.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

namespace report {

// How a box looks. Boxes share their style: a report of thousands of cells
// has only a handful.
struct BoxStyle {
    FontSpec font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wordWrap = true;
    Frame frame;
    QColor fill;            // invalid: none
    bool keepAspect = true; // pictures

    bool operator==(const BoxStyle&) const = default;
};

// One positioned box of a page, in millimetres from the page's top left.
struct Box {
    QRectF rectMm;
    QString text;     // line breaks as "\n"
    int style = 0;    // index into PreparedReport::styles
    int picture = -1; // index into PreparedReport::pictures, or -1
};

struct Page {
    std::vector<Box> boxes;
};

// While a report is prepared, a box may hold these private-use characters
// where the page number and the number of pages go; they are filled in as a
// page is read back.
inline constexpr QChar kPageNumberMark(0xE000);
inline constexpr QChar kTotalPagesMark(0xE001);

class PageStore;

// The result of preparing a report: what the preview shows, the printer
// prints and the exports write. The pages are kept compactly (packed, and
// beyond a few megabytes in a private temporary file), so that a report of
// any length takes little memory; they are read back one at a time. Copies
// share the pages.
class PreparedReport {
public:
    PreparedReport();
    ~PreparedReport();
    PreparedReport(const PreparedReport&);
    PreparedReport& operator=(const PreparedReport&);
    PreparedReport(PreparedReport&&) noexcept;
    PreparedReport& operator=(PreparedReport&&) noexcept;

    QString name;
    PageSetup page;
    std::vector<BoxStyle> styles;
    std::vector<QImage> pictures;

    int pageCount() const;
    // A page as shown, with its page numbers filled in. Throws report::Error
    // when the pages cannot be read back.
    Page pageAt(int index) const;

    // Appends a finished page. Throws report::Error when it cannot be kept.
    void addPage(const Page& finished);

private:
    std::shared_ptr<PageStore> store_;
};

} // namespace report
