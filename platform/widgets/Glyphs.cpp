/*
 * Draws each icon with QPainter on a transparent 16 by 16 pixmap: drawn() sets up the pixmap and
 * antialiasing and hands the painter to a lambda holding one picture's strokes. The small helpers
 * draw the shared triangle and bar shapes in one dark ink.
 */
#include "Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace widgets::glyphs {
namespace {

constexpr int kSize = 16;
const QColor kInk(32, 32, 32);

// The painter is ended before the pixmap is wrapped, so the icon gets the finished pixels.
QIcon drawn(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    return QIcon(pixmap);
}

// A triangle pointing left or right with its point at x.
void triangle(QPainter& p, qreal x, bool right, const QColor& color = kInk) {
    QPainterPath path;
    const qreal back = right ? x - 5 : x + 5;
    path.moveTo(x, 8);
    path.lineTo(back, 3);
    path.lineTo(back, 13);
    path.closeSubpath();
    p.fillPath(path, color);
}

void bar(QPainter& p, qreal x) {
    // A 2 px wide upright stroke as tall as the triangles.
    p.fillRect(QRectF(x, 3, 2, 10), kInk);
}

} // namespace

QIcon navigator(Navigator button) {
    return drawn([button](QPainter& p) {
        switch (button) {
        case Navigator::First:
            // The bar covers x 3 to 5 and the triangle's point starts at 6, so the two touch.
            bar(p, 3);
            triangle(p, 6, false);
            break;
        case Navigator::Prior:
            triangle(p, 5, false);
            break;
        case Navigator::Next:
            triangle(p, 11, true);
            break;
        case Navigator::Last:
            triangle(p, 10, true);
            bar(p, 11);
            break;
        case Navigator::Insert:
            p.fillRect(QRectF(7, 2, 2, 12), kInk);
            p.fillRect(QRectF(2, 7, 12, 2), kInk);
            break;
        case Navigator::Delete:
            p.fillRect(QRectF(2, 7, 12, 2), kInk);
            break;
        case Navigator::Edit: {
            QPainterPath path;
            path.moveTo(8, 3);
            path.lineTo(13, 12);
            path.lineTo(3, 12);
            path.closeSubpath();
            p.fillPath(path, kInk);
            break;
        }
        case Navigator::Post:
            p.setPen(QPen(QColor(0, 128, 0), 2.5));
            p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(7, 12), QPointF(13, 4)}));
            break;
        case Navigator::Cancel:
            p.setPen(QPen(QColor(176, 0, 0), 2.5));
            p.drawLine(QPointF(4, 4), QPointF(12, 12));
            p.drawLine(QPointF(12, 4), QPointF(4, 12));
            break;
        case Navigator::Refresh: {
            // A circle of arrows: an open ring with its arrow head at the top.
            p.setPen(QPen(kInk, 1.8));
            // Qt measures arc angles in sixteenths of a degree: the ring starts at 100 degrees and
            // runs 300 counterclockwise to 40, leaving a gap at the upper right where the head
            // sits.
            p.drawArc(QRectF(3, 4, 10, 10), 100 * 16, 300 * 16);
            QPainterPath head;
            head.moveTo(11, 1.5);
            head.lineTo(11, 7.5);
            head.lineTo(6.5, 4.5);
            head.closeSubpath();
            p.fillPath(head, kInk);
            break;
        }
        }
    });
}

QIcon indicator(Indicator state) {
    return drawn([state](QPainter& p) {
        switch (state) {
        case Indicator::Current:
            triangle(p, 11, true);
            break;
        case Indicator::Editing:
            p.setPen(QPen(kInk, 1.5));
            // A text-cursor shape: an upright stroke with short crossbars at top and bottom.
            p.drawLine(QPointF(8, 3), QPointF(8, 13));
            p.drawLine(QPointF(5, 3), QPointF(11, 3));
            p.drawLine(QPointF(5, 13), QPointF(11, 13));
            break;
        case Indicator::Inserting:
            p.setPen(QPen(kInk, 1.5));
            p.drawLine(QPointF(8, 3), QPointF(8, 13));
            p.drawLine(QPointF(4, 5), QPointF(12, 11));
            p.drawLine(QPointF(12, 5), QPointF(4, 11));
            break;
        }
    });
}

QIcon calendar() {
    return drawn([](QPainter& p) {
        p.setPen(QPen(kInk, 1));
        p.setBrush(Qt::white);
        // Half-pixel coordinates put the 1 px outline on whole pixels, so it is drawn sharp rather
        // than smeared over two.
        p.drawRect(QRectF(2.5, 3.5, 11, 10));
        p.fillRect(QRectF(2.5, 3.5, 11, 3), QColor(176, 0, 0));
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 3; ++col) {
                p.fillRect(QRectF(4 + col * 3, 8 + row * 2.5, 2, 1.5), kInk);
            }
        }
    });
}

} // namespace widgets::glyphs
