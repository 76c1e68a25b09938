/*
 * Prints a window's on-screen image on one page.
 */
#include "FormPrint.h"

#include "PrintDialogs.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>

namespace sys {

bool printForm(QWidget& form) {
    const QPixmap image = form.grab();
    if (image.isNull()) {
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(form.windowTitle());
    if (!printDialogs().choosePrinter(printer, 1, &form)) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    // The printable area in device pixels at the printer's resolution, the same unit the scaled
    // size is drawn in.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    QSizeF size = image.size();
    // Fits the image into the area, keeping its ratio, and draws it from the top left; for
    // example, 800×600 on a 4800×6800 area becomes 4800×3600.
    size.scale(page.width(), page.height(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRectF(QPointF(0, 0), size), image, QRectF(image.rect()));
    return painter.end();
}

} // namespace sys
