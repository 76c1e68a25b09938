#pragma once

#include "core/gegevens/DagRijen.h"
#include "core/dagen/Feestdagen.h"
#include "core/dagen/JaarDagen.h"
#include "core/gegevens/OptiesRecord.h"
#include "core/dagen/Werkjaar.h"
#include "core/berekening/WerknemerData.h"
#include "fb/DateTimeSerial.h"
#include "testutils/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace kerntest {

// A date and a time of day as the program holds them, computed with Qt so that
// the expected values do not come from the code under test.
inline double D(int jaar, int maand, int dag) {
    return fb::dateToSerial(QDate(jaar, maand, dag));
}

inline double T(int uur, int minuut) {
    return (uur * 60 + minuut) / 1440.0;
}

// Empties the year's buffers, its scratch day and its employee tables, and
// forgets which year was loaded.
inline void WisDagenEnTabellen(TWerknemerJaar& jaar) {
    jaar.DagKladRecord = {};
    jaar.JaarDagen.fill({});
    jaar.JaarDagenOrigineel.fill({});
    jaar.JaarDagenReserve.fill({});
    jaar.JaarDagenKlad.fill({});
    jaar.JaarDagenHouder = {};
    jaar.JaarDagRijen = {};
    jaar.AanstellingTabel.Wis();
    jaar.AantalAanstellingen = 0;
    jaar.JaarAanstellingTabel.Wis();
    jaar.AantalJaarAanstellingen = 0;
    jaar.CaoLijstTabel.Wis();
    jaar.Werkperioden.Wis();
    jaar.AantalWerkperioden = 0;
}

// Puts the options back to a known state (the default holiday selection) and answers every
// message from a script. Each test owns the years it works on.
class KernTest : public ::testing::Test {
protected:
    void SetUp() override {
        Opties = {};
        Opties.DefaultFeestdagen = 0x1FC7;
    }

    testutils::ScriptedDialogs dialogen;
};

} // namespace kerntest
