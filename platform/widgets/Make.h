#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

#include <functional>

// Small makers for the widgets a form builds by hand: each gives the widget its object name
// (by which the form, its tests and its help find it) and the few settings nearly every use
// shares, and returns it for further settings.
namespace widgets {

template <typename W> W* named(W* widget, const char* objectName) {
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

template <typename W> W* named(W* widget, const QString& objectName) {
    widget->setObjectName(objectName);
    return widget;
}

// A button with its caption and, when given, its tool tip. A push button by default; check
// boxes and radio buttons are made the same way (button<QRadioButton>(...)).
template <typename Button = QPushButton>
Button* button(const char* objectName, const QString& text, QWidget* parent,
               const QString& toolTip = {}) {
    auto* made = named(new Button(text, parent), objectName);
    if (!toolTip.isEmpty()) {
        made->setToolTip(toolTip);
    }
    return made;
}

// A label; with a buddy its mnemonic puts the focus in that widget.
QLabel* label(const char* objectName, const QString& text, QWidget* parent,
              QWidget* buddy = nullptr);

// A label whose text wraps over as many lines as its width asks.
QLabel* wrappedLabel(const char* objectName, const QString& text, QWidget* parent);

// Runs a step that may fail, such as a command of a form or putting a data set into edit
// state: an error is shown as the application shows errors, and the result is false.
bool runGuarded(const std::function<void()>& step);

} // namespace widgets
