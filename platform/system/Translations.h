#pragma once

namespace sys {

// Installs Qt's own Dutch texts (the standard buttons, the file and print dialogs, the
// context menus of edit boxes) in the running application, so that a Dutch user sees no
// English. They come from the system's Qt translations; false when they are not there.
bool installDutchTranslations();

// Makes Dutch the locale of everything the running program shows: the names of days and
// months, the date and number formats of every date field, spin box and calendar, whatever
// the machine's LANG and LC_ALL say. Called once at start-up, before the first window.
void useDutchLocale();

} // namespace sys
