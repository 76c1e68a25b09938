#include "core/beheer/UNieuwDatabestand.h"

#include "core/basis/IBDBnameUtils.h"
#include "core/basis/Inlogwaarden.h"
#include "core/beheer/NieuwDatabestandServer.h"
#include "core/dagen/Feestdagen.h"
#include "core/gegevens/CDU_SA.h"
#include "fb/FbError.h"
#include "system/Dialogs.h"
#include "system/FileCopy.h"
#include "system/Folders.h"
#include "system/ShowException.h"

#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The new file is made by the server's administrator: the name the check box gives.
const QString kBeheerder = QStringLiteral("SYSDBA");

// True when both names lead to one file on disk (links and other spellings included).
bool ZelfdeBestand(const QString& a, const QString& b) {
    std::error_code fout;
    const bool zelfde = std::filesystem::equivalent(std::filesystem::path(a.toStdString()),
                                                    std::filesystem::path(b.toStdString()), fout);
    return !fout && zelfde;
}

// The file on this computer that a database name stands for; empty for a database
// elsewhere or a name that cannot be taken apart.
QString LokaalBestand(const QString& naam) {
    TDatabasenaamDelen delen;
    if (naam.isEmpty() || !OntleedDatabasenaam(naam, delen) || !delen.Server.isEmpty()) {
        return {};
    }
    return delen.LokaalPad;
}

bool MagNieuwDatabestandAanmaken() {
    return IsDatabasebeheerder();
}

// Logs on to the new file as the dialog says. When that fails, the previous file is
// opened again and the user is told; the log-in values then stay as they were.
void LogOpNieuwBestand(const QString& naam, const QString& gebruiker, const QString& wachtwoord) {
    TCDU& cdu = *CDU;
    const bool wasOpen = cdu.IBDatabase1.isConnected();
    const fb::ConnectParams vorige = cdu.IBDatabase1.params();
    cdu.SluitDatabase();

    QString server;
    std::uint8_t protocol = Verbindingsprotocol;
    QString reden;
    fb::ConnectParams nieuw;
    nieuw.database = MaakDatabasenaam(naam, server, protocol, NaamGevonden, &reden);
    nieuw.user = gebruiker;
    nieuw.password = wachtwoord;
    nieuw.role = SqlRol;
    nieuw.charset = QStringLiteral("WIN1252");
    nieuw.dialect = 3;
    bool geopend = false;
    if (!reden.isEmpty()) {
        sys::showError(QStringLiteral("Kevamo database kan niet worden geopend.") + kCrLf + reden);
    } else {
        try {
            cdu.IBDatabase1.connect(nieuw);
            geopend = cdu.OpenDatabase(); // shows its own message when it fails
        } catch (const std::exception& e) {
            sys::showError(QStringLiteral("Kevamo database kan niet worden geopend.") + kCrLf +
                           sys::errorText(e));
        }
    }
    if (geopend) {
        Servernaam = server;
        Verbindingsprotocol = protocol;
        Gebruikersnaam = gebruiker;
        Wachtwoord = wachtwoord;
        Databasebestand = naam;
        Ingelogd = true;
        return;
    }

    cdu.SluitDatabase();
    if (!wasOpen) {
        Ingelogd = false;
        return;
    }
    bool terug = false;
    try {
        cdu.IBDatabase1.connect(vorige);
        terug = cdu.OpenDatabase();
    } catch (const std::exception& e) {
        sys::showError(QStringLiteral("Kevamo database kan niet worden geopend.") + kCrLf +
                       sys::errorText(e));
    }
    Ingelogd = terug;
    const QString gemaakt = QStringLiteral("Het nieuwe databestand ") + naam +
                            QStringLiteral(" is aangemaakt, maar kon niet worden geopend.") + kCrLf;
    if (terug) {
        sys::dialogs().messageDlg(gemaakt + QStringLiteral("Het vorige databestand ") +
                                      Databasebestand + QStringLiteral(" is weer geopend."),
                                  sys::MessageKind::Warning, sys::Button::Ok);
    } else {
        cdu.SluitDatabase();
        sys::showError(gemaakt + QStringLiteral("Ook het vorige databestand ") + Databasebestand +
                       QStringLiteral(" kon niet worden geopend. Start het programma opnieuw."));
    }
}

} // namespace

// ---- Making the file -----------------------------------------------------------------------

QString BezwaarTegenNieuwDatabestand(const QString& naam, const QString& sjabloon,
                                     const QStringList& geopend) {
    TDatabasenaamDelen delen;
    if (!OntleedDatabasenaam(naam, delen) || delen.Soort != NaamLokaal || !delen.Server.isEmpty() ||
        !QFileInfo(naam).isAbsolute()) {
        return QStringLiteral("\"") + naam +
               QStringLiteral("\" is geen volledige naam van een bestand op deze computer. Geef "
                              "het volledige pad van het nieuwe databestand, bijvoorbeeld "
                              "/home/gebruiker/KV.kdb.");
    }
    if (ZelfdeBestand(naam, sjabloon)) {
        return QStringLiteral("\"") + naam +
               QStringLiteral("\" is het lege sjabloon waarvan nieuwe databestanden worden "
                              "gemaakt; het kan niet zelf het nieuwe databestand worden. Kies een "
                              "andere naam.");
    }
    for (const QString& bestand : geopend) {
        if (!bestand.isEmpty() && ZelfdeBestand(naam, bestand)) {
            return QStringLiteral("\"") + naam +
                   QStringLiteral("\" is het geopende databestand; het kan niet door een nieuw, "
                                  "leeg databestand worden vervangen. Kies een andere naam.");
        }
    }
    return {};
}

bool NieuwDatabestandToegestaan() {
    if (MagNieuwDatabestandAanmaken()) {
        return true;
    }
    sys::showError(
        QStringLiteral("Alleen een databasebeheerder kan een nieuw databestand aanmaken."));
    return false;
}

TNieuwDatabestandVoorstel NieuwDatabestandVoorstel() {
    TNieuwDatabestandVoorstel voorstel;
    voorstel.Huidig = Databasebestand;
    voorstel.Gebruiker = kBeheerder;
    voorstel.BladerTitel = QStringLiteral("Bewaar nieuw, leeg databestand op de server als ...");
    voorstel.BladerNaam = QStringLiteral("KV.KDB");
    voorstel.BladerMap = Databasebestand.isEmpty() ? QString() : QFileInfo(Databasebestand).path();
    return voorstel;
}

TNieuwDatabestandUitkomst MaakNieuwDatabestand(const TNieuwDatabestandKeuze& keuze) {
    const QString naam = keuze.Naam.trimmed();
    if (naam.isEmpty() || !NieuwDatabestandToegestaan()) {
        return TNieuwDatabestandUitkomst::Klaar;
    }
    const QString sjabloon = sys::programFolder() + QStringLiteral("/DATASTRUC/DATASTRUC_KV.kdb");
    QStringList geopend{LokaalBestand(Databasebestand)};
    if (CDU && CDU->IBDatabase1.isConnected()) {
        geopend.append(LokaalBestand(CDU->IBDatabase1.params().database));
    }
    const QString bezwaar = BezwaarTegenNieuwDatabestand(naam, sjabloon, geopend);
    if (!bezwaar.isEmpty()) {
        sys::showError(bezwaar);
        return TNieuwDatabestandUitkomst::AndereNaam;
    }

    // A database reached through a server gets its new file through that server, on its
    // computer: whether the file exists is asked there, and its folder must exist there.
    const QString server = ServerVanOpenDatabase();
    const QFileInfo doel(naam);
    bool bestaat = false;
    if (server.isEmpty()) {
        MaakMappen(doel.absolutePath());
        bestaat = doel.exists();
    } else {
        bestaat = BestaatOpServer(server, naam, Gebruikersnaam, Wachtwoord);
    }
    if (bestaat &&
        sys::dialogs().messageBox(naam + QStringLiteral(" bestaat al. Mag dit bestand "
                                                        "overschreven worden?"),
                                  QStringLiteral("Kervamo"), sys::Button::Yes | sys::Button::No,
                                  sys::MessageKind::Warning) != sys::Button::Yes) {
        return TNieuwDatabestandUitkomst::Klaar;
    }
    // Through a server the server makes the file and owns it; the user's log-on values are
    // the server's log-in.
    QString aanmelden = naam;
    if (!server.isEmpty()) {
        try {
            MaakDatabestandViaServer(sjabloon, server, naam, Gebruikersnaam, Wachtwoord, bestaat);
        } catch (const std::exception& e) {
            sys::showError(NietOpServerAangemaaktTekst(e, naam));
            return TNieuwDatabestandUitkomst::Klaar;
        }
        aanmelden = server + QLatin1Char(':') + naam;
    } else {
        // Copied beside the target and renamed over it when complete: a failed copy leaves
        // an existing file as it was. The template must not be open in an engine meanwhile.
        const sys::CopyResult kopie =
            sys::copyFile(sjabloon, doel.absoluteFilePath(), sys::CopyMode::Overwrite, true);
        if (!kopie.ok()) {
            QString tekst = QStringLiteral("Bestand kon niet worden gekopieerd.");
            if (kopie.status == sys::CopyResult::Status::SourceInUse) {
                tekst += kCrLf + QStringLiteral("Het sjabloon ") + sjabloon +
                         QStringLiteral(" is in gebruik.");
            } else if (!kopie.error.isEmpty()) {
                tekst += kCrLf + kopie.error;
            }
            sys::showError(tekst);
            return TNieuwDatabestandUitkomst::Klaar;
        }
    }

    if (keuze.Inloggen && CDU) {
        LogOpNieuwBestand(aanmelden, keuze.Gebruiker, keuze.Wachtwoord);
    }
    return TNieuwDatabestandUitkomst::Klaar;
}

void VervangTeken(const QString& tekst, QChar a, QChar b, QString& uit) {
    uit = tekst;
    uit.replace(a, b);
}

void SlashesNaarBackslashes(const QString& tekst, QString& uit) {
    VervangTeken(tekst, QLatin1Char('/'), QLatin1Char('\\'), uit);
}

void MaakBackupkopie() {}

void ZetBackupkopieTerug() {}
