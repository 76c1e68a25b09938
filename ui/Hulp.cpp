/*
 * Looks up and opens help for a window's controls. Each widget may carry a help number in its
 * "helpContext" property, and HelpContextVan climbs from a widget through its parents to the first
 * non-zero number. HulpBijF1 adds an F1 shortcut that looks up the number for the focused control
 * and passes it to a callback or to the help system.
 */
#include "ui/Hulp.h"

#include "system/Help.h"

#include <QApplication>
#include <QShortcut>
#include <QWidget>

#include <utility>

int HelpContextVan(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const int context = w->property("helpContext").toInt();
        if (context != 0) {
            return context;
        }
        // The climb stops at the widget's own window, whose number is still read first, so a
        // dialog's controls never take a number from the window that opened it.
        if (w->isWindow()) {
            break;
        }
    }
    return 0;
}

void ZetHelpContext(QWidget& widget, int context) {
    widget.setProperty("helpContext", context);
}

void HulpBijF1(QWidget& venster, std::function<void(int context)> aanvraag) {
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &venster);
    f1->setContext(Qt::WindowShortcut);
    QObject::connect(f1, &QShortcut::activated, &venster,
                     [&venster, aanvraag = std::move(aanvraag)] {
                         const QWidget* focus = QApplication::focusWidget();
                         // With no focus, or focus in another window, the window's own number is
                         // used.
                         const bool binnen = focus != nullptr && venster.isAncestorOf(focus);
                         const int context = HelpContextVan(binnen ? focus : &venster);
                         if (aanvraag) {
                             aanvraag(context);
                         } else {
                             sys::help().showContext(context);
                         }
                     });
}
