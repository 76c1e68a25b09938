/*
 * Holds the one table of time kinds: for each kind, its stored day code, the TDagRecord triple it
 * books into, its calendar letter and legend, and whether it needs times. The lookups walk the
 * table in order. The two record helpers use it to reach a kind's triple through a member pointer.
 */
#include "core/gegevens/DagRecord.h"

namespace {

using R = TDagRecord;

// Entries follow the enum's order. Weekend has code 0 and no triple, so TijdsoortVanDagCode never
// yields it and no helper dereferences its triple. Collective ATV points at the same triple as
// ATV.
constexpr std::array<TTijdsoortInfo, 14> kTijdsoorten = {{
    {tsWerk, 1, &R::Werk, u"W", u"Werk", true},
    {tsZiekte, 2, &R::Ziekte, u"", u"", false},
    {tsVerlof, 4, &R::Verlof, u"v", u"Verlof", true},
    {tsATV, 8, &R::ATV, u"a", u"ATV", true},
    {tsCollectieveATV, 16, &R::ATV, u"A", u"Collectieve ATV-dag", false},
    {tsFeestdag, 32, &R::Werk, u"fe", u"Feestdag", false},
    {tsWeekend, 0, nullptr, u"|||||", u"Zaterdag of Zondag", false},
    {tsFlex, 128, &R::Flex, u"F", u"Flex", true},
    {tsOverwerk, 256, &R::Overwerk, u"O", u"Overwerk", true},
    {tsBijzonderVerlof, 512, &R::BijzonderVerlof, u"B", u"Bijzonder verlof", true},
    {tsWerkonderbreking, 1024, &R::Onderbreking, u"", u"", true},
    {tsBevallingsverlof, 2048, &R::Bevallingsverlof, u"", u"", false},
    {tsOuderschapsverlof, 4096, &R::Ouderschapsverlof, u"ov", u"Ouderschapsverlof", false},
    {tsWerkonderbreking2, 1025, &R::Onderbreking2, u"", u"", true},
}};

} // namespace

const std::array<TTijdsoortInfo, 14>& Tijdsoorten() {
    return kTijdsoorten;
}

const TTijdsoortInfo& TijdsoortInfo(TTijdsoort soort) {
    for (const auto& info : kTijdsoorten) {
        if (info.Soort == soort) {
            return info;
        }
    }
    return kTijdsoorten.front(); // not reached: every enumerator is in the table
}

const TTijdsoortInfo* TijdsoortVanDagCode(int dagCode) {
    // Code 0 marks kinds that are never stored, so it must not match the weekend entry.
    if (dagCode == 0) {
        return nullptr;
    }
    for (const auto& info : kTijdsoorten) {
        if (info.DagCode == dagCode) {
            return &info;
        }
    }
    return nullptr;
}

void ZetTijdsoortVlaggen(TDagRecord& dag) {
    // These are exactly the kinds whose table entry has HeeftTijden set. Collective ATV is absent,
    // so an empty shared ATV triple clears only the ATV bit.
    static constexpr std::array<TTijdsoort, 8> getimed = {tsWerk,
                                                          tsVerlof,
                                                          tsATV,
                                                          tsFlex,
                                                          tsOverwerk,
                                                          tsBijzonderVerlof,
                                                          tsWerkonderbreking,
                                                          tsWerkonderbreking2};
    for (const TTijdsoort soort : getimed) {
        TTijdvak& tijdvak = dag.*TijdsoortInfo(soort).Tijdvak;
        // Example: Werk from 0.375 to 0.375 is zeroed and unbooked; Werk from 0.375 to 0.708 stays
        // as it is.
        if (tijdvak.Begin == tijdvak.Eind) {
            tijdvak.Begin = 0.0;
            tijdvak.Eind = 0.0;
            dag.Wis(soort);
        }
    }
}

void MaakFeestdag(TDagRecord& dag) {
    dag.Zet(tsFeestdag);
    for (const TTijdsoort soort :
         {tsWerk, tsVerlof, tsATV, tsCollectieveATV, tsBijzonderVerlof, tsWerkonderbreking}) {
        dag.Wis(soort);
    }
    // Werk is left out so it keeps the replaced work time; the breaks, flex and overtime keep
    // their times too.
    for (TTijdvak* tijdvak : {&dag.Verlof, &dag.ATV, &dag.BijzonderVerlof, &dag.Ziekte,
                              &dag.Bevallingsverlof, &dag.Ouderschapsverlof}) {
        tijdvak->Begin = 0.0;
        tijdvak->Eind = 0.0;
    }
}
