#pragma once

#include "fb/ServiceManager.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace testutils {

// Another program with a database file open (kv_houdvast in its own process, with the
// environment given, so its engine may keep its locks elsewhere): it opens the
// file when started and holds it until released.
class HoudendProgramma {
public:
    HoudendProgramma(const QString& database,
                     const QProcessEnvironment& omgeving = QProcessEnvironment::systemEnvironment(),
                     const QString& gebruiker = QStringLiteral("SYSDBA"),
                     const QString& wachtwoord = QString());
    ~HoudendProgramma();
    HoudendProgramma(const HoudendProgramma&) = delete;
    HoudendProgramma& operator=(const HoudendProgramma&) = delete;

    bool isOpen() const { return regel_.startsWith(QStringLiteral("open ")); }
    // The engine's lock folder of the program that has the file open.
    QString slotmap() const;
    // What a program that was refused the file was told; empty when it has the file open.
    QString weigering() const;
    // Closes the file and waits until the program ended.
    void laatLos();

private:
    QProcess proces_;
    QString regel_;
};

// What the engine's full validation finds in the file (through the service manager of the
// login's server, or the embedded engine's): empty when nothing.
QString validatieBevindingen(const fb::ServiceLogin& login, const QString& bestand);

} // namespace testutils
