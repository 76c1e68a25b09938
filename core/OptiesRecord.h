#pragma once

#include <cstdint>

// The user's options as the options dialog keeps them for the run. Plain data:
// the dialog loads, shows and stores them; the core reads a few fields (the
// holiday selection, the roster cycle length). All zeros until they are loaded.
struct TOptiesRecord {
    std::int32_t LengteTaakcyclus = 0;
    bool Toondata = false;
    std::int32_t ToonDataRoostercyclusnummer = 0;
    std::int32_t ZatZondagMeeroosteren = 0;
    std::int32_t InvullenAutoupdate = 0;
    bool DefaultBegintijdBool = false;
    double DefaultBegintijd = 0.0; // time of day
    std::int32_t DefaultBoekingFlexuren = 0;
    std::uint16_t DefaultFeestdagen = 0; // holiday selection mask, see Feestdagen.h
    bool BoekVerlofBijZiekteTerug = false;
    bool BoekATVBijZiekteTerug = false;
    bool BoekVerlofBijZwangerschapTerug = false;
    bool BoekATVBijZwangerschapTerug = false;
    std::int32_t SorteerVolgorde = 0;
};

inline TOptiesRecord Opties;
