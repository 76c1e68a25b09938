#pragma once

#include <functional>

class QWidget;

// Help context numbers live in a widget's "helpContext" property. A help request for a
// widget takes the number of the widget itself or, when it has none, of the nearest parent
// that has one; 0 when none has.
int HelpContextVan(const QWidget* widget);
void ZetHelpContext(QWidget& widget, int context);

// F1 in the window asks for help on the focused control (or on the window itself); the
// request goes to `aanvraag`, or else to the help system with the application's help file.
void HulpBijF1(QWidget& venster, std::function<void(int context)> aanvraag = {});
