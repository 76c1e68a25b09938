/*
 * Prints a window by grabbing its rendered widgets into one pixmap after the user picked a
 * printer, then drawing that image on a single page.
 */
#include "FormPrint.h"

#include "system/PrintDialogs.h"

#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>

namespace widgets {

bool printForm(QWidget& form) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(form.windowTitle());
    if (!sys::printDialogs().choosePrinter(printer, 1, &form)) {
        return false;
    }
    const QPixmap image = form.grab();
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    const QRect page = painter.viewport();
    QSize size = image.size();
    // Scales up as well as down, until the image meets the page's width or height.
    size.scale(page.width(), page.height(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
    return painter.end();
}

} // namespace widgets
