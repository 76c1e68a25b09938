/*
 * Draws the program's picture, a calendar page with a green header, binding rings and a grid of
 * days, at any size. Every measure is taken from the pixmap's width and height. Programmaicoon
 * draws it afresh at six square sizes, so each icon size gets its own image rather than a scaled
 * one.
 */
#include "ui/Productbeeld.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kGroen(0, 128, 0);
const QColor kLichtgroen(200, 230, 200);
const QColor kOranje(240, 160, 40);

} // namespace

QPixmap Productbeeld(const QSize& grootte) {
    QPixmap beeld(grootte);
    beeld.fill(Qt::transparent);
    QPainter p(&beeld);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal b = grootte.width();
    const qreal h = grootte.height();
    // The line width is a thirty-second of the width, at least 1: 64 px gives 2, and 16 px gives 1
    // instead of 0.5.
    const qreal rand = qMax<qreal>(1.0, b / 32.0);

    // The page with its binding.
    const QRectF blad(rand, h * 0.12, b - 2 * rand, h * 0.88 - rand);
    p.setPen(QPen(kGroen, rand));
    p.setBrush(Qt::white);
    p.drawRoundedRect(blad, rand * 2, rand * 2);
    // The header is the top fifth of the page and is filled with a rounded path, so its corners
    // follow the page's.
    const QRectF kop(blad.left(), blad.top(), blad.width(), blad.height() * 0.2);
    QPainterPath kopvlak;
    kopvlak.addRoundedRect(kop, rand * 2, rand * 2);
    p.fillPath(kopvlak, kGroen);
    p.setBrush(Qt::white);
    // Four rings sit on the page's top edge, at one to four fifths of its width.
    for (int i = 1; i <= 4; ++i) {
        const qreal x = blad.left() + blad.width() * i / 5.0;
        p.drawEllipse(QPointF(x, blad.top()), rand * 1.5, rand * 3);
    }

    // Seven columns of days, five weeks; some booked.
    const qreal cb = blad.width() / 7.0;
    // The five week rows share the height left below the header.
    const qreal ch = (blad.height() - kop.height()) / 5.0;
    p.setPen(QPen(kLichtgroen, qMax<qreal>(0.5, rand / 2)));
    for (int w = 0; w < 5; ++w) {
        for (int d = 0; d < 7; ++d) {
            const QRectF vak(blad.left() + d * cb, kop.bottom() + w * ch, cb, ch);
            QColor vul = Qt::white;
            // Columns 5 and 6 are the weekend. Orange marks booked days: days 1 to 3 of week 1 and
            // day 4 of week 3.
            if (d >= 5) {
                vul = kLichtgroen;
            } else if ((w == 1 && d >= 1 && d <= 3) || (w == 3 && d == 4)) {
                vul = kOranje;
            }
            p.setBrush(vul);
            // Each cell is inset by half a line width on every side, which leaves a gap between
            // neighbours.
            p.drawRect(vak.adjusted(rand / 2, rand / 2, -rand / 2, -rand / 2));
        }
    }
    return beeld;
}

QIcon Programmaicoon() {
    QIcon icoon;
    for (int maat : {16, 24, 32, 48, 64, 128}) {
        icoon.addPixmap(Productbeeld(QSize(maat, maat)));
    }
    return icoon;
}
