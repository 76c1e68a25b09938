/*
 * Picks the data sets that employee data access reads: the central data module's tables, or, when
 * Databron is 2, the set RapportDatabronnen supplies. Each Bron accessor takes one member of the
 * chosen set at the moment of the call.
 */
#include "core/gegevens/Databronnen.h"

#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/WerknemerVelden.h"

// Without the central data module this gives a default-constructed set.
TDatabronnen CentraleDatabronnen() {
    if (!CDU) {
        return {};
    }
    return {CDU->TbWerknemer.get(), CDU->TbAanstellingen.get(),
            CDU->TbVerlof.get(),    CDU->TbCaoLijst.get(),
            CDU->TbNAW.get(),       CDU->TbZiek.get(),
            CDU->TbCao.get(),       CDU->TbDag.get()};
}

// A value above 2 is ignored and leaves the current choice in force.
void KiesDatabron(std::uint8_t bron) {
    if (bron <= 2) {
        Databron = bron;
    }
}

TDatabronnen Databronnen() {
    // Any other value, 0 or 1 alike, takes the central set.
    if (Databron == 2) {
        return RapportDatabronnen ? RapportDatabronnen() : TDatabronnen{};
    }
    return CentraleDatabronnen();
}

data::DataSet* BronWerknemer() {
    return Databronnen().Werknemer;
}

data::DataSet* BronAanstellingen() {
    return Databronnen().Aanstellingen;
}

data::DataSet* BronVerlof() {
    return Databronnen().Verlof;
}

data::DataSet* BronCaoLijst() {
    return Databronnen().CaoLijst;
}

data::DataSet* BronNAW() {
    return Databronnen().NAW;
}

data::DataSet* BronZiek() {
    return Databronnen().Ziek;
}

data::DataSet* BronCao() {
    return Databronnen().Cao;
}

data::DataSet* BronDag() {
    return Databronnen().Dag;
}

std::int32_t HuidigWerknemernummer() {
    return HuidigeRij(BronWerknemer())(QStringLiteral("Werknemernummer")).toInt();
}
