/*
 * Runs every modal dialog through one replaceable function: the installed handler when there is
 * one, otherwise the dialog's own exec().
 */
#include "ModalDialogs.h"

#include <QDialog>

#include <utility>

namespace sys {
namespace {

ModalHandler& handler() {
    static ModalHandler installed;
    return installed;
}

} // namespace

int execModal(QDialog& dialog) {
    if (handler()) {
        return handler()(dialog);
    }
    return dialog.exec();
}

void setModalHandler(ModalHandler replacement) {
    handler() = std::move(replacement);
}

} // namespace sys
