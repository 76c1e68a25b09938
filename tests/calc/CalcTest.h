#pragma once

#include "core/berekening/BerekenWerknemer.h"
#include "core/KernTest.h"

#include <QHash>

#include <map>
#include <memory>

namespace calctest {

using kerntest::D;
using kerntest::T;

// The current row of a data set: fields by column name, without regard to
// case; a column that was not set reads as null, as an empty column does.
class Rij {
public:
    Rij& Zet(const QString& kolom, fb::Value waarde) {
        velden_.insert(kolom.toUpper(), std::move(waarde));
        return *this;
    }
    fb::Value Lees(const QString& kolom) const { return velden_.value(kolom.toUpper()); }

private:
    QHash<QString, fb::Value> velden_;
};

// A full-time arrangement of 38 hours: 152 statutory and 40 further leave
// hours, 0 ATV hours, no rounding, no age increment, no sickness deduction.
inline Rij StandaardCao() {
    Rij cao;
    cao.Zet("FULLTIMEUREN", 38.0)
        .Zet("WET_VERLOF", 152.0)
        .Zet("BASISURENVERLOF", 40.0)
        .Zet("BASISURENATV", 0.0);
    return cao;
}

// The employee data the entitlement reads, as the data sets would show them:
// arrangements by number with a current row, the employee and leave rows.
class Gegevens {
public:
    Gegevens() {
        caos[1] = StandaardCao();
        werknemer.Zet("GEBOORTEDATUM", fb::Value::date(D(1970, 5, 1)));
    }

    TVerlofrechtBron Bron() {
        TVerlofrechtBron bron;
        bron.Werknemernummer = 7;
        bron.Werknemer = [this](const QString& veld) {
            return werknemer.Lees(veld);
        };
        bron.Verlof = [this](const QString& veld) {
            return verlof.Lees(veld);
        };
        bron.Cao = [this](const QString& veld) {
            return caos[huidigeCao].Lees(veld);
        };
        bron.ZoekCao = [this](std::int32_t nummer) {
            if (caos.count(nummer) == 0) {
                return false;
            }
            huidigeCao = nummer;
            return true;
        };
        return bron;
    }

    std::map<int, Rij> caos;
    int huidigeCao = 1;
    Rij werknemer;
    Rij verlof;
};

// One work period under arrangement 1 (or `cao`) with weekly contract minutes.
inline TWerkperiode Periode(double begin, double eind, double contractminuten, int cao = 1) {
    TWerkperiode p;
    p.Begin = begin;
    p.Eind = eind;
    p.Contractminuten = contractminuten;
    p.CaoNummer = cao;
    return p;
}

// Books work (and flex) on a day of a day buffer, times in whole hours.
inline void Werk(TJaarDagen& dagen, int dagnummer, int van, int tot) {
    TDagRecord& dag = dagen[static_cast<std::size_t>(dagnummer)];
    dag.Zet(tsWerk);
    dag.Werk = {T(van, 0), T(tot, 0), 0.0};
}

inline void Flex(TJaarDagen& dagen, int dagnummer, int van, int tot) {
    TDagRecord& dag = dagen[static_cast<std::size_t>(dagnummer)];
    dag.Zet(tsFlex);
    dag.Flex = {T(van, 0), T(tot, 0), 0.0};
}

inline void Ziek(TDagRecord& dag, double van, double tot) {
    dag.Zet(tsZiekte);
    dag.Ziekte = {van, tot, 0.0};
}

// The options as KernTest leaves them and a year of the fixture's own, 2007, marked as
// holding employee 7's year.
class CalcTest : public kerntest::KernTest {
protected:
    void SetUp() override {
        KernTest::SetUp();
        ZetWerkjaar(2007);
    }

    void ZetWerkjaar(int jaartal) {
        rekenjaar->ZetGrenzen(static_cast<std::uint16_t>(jaartal));
        rekenjaar->JaarDagenHouder = {7, jaartal, false};
    }

    // Work (and flex) on a day of the fixture's year, or of another day buffer.
    void Werk(int dagnummer, int van, int tot) {
        calctest::Werk(rekenjaar->JaarDagen, dagnummer, van, tot);
    }
    void Flex(int dagnummer, int van, int tot) {
        calctest::Flex(rekenjaar->JaarDagen, dagnummer, van, tot);
    }
    static void Werk(TJaarDagen& dagen, int dagnummer, int van, int tot) {
        calctest::Werk(dagen, dagnummer, van, tot);
    }
    static void Flex(TJaarDagen& dagen, int dagnummer, int van, int tot) {
        calctest::Flex(dagen, dagnummer, van, tot);
    }

    Gegevens gegevens;
    std::unique_ptr<TWerknemerJaar> rekenjaar = std::make_unique<TWerknemerJaar>(2007);
};

} // namespace calctest
