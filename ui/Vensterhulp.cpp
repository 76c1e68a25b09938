/*
 * Positions windows and fills form grids. Both centring functions end in one helper that moves a
 * window's frame so that its centre matches the centre of a given rectangle.
 */
#include "ui/Vensterhulp.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace {

void Centreer(QWidget& venster, const QRect& vlak) {
    QRect plaats = venster.frameGeometry();
    plaats.moveCenter(vlak.center());
    venster.move(plaats.topLeft());
}

} // namespace

void CentreerOpScherm(QWidget& venster) {
    if (const QScreen* scherm = QGuiApplication::primaryScreen()) {
        Centreer(venster, scherm->availableGeometry());
    }
}

void CentreerOpHoofdvenster(QWidget& venster) {
    // A parent's top-level window comes first, so a form placed inside another widget centres on
    // the whole window; with no parent, the active window is used.
    const QWidget* hoofd = venster.parentWidget() != nullptr ? venster.parentWidget()->window()
                                                             : QApplication::activeWindow();
    // A form that is itself the active window, or that finds no window at all, falls back to the
    // screen.
    if (hoofd != nullptr && hoofd != &venster) {
        Centreer(venster, hoofd->frameGeometry());
    } else {
        CentreerOpScherm(venster);
    }
}

int VulRijen(QGridLayout& grid, std::initializer_list<std::pair<QLabel*, QWidget*>> rijen,
             int rij) {
    for (const auto& [label, veld] : rijen) {
        grid.addWidget(label, rij, 0);
        grid.addWidget(veld, rij, 1);
        ++rij;
    }
    return rij;
}
