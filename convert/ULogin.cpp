/*
 * Opens a database file as the administrator account SYSDBA and keeps the user's list of recently
 * used database files. ConnectAsSysdba first turns the file name into a connection name, stored in
 * LaatsteVerbindingsnaam. It then drops any earlier connection of the attachment and connects
 * anew. Every kind of failure ends in a single error message. The file is added to the recent list
 * through OnthoudRecentBestand only after a successful connection.
 */
#include "convert/ULogin.h"

#include "core/basis/IBDBnameUtils.h"
#include "core/basis/KVRegistry.h"
#include "core/gegevens/ULogin.h"
#include "fb/Attachment.h"
#include "fb/FbError.h"
#include "system/DelimitedText.h"
#include "system/Dialogs.h"
#include "system/ShowException.h"

#include <exception>

namespace {

const QString kRecenteBestanden = QStringLiteral("Kervamo database");

} // namespace

bool ConnectAsSysdba(fb::Attachment& verbinding, const QString& bestand, bool onthouden) {
    QString server;
    std::uint8_t protocol = ProtocolLokaal;
    QString reden;
    // The kind of name the parser finds: a file on this computer stays a path.
    LaatsteVerbindingsnaam = MaakDatabasenaam(bestand, server, protocol, NaamGevonden, &reden);

    QString fout;
    // A reason from the parser counts as failure only when no name came out; with a name the
    // connection is still tried.
    if (!reden.isEmpty() && LaatsteVerbindingsnaam.isEmpty()) {
        fout = reden;
    } else {
        fb::ConnectParams params;
        params.database = LaatsteVerbindingsnaam;
        params.user = QStringLiteral("SYSDBA");
        params.password = SysdbaWachtwoord();
        params.role.clear();
        try {
            // Disconnecting first means a failed connect leaves the attachment closed rather than
            // on an earlier file.
            verbinding.disconnect();
            verbinding.connect(params);
        } catch (const std::exception& e) {
            fout = sys::errorText(e);
        }
    }
    // Also catches a connect that threw nothing yet left the attachment unconnected; the message
    // then quotes the composed name, which may be empty.
    if (!fout.isEmpty() || !verbinding.isConnected()) {
        sys::dialogs().messageBox(
            QStringLiteral("Kervamo databestand ") + LaatsteVerbindingsnaam +
                QStringLiteral(" kon niet geopend worden.\n\r") + fout + QLatin1Char('.'),
            QStringLiteral("Foutmelding"), sys::Button::Ok, sys::MessageKind::Error);
        return false;
    }
    if (onthouden) {
        OnthoudRecentBestand(bestand);
    }
    return true;
}

// The stored setting is one delimited string; it is split, updated by WerkRecenteBestandenBij and
// written back whole.
void OnthoudRecentBestand(const QString& bestand) {
    QStringList lijst =
        sys::fromDelimitedText(LeesGebruikersinstelling(kRecenteBestanden, QString()));
    WerkRecenteBestandenBij(lijst, bestand);
    SchrijfGebruikersinstelling(kRecenteBestanden, sys::toDelimitedText(lijst));
}
