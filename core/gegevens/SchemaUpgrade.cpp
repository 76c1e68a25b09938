#include "core/gegevens/SchemaUpgrade.h"

#include "fb/Statement.h"
#include "system/Dialogs.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <vector>

// schema/Toegangsrechten.sql, built in.
extern const char* const kToegangsrechtenSql;

namespace {

// The owner of the file, SYSDBA or a server administrator: who may change the structure and
// the rights.
bool IsEigenaar(fb::Transaction& transaction) {
    return !fb::selectRow(transaction,
                          QStringLiteral("select 1 from RDB$DATABASE where CURRENT_USER = 'SYSDBA' "
                                         "or CURRENT_ROLE = 'RDB$ADMIN' or exists (select 1 from "
                                         "RDB$RELATIONS where RDB$RELATION_NAME = 'RDB$DATABASE' "
                                         "and RDB$OWNER_NAME = CURRENT_USER)"))
                .empty();
}

// The version the file's rights carry, from the last statement of the script.
QString RechtenVersie() {
    static const QRegularExpression versie(
        QStringLiteral("COMMENT ON EXCEPTION KV_GEEN_RECHT IS '([^']*)'"));
    return versie.match(QString::fromUtf8(kToegangsrechtenSql)).captured(1);
}

bool ColumnExists(fb::Transaction& transaction, const QString& table, const QString& column) {
    const auto row = fb::selectRow(transaction,
                                   QStringLiteral("select 1 from RDB$RELATION_FIELDS rf "
                                                  "where rf.RDB$RELATION_NAME = ? and "
                                                  "rf.RDB$FIELD_NAME = ?"),
                                   {table, column});
    return !row.empty();
}

// Whether the database noted read rights that are still to be settled.
bool LeesrechtenOpen(fb::Transaction& transaction) {
    return !fb::selectRow(transaction, QStringLiteral("select first 1 1 from KV_LEESRECHTEN_OPEN"))
                .empty();
}

// A right of one account that does not follow TOEGANG: one it keeps (with who granted it) or
// one it lacks, and the statement that settles it.
struct TOpenRecht {
    QString gebruiker;
    QString recht;
    QString verlener; // empty for a right the account lacks
    QString opdracht;
};

// What the last settling of the read rights left, as the database names it. The texts come
// as their UTF-8 bytes: an account's name may hold characters the connection cannot.
std::vector<TOpenRecht> OpenRechten(fb::Transaction& transaction) {
    fb::TransactionScope scope(transaction);
    fb::Statement lijst(
        transaction,
        QStringLiteral("select cast(g.GEBRUIKER as varchar(252) character set octets), "
                       "cast(v.RECHT as varchar(240) character set octets), "
                       "cast(v.VERLENER as varchar(252) character set octets), "
                       "cast(v.OPDRACHT as varchar(1600) character set octets) "
                       "from KV_LEESRECHTEN_GEBRUIKERS g "
                       "cross join KV_LEESRECHTEN_VERSCHIL(g.GEBRUIKER) v"));
    lijst.execute();
    std::vector<TOpenRecht> open;
    while (lijst.fetch()) {
        const auto tekst = [&lijst](int kolom) {
            return QString::fromUtf8(lijst.value(kolom).toBytes());
        };
        open.push_back({tekst(0), tekst(1), tekst(2), tekst(3)});
    }
    scope.commit();
    return open;
}

QString OpenRechtenTekst(const std::vector<TOpenRecht>& open) {
    QStringList regels{QStringLiteral("De rechten in de database volgen TOEGANG niet helemaal; "
                                      "het programma kon ze niet rechtzetten:")};
    for (const TOpenRecht& r : open) {
        regels << (r.verlener.isEmpty() ? QStringLiteral("- %1 mist %2.").arg(r.gebruiker, r.recht)
                                        : QStringLiteral("- %1 houdt %2, verleend door %3.")
                                              .arg(r.gebruiker, r.recht, r.verlener));
    }
    regels << QString()
           << QStringLiteral("Dit wordt rechtgezet met deze opdrachten in isql, verbonden met "
                             "tekenset UTF8 als de eigenaar van de database, als SYSDBA of met de "
                             "rol RDB$ADMIN:");
    for (const TOpenRecht& r : open) {
        regels << r.opdracht + QLatin1Char(';');
    }
    regels << QString()
           << QStringLiteral("De database wordt geopend; bij de volgende start probeert het "
                             "programma het opnieuw.");
    return regels.join(QStringLiteral("\r\n"));
}

constexpr LaterToegevoegdeKolom kToegevoegd[] = {
    {"CAO", "WET_VERLOF", "DOUBLE PRECISION"},
    {"VERLOF", "WET_VERLOFTEGOED", "DOUBLE PRECISION"},
};

} // namespace

std::span<const LaterToegevoegdeKolom> LaterToegevoegdeKolommen() {
    return kToegevoegd;
}

bool IsLaterToegevoegd(const QString& tabel, const QString& kolom) {
    for (const LaterToegevoegdeKolom& k : kToegevoegd) {
        if (tabel == QLatin1String(k.tabel) && kolom == QLatin1String(k.kolom)) {
            return true;
        }
    }
    return false;
}

QStringList SchemaUpgradeStatements() {
    const QString procedure = QStringLiteral("CREATE OR ALTER PROCEDURE ADD_COLUMN ( ") +
                              QStringLiteral("tab_name varchar(31), col_name varchar(31), ") +
                              QStringLiteral("data_type varchar(100)) as ") +
                              QStringLiteral("BEGIN ") + QStringLiteral("if (not exists( ") +
                              QStringLiteral("select 1 from RDB$RELATION_FIELDS rf ") +
                              QStringLiteral("where rf.RDB$RELATION_NAME = :tab_name and "
                                             "rf.RDB$FIELD_NAME = :col_name)) ") +
                              QStringLiteral("then ") +
                              QStringLiteral("execute statement 'ALTER TABLE '||:tab_name||' "
                                             "ADD '||:col_name||' '||:data_type; ") +
                              QStringLiteral("END;");
    QStringList statements{procedure};
    for (const LaterToegevoegdeKolom& k : kToegevoegd) {
        statements << QStringLiteral("execute procedure add_column('%1', '%2', '%3')")
                          .arg(QLatin1String(k.tabel), QLatin1String(k.kolom),
                               QLatin1String(k.type));
    }
    return statements;
}

bool HeeftEigenToegang(fb::Transaction& transaction) {
    fb::TransactionScope scope(transaction);
    const bool heeft =
        !fb::selectRow(transaction, QStringLiteral("select 1 from RDB$PROCEDURES where "
                                                   "RDB$PROCEDURE_NAME = 'KV_EIGEN_TOEGANG'"))
             .empty();
    scope.commit();
    return heeft;
}

QStringList ToegangsrechtenStatements() {
    // Comments go first; the script holds none inside a string.
    QString tekst = QString::fromUtf8(kToegangsrechtenSql);
    tekst.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"),
                                    QRegularExpression::DotMatchesEverythingOption));
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    for (const QString& line : tekst.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (current.isEmpty()) {
            if (trimmed.isEmpty()) {
                continue;
            }
            if (const auto m = setTerm.match(trimmed); m.hasMatch()) {
                terminator = m.captured(1);
                continue;
            }
        }
        current += line + QLatin1Char('\n');
        if (trimmed.endsWith(terminator)) {
            current = current.trimmed();
            current.chop(terminator.size());
            if (current.compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) != 0) {
                statements.append(current);
            }
            current.clear();
        }
    }
    return statements;
}

void WerkToegangsrechtenBij(fb::Transaction& transaction) {
    bool actueel = false;
    bool achtergebleven = false;
    {
        fb::TransactionScope scope(transaction);
        if (!IsEigenaar(transaction)) {
            scope.commit();
            return;
        }
        actueel = !fb::selectRow(transaction,
                                 QStringLiteral("select 1 from RDB$EXCEPTIONS where "
                                                "RDB$EXCEPTION_NAME = 'KV_GEEN_RECHT' and "
                                                "cast(RDB$DESCRIPTION as varchar(100)) = ?"),
                                 {RechtenVersie()})
                       .empty();
        // Read rights left unsettled by another user's change of TOEGANG (a row deleted along
        // with its employee), which only the owner can take back. The database notes them, so
        // an ordinary start looks at one small table and compares no names.
        achtergebleven = actueel && LeesrechtenOpen(transaction);
        scope.commit();
    }
    const QStringList statements =
        actueel ? (achtergebleven
                       ? QStringList{QStringLiteral("EXECUTE PROCEDURE KV_ZET_ALLE_LEESRECHTEN")}
                       : QStringList{})
                : ToegangsrechtenStatements();
    for (const QString& text : statements) {
        fb::TransactionScope scope(transaction);
        fb::Statement statement(transaction, text);
        statement.execute();
        scope.commit();
    }
    if (statements.isEmpty()) {
        return;
    }
    // A right that cannot be settled does not stop the start: the database notes it, and the
    // owner is told which account keeps or lacks which right and what settles it.
    bool gebleven = false;
    {
        fb::TransactionScope scope(transaction);
        gebleven = LeesrechtenOpen(transaction);
        scope.commit();
    }
    if (gebleven) {
        if (const auto open = OpenRechten(transaction); !open.empty()) {
            sys::dialogs().messageDlg(OpenRechtenTekst(open), sys::MessageKind::Warning,
                                      sys::Button::Ok);
        }
    }
}

void WerkSchemaBij(fb::Transaction& transaction) {
    bool complete = false;
    {
        fb::TransactionScope scope(transaction);
        complete = std::all_of(
            std::begin(kToegevoegd), std::end(kToegevoegd), [&](const LaterToegevoegdeKolom& k) {
                return ColumnExists(transaction, QLatin1String(k.tabel), QLatin1String(k.kolom));
            });
        scope.commit();
    }
    if (!complete) {
        for (const QString& text : SchemaUpgradeStatements()) {
            fb::TransactionScope scope(transaction);
            fb::Statement statement(transaction, text);
            statement.execute();
            scope.commit();
        }
    }
    WerkToegangsrechtenBij(transaction);
}
