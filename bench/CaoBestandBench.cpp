// Reading and checking a leave-arrangement exchange file of 1,000 and 100,000 lines, in three
// shapes: a whole export followed by lines that repeat its columns, lines of distinct unknown
// columns without a value (each is read past, so the whole file is looked at), and an export
// whose last line is cut. Beside each figure the floor for the same bytes: decoding them and
// finding every line end. The two alternate; prints the median of 5 rounds with min and max,
// processor time, peak memory and the ratio as the median of the rounds' own ratios with min and
// max; never fails.
//
//   bench_caobestand

#include "BenchFigures.h"
#include "core/cao/CaoScherm.h"
#include "core/cao/CaoUitwisseling.h"
#include "fb/Win1252.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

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

void Meet(Times& tijden, const std::function<void()>& werk) {
    const Stopwatch t;
    werk();
    tijden.add(t.wall() * 1000.0, t.cpu() * 1000.0);
}

void Geval(const char* naam, const QByteArray& bytes) {
    const std::vector<CaoKolom> kolommen = Kolommen();
    Times ons;
    Times vloer;
    bool geweigerd = false;
    qsizetype einden = 0;
    for (int ronde = 0; ronde < 5; ++ronde) {
        // Alternating the two sides spreads the machine's noise over both.
        Meet(ons, [&] {
            geweigerd = !LeesCaoBestand(bytes, QStringLiteral("bench.cao"), kolommen).inhoud;
        });
        Meet(vloer, [&] {
            const QString tekst = fb::decodeWin1252(bytes);
            einden = tekst.count(QLatin1Char('\n'));
        });
    }
    const Spread klok = spread(ons.wall);
    const Spread ratio = roundRatios(vloer.wall, ons.wall);
    std::printf("%-34s %7lld lines %8.2f ms (min %8.2f, max %8.2f, cpu %8.2f)   floor %7.2f ms   "
                "ratio %6.1f (%.1f-%.1f)   %s   peak %.0f MiB\n",
                naam, static_cast<long long>(einden), klok.median, klok.min, klok.max,
                median(ons.cpu), median(vloer.wall), ratio.median, ratio.min, ratio.max,
                geweigerd ? "refused " : "accepted", peakMiB());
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
