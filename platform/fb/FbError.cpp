/*
 * Builds fb::Error from a server message, its SQL code, its list of gds codes and the system error
 * number, and sorts it into a Cause once, in the constructor. For any Cause but Other, what() then
 * holds text(): a Dutch explanation from explanation() followed by the server's message in
 * readable form. The explanations pull a file name or engine folder out of the message text with
 * fileName() and engineFolder(). The is...() predicates test the gds codes directly and are
 * independent of the chosen Cause, except isPermissionDenied.
 */
#include "FbError.h"

#include <algorithm>
#include <cerrno>
#include <ibase.h>
#include <iberror.h>

namespace fb {
namespace {

bool contains(const std::vector<std::intptr_t>& codes, std::intptr_t code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The engine opened the file, but only for reading: the operating system lets it not write
// the file (read-only, immutable, or on a read-only medium).
bool isReadOnlyFile(const std::vector<std::intptr_t>& codes, const QString& message) {
    // Both this case and NoRight carry isc_no_priv; only the message text tells a file the system
    // lets the engine not write, which is why causeOf tests this first.
    return contains(codes, isc_no_priv) &&
           message.contains(QLatin1String("read-write access to database"), Qt::CaseInsensitive);
}

bool isWriteRefusal(const std::vector<std::intptr_t>& codes, const QString& message) {
    // A user exception whose message contains kWriteRefusedException is reported as NoRight, with
    // its own wording in explanation().
    return contains(codes, isc_except) &&
           message.contains(QLatin1String(kWriteRefusedException), Qt::CaseInsensitive);
}

bool saysAny(const QString& message, std::initializer_list<const char*> texts) {
    return std::any_of(texts.begin(), texts.end(), [&message](const char* t) {
        return message.contains(QLatin1String(t), Qt::CaseInsensitive);
    });
}

// Why the system refused the engine a folder, as the system's error number says it.
QString folderReason(int systemError) {
    // Any other number gives an empty string, so the explanation carries no parenthesised reason.
    switch (systemError) {
    case EACCES:
    case EPERM:
        return QStringLiteral(" (geen toegang)");
    case ENOENT:
        return QStringLiteral(" (de map bestaat niet)");
    case ENOTDIR:
        return QStringLiteral(" (het is geen map)");
    case EROFS:
        return QStringLiteral(" (alleen-lezen)");
    case ENOSPC:
        return QStringLiteral(" (de schijf is vol)");
    default:
        return {};
    }
}

// The lock folder the engine could not make, named after "directory": the engine tries to
// make it under a temporary name (<folder>.tmp.XXXXXX) first, and names that one.
QString lockFolderIn(const QString& message) {
    static const QLatin1String kDirectory("directory ");
    const qsizetype at = message.indexOf(kDirectory);
    if (at < 0) {
        return {};
    }
    // Everything after "directory " up to the end of that line, trimmed.
    QString folder = message.mid(at + kDirectory.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
    const qsizetype temporary = folder.lastIndexOf(QLatin1String(".tmp."));
    // ".tmp." plus six characters is 11: "/run/u/fb.tmp.AbC123" becomes "/run/u/fb". A name that
    // starts with ".tmp." (position 0) is kept whole.
    if (temporary > 0 && folder.size() - temporary == 11) {
        folder.truncate(temporary);
    }
    return folder;
}

Cause causeOf(const std::vector<std::intptr_t>& codes, int systemError, const QString& message) {
    // The tests run in this order and the first match wins, so an error with both a
    // lost-connection code and an I/O code is ConnectionLost, and the read-only file is tested
    // before the general isc_no_priv.
    const auto any = [&codes](std::initializer_list<std::intptr_t> list) {
        return std::any_of(list.begin(), list.end(),
                           [&codes](std::intptr_t c) { return contains(codes, c); });
    };
    if (any({isc_att_shutdown, isc_shutdown, isc_conn_lost, isc_lost_db_connection,
             isc_net_read_err, isc_net_write_err, isc_net_server_shutdown})) {
        return Cause::ConnectionLost;
    }
    if (any({isc_network_error, isc_net_connect_err, isc_net_lookup_err, isc_connect_reject,
             isc_unavailable})) {
        return Cause::NoServer;
    }
    if (any({isc_login, isc_login_same_as_role_name, isc_long_login})) {
        return Cause::Login;
    }
    if (contains(codes, isc_charset_not_found)) {
        return Cause::NoCharset;
    }
    if (isReadOnlyFile(codes, message)) {
        return Cause::NoPermission;
    }
    // A service only the server's administrator or the database's owner may run counts as well.
    if (contains(codes, isc_no_priv) || contains(codes, isc_adm_task_denied) ||
        isWriteRefusal(codes, message)) {
        return Cause::NoRight;
    }
    // The engine names a folder of its own with a slash at the end, on the message's last line,
    // or says it cannot make its lock folder.
    if ((contains(codes, isc_sys_request) && !contains(codes, isc_io_error) &&
         message.section(QLatin1Char('\n'), -1).trimmed().endsWith(QLatin1Char('/'))) ||
        contains(codes, isc_lock_dir_access)) {
        return Cause::EngineFolder;
    }
    if (contains(codes, isc_io_error)) {
        // A file held by another program is InUse even if other I/O details follow.
        if (contains(codes, isc_already_opened)) {
            return Cause::InUse;
        }
        // Through a server the system's error number stays there: its text comes along.
        if (systemError == ENOENT || systemError == ENOTDIR ||
            saysAny(message, {"No such file or directory", "Not a directory"})) {
            return Cause::FileMissing;
        }
        if (systemError == EACCES || systemError == EPERM || systemError == EROFS ||
            saysAny(message,
                    {"Permission denied", "Operation not permitted", "Read-only file system"})) {
            return Cause::NoPermission;
        }
        // Any other I/O error on the file.
        return Cause::NotADatabase; // it could not be read as a database
    }
    if (any({isc_bad_db_format, isc_wrong_ods, isc_db_corrupt, isc_bug_check})) {
        return Cause::NotADatabase;
    }
    if (any({isc_unique_key_violation, isc_no_dup})) {
        return Cause::Duplicate;
    }
    if (contains(codes, isc_foreign_key)) {
        return Cause::ForeignKey;
    }
    if (any({isc_update_conflict, isc_lock_conflict, isc_deadlock})) {
        return Cause::Conflict;
    }
    return Cause::Other;
}

// The server's text as a message shows it: its lines kept, other control characters as "?",
// at most a screenful (it quotes file names, which may be anything), without a final stop.
QString readable(const QString& text) {
    constexpr qsizetype kMax = 600;
    QString out;
    for (const QChar c : QStringView(text).left(kMax)) {
        out +=
            c != QLatin1Char('\n') && c.category() == QChar::Other_Control ? QLatin1Char('?') : c;
    }
    if (text.size() > kMax) {
        out += QStringLiteral("...");
    }
    // Final stops go only when the text was not cut off, so the "..." just added stays: "File not
    // found." becomes "File not found".
    while (out.endsWith(QLatin1Char('.')) && text.size() <= kMax) {
        out.chop(1);
    }
    return out;
}

} // namespace

// causeOf reads gdsCodes_, the member the codes were moved into, not the moved-from parameter.
Error::Error(const QString& message, int sqlCode, std::vector<std::intptr_t> gdsCodes,
             int systemError)
    : std::runtime_error(message.toStdString())
    , message_(message)
    , sqlCode_(sqlCode)
    , gdsCodes_(std::move(gdsCodes))
    , systemError_(systemError)
    , cause_(causeOf(gdsCodes_, systemError, message)) {
    // Replaces the runtime_error base so that what() gives the explained text; for Other it stays
    // the raw message.
    if (cause_ != Cause::Other) {
        static_cast<std::runtime_error&>(*this) = std::runtime_error(text().toStdString());
    }
}

QString Error::explanation() const {
    // Each Cause returns here; the return after the switch only covers a value outside the enum.
    switch (cause_) {
    case Cause::Other:
        return {};
    case Cause::FileMissing:
        return QStringLiteral("Het databestand bestaat niet (of de map waarin het zou moeten "
                              "staan niet). Controleer de naam van het databestand.");
    case Cause::NotADatabase:
        return QStringLiteral("Het bestand is geen databestand, of het is beschadigd of "
                              "onvolledig.");
    case Cause::NoServer:
        return QStringLiteral("De databaseserver is niet bereikbaar: de computernaam is onbekend "
                              "of er luistert daar geen databaseserver. Controleer de servernaam "
                              "en of de server draait.");
    case Cause::Login:
        // The Login cause has three wordings, chosen by which of its codes is present.
        if (hasCode(isc_login_same_as_role_name)) {
            return QStringLiteral("De gebruikersnaam is de naam van een rol in de database; met "
                                  "die naam kan niemand inloggen.");
        }
        if (hasCode(isc_long_login)) {
            return QStringLiteral("De gebruikersnaam is te lang.");
        }
        return QStringLiteral("De gebruikersnaam of het wachtwoord is onjuist.");
    case Cause::NoPermission:
        // The same test as in causeOf separates a read-only file from plain missing rights.
        if (isReadOnlyFile(gdsCodes_, message_)) {
            return QStringLiteral("Het databestand kan niet worden beschreven: het bestand is "
                                  "alleen-lezen (of onveranderbaar, of het staat op een medium "
                                  "dat alleen gelezen kan worden) voor wie het opent: dit "
                                  "programma, of de databaseserver als het databestand via een "
                                  "server wordt geopend. Maak het bestand schrijfbaar voor die "
                                  "gebruiker.");
        }
        return QStringLiteral("U heeft geen toegang: de rechten op het databestand staan het "
                              "niet toe.");
    case Cause::InUse:
        // The file name is put in only when the message quotes one after 'for file "'.
        return QStringLiteral("Het databestand ") +
               (fileName().isEmpty() ? QString() : fileName() + QLatin1Char(' ')) +
               QStringLiteral("is in gebruik bij een ander programma: een ander programma dat "
                              "het zonder databaseserver heeft geopend, of de databaseserver. "
                              "Het bestand zelf is in orde. Sluit dat programma en probeer "
                              "het opnieuw; om met meer programma's tegelijk in één databestand "
                              "te werken, opent u het via de databaseserver.");
    case Cause::EngineFolder:
        return QStringLiteral("De databaseprogrammatuur kan zijn werkmap ") +
               (engineFolder().isEmpty() ? QString() : engineFolder() + QLatin1Char(' ')) +
               QStringLiteral("niet gebruiken") + folderReason(systemError_) +
               QStringLiteral(". Het databestand en de inloggegevens zijn niet de oorzaak. Vraag "
                              "de beheerder van deze computer de rechten op die map in orde te "
                              "brengen.");
    case Cause::NoCharset: {
        const qsizetype at =
            message_.indexOf(QLatin1String("CHARACTER SET "), 0, Qt::CaseInsensitive);
        // 14 is the length of "CHARACTER SET "; the name runs up to the next space. Without one,
        // WIN1252 is named, the charset ConnectParams sends by default.
        const QString naam =
            at < 0 ? QString() : message_.mid(at + 14).section(QLatin1Char(' '), 0, 0);
        return QStringLiteral("De databaseserver kent de tekenset ") +
               (naam.isEmpty() ? QStringLiteral("WIN1252") : readable(naam)) +
               QStringLiteral(" niet, waarin dit programma zijn gegevens uitwisselt: de "
                              "tekensets van de server ontbreken of zijn niet ingesteld. Vraag de "
                              "beheerder van de server om ze te installeren.");
    }
    case Cause::ConnectionLost:
        return QStringLiteral("De verbinding met de database is verbroken. Wat nog niet was "
                              "vastgelegd, is niet opgeslagen; start het programma opnieuw.");
    case Cause::NoRight:
        return isWriteRefusal(gdsCodes_, message_)
                   ? QStringLiteral("U heeft geen rechten om deze gegevens te wijzigen.")
                   : QStringLiteral("U heeft geen rechten voor deze gegevens of deze handeling; "
                                    "uw toegangsrechten in de database staan het niet toe.");
    case Cause::Duplicate:
        return QStringLiteral("Deze gegevens komen al voor.");
    case Cause::ForeignKey:
        return QStringLiteral("De gegevens verwijzen naar gegevens die er niet (meer) zijn, of "
                              "er wordt nog naar verwezen.");
    case Cause::Conflict:
        return QStringLiteral("Een andere gebruiker heeft deze gegevens intussen gewijzigd of "
                              "houdt ze vast. Probeer het later opnieuw.");
    }
    return {};
}

QString Error::text() const {
    const QString why = explanation();
    if (why.isEmpty()) {
        return readable(message_);
    }
    // The explanation comes first, then the server's own message in parentheses, each on its own
    // line.
    return why + QStringLiteral("\n(Melding van de database: ") + readable(message_) +
           QLatin1Char(')');
}

bool Error::hasCode(std::intptr_t gdsCode) const {
    return std::find(gdsCodes_.begin(), gdsCodes_.end(), gdsCode) != gdsCodes_.end();
}

bool Error::isUpdateConflict() const {
    return hasCode(isc_update_conflict);
}

bool Error::isLockConflict() const {
    return hasCode(isc_lock_conflict) || hasCode(isc_deadlock);
}

bool Error::isUniqueViolation() const {
    return hasCode(isc_unique_key_violation) || hasCode(isc_no_dup);
}

bool Error::isForeignKeyViolation() const {
    return hasCode(isc_foreign_key);
}

// Broader than Cause::InUse: a shut-down database, an object in use and a lock timeout count too.
bool Error::isDatabaseInUse() const {
    return hasCode(isc_shutdown) || hasCode(isc_obj_in_use) || hasCode(isc_lock_timeout) ||
           hasCode(isc_already_opened);
}

QString Error::fileName() const {
    static const QLatin1String kFor("for file \"");
    // 'for file "/data/kv.kdb"' gives /data/kv.kdb; without a closing quote the result is empty.
    const qsizetype begin = message_.indexOf(kFor);
    if (begin < 0) {
        return {};
    }
    const qsizetype from = begin + kFor.size();
    const qsizetype end = message_.indexOf(QLatin1Char('"'), from);
    return end < 0 ? QString() : readable(message_.mid(from, end - from));
}

QString Error::engineFolder() const {
    if (cause_ != Cause::EngineFolder) {
        return {};
    }
    // The engine names the folder on the last line of its message: "-/tmp/firebird/".
    QString folder = hasCode(isc_lock_dir_access)
                         ? lockFolderIn(message_)
                         : message_.section(QLatin1Char('\n'), -1).trimmed();
    // The leading dash of a continuation line is dropped; anything then not starting with "/" is
    // not taken as a folder.
    if (folder.startsWith(QLatin1Char('-'))) {
        folder.remove(0, 1);
    }
    if (!folder.startsWith(QLatin1Char('/'))) {
        return {};
    }
    // "/tmp/firebird/" becomes "/tmp/firebird"; the root "/" alone is kept.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) {
        folder.chop(1);
    }
    return readable(folder);
}

bool Error::isShutdown() const {
    return hasCode(isc_shutdown);
}

bool Error::isValidationSummary() const {
    // The validation utility's message 24, "Summary of validation errors"; the
    // client headers name no constant for it.
    constexpr std::intptr_t kValidationSummary = 335740952;
    return hasCode(kValidationSummary);
}

bool Error::isPermissionDenied() const {
    // True for missing rights, refused services and refused writes, but not for a read-only file,
    // which is Cause::NoPermission.
    return cause_ == Cause::NoRight;
}

} // namespace fb
