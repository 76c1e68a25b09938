/*
 * Gives labels their object name, optional buddy and word wrap, and runs steps with errors shown
 * to the user.
 */
#include "Make.h"

#include "system/ShowException.h"

namespace widgets {

QLabel* label(const char* objectName, const QString& text, QWidget* parent, QWidget* buddy) {
    auto* made = named(new QLabel(text, parent), objectName);
    if (buddy != nullptr) {
        made->setBuddy(buddy);
    }
    return made;
}

QLabel* wrappedLabel(const char* objectName, const QString& text, QWidget* parent) {
    auto* made = label(objectName, text, parent);
    made->setWordWrap(true);
    return made;
}

// Only std::exception and types derived from it are caught and shown; anything else thrown keeps
// travelling up.
bool runGuarded(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        sys::showException(e);
    }
    return false;
}

} // namespace widgets
