/*
 * Shows a wait notice once a database call has run past the notice's delay, and ends the program
 * when the user asks. The waiting call invokes a DatabaseWait again and again. Until the delay has
 * passed, each invocation only checks the elapsed time. After that, the notice is shown once, and
 * each later invocation asks it whether the user chose to end. The notice comes from two not-owned
 * pointers set by setWaitNotice and setStandardWaitNotice, and the destructor hides whatever was
 * shown.
 */
#include "DatabaseWait.h"

#include "Dialogs.h"

#include <utility>

namespace sys {
namespace {

WaitNotice* g_standard = nullptr;    // not owned
WaitNotice* g_replacement = nullptr; // not owned

// Unattended runs get no notice at all, so a program ending on a signal never blocks on one;
// otherwise the replacement wins over the standard notice.
WaitNotice* notice() {
    if (unattended()) {
        return nullptr;
    }
    return g_replacement != nullptr ? g_replacement : g_standard;
}

// What ends the program when the user chooses to: the same as an end that cannot wait.
constexpr int kExitCode = 1;

} // namespace

void endWaitingProgram() {
    endProcessNow(QStringLiteral("Het programma is beëindigd terwijl het op de database wachtte. "
                                 "Wat niet was vastgelegd, maakt de database ongedaan."),
                  kExitCode);
}

void setStandardWaitNotice(WaitNotice* standard) {
    g_standard = standard;
}

void setWaitNotice(WaitNotice* replacement) {
    g_replacement = replacement;
}

DatabaseWait::DatabaseWait(QString server)
    : server_(std::move(server)) {
    waited_.start();
}

DatabaseWait::~DatabaseWait() {
    if (shown_ != nullptr) {
        shown_->hide();
    }
}

QString DatabaseWait::noticeText(const QString& server) {
    const QString database = server.isEmpty() ? QStringLiteral("de database")
                                              : QStringLiteral("de database op server ") + server;
    return QStringLiteral("Wachten op ") + database +
           QStringLiteral(" …\n\nHet programma wacht op antwoord van de database. U kunt blijven "
                          "wachten of het programma beëindigen; wat nog niet was opgeslagen, "
                          "gaat dan verloren.");
}

// Once a notice is shown it stays the one polled, even if setWaitNotice changes meanwhile, so the
// destructor hides the same notice it showed.
void DatabaseWait::operator()() {
    if (shown_ == nullptr) {
        WaitNotice* wanted = notice();
        if (wanted == nullptr || std::chrono::milliseconds(waited_.elapsed()) < wanted->delay()) {
            return;
        }
        shown_ = wanted;
        shown_->show(noticeText(server_));
    }
    if (shown_->endChosen()) {
        endWaitingProgram();
    }
}

} // namespace sys
