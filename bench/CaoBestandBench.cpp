// Reading and checking a leave-arrangement exchange file of 1,000 and 100,000 lines, in three
// shapes: a whole export followed by lines that repeat its columns, lines of distinct unknown
// columns without a value (each is read past, so the whole file is looked at), and an export
// whose last line is cut. Beside each figure the floor for the same bytes: decoding them and
// finding every line end. Prints the median of 5 runs with min and max, processor time, peak
// memory and the ratio; never fails.
//
//   bench_caobestand

#include "core/cao/CaoScherm.h"
#include "core/cao/CaoUitwisseling.h"
#include "fb/Win1252.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The arrangement table's columns as the data module reports them.
std::vector<CaoKolom> Kolommen() {
    std::vector<CaoKolom> k = {{QStringLiteral("CAONUMMER"), data::FieldType::Integer, 0}};
    for (const CaoVeldregel& r : CaoVeldregels()) {
        data::FieldType type = data::FieldType::Float;
        if (r.invoer == CaoInvoer::Tekst) {
            type = data::FieldType::String;
        } else if (r.invoer == CaoInvoer::Datum) {
            type = data::FieldType::Date;
        } else if (r.invoer == CaoInvoer::Keuze ||
                   (r.invoer == CaoInvoer::Geheel && r.kolom != QLatin1String("FULLTIMEDAGEN"))) {
            type = data::FieldType::SmallInt;
        }
        k.push_back({r.kolom, type, r.maxLengte});
    }
    return k;
}

QByteArray Export() {
    QByteArray b;
    for (const CaoVeldregel& r : CaoVeldregels()) {
        QByteArray waarde = "0";
        if (r.invoer == CaoInvoer::Tekst) {
            waarde = "Bench";
        } else if (r.invoer == CaoInvoer::Datum) {
            waarde = "01-01-07";
        } else if (r.kolom == QLatin1String("FULLTIMEUREN")) {
            waarde = "38";
        }
        b += r.kolom.toLatin1() + '=' + waarde + "\r\n";
    }
    return b;
}

QByteArray Herhaald(int regels) {
    QByteArray b = Export();
    for (auto n = b.count('\n'); n < regels; ++n) {
        b += "FULLTIMEUREN=40\r\n";
    }
    return b;
}

QByteArray Onbekend(int regels) {
    QByteArray b;
    for (int i = 0; i < regels; ++i) {
        b += "ONBEKEND" + QByteArray::number(i) + "=\r\n";
    }
    return b;
}

QByteArray Afgebroken(int regels) {
    QByteArray b = Herhaald(regels);
    b.chop(3);
    return b;
}

struct Meting {
    double klok = 0;
    double cpu = 0;
};

Meting Meet(const std::function<void()>& werk) {
    QElapsedTimer t;
    const std::clock_t c = std::clock();
    t.start();
    werk();
    return {static_cast<double>(t.nsecsElapsed()) / 1e6,
            1000.0 * static_cast<double>(std::clock() - c) / CLOCKS_PER_SEC};
}

double Mediaan(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Geval(const char* naam, const QByteArray& bytes) {
    const std::vector<CaoKolom> kolommen = Kolommen();
    std::vector<double> ons;
    std::vector<double> onsCpu;
    std::vector<double> vloer;
    bool geweigerd = false;
    qsizetype einden = 0;
    for (int ronde = 0; ronde < 5; ++ronde) {
        // Alternating the two sides spreads the machine's noise over both.
        const Meting m = Meet([&] {
            geweigerd = !LeesCaoBestand(bytes, QStringLiteral("bench.cao"), kolommen).inhoud;
        });
        ons.push_back(m.klok);
        onsCpu.push_back(m.cpu);
        vloer.push_back(Meet([&] {
                            const QString tekst = fb::decodeWin1252(bytes);
                            einden = tekst.count(QLatin1Char('\n'));
                        }).klok);
    }
    const double mediaan = Mediaan(ons);
    const double vloerMediaan = Mediaan(vloer);
    std::printf("%-34s %7lld lines %8.2f ms (min %8.2f, max %8.2f, cpu %8.2f)   floor %7.2f ms   "
                "ratio %6.1f   %s   peak %ld MB\n",
                naam, static_cast<long long>(einden), mediaan,
                *std::min_element(ons.begin(), ons.end()),
                *std::max_element(ons.begin(), ons.end()), Mediaan(onsCpu), vloerMediaan,
                vloerMediaan > 0 ? mediaan / vloerMediaan : 0.0,
                geweigerd ? "refused " : "accepted", peakKb() / 1024);
}

} // namespace

int main() {
    for (const int regels : {1000, 100000}) {
        Geval("export + repeated columns", Herhaald(regels));
        Geval("distinct unknown columns, empty", Onbekend(regels));
        Geval("cut export", Afgebroken(regels));
    }
    return 0;
}
