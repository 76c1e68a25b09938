/*
 * Runs kv_houdvast as a separate process that holds a database file, and gathers the engine's
 * validation findings through the service manager. The constructor starts the process with the
 * given environment, waits for its first line and keeps it; isOpen, slotmap and weigering are all
 * derived from that one line. laatLos closes the process's standard input and waits for it to end,
 * killing it if it does not, and the destructor calls it.
 */
#include "TweeProgrammas.h"

#include "fb/FbError.h"

#include <stdexcept>

namespace testutils {
namespace {

// Bound in milliseconds for each wait: start, first line, end and the wait after a kill.
constexpr int kWachtMs = 60000;

} // namespace

HoudendProgramma::HoudendProgramma(const QString& database, const QProcessEnvironment& omgeving,
                                   const QString& gebruiker, const QString& wachtwoord) {
    proces_.setProcessEnvironment(omgeving);
    // The child's standard error goes to this process's, so only standard output is read.
    proces_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proces_.start(QStringLiteral(KV_HOUDVAST), {database, gebruiker, wachtwoord});
    if (!proces_.waitForStarted(kWachtMs)) {
        throw std::runtime_error("kv_houdvast did not start");
    }
    // Waits until a whole line is there or no more data comes within the bound; a missing line
    // then reads as empty and throws.
    while (!proces_.canReadLine() && proces_.waitForReadyRead(kWachtMs)) {
    }
    regel_ = QString::fromUtf8(proces_.readLine()).trimmed();
    if (regel_.isEmpty()) {
        throw std::runtime_error("kv_houdvast said nothing");
    }
}

HoudendProgramma::~HoudendProgramma() {
    laatLos();
}

QString HoudendProgramma::slotmap() const {
    // Drops the five characters of "open ": "open /tmp/slot" gives "/tmp/slot".
    return isOpen() ? regel_.mid(5) : QString();
}

QString HoudendProgramma::weigering() const {
    // Drops the first eight characters of the line the program printed when refused.
    return isOpen() ? QString() : regel_.mid(8);
}

void HoudendProgramma::laatLos() {
    // A program already ended returns at once, so a call after an explicit release is harmless.
    if (proces_.state() == QProcess::NotRunning) {
        return;
    }
    // Closing standard input is what tells the program to let go of the file.
    proces_.closeWriteChannel();
    if (!proces_.waitForFinished(kWachtMs)) {
        proces_.kill();
        proces_.waitForFinished(kWachtMs);
    }
}

// Every Line output is added with a newline, then the message of the error the service ends with,
// which carries the findings; a clean file thus gives an empty string.
QString validatieBevindingen(const fb::ServiceLogin& login, const QString& bestand) {
    QString bevindingen;
    try {
        fb::ServiceManager service;
        service.attach(login);
        service.start(fb::ServiceRequest::repair(bestand, fb::RepairOption::ValidateDB |
                                                              fb::RepairOption::ValidateFull));
        for (;;) {
            const fb::ServiceOutput uit = service.readLine();
            if (uit.kind == fb::ServiceOutput::Kind::End) {
                break;
            }
            if (uit.kind == fb::ServiceOutput::Kind::Line) {
                bevindingen += uit.text + QLatin1Char('\n');
            }
        }
    } catch (const fb::Error& e) {
        bevindingen += e.message();
    }
    return bevindingen;
}

} // namespace testutils
