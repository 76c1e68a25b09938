/*
 * Builds a table of the selected public holidays for one year and answers whether a date is one of
 * them. The table, its year and the mask it was built with live in one function-local cache.
 * IsFeestdag compares the cached year and mask with the date's year and the current options mask,
 * and calls VulFeestdagen again when either differs. The accessors expose the result of the last
 * build.
 */
#include "core/dagen/Feestdagen.h"

#include "core/basis/Datumfuncties.h"
#include "core/gegevens/OptiesRecord.h"

#include <QDir>

namespace {

struct TPaasFeestdag {
    std::uint16_t Bit;
    int Slot;
    int Verschuiving; // days from Easter Sunday
};

// Each entry gives a holiday's mask bit, its table slot and its offset in days from Easter Sunday.
constexpr std::array<TPaasFeestdag, 8> kPaasFeestdagen = {{
    {0x0040, 6, 0},
    {0x0080, 7, 1},
    {0x0008, 3, -48},
    {0x0010, 4, -47},
    {0x0020, 5, -2},
    {0x0100, 8, 39},
    {0x0200, 9, 49},
    {0x0400, 10, 50},
}};

// Bits above the documented ones are masked off, so changing them neither selects a holiday nor
// forces a rebuild.
std::uint16_t HuidigMasker() {
    return Opties.DefaultFeestdagen & kFeestdagenBits;
}

// The holidays of one year and selection, built again when either changes.
struct TFeestdagenCache {
    std::array<double, 20> Tabel{};
    std::uint16_t Jaar = 0;
    std::uint16_t Masker = 0;
};

TFeestdagenCache& Cache() {
    static TFeestdagenCache cache;
    return cache;
}

} // namespace

const std::array<double, 20>& Feestdagentabel() {
    return Cache().Tabel;
}

std::uint16_t FeestdagenJaar() {
    return Cache().Jaar;
}

std::uint16_t FeestdagenMasker() {
    return Cache().Masker;
}

// Example for 2024: a=10, b=20, h=4, l=5, m=0, so n=123, giving month 123/31=3 and day
// 123%31+1=31, that is 31 March.
void PaasZondag(int jaar, int& maand, int& dag) {
    const int a = jaar % 19;
    const int b = jaar / 100;
    const int c = jaar % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int n = h + l - 7 * m + 114;
    maand = n / 31;
    dag = n % 31 + 1;
}

double DatumKoninginnedag(int jaar) {
    const double dag = DatumVanJMD(jaar, 4, jaar <= 2013 ? 30 : 27);
    if (DagVanDeWeek(dag) != 7) {
        return dag;
    }
    // A Sunday moves the day: from 1949 to 1979 on to the Monday, since 1980 back to the
    // Saturday.
    if (jaar >= 1949 && jaar <= 1979) {
        return dag + 1;
    }
    // Before 1949 a date that falls on a Sunday is kept unchanged.
    return jaar >= 1980 ? dag - 1 : dag;
}

void VulFeestdagen(int jaar) {
    const std::uint16_t masker = HuidigMasker();
    TFeestdagenCache& cache = Cache();
    std::array<double, 20>& tabel = cache.Tabel;
    // Clearing the table first means a holiday dropped from the mask leaves a 0 slot rather than a
    // date from an earlier build.
    tabel.fill(0.0);
    if (masker & 0x0001) {
        tabel[0] = DatumVanJMD(jaar, 1, 1);
    }
    if (masker & 0x0002) {
        tabel[1] = DatumKoninginnedag(jaar);
    }
    if (masker & 0x0004) {
        tabel[2] = DatumVanJMD(jaar, 5, 5);
    }
    int maand = 0;
    int dag = 0;
    PaasZondag(jaar, maand, dag);
    const double pasen = DatumVanJMD(jaar, maand, dag);
    for (const auto& feestdag : kPaasFeestdagen) {
        if (masker & feestdag.Bit) {
            tabel[feestdag.Slot] = pasen + feestdag.Verschuiving;
        }
    }
    if (masker & 0x0800) {
        tabel[11] = DatumVanJMD(jaar, 12, 25);
    }
    if (masker & 0x1000) {
        tabel[12] = DatumVanJMD(jaar, 12, 26);
    }
    // Year and mask are recorded only after the table is complete, so the staleness check in
    // IsFeestdag matches what the table holds.
    cache.Jaar = static_cast<std::uint16_t>(jaar);
    cache.Masker = masker;
}

bool IsFeestdag(double datum) {
    const int jaar = JaarVanDatum(datum);
    if (jaar != Cache().Jaar || HuidigMasker() != Cache().Masker) {
        VulFeestdagen(jaar);
    }
    for (const double feestdag : Cache().Tabel) {
        if (feestdag != 0.0 && feestdag == datum) {
            return true;
        }
    }
    return false;
}

void MaakMappen(const QString& pad) {
    QDir().mkpath(pad);
}
