#pragma once

namespace sys {

// Installs Qt's own Dutch texts (the standard buttons, the file and print dialogs, the
// context menus of edit boxes) in the running application, so that a Dutch user sees no
// English. They come from the system's Qt translations; false when they are not there.
bool installDutchTranslations();

} // namespace sys
