#pragma once

#include <functional>

class QDialog;

namespace sys {

// Runs a form modally and returns its result code (QDialog::Accepted,
// QDialog::Rejected or what done() was given). Every modal form of the core
// goes through here, so that a test can fill in the real form, press its
// buttons and return without ever entering a modal loop.
int execModal(QDialog& dialog);

// Installs another way of running forms; an empty function returns to exec().
using ModalHandler = std::function<int(QDialog&)>;
void setModalHandler(ModalHandler handler);

} // namespace sys
