/*
 * Builds a demonstration database from a template file: the template is copied to a temporary name
 * and its schema brought up to date. Then arrangements, employees with everything that hangs off
 * them, and user access are written; index statistics are refreshed and the copy is renamed over
 * the target. Arrangements must come before employees, because linking an employee to an
 * arrangement needs the number the database gave it, and access rows need the employees' numbers
 * in turn. Day rows follow from each appointment's weekly roster plus a yearly plan of leave,
 * sickness and other events drawn from seeded generators, so the same numbers give the same data.
 * MaakGroteDatabase reuses the same pieces to clone the demo employees into a large data set.
 */
#include "DemoData.h"

#include "core/gegevens/DagRecord.h"
#include "core/dagen/Feestdagen.h"
#include "core/gegevens/OptiesRecord.h"
#include "core/gegevens/SchemaUpgrade.h"
#include "fb/DateTimeSerial.h"
#include "fb/FbError.h"
#include "fb/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace demo {
namespace {

// The DAG.TIJDSOORT code a kind of time is stored under.
int code(TTijdsoort soort) {
    return TijdsoortInfo(soort).DagCode;
}

// Minutes after midnight: hm(16, 30) is 990.
constexpr int hm(int hours, int minutes) {
    return hours * 60 + minutes;
}

// One rostered working day, in minutes after midnight.
struct Werkdag {
    int begin = 0;
    int eind = 0;
    int pauzeBegin = 0;
    int pauzeEind = 0;
    int pauze2Begin = 0; // 0 and 0: no second break
    int pauze2Eind = 0;
};

// A week roster: index 1 (Monday) .. 7 (Sunday).
using Weekrooster = std::array<std::optional<Werkdag>, 8>;

// Index 0 is never filled. `friday` replaces day 5 only when Friday is among the listed days, so
// rooster({1, 3, 5}, kKantoor, kKantoorKort) gives a full Monday and Wednesday and a short Friday,
// while a roster without a Friday ignores it.
Weekrooster rooster(std::initializer_list<int> days, Werkdag d,
                    std::optional<Werkdag> friday = {}) {
    Weekrooster r;
    for (int day : days) {
        r[static_cast<std::size_t>(day)] = d;
    }
    if (friday && r[5]) {
        r[5] = friday;
    }
    return r;
}

// Net of its break an office day is 8 hours (480 to 990, less 30) and a short one is 6 hours, so
// roster 0 comes to 4 × 8 + 6 = 38 contract hours and roster 6 to 8 + 8 + 6 = 22.
const Werkdag kKantoor{hm(8, 0), hm(16, 30), hm(12, 30), hm(13, 0)};
const Werkdag kKantoorKort{hm(8, 0), hm(14, 30), hm(12, 0), hm(12, 30)};
const Werkdag kProductie{hm(7, 0), hm(16, 0), hm(12, 0), hm(12, 30), hm(9, 45), hm(10, 0)};
const Werkdag kMagazijn{hm(7, 30), hm(16, 0), hm(12, 0), hm(12, 30)};
const Werkdag kWinkel{hm(9, 0), hm(17, 30), hm(12, 30), hm(13, 0)};

// Contract hours per week follow from the roster.
struct Roostersoort {
    Weekrooster week;
    // Copied into each appointment made from this roster by the helpers in demoPersonen and
    // MaakGroteDatabase.
    double contracturen;
};

// Built once on first use. Appointments refer to these rows by index, so their order must stay as
// it is.
const std::vector<Roostersoort>& roosters() {
    static const std::vector<Roostersoort> all = {
        {rooster({1, 2, 3, 4, 5}, kKantoor, kKantoorKort), 38}, // 0: full time, short Friday
        {rooster({1, 2, 4}, kKantoor), 24},                     // 1: three days
        {rooster({1, 2, 3, 4}, kKantoor), 32},                  // 2: four days
        {rooster({1, 2, 3, 4, 5}, kProductie), 40},             // 3: production, two breaks
        {rooster({1, 2, 3, 4, 5}, kMagazijn), 40},              // 4: warehouse
        {rooster({2, 3, 4, 5, 6}, kWinkel), 40},                // 5: sales, Tuesday to Saturday
        {rooster({1, 3, 5}, kKantoor, kKantoorKort), 22},       // 6: three days, short Friday
    };
    return all;
}

struct Aanstelling {
    QDate begin;
    // aanstellingOp treats any end on or before the begin as open-ended.
    QDate eind; // equal to begin: open-ended
    QString soort;
    double contracturen;
    double flexuren;
    int roosterduur;
    int rooster; // index into roosters()
};

struct Persoon {
    QString naam;
    QString tussenvoegsels;
    QString voornaam;
    QString voorletters;
    QString titel;
    QString geslacht;
    QDate geboren;
    QDate inDienst;
    QString afdeling;
    QString label;
    QString aantekeningen;
    std::vector<Aanstelling> aanstellingen;
    int nummer = 0; // given by the database
};

// Deterministic pseudo-random numbers from a few integers (splitmix64).
class Toeval {
public:
    // The same seed always yields the same sequence, which keeps the generated data alike for the
    // same employee numbers.
    explicit Toeval(std::uint64_t seed)
        : state_(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int between(int low, int high) { // inclusive
        // Reduces a 64-bit draw modulo the span: between(0, 5) takes next() % 6.
        return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
    // chance(20) holds for the 20 outcomes 1 to 20 out of 100.
    bool chance(int percent) { return between(1, 100) <= percent; }

private:
    std::uint64_t state_;
};

// What happens on one day besides the roster.
enum class Gebeurtenis {
    Geen,
    Verlof,
    VerlofOchtend,
    Ziek,
    ATVMiddag,
    CollectieveATV,
    Bijzonder,
    Overwerk,
    Flexuren,
    Ouderschap,
    Bevalling,
};

// A time as a fraction of a day: 510 minutes gives 510 / 1440 ≈ 0.354.
fb::Value tijd(int minutes) {
    return fb::Value::time(minutes / 1440.0);
}

fb::Value datum(const QDate& d) {
    return fb::Value::date(fb::dateToSerial(d));
}

class Schrijver {
public:
    // tx_ is declared before dag_, so the transaction exists when the insert statement is prepared
    // on it. Swapping the two members would break that.
    explicit Schrijver(fb::Attachment& attachment)
        : tx_(attachment)
        , dag_(tx_, QStringLiteral("insert into DAG (WERKNEMERNUMMER, DAG, TIJDSOORT, BEGINTIJD, "
                                   "EINDTIJD, TIJDSTEMPEL) values (?, ?, ?, ?, ?, ?)")) {}

    fb::Transaction& tx() { return tx_; }

    // Writes one DAG row. soort is a DAG.TIJDSOORT code, and begin and eind are minutes after
    // midnight.
    void dag(int nummer, const QDate& d, int soort, int begin, int eind) {
        // Rows are stamped as if saved at the end of their day.
        const double stempel = fb::dateToSerial(d) + hm(17, 45) / 1440.0;
        dag_.execute(
            {nummer, datum(d), soort, tijd(begin), tijd(eind), fb::Value::timestamp(stempel)});
        // Every 20000 rows are committed with commitRetaining, which keeps the transaction and the
        // prepared statement usable for the rows that follow.
        if (++pending_ >= 20000) {
            commit();
        }
    }

    void commit() {
        tx_.commitRetaining();
        pending_ = 0;
    }

private:
    fb::Transaction tx_;
    fb::Statement dag_;
    int pending_ = 0;
};

// Returns the first appointment in list order that covers the date, as a pointer into p, or
// nullptr on days without one.
const Aanstelling* aanstellingOp(const Persoon& p, const QDate& d) {
    for (const auto& a : p.aanstellingen) {
        const bool open = a.eind <= a.begin;
        if (d >= a.begin && (open || d <= a.eind)) {
            return &a;
        }
    }
    return nullptr;
}

// The holidays a new user gets: the default choice of the options.
constexpr std::uint16_t kStandaardFeestdagen = 0x1FC7;

// Sets the options' default holiday choice on every call, then asks IsFeestdag about the date's
// serial number.
bool isHoliday(const QDate& date) {
    Opties.DefaultFeestdagen = kStandaardFeestdagen;
    return IsFeestdag(fb::dateToSerial(date));
}

QDate paasZondag(int year) {
    int month = 0;
    int day = 0;
    // PaasZondag fills month and day through its reference arguments.
    PaasZondag(year, month, day);
    return QDate(year, month, day);
}

bool heeftATV(const Persoon& p) {
    // Decides both the ATV days planned here and, in schrijfPersonen, which arrangements an
    // employee is linked to.
    return p.afdeling == QStringLiteral("Productie") || p.afdeling == QStringLiteral("Magazijn");
}

// Plans the year's leave, sickness and other events of one employee.
std::map<QDate, Gebeurtenis> plan(const Persoon& p, int year) {
    std::map<QDate, Gebeurtenis> plan;
    // The seed combines employee number and year, and every draw below happens in a fixed order.
    // Adding or moving one draw therefore changes all later events for that employee and year.
    Toeval t(static_cast<std::uint64_t>(p.nummer) * 7919 + static_cast<std::uint64_t>(year));
    const auto werkdag = [&](const QDate& d) {
        const Aanstelling* a = aanstellingOp(p, d);
        // A day counts as a working day only when an appointment covers it and that appointment's
        // roster has the weekday.
        return a != nullptr && roosters()[static_cast<std::size_t>(a->rooster)]
                                   .week[static_cast<std::size_t>(d.dayOfWeek())];
    };
    const auto boek = [&](QDate from, int workdays, Gebeurtenis g) {
        // Walks forward from `from`, spending the count only on rostered days and stopping at the
        // year's end. emplace keeps an entry already planned, so an earlier booking of the same
        // day wins. Holidays are counted too, though schrijfDagen writes a holiday row on them
        // instead.
        for (QDate d = from; workdays > 0 && d.year() == year; d = d.addDays(1)) {
            if (werkdag(d)) {
                plan.emplace(d, g);
                --workdays;
            }
        }
    };
    // Summer holiday of two or three weeks, a spring week for some, Christmas for half.
    boek(QDate(year, 7, 1).addDays(t.between(0, 5) * 7), t.between(2, 3) * 5, Gebeurtenis::Verlof);
    if (t.chance(50)) {
        boek(QDate(year, 4, 20).addDays(t.between(0, 20)), 5, Gebeurtenis::Verlof);
    }
    if (t.chance(50)) {
        boek(QDate(year, 12, 27), 5, Gebeurtenis::Verlof);
    }
    // Three to five single days off, each starting between day 10 and day 340 of the year and
    // moved on to the next rostered day.
    for (int i = t.between(3, 5); i > 0; --i) {
        boek(QDate(year, 1, 1).addDays(t.between(10, 340)), 1, Gebeurtenis::Verlof);
    }
    for (int i = t.between(1, 3); i > 0; --i) {
        boek(QDate(year, 1, 1).addDays(t.between(10, 340)), 1, Gebeurtenis::VerlofOchtend);
    }
    if (heeftATV(p)) {
        boek(paasZondag(year).addDays(40), 1,
             Gebeurtenis::CollectieveATV); // the Friday after Ascension
        for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(28)) {
            // (5 - dayOfWeek + 7) % 7 is the distance to the next Friday: from a Wednesday (3) it
            // is 2, from a Saturday (6) it is 6, from a Friday it is 0.
            boek(d.addDays((5 - d.dayOfWeek() + 7) % 7), 1, Gebeurtenis::ATVMiddag);
        }
    }
    // Some 40 percent fall ill once or twice in the year, for one to five working days each time.
    if (t.chance(40)) {
        for (int runs = t.between(1, 2); runs > 0; --runs) {
            boek(QDate(year, 1, 1).addDays(t.between(15, 330)), t.between(1, 5), Gebeurtenis::Ziek);
        }
    }
    if (t.chance(20)) {
        boek(QDate(year, 1, 1).addDays(t.between(30, 300)), 1, Gebeurtenis::Bijzonder);
    }
    // Only sales and production staff get planned overtime days.
    if (p.afdeling == QStringLiteral("Verkoop") || p.afdeling == QStringLiteral("Productie")) {
        for (int i = t.between(4, 8); i > 0; --i) {
            boek(QDate(year, 1, 1).addDays(t.between(5, 355)), 1, Gebeurtenis::Overwerk);
        }
    }
    return plan;
}

// Employees with a story of their own in the demo, by their place in the list.
struct Bijzonderheden {
    // -1 matches no index, so a default-constructed Bijzonderheden gives nobody a story, as
    // MaakGroteDatabase passes it.
    int langZiek = -1;   // six weeks sick in February and March of the last year
    int zwanger = -1;    // pregnancy and childbirth leave in the autumn of the year before
    int ouderschap = -1; // parental leave every Wednesday
    int flex = -1;       // flex hours after work on Wednesdays
};

// Writes every DAG row for one employee and year, with the checks in a fixed order. A day without
// an appointment writes nothing, and a holiday writes only a holiday row. The pregnancy and
// parental-leave stories come next and skip the roster. A non-rostered day writes nothing.
// Otherwise work and breaks are written, then the planned event and the flex hours.
void schrijfDagen(Schrijver& w, const Persoon& p, int index, int year, int lastYear,
                  const Bijzonderheden& b) {
    auto gebeurtenissen = plan(p, year);
    if (index == b.langZiek && year == lastYear) {
        // The long illness overwrites whatever plan() put on those days, since operator[] replaces
        // existing entries.
        for (QDate d(year, 2, 2); d <= QDate(year, 3, 13); d = d.addDays(1)) {
            gebeurtenissen[d] = Gebeurtenis::Ziek;
        }
    }
    for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1)) {
        const Aanstelling* a = aanstellingOp(p, d);
        if (a == nullptr) {
            continue;
        }
        const auto& dagrooster = roosters()[static_cast<std::size_t>(a->rooster)]
                                     .week[static_cast<std::size_t>(d.dayOfWeek())];
        // Holidays are checked before every story, so they take precedence over pregnancy and
        // parental leave.
        if (isHoliday(d)) {
            // A holiday on a working day keeps the work time it replaces.
            if (dagrooster) {
                w.dag(p.nummer, d, code(tsFeestdag), dagrooster->begin, dagrooster->eind);
            } else {
                // A holiday off the roster gets 0 to 0.
                w.dag(p.nummer, d, code(tsFeestdag), 0, 0);
            }
            continue;
        }
        if (index == b.zwanger && year == lastYear - 1 && d >= QDate(year, 9, 1) &&
            d <= QDate(year, 12, 21)) {
            // Written for every weekday in the period, whether or not the roster has it.
            if (d.dayOfWeek() <= 5) {
                w.dag(p.nummer, d, code(tsBevallingsverlof), 0, 0);
            }
            continue;
        }
        // Checked before the roster, so a Wednesday off the roster still gets a parental-leave
        // row.
        if (index == b.ouderschap && d.dayOfWeek() == 3) {
            w.dag(p.nummer, d, code(tsOuderschapsverlof), 0, 0);
            continue;
        }
        if (!dagrooster) {
            continue;
        }
        const Werkdag& r = *dagrooster;
        w.dag(p.nummer, d, code(tsWerk), r.begin, r.eind);
        w.dag(p.nummer, d, code(tsWerkonderbreking), r.pauzeBegin, r.pauzeEind);
        // A second break of 0 and 0 fails this test and writes no row.
        if (r.pauze2Eind > r.pauze2Begin) {
            w.dag(p.nummer, d, code(tsWerkonderbreking2), r.pauze2Begin, r.pauze2Eind);
        }
        const auto it = gebeurtenissen.find(d);
        switch (it == gebeurtenissen.end() ? Gebeurtenis::Geen : it->second) {
        case Gebeurtenis::Verlof:
            w.dag(p.nummer, d, code(tsVerlof), r.begin, r.eind);
            break;
        case Gebeurtenis::VerlofOchtend:
            // Leave until the break starts: an office day gives 480 to 750.
            w.dag(p.nummer, d, code(tsVerlof), r.begin, r.pauzeBegin);
            break;
        case Gebeurtenis::Ziek:
            w.dag(p.nummer, d, code(tsZiekte), r.begin, r.eind);
            break;
        case Gebeurtenis::ATVMiddag:
            // From the end of the break to the end of the day: a production day gives 750 to 960.
            w.dag(p.nummer, d, code(tsATV), r.pauzeEind, r.eind);
            break;
        case Gebeurtenis::CollectieveATV:
            w.dag(p.nummer, d, code(tsCollectieveATV), r.begin, r.eind);
            break;
        case Gebeurtenis::Bijzonder:
            w.dag(p.nummer, d, code(tsBijzonderVerlof), r.begin, r.eind);
            break;
        case Gebeurtenis::Overwerk:
            // Two hours after the roster's end: 990 to 1110 on an office day.
            w.dag(p.nummer, d, code(tsOverwerk), r.eind, r.eind + 120);
            break;
        // Geen, and the enumerators plan() never books, add nothing.
        default:
            break;
        }
        // Written even on a day with leave or sickness, after the event row.
        if (index == b.flex && d.dayOfWeek() == 3) {
            w.dag(p.nummer, d, code(tsFlex), r.eind, r.eind + 90);
        }
    }
}

// Copies the template to a temporary name beside the target; the caller
// renames it when the file is complete.
QString kopieerSjabloon(const QString& templateFile, const QString& target) {
    // Creates the target's folder first and removes a leftover temporary copy, since QFile::copy
    // does not overwrite an existing file.
    QDir().mkpath(QFileInfo(target).absolutePath());
    const QString tmp = target + QStringLiteral(".tmp");
    QFile::remove(tmp);
    if (!QFile::copy(templateFile, tmp)) {
        throw std::runtime_error("cannot copy " + templateFile.toStdString() + " to " +
                                 tmp.toStdString());
    }
    // The copy gets read and write rights for owner and group, whatever the template's rights are.
    QFile::setPermissions(tmp, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                   QFile::WriteGroup);
    return tmp;
}

void voltooi(const QString& tmp, const QString& target) {
    // QFile::rename fails when the new name exists, so an older target is removed first.
    QFile::remove(target);
    if (!QFile::rename(tmp, target)) {
        throw std::runtime_error("cannot rename " + tmp.toStdString() + " to " +
                                 target.toStdString());
    }
}

fb::ConnectParams verbinding(const QString& file) {
    fb::ConnectParams params;
    params.database = file;
    params.user = QStringLiteral("SYSDBA");
    return params;
}

struct Cao {
    QString naam;
    QDate van;
    QDate tot; // equal to van: open-ended
    double fulltimeuren;
    double basisATV;
    double basisVerlof;
    double wetVerlof;
    int werkperiodeAfronden;
    std::vector<std::array<double, 3>> leeftijden; // from, to, hours
    std::array<double, 4> verlofAfronden1;         // soort, op, van, tot
    std::array<double, 4> verlofAfronden2;
    std::array<double, 4> atvAfronden1;
    std::array<double, 5> ziekteverlof;
    std::array<int, 5> soortZV;
    // Set by schrijfCaos from the database, and needed before any employee is linked to an
    // arrangement.
    int nummer = 0;
};

// Builds the column list and the value list side by side, so each column appended must be matched
// by exactly one value in the same place. The 12 fixed columns, 12 × 3 age steps, 4 × 4 rounding
// rules and 5 × 2 sickness fields make 74 of each.
int voegCaoToe(fb::Transaction& tx, const Cao& c) {
    QStringList columns = {QStringLiteral("CAONUMMER"),
                           QStringLiteral("CAONAAM"),
                           QStringLiteral("GELDIGVAN"),
                           QStringLiteral("GELDIGTOT"),
                           QStringLiteral("FULLTIMEUREN"),
                           QStringLiteral("FULLTIMEDAGEN"),
                           QStringLiteral("BASISURENATV"),
                           QStringLiteral("BASISURENVERLOF"),
                           QStringLiteral("WERKPERIODEAFRONDEN"),
                           QStringLiteral("WERKPERIODEAFRONDENATV"),
                           QStringLiteral("LVGELDIG"),
                           QStringLiteral("WET_VERLOF")};
    // CAONUMMER is sent as 0, FULLTIMEDAGEN as 5 and LVGELDIG as 0. werkperiodeAfronden fills both
    // rounding columns.
    std::vector<fb::Value> values = {
        0,   c.naam,     datum(c.van),  datum(c.tot),          c.fulltimeuren,
        5.0, c.basisATV, c.basisVerlof, c.werkperiodeAfronden, c.werkperiodeAfronden,
        0,   c.wetVerlof};
    for (std::size_t i = 0; i < 12; ++i) {
        const QString n = QString::number(i + 1);
        // Unused age-step slots are written as zeros.
        const bool used = i < c.leeftijden.size();
        columns << QStringLiteral("VERHOGINGLEEFTIJDVAN") + n
                << QStringLiteral("VERHOGINGLEEFTIJDTOT") + n
                << QStringLiteral("VERHOGINGUREN") + n;
        values.emplace_back(used ? static_cast<int>(c.leeftijden[i][0]) : 0);
        values.emplace_back(used ? static_cast<int>(c.leeftijden[i][1]) : 0);
        values.emplace_back(used ? c.leeftijden[i][2] : 0.0);
    }
    const auto regel = [&](const QString& prefix, int n, const std::array<double, 4>& r) {
        const QString s = QString::number(n);
        columns << prefix + QStringLiteral("SOORT") + s << prefix + QStringLiteral("OP") + s
                << prefix + QStringLiteral("VANWT") + s << prefix + QStringLiteral("TOTWT") + s;
        values.emplace_back(static_cast<int>(r[0]));
        values.emplace_back(r[1]);
        values.emplace_back(r[2]);
        values.emplace_back(r[3]);
    };
    regel(QStringLiteral("VERLOFAFRONDEN"), 1, c.verlofAfronden1);
    regel(QStringLiteral("VERLOFAFRONDEN"), 2, c.verlofAfronden2);
    regel(QStringLiteral("ATVAFRONDEN"), 1, c.atvAfronden1);
    regel(QStringLiteral("ATVAFRONDEN"), 2, {0, 0, 0, 0});
    for (int i = 0; i < 5; ++i) {
        columns << QStringLiteral("ZIEKTEVERLOF") + QString::number(i + 1)
                << QStringLiteral("SOORTZV") + QString::number(i + 1);
        values.emplace_back(c.ziekteverlof[static_cast<std::size_t>(i)]);
        values.emplace_back(c.soortZV[static_cast<std::size_t>(i)]);
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) {
        marks.append(QStringLiteral("?"));
    }
    // Column names come from the fixed lists above, values are parameters.
    fb::execute(tx,
                QStringLiteral("insert into CAO (") + columns.join(QStringLiteral(", ")) +
                    QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) +
                    QStringLiteral(")"),
                values);
    // The number the row got is read back by name, so arrangement names must be unique within a
    // database.
    return fb::selectRow(tx, QStringLiteral("select CAONUMMER from CAO where CAONAAM = ?"),
                         {c.naam})
        .at(0)
        .toInt();
}

int voegWerknemerToe(fb::Transaction& tx, const Persoon& p) {
    // Empty infix, label and notes are stored as NULL, and the notes as a text blob. SOFINUMMER is
    // made up as P and six digits of entry year × 100 + birth day × 3 + surname length, so a 1995
    // entry, birth day 14 and a six-letter surname give P199548.
    fb::execute(
        tx,
        QStringLiteral(
            "insert into WERKNEMER (NAAM, VOORNAAM, TUSSENVOEGSELS, SOFINUMMER, GEBOORTEDATUM, "
            "WERKNEMERNUMMER, GESLACHT, AFDELING, LABEL, AANTEKENINGEN, INDIENSTTREDING) "
            "values (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"),
        {p.naam, p.voornaam, p.tussenvoegsels.isEmpty() ? fb::Value() : fb::Value(p.tussenvoegsels),
         QStringLiteral("P%1").arg(p.inDienst.year() * 100 + p.geboren.day() * 3 + p.naam.size(), 6,
                                   10, QLatin1Char('0')),
         datum(p.geboren), p.geslacht, p.afdeling,
         p.label.isEmpty() ? fb::Value() : fb::Value(p.label),
         p.aantekeningen.isEmpty() ? fb::Value() : fb::Value::textBlob(p.aantekeningen),
         datum(p.inDienst)});
    // Takes the largest employee number in the table as the new employee's number.
    return fb::selectRow(tx, QStringLiteral("select max(WERKNEMERNUMMER) from WERKNEMER"))
        .at(0)
        .toInt();
}

void voegAanstellingenToe(fb::Transaction& tx, const Persoon& p) {
    // Every appointment row carries the same stamp, 10:15 on the first appointment's begin. The
    // list must not be empty.
    const double stempel = fb::dateToSerial(p.aanstellingen.front().begin) + hm(10, 15) / 1440.0;
    for (const auto& a : p.aanstellingen) {
        fb::execute(tx,
                    QStringLiteral(
                        "insert into AANSTELLINGEN (WERKNEMERNUMMER, BEGINDATUM, EINDDATUM, SOORT, "
                        "CONTRACTUREN, FLEXUREN, ROOSTERDUUR, TIJDSTEMPEL) values (?, ?, ?, ?, ?, "
                        "?, ?, ?)"),
                    {p.nummer, datum(a.begin), datum(a.eind), a.soort, a.contracturen, a.flexuren,
                     static_cast<double>(a.roosterduur), fb::Value::timestamp(stempel)});
    }
}

// The list's order matters: Bijzonderheden and schrijfToegang pick employees by their position in
// it.
std::vector<Persoon> demoPersonen(int year) {
    const int vorig = year - 1;
    // An open-ended appointment (end equal to begin) with the roster's contract hours. flex and
    // duur default to 0 and 1.
    const auto vast = [](QDate begin, int rooster, double flex = 0, int duur = 1) {
        return Aanstelling{begin,
                           begin,
                           QStringLiteral("Vast"),
                           roosters()[static_cast<std::size_t>(rooster)].contracturen,
                           flex,
                           duur,
                           rooster};
    };
    const auto tijdelijk = [](QDate begin, QDate eind, int rooster,
                              const QString& soort = QStringLiteral("Tijdelijk")) {
        return Aanstelling{
            begin, eind, soort,  roosters()[static_cast<std::size_t>(rooster)].contracturen,
            0,     1,    rooster};
    };
    const QString adm = QStringLiteral("Administratie");
    const QString verkoop = QStringLiteral("Verkoop");
    const QString magazijn = QStringLiteral("Magazijn");
    const QString productie = QStringLiteral("Productie");
    const auto d = [](int y, int m, int day) {
        return QDate(y, m, day);
    };
    // clang-format off
    std::vector<Persoon> p = {
        {"Jansen", "", "Jan", "J.", "", "M", d(1968, 3, 14), d(1995, 9, 1), adm, "BHV", "Hoofd administratie.", {vast(d(1995, 9, 1), 0)}},
        {"Vries", "de", "Anna", "A.M.", "mr.", "V", d(1979, 11, 2), d(2004, 2, 1), adm, "", "", {vast(d(2004, 2, 1), 2)}},
        {"Berg", "van den", "Pieter", "P.J.", "ing.", "M", d(1984, 6, 23), d(2010, 4, 1), productie, "OR-lid", "", {vast(d(2010, 4, 1), 3)}},
        {"Bakker", "", "Fatima", "F.", "", "V", d(1991, 1, 30), d(2018, 8, 15), verkoop, "", "", {vast(d(2018, 8, 15), 5)}},
        {"Visser", "", "Kees", "C.W.", "", "M", d(1962, 12, 5), d(1988, 1, 1), magazijn, "Heftruck", "Vervangt bij afwezigheid het hoofd magazijn.", {vast(d(1988, 1, 1), 4)}},
        {"Smit", "", "Sanne", "S.", "drs.", "V", d(1988, 7, 19), d(2015, 3, 1), adm, "", "", {vast(d(2015, 3, 1), 1)}},
        {"Meijer", "", "Mohammed", "M.", "", "M", d(1995, 4, 8), d(2021, 10, 1), productie, "", "", {vast(d(2021, 10, 1), 3)}},
        {"Boer", "de", "Lotte", "L.", "", "V", d(1993, 9, 27), d(2019, 5, 1), verkoop, "BHV", "", {vast(d(2019, 5, 1), 5, 4)}},
        {"Mulder", "", "Hans", "H.", "", "M", d(1959, 2, 11), d(1983, 6, 1), magazijn, "", "", {vast(d(1983, 6, 1), 4)}},
        {"Groot", "de", "Eva", "E.C.", "", "V", d(1986, 5, 3), d(2012, 1, 1), adm, "", "", {vast(d(2012, 1, 1), 6, 0, 2)}},
        {"Bos", "", "Thijs", "T.", "", "M", d(2000, 8, 14), d(vorig, 2, 1), productie, "", "Tijdelijk contract, daarna vast voor vier dagen.",
         {tijdelijk(d(vorig, 2, 1), d(year, 6, 30), 3), vast(d(year, 7, 1), 2)}},
        {"Vos", "", "Zoë", "Z.", "", "V", d(1997, 12, 24), d(2022, 9, 1), verkoop, "", "", {vast(d(2022, 9, 1), 5)}},
        {"Peters", "", "Ruud", "R.", "", "M", d(1973, 10, 10), d(2001, 11, 1), productie, "Ploegleider", "", {vast(d(2001, 11, 1), 3)}},
        {"Hendriks", "", "Ilse", "I.", "", "V", d(1982, 3, 3), d(2008, 6, 1), adm, "", "", {vast(d(2008, 6, 1), 0)}},
        {"Leeuwen", "van", "Daan", "D.", "", "M", d(1999, 1, 17), d(vorig, 1, 1), magazijn, "", "", {tijdelijk(d(vorig, 1, 1), d(year, 12, 31), 4)}},
        {"Dekker", "", "Noor", "N.", "", "V", d(1990, 6, 6), d(2016, 4, 1), verkoop, "", "", {vast(d(2016, 4, 1), 1)}},
        {"Brouwer", "", "André", "A.", "", "M", d(1966, 9, 9), d(1992, 3, 1), productie, "", "", {vast(d(1992, 3, 1), 3)}},
        {"Wit", "de", "Emma", "E.", "", "V", d(1994, 2, 28), d(2020, 1, 1), adm, "", "", {vast(d(2020, 1, 1), 2)}},
        {"Dijkstra", "", "Sven", "S.", "", "M", d(1987, 11, 21), d(2013, 9, 1), magazijn, "BHV", "", {vast(d(2013, 9, 1), 4)}},
        {"Smits", "", "Yasmina", "Y.", "", "V", d(1998, 7, 7), d(2023, 2, 1), productie, "", "", {vast(d(2023, 2, 1), 3)}},
        {"Graaf", "de", "Willem", "W.", "", "M", d(1971, 4, 16), d(1999, 8, 1), verkoop, "", "", {vast(d(1999, 8, 1), 5)}},
        {"Meer", "van der", "Fleur", "F.", "", "V", d(1985, 12, 12), d(2011, 5, 1), adm, "", "", {vast(d(2011, 5, 1), 6)}},
        {"Linden", "van der", "Bram", "B.", "", "M", d(2002, 3, 25), d(year, 3, 1), verkoop, "", "Oproepkracht voor drukke weken.",
         {tijdelijk(d(year, 3, 1), d(year, 12, 31), 1, QStringLiteral("Oproep"))}},
        {"Kok", "", "Lieke", "L.", "", "V", d(1977, 8, 30), d(2003, 10, 1), magazijn, "", "", {vast(d(2003, 10, 1), 4)}},
        {"Jacobs", "", "Gert-Jan", "G.J.", "", "M", d(1964, 5, 1), d(1990, 2, 1), adm, "Systeembeheer", "", {vast(d(1990, 2, 1), 0)}},
    };
    // clang-format on
    return p;
}

// Three arrangements: a general one for office staff without ATV, and two for production and
// warehouse that follow each other at mid-year. The year in their names keeps the names unique,
// which voegCaoToe needs to read the numbers back.
std::vector<Cao> demoCaos(int year) {
    const QDate sinds(2000, 1, 1);
    // The entitlement looks an arrangement up by its validity period, so the
    // current ones run to a date far ahead rather than being stored open-ended.
    const QDate totWederopzegging(2099, 12, 31);
    // basisATV 0 marks the office arrangement. schrijfPersonen links it to the employees for whom
    // heeftATV() is false.
    Cao algemeen{QStringLiteral("Algemene regeling kantoor"),
                 sinds,
                 totWederopzegging,
                 38,
                 0,
                 40,
                 152,
                 0,
                 {{45, 49, 8}, {50, 54, 16}, {55, 67, 24}},
                 {2, 0.5, 0, 38},
                 {1, 1, 38.01, 48},
                 {0, 0, 0, 0},
                 {8, 8, 0, 0, 0},
                 {1, 1, 0, 0, 0}};
    Cao oud{QStringLiteral("Productie en magazijn tot juli ") + QString::number(year),
            sinds,
            QDate(year, 6, 30),
            40,
            104,
            24,
            160,
            1,
            {{50, 54, 8}, {55, 59, 16}, {60, 67, 24}},
            {2, 4, 0, 40},
            {0, 0, 0, 0},
            {1, 4, 0, 40},
            {8, 4, 4, 0, 0},
            {0, 0, 0, 0, 0}};
    Cao nieuw{QStringLiteral("Productie en magazijn vanaf juli ") + QString::number(year),
              QDate(year, 7, 1),
              totWederopzegging,
              40,
              96,
              32,
              160,
              1,
              {{45, 54, 8}, {55, 67, 16}},
              {2, 4, 0, 40},
              {0, 0, 0, 0},
              {2, 4, 0, 40},
              {8, 8, 0, 0, 0},
              {1, 1, 0, 0, 0}};
    return {algemeen, oud, nieuw};
}

// Writes employees with their addresses, appointments, assigned arrangements,
// leave rows and day rows; the arrangements must be in place.
void schrijfPersonen(fb::Attachment& attachment, std::vector<Persoon>& personen,
                     const std::vector<Cao>& caos, int firstYear, int lastYear,
                     const Bijzonderheden& bijzonder) {
    // All people and their day rows go through one transaction and statements prepared once. The
    // Schrijver commits retaining along the way.
    Schrijver w(attachment);
    fb::Transaction& tx = w.tx();
    fb::Statement naw(tx, QStringLiteral("insert into NAW values (?, ?, ?, ?, ?, ?, ?, ?)"));
    fb::Statement ziek(tx, QStringLiteral("insert into ZIEK values (?, ?, ?, ?, ?)"));
    fb::Statement caolijst(tx, QStringLiteral("insert into CAOLIJST values (?, ?)"));
    fb::Statement verlof(
        tx, QStringLiteral(
                "insert into VERLOF (WERKNEMERNUMMER, JAAR, TEGOEDVERLOFUREN, VERLOFTOESLAG, "
                "ZIEKTEDAGENTOT1JAN, UITBETAALDEATV, UITBETAALDVERLOF, GRONDSLAG, "
                "WET_VERLOFTEGOED) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QStringList straten = {QStringLiteral("Dorpsstraat"), QStringLiteral("Kerkweg"),
                                 QStringLiteral("Molenlaan"),   QStringLiteral("Stationsplein"),
                                 QStringLiteral("Beukenhof"),   QStringLiteral("Zuiderkade")};
    const QStringList plaatsen = {QStringLiteral("Utrecht"),    QStringLiteral("Amersfoort"),
                                  QStringLiteral("Zeist"),      QStringLiteral("Houten"),
                                  QStringLiteral("Nieuwegein"), QStringLiteral("'s-Hertogenbosch")};
    for (std::size_t i = 0; i < personen.size(); ++i) {
        Persoon& p = personen[i];
        p.nummer = voegWerknemerToe(tx, p);
        // This generator, seeded by the employee number alone, draws the address and the yearly
        // balances. plan() uses its own.
        Toeval t(static_cast<std::uint64_t>(p.nummer));
        // First name, a dot and the surname in lower case without spaces. The stored address is
        // cut to 30 characters.
        const QString email = QString(p.voornaam.toLower() + QLatin1Char('.') + p.naam.toLower())
                                  .remove(QLatin1Char(' ')) +
                              QStringLiteral("@voorbeeld.nl");
        // Street and house number, a postcode of four digits and two capitals, a town, and a
        // mobile number of 06- and eight digits.
        naw.execute({p.nummer, p.voorletters, p.titel.isEmpty() ? fb::Value() : fb::Value(p.titel),
                     QString(straten[t.between(0, 5)] + QLatin1Char(' ') +
                             QString::number(t.between(1, 180))),
                     QStringLiteral("%1 %2%3")
                         .arg(t.between(3400, 3999))
                         .arg(QChar(u'A' + t.between(0, 25)))
                         .arg(QChar(u'A' + t.between(0, 25))),
                     plaatsen[t.between(0, 5)],
                     QStringLiteral("06-%1").arg(t.between(10000000, 99999999)), email.left(30)});
        // The date columns stay default-valued unless the employee has one of the two stories.
        std::vector<fb::Value> ziekte(5);
        ziekte[0] = p.nummer;
        const int index = static_cast<int>(i);
        if (index == bijzonder.langZiek) {
            ziekte[1] = datum(QDate(lastYear, 2, 2));
            ziekte[2] = datum(QDate(lastYear, 3, 14));
        }
        if (index == bijzonder.zwanger) {
            ziekte[3] = datum(QDate(lastYear - 1, 9, 1));
            ziekte[4] = datum(QDate(lastYear - 1, 12, 21));
        }
        ziek.execute(ziekte);
        voegAanstellingenToe(tx, p);
        const bool productie = heeftATV(p);
        // An arrangement with ATV hours is linked to production and warehouse staff only, and the
        // others to everyone else.
        for (const Cao& c : caos) {
            const bool voorProductie = c.basisATV > 0;
            if (voorProductie == productie) {
                caolijst.execute({p.nummer, c.nummer});
            }
        }
        for (int year = firstYear; year <= lastYear; ++year) {
            // No leave or day rows are written for years before the year of joining.
            if (p.inDienst.year() > year) {
                continue;
            }
            // GRONDSLAG is 1 only for the employee with the flex story.
            const int grondslag = index == bijzonder.flex ? 1 : 0;
            // Leave balances run from 0 to 20 hours in steps of 4. The draws happen in this order
            // each year, which fixes the values for a given seed.
            verlof.execute({p.nummer, year, static_cast<double>(t.between(0, 5) * 4),
                            t.chance(20) ? 8.0 : 0.0, 0, t.chance(10) ? 16.0 : 0.0,
                            t.chance(10) ? 8.0 : 0.0, grondslag,
                            static_cast<double>(t.between(0, 3) * 8)});
            schrijfDagen(w, p, index, year, lastYear, bijzonder);
        }
    }
    // Commits the rows written since the last commitRetaining.
    tx.commit();
}

void schrijfToegang(fb::Transaction& tx, const std::vector<Persoon>& personen) {
    struct Gebruiker {
        const char* naam;
        int persoon; // index into personen
        int toegang;
        const char* rol;
        const char* afdelingen;
    };
    // clang-format off
    const Gebruiker gebruikers[] = {
        {"BEHEERDER", 24, 2, "Databasebeheerder", ""},
        {"PERSONEELSZAKEN", 1, 2, "Administrateur Aanstellingsgegevens", ""},
        {"VERLOF", 13, 2, "Administrateur Verlofdagen", ""},
        {"ROOSTER", 12, 3, "Administrateur Inroostering", "Productie\r\nMagazijn"},
        {"ZIEKTE", 5, 2, "Administrateur Ziektedagen", ""},
        {"RAPPORT", 17, 2, "Rapporteur Verlofdagen", ""},
        {"VERKOOP", 20, 1, "Rapporteur Aanstellingen", "Verkoop"},
        {"MEDEWERKER", 3, 0, "Rapporteur NAW-gegevens", ""},
    };
    // clang-format on
    for (const auto& g : gebruikers) {
        // personen.at() throws when a listed index lies beyond the list. Departments are separated
        // by CR LF, and an empty list is stored as NULL.
        fb::execute(
            tx,
            QStringLiteral(
                "insert into TOEGANG (GEBRUIKERSNAAM, WERKNEMERNUMMER, GEGEVENSTOEGANG, ROL, "
                "AFDELINGEN) values (?, ?, ?, ?, ?)"),
            {QString::fromUtf8(g.naam), personen.at(static_cast<std::size_t>(g.persoon)).nummer,
             g.toegang, QString::fromUtf8(g.rol),
             *g.afdelingen != 0 ? fb::Value(QString::fromUtf8(g.afdelingen)) : fb::Value()});
    }
}

// Writes the numbers back into caos, which is why it takes them by reference: schrijfPersonen
// reads them to link employees.
void schrijfCaos(fb::Attachment& attachment, std::vector<Cao>& caos) {
    fb::Transaction tx(attachment);
    for (Cao& c : caos) {
        c.nummer = voegCaoToe(tx, c);
    }
    tx.commit();
}

void bereidVoor(fb::Attachment& attachment, const QString& file) {
    // Brings the template's schema up to date before any row is written, so the inserts meet the
    // current tables.
    attachment.connect(verbinding(file));
    fb::Transaction aux(attachment);
    WerkSchemaBij(aux);
}

// The indexes were made on empty tables; without fresh statistics the server
// would choose poor plans (the date index for one employee's year).
void vernieuwStatistieken(fb::Attachment& attachment) {
    fb::Transaction tx(attachment);
    QStringList indexen;
    // Names are trimmed because catalogue names are stored padded. All of them are read before the
    // first SET STATISTICS runs.
    fb::Statement lijst(tx, QStringLiteral("select trim(RDB$INDEX_NAME) from RDB$INDICES "
                                           "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
    lijst.execute();
    while (lijst.fetch()) {
        indexen.append(lijst.value(0).toString());
    }
    for (const QString& index : indexen) {
        // The names come from the database's own catalogue.
        fb::execute(tx, QStringLiteral("SET STATISTICS INDEX \"%1\"").arg(index));
    }
    tx.commit();
}

} // namespace

void MaakDemoDatabase(const QString& templateFile, const QString& target, int year) {
    // Everything is built in the temporary copy, and the target only appears once it is complete.
    const QString tmp = kopieerSjabloon(templateFile, target);
    {
        // The attachment lives in this block, so it is closed before the file is renamed.
        fb::Attachment attachment;
        bereidVoor(attachment, tmp);
        auto caos = demoCaos(year);
        schrijfCaos(attachment, caos);
        auto personen = demoPersonen(year);
        Bijzonderheden bijzonder;
        bijzonder.langZiek = 12;  // Ruud Peters
        bijzonder.zwanger = 11;   // Zoë Vos
        bijzonder.ouderschap = 2; // Pieter van den Berg
        bijzonder.flex = 7;       // Lotte de Boer
        // Two years are written: the one before `year` and `year` itself, which the stories use as
        // their last year.
        schrijfPersonen(attachment, personen, caos, year - 1, year, bijzonder);
        fb::Transaction tx(attachment);
        // Access rows need the employees' database numbers, so they are written after
        // schrijfPersonen.
        schrijfToegang(tx, personen);
        tx.commit();
        // Statistics are refreshed last, once every table is filled.
        vernieuwStatistieken(attachment);
    }
    voltooi(tmp, target);
}

void MaakGroteDatabase(const QString& templateFile, const QString& target, int employees,
                       int firstYear, int lastYear) {
    const QString tmp = kopieerSjabloon(templateFile, target);
    {
        fb::Attachment attachment;
        bereidVoor(attachment, tmp);
        // The arrangements of the last year are used, whatever the first year is.
        auto caos = demoCaos(lastYear);
        schrijfCaos(attachment, caos);
        const auto voorbeelden = demoPersonen(lastYear);
        std::vector<Persoon> personen;
        personen.reserve(static_cast<std::size_t>(employees));
        for (int i = 0; i < employees; ++i) {
            // Employees cycle through the demo list, with the round as a suffix: with 25 examples,
            // i = 30 copies the one at index 5 as round 2.
            Persoon p = voorbeelden[static_cast<std::size_t>(i) % voorbeelden.size()];
            p.naam += QStringLiteral(" %1").arg(i / static_cast<int>(voorbeelden.size()) + 1);
            // Each clone gets one open-ended appointment from the first year on roster i % 5, so
            // only rosters 0 to 4 occur: i = 7 gets roster 2 with 32 hours.
            p.aanstellingen = {
                Aanstelling{QDate(firstYear, 1, 1), QDate(firstYear, 1, 1), QStringLiteral("Vast"),
                            roosters()[static_cast<std::size_t>(i % 5)].contracturen, 0, 1, i % 5}};
            p.inDienst = QDate(firstYear, 1, 1);
            personen.push_back(p);
        }
        // The large data set gets no stories and no access rows.
        schrijfPersonen(attachment, personen, caos, firstYear, lastYear, {});
        vernieuwStatistieken(attachment);
    }
    voltooi(tmp, target);
}

} // namespace demo
