#pragma once

#include "core/gegevens/DagRijen.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace kerntest {

// The DAG rows as the table keeps them: unique on (employee, day, kind), in
// the order of the day data set's index. Changes are applied as the database
// would: an insert of an existing key or an edit or delete of a missing row
// is a failure of the test.
class DagOpslag {
public:
    DagOpslag() = default;
    explicit DagOpslag(const std::vector<TDagRij>& rijen) {
        for (const auto& rij : rijen) {
            rijen_[Sleutel(rij)] = rij;
        }
    }

    std::vector<TDagRij> Rijen(std::int32_t werknemer, double van, double tot) const {
        std::vector<TDagRij> uit;
        for (const auto& [sleutel, rij] : rijen_) {
            if (rij.Werknemernummer == werknemer && rij.Dag >= van && rij.Dag <= tot) {
                uit.push_back(rij);
            }
        }
        return uit;
    }

    std::vector<TDagRij> Alle() const {
        std::vector<TDagRij> uit;
        for (const auto& [sleutel, rij] : rijen_) {
            uit.push_back(rij);
        }
        return uit;
    }

    void PasToe(const std::vector<TDagRijWijziging>& wijzigingen) {
        using TSoort = TDagRijWijziging::TSoort;
        for (const auto& w : wijzigingen) {
            const auto sleutel = Sleutel(w.Rij);
            const bool bestaat = rijen_.count(sleutel) != 0;
            switch (w.Soort) {
            case TSoort::Invoegen:
                EXPECT_FALSE(bestaat) << "key violation on kind " << w.Rij.Tijdsoort;
                rijen_[sleutel] = w.Rij;
                break;
            case TSoort::Wijzigen:
                EXPECT_TRUE(bestaat) << "edit of a missing row, kind " << w.Rij.Tijdsoort;
                rijen_[sleutel] = w.Rij;
                break;
            case TSoort::Verwijderen:
                EXPECT_TRUE(bestaat) << "delete of a missing row, kind " << w.Rij.Tijdsoort;
                rijen_.erase(sleutel);
                break;
            }
        }
    }

private:
    using TSleutel = std::tuple<std::int32_t, double, std::int32_t>;

    static TSleutel Sleutel(const TDagRij& rij) {
        return {rij.Werknemernummer, rij.Dag, rij.Tijdsoort};
    }

    std::map<TSleutel, TDagRij> rijen_;
};

} // namespace kerntest
