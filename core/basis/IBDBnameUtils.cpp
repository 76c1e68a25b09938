/*
 * Takes database file names apart and composes connection strings from them. OntleedDatabasenaam
 * chooses the form of a name from where its colon, leading backslash pair, '@' and "\!" share
 * marker stand. It splits the name with the helpers here, then resolves any share through
 * SharePad. MaakDatabasenaam runs that parser and writes the string for the requested kind and the
 * protocols sys::networkNames offers, collapsing doubled backslashes at the end.
 */
#include "core/basis/IBDBnameUtils.h"

#include "core/basis/UGetShareInfo.h"
#include "system/MessageText.h"
#include "system/NetworkNames.h"

namespace {

const QChar kBackslash = QLatin1Char('\\');
const QChar kSlash = QLatin1Char('/');
const QChar kColon = QLatin1Char(':');

// A path as this system writes it: from the root, with "/" between folders.
bool IsUnixPad(const QString& pad) {
    return pad.startsWith(kSlash) && !pad.contains(kBackslash);
}

// In the non-Unix form a colon also ends a part, so the drive of "C:KV.KDB" splits off like a
// folder.
bool IsScheiding(QChar c, bool unix) {
    return unix ? c == kSlash : c == kBackslash || c == kColon;
}

// The kind of path is settled once: asking it per character made long names quadratic.
qsizetype LaatsteScheiding(const QString& pad) {
    const bool unix = IsUnixPad(pad);
    for (qsizetype i = pad.size() - 1; i >= 0; --i) {
        if (IsScheiding(pad[i], unix)) {
            return i;
        }
    }
    return -1;
}

// The folders of a path without the file; the separator after a drive, after
// another separator or at the very start stays ("C:\", "\", "/").
QString MapDeel(const QString& pad) {
    qsizetype i = LaatsteScheiding(pad);
    if (i < 0) {
        return {};
    }
    // Worked: in "C:\Data\KV.KDB" the last separator is at 7 and the 'a' before it is no
    // separator, so i becomes 6 and "C:\Data" is returned; in "C:\KV.KDB" the backslash follows
    // the colon and "C:\" stays.
    if (i > 0 && !IsScheiding(pad[i - 1], IsUnixPad(pad)) && pad[i] != kColon) {
        --i;
    }
    return pad.left(i + 1);
}

QString BestandDeel(const QString& pad) {
    return pad.mid(LaatsteScheiding(pad) + 1);
}

QString Samenvoegen(const QString& map, const QString& bestand, bool unix) {
    if (unix) {
        return map.endsWith(kSlash) ? QString(map + bestand) : QString(map + kSlash + bestand);
    }
    return map + kBackslash + bestand;
}

// "\\server\share" of a UNC name.
QString UncStation(const QString& naam) {
    // The search starts at 2 to pass the leading pair; with no backslash after the share, the
    // whole name is the station.
    const qsizetype serverEinde = naam.indexOf(kBackslash, 2);
    if (serverEinde < 0) {
        return naam;
    }
    const qsizetype shareEinde = naam.indexOf(kBackslash, serverEinde + 1);
    return shareEinde < 0 ? naam : naam.left(shareEinde);
}

QString VolledigPadVoorbeeld() {
    return QStringLiteral("Geef het volledige pad van het databestand, bijvoorbeeld "
                          "/home/gebruiker/KV.kdb, of server:/pad/KV.kdb voor een databaseserver.");
}

bool TussenAanhalingstekens(const QString& naam) {
    return naam.size() >= 2 && naam.startsWith(QLatin1Char('"')) && naam.endsWith(QLatin1Char('"'));
}

// A name between double quotes, as a message shows it; a name already between them (copied
// with its quotes) is shown as it is.
QString Aangehaald(const QString& naam) {
    return TussenAanhalingstekens(naam)
               ? sys::quotedText(naam)
               : QLatin1Char('"') + sys::quotedText(naam) + QLatin1Char('"');
}

QString ShareFout(const QString& server, const QString& share, int status) {
    // kNotSupported gets its own advice; any other status is shown as a code, with this computer's
    // name when the server part was empty.
    if (status == sys::NetworkNames::kNotSupported) {
        return QStringLiteral("Netwerkshares (\\\\server\\share) kunnen op dit systeem niet "
                              "worden opgezocht. ") +
               VolledigPadVoorbeeld();
    }
    return QStringLiteral("De share \"") + sys::quotedText(share) + QStringLiteral("\" op \"") +
           sys::quotedText(server.isEmpty() ? Computernaam() : server) +
           QStringLiteral("\" kon niet worden gevonden (foutcode ") + QString::number(status) +
           QStringLiteral(").");
}

void MapEnBestand(const QString& rest, TDatabasenaamDelen& delen) {
    delen.Map = MapDeel(rest);
    delen.Bestand = BestandDeel(rest);
}

} // namespace

void EnkeleBackslashes(QString& tekst) {
    // Worked: `\\srv\\a` first becomes `\srv\a`, and the restored leading backslash gives
    // `\\srv\a`.
    const bool paar = tekst.startsWith(QStringLiteral("\\\\"));
    QString uit;
    uit.reserve(tekst.size());
    for (const QChar c : tekst) {
        if (c == kBackslash && uit.endsWith(kBackslash)) {
            continue;
        }
        uit += c;
    }
    if (paar) {
        uit.prepend(kBackslash);
    }
    tekst = uit;
}

void SplitsUNC(const QString& naam, QString& server, QString& share, QString& map,
               QString& bestand) {
    // Worked: "\\srv\data\dir\kv.kdb" gives station "\\srv\data", server "srv", share "data" and
    // rest "\dir\kv.kdb", hence map "dir" and file "kv.kdb".
    const QString station = UncStation(naam);
    const QString serverShare = station.mid(2);
    const qsizetype scheiding = serverShare.indexOf(kBackslash);
    server = scheiding < 0 ? serverShare : serverShare.left(scheiding);
    share = scheiding < 0 ? QString() : serverShare.mid(scheiding + 1);
    const QString rest = naam.mid(station.size());
    map = MapDeel(rest);
    if (map.startsWith(kBackslash)) {
        map.remove(0, 1);
    }
    bestand = BestandDeel(rest);
}

bool OntleedDatabasenaam(const QString& naam, TDatabasenaamDelen& delen) {
    sys::NetworkNames& netwerk = sys::networkNames();
    delen = TDatabasenaamDelen();
    // 1-based positions of the first colon, backslash pair, '@' and "\!", 0 when absent: B == 1
    // means the name starts with the pair, C == 2 a drive letter's colon.
    const qsizetype C = naam.indexOf(kColon) + 1;
    const qsizetype B = naam.indexOf(QStringLiteral("\\\\")) + 1;
    const qsizetype A = naam.indexOf(QLatin1Char('@')) + 1;
    const qsizetype X = naam.indexOf(QStringLiteral("\\!")) + 1;
    bool unix = false;

    if (X > 0) {
        // Share form: prefix, "\!", share, "!\", the rest of the path.
        QString server = naam.left(X - 1);
        // Worked: in "srv:\!DATA!\dir\kv.kdb" X is 5 and Y is 11, so mid(6, 4) gives the share
        // "DATA".
        const qsizetype Y = naam.indexOf(QStringLiteral("!\\"), X + 1) + 1;
        if (Y == 0) {
            delen.Fout = QStringLiteral("De sharenaam in ") + Aangehaald(naam) +
                         QStringLiteral(" is niet afgesloten met !\\.");
            return false;
        }
        delen.Share = naam.mid(X + 1, Y - X - 2);
        MapEnBestand(naam.mid(Y + 1), delen);
        // A prefix ending in a colon ("srv:") is TCP; otherwise a leading backslash pair is
        // stripped and the server is a named-pipe one.
        if (server.endsWith(kColon)) {
            server.chop(1);
            delen.Soort = NaamTcp;
        } else {
            if (server.startsWith(QStringLiteral("\\\\"))) {
                server.remove(0, 2);
            }
            delen.Soort = NaamNamedPipe;
        }
        delen.Server = server;
    } else if (naam.startsWith(kSlash)) {
        // A path of this system: a file on this computer.
        unix = true;
        MapEnBestand(naam, delen);
    } else if (A == 0 && B == 0 && (C == 0 || C == 2)) {
        // Only a letter followed by the colon qualifies; a relative name or one between quotes
        // gets advice instead.
        if (C != 2 || !naam[0].isLetter()) {
            delen.Fout = Aangehaald(naam) +
                         QStringLiteral(" is geen volledige naam van een databestand. ") +
                         (TussenAanhalingstekens(naam)
                              ? QStringLiteral("Geef de naam zonder de aanhalingstekens eromheen.")
                              : VolledigPadVoorbeeld());
            return false;
        }
        const QString station = naam.left(2);
        const auto soort = netwerk.driveType(station + kBackslash);
        if (soort == sys::NetworkNames::DriveType::Unknown ||
            soort == sys::NetworkNames::DriveType::NoRootFolder) {
            delen.Fout = QStringLiteral("Station ") + station +
                         QStringLiteral(" bestaat op deze computer niet. ") +
                         VolledigPadVoorbeeld();
            return false;
        }
        // A remote drive is split through its UNC name, so server and share are filled and the
        // share is resolved below; the kind stays NaamLokaal.
        if (soort == sys::NetworkNames::DriveType::Remote) {
            SplitsUNC(netwerk.uncName(naam), delen.Server, delen.Share, delen.Map, delen.Bestand);
        } else {
            MapEnBestand(naam, delen);
        }
    } else if (C > 2 && B == 0) {
        // Worked: "srv:/data/kv.kdb" has C = 4, so the server is "srv" and the rest "/data/kv.kdb"
        // is split as a Unix path.
        delen.Soort = NaamTcp;
        delen.Server = naam.left(C - 1);
        const QString rest = naam.mid(C);
        unix = IsUnixPad(rest);
        MapEnBestand(rest, delen);
    } else if (B == 1 && C > 0) {
        // Worked: "\\srv\C:\Data\KV.KDB" gives server "srv", map "C:\Data" and file "KV.KDB"; with
        // no backslash after the server, the path is empty.
        const QString zonder = naam.mid(2);
        const qsizetype scheiding = zonder.indexOf(kBackslash);
        delen.Soort = NaamNamedPipe;
        delen.Server = scheiding < 0 ? zonder : zonder.left(scheiding);
        MapEnBestand(scheiding < 0 ? QString() : zonder.mid(scheiding + 1), delen);
    } else if (B == 1 && C == 0) {
        delen.Soort = NaamUnc;
        QString unc = naam;
        // A name holding "..", or whose share or map has a dot, is replaced by the full UNC name
        // from the network-names service and split again.
        if (unc.contains(QStringLiteral(".."))) {
            unc = netwerk.fullUncName(unc);
        }
        SplitsUNC(unc, delen.Server, delen.Share, delen.Map, delen.Bestand);
        if (delen.Share.contains(QLatin1Char('.')) || delen.Map.contains(QLatin1Char('.'))) {
            SplitsUNC(netwerk.fullUncName(unc), delen.Server, delen.Share, delen.Map,
                      delen.Bestand);
        }
    } else if (A > 0 && C > 0) {
        delen.Soort = NaamSpx;
        // The server is the text before the '@'; the path starts after the first colon.
        delen.Server = naam.left(A - 1);
        MapEnBestand(naam.mid(C), delen);
    } else {
        return true;
    }

    // Host keeps the server as written before a name meaning this computer, in any case, is
    // cleared; MaakDatabasenaam then still sends it over TCP.
    delen.Host = delen.Server;
    if (delen.Server.toUpper() == QStringLiteral("LOCALHOST") ||
        delen.Server.compare(Computernaam(), Qt::CaseInsensitive) == 0) {
        delen.Server.clear();
    }
    delen.LokaalPad = Samenvoegen(delen.Map, delen.Bestand, unix);

    if (!delen.Share.isEmpty()) {
        QString pad;
        const int status = SharePad(delen.Server, delen.Share, pad);
        if (status != 0) {
            delen.LokaalPad.clear();
            delen.Fout = ShareFout(delen.Server, delen.Share, status);
            return false;
        }
        // Worked: share path "D:\Shares", empty map and file "kv.kdb" join with two backslashes in
        // a row, which EnkeleBackslashes reduces to "D:\Shares\kv.kdb".
        delen.LokaalPad = pad + kBackslash + delen.Map + kBackslash + delen.Bestand;
        EnkeleBackslashes(delen.LokaalPad);
    }
    return true;
}

QString MaakDatabasenaam(const QString& naam, QString& server, std::uint8_t& protocol,
                         std::uint8_t soort, QString* fout) {
    TDatabasenaamDelen delen;
    const bool ontleed = OntleedDatabasenaam(naam, delen);
    // Only a failed parse leaves a reason here; later reasons are added only while it is still
    // empty.
    if (fout != nullptr) {
        *fout = ontleed ? QString() : delen.Fout;
    }
    server = delen.Server;
    // Kept before the override: named-pipe kinds fall back to TCP only for a name written as TCP.
    const std::uint8_t gevonden = delen.Soort;
    if (soort != NaamGevonden) {
        delen.Soort = soort;
    }
    const QString& P = delen.LokaalPad;
    const bool pipes = sys::networkNames().hasNamedPipes();
    const auto nietHier = [&](const QString& reden) {
        // Keeps a parser reason already in fout, and yields the empty string returned for an
        // unreachable name.
        if (fout != nullptr && fout->isEmpty()) {
            *fout = reden + QStringLiteral(" Schrijf de naam als server:/pad/KV.kdb (TCP).");
        }
        return QString();
    };

    QString uit;
    // Worked: "localhost:/data/kv.kdb" has an empty server but Host "localhost", so it goes out
    // unchanged over TCP; kinds 5 and above skip this.
    if (server.isEmpty() && !delen.Host.isEmpty() && delen.Soort < NaamOngewijzigd) {
        // This computer, named as a host: its database server, never the embedded engine.
        uit = delen.Host + kColon + P;
        protocol = ProtocolTcp;
        EnkeleBackslashes(uit);
        return uit;
    }
    switch (delen.Soort) {
    case NaamTcp:
        if (!server.isEmpty()) {
            uit = server + kColon + P;
            protocol = ProtocolTcp;
        } else {
            // Reached with no host at all, such as a local path forced to kind 1: written for
            // localhost but with the local protocol.
            uit = QStringLiteral("localhost:") + P;
            protocol = ProtocolLokaal;
        }
        break;
    case NaamSpx:
        if (!server.isEmpty()) {
            if (!pipes) {
                return nietHier(QStringLiteral("SPX is op dit systeem niet beschikbaar."));
            }
            uit = server + QLatin1Char('@') + P;
            protocol = ProtocolSpx;
        } else {
            uit = P;
            protocol = ProtocolLokaal;
        }
        break;
    case NaamLokaal:
    case NaamNamedPipe:
    case NaamUnc:
        if (server.isEmpty()) {
            uit = P;
            protocol = ProtocolLokaal;
        } else if (pipes) {
            uit = QStringLiteral("\\\\") + server + kBackslash + P;
            protocol = ProtocolNamedPipe;
        } else if (gevonden == NaamTcp) {
            // Without named pipes the server is reached the way the name was
            // written: over TCP.
            uit = server + kColon + P;
            protocol = ProtocolTcp;
        } else {
            return nietHier(QStringLiteral("Named pipes zijn op dit systeem niet beschikbaar."));
        }
        break;
    case NaamOngewijzigd:
        uit = naam;
        break;
    default:
        break;
    }
    EnkeleBackslashes(uit);
    return uit;
}
