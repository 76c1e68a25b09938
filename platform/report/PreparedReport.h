#pragma once

#include "report/Template.h"

#include <QImage>
#include <QRectF>
#include <QString>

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

// The result of preparing a report: what the preview shows, the printer
// prints and the exports write.
struct PreparedReport {
    QString name;
    PageSetup page;
    std::vector<BoxStyle> styles;
    std::vector<QImage> pictures;
    std::vector<Page> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
};

} // namespace report
