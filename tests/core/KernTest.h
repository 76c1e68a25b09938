#pragma once

#include "core/DagRijen.h"
#include "core/Feestdagen.h"
#include "core/JaarDagen.h"
#include "core/OptiesRecord.h"
#include "core/Werkjaar.h"
#include "core/WerknemerData.h"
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

// Empties the year buffers, the scratch day and the employee tables, and
// forgets which year was loaded.
inline void WisDagenEnTabellen() {
    DagKladRecord = {};
    JaarDagen.fill({});
    JaarDagenOrigineel.fill({});
    JaarDagenReserve.fill({});
    JaarDagenKlad.fill({});
    JaarDagenHouder = {};
    JaarDagRijen = {};
    AanstellingTabel.Wis();
    AantalAanstellingen = 0;
    JaarAanstellingTabel.Wis();
    AantalJaarAanstellingen = 0;
    CaoLijstTabel.Wis();
    Werkperioden.Wis();
    AantalWerkperioden = 0;
}

// Puts the shared globals of the core back to a known state (working year
// 2008, the default holiday selection, empty buffers and tables) and answers
// every message from a script.
class KernTest : public ::testing::Test {
protected:
    void SetUp() override {
        Opties = {};
        Opties.DefaultFeestdagen = 0x1FC7;
        ZetWerkjaarGrenzen(2008); // builds the holiday table anew
        WisDagenEnTabellen();
    }

    testutils::ScriptedDialogs dialogen;
};

} // namespace kerntest
