#pragma once

#include "core/basis/ServiceTaak.h"
#include "fb/Attachment.h"
#include "fb/ServiceManager.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <stdexcept>

// Backups for the restore tests: a sound one and damaged copies of it.
namespace terugzetten {

enum class Schade { Geen, HalfAfgebroken, Op90Afgebroken, Omgedraaid, Rommel };

struct TGeval {
    const char* Naam;
    Schade Soort;
};

inline constexpr TGeval kGevallen[] = {
    {"goed", Schade::Geen},
    {"afgebroken op 50%", Schade::HalfAfgebroken},
    {"afgebroken op 90%", Schade::Op90Afgebroken},
    {"64 bytes omgedraaid", Schade::Omgedraaid},
    {"rommel", Schade::Rommel},
};

// Fills the database with `aantal` employees, enough rows for a backup whose middle is data.
inline void VulWerknemers(const fb::ConnectParams& p, int aantal) {
    fb::Attachment a;
    a.connect(p);
    fb::Transaction tx(a);
    fb::Statement insert(
        tx, QStringLiteral("insert into WERKNEMER (WERKNEMERNUMMER, NAAM, VOORNAAM, AFDELING) "
                           "values (?, ?, ?, ?)"));
    for (int i = 1; i <= aantal; ++i) {
        insert.execute({i, QStringLiteral("Werknemer %1").arg(i),
                        QStringLiteral("Voornaam %1").arg(i),
                        QStringLiteral("Afdeling %1").arg(i % 17)});
    }
    tx.commit();
}

// A backup of `database` into `backup` by the engine in this process.
inline void MaakBackup(const QString& database, const QString& backup) {
    fb::ServiceManager s;
    s.attach(fb::ServiceLogin{QString(), QStringLiteral("SYSDBA"), QString()});
    s.start(fb::ServiceRequest::backup(database, backup, {}, false));
    WachtTotKlaar(s);
}

// Writes `goed` damaged as `soort` into `uit`.
inline void Beschadig(const QString& goed, Schade soort, const QString& uit) {
    QFile in(goed);
    if (!in.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("backup onleesbaar");
    }
    QByteArray d = in.readAll();
    switch (soort) {
    case Schade::Geen:
        break;
    case Schade::HalfAfgebroken:
        d.truncate(d.size() / 2);
        break;
    case Schade::Op90Afgebroken:
        d.truncate(d.size() * 9 / 10);
        break;
    case Schade::Omgedraaid:
        for (qsizetype i = 0; i < 64; ++i) {
            d[d.size() / 2 + i] = static_cast<char>(~d[d.size() / 2 + i]);
        }
        break;
    case Schade::Rommel:
        for (qsizetype i = 0; i < d.size(); ++i) {
            d[i] = static_cast<char>((i * 7919 + 13) % 251);
        }
        break;
    }
    QFile f(uit);
    if (!f.open(QIODevice::WriteOnly) || f.write(d) != d.size()) {
        throw std::runtime_error("backup onschrijfbaar");
    }
}

// The number of employees in a database, as another connection sees it.
inline int AantalWerknemers(const fb::ConnectParams& p) {
    fb::Attachment a;
    a.connect(p);
    fb::Transaction tx(a);
    const auto rij = fb::selectRow(tx, QStringLiteral("select count(*) from WERKNEMER"));
    return rij.empty() ? -1 : rij.front().toInt();
}

} // namespace terugzetten
