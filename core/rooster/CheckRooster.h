#pragma once

#include "core/basis/VasteTabel.h"
#include "core/berekening/WerknemerData.h"
#include "core/dagen/JaarDagen.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

// The roster buffer and the roster checks. A roster is a pattern of 1 to 8
// weeks that says for each day when the employee works, works flex hours,
// takes a break, and which partial absences fall in the day. Day 1 of a
// roster week is the first day of a roster cycle, always a Monday.

// The roster editor's pattern and the last roster applied.

// The slots' names in the check messages.
const std::array<QString, AantalRoosterslots>& Roostersoortnamen();

// Rebuilds a roster of n weeks from the booked days eerste..laatste of the
// day buffer, and totals their net work and flex minutes. The first day of
// the range is roster day 1; after week n the weeks start again at 1. True
// when the range is exactly 7n days (the buffer is filled either way). A
// length outside 1..8 leaves the buffer empty and gives false.
bool VulRoosterUitDagen(std::int32_t& werkminuten, std::int32_t& flexminuten, int eerste,
                        int laatste, int weken, TRoosterbuffer& buffer, const TJaarDagen& dagen);
// The same from the year's JaarDagen.
bool VulRoosterUitDagen(const TWerknemerJaar& jaar, std::int32_t& werkminuten,
                        std::int32_t& flexminuten, int eerste, int laatste, int weken,
                        TRoosterbuffer& buffer);

// Net work and flex time of the roster (less the breaks), fractions of a day.
void RoosterTotalen(const TRoosterbuffer& buffer, int weken, double& werk, double& flex);

// Checks lengths, the joining of work and flex, and that co-rostered kinds lie
// inside the working time without overlapping each other. Stops as soon as
// more than `limiet` messages were added. When there were messages, `kolom`
// and `rij` receive the grid cell of the last check made. Returns the number
// of messages.
int ControleerRoosterOverlap(const TRoosterbuffer& buffer, int weken, int limiet,
                             QStringList& meldingen, int& kolom, int& rij);

// Compares the rostered time with the contract and flex minutes of entry
// `index` of the table, per roster mode (0 contract hours only, 1 automatic
// contract and flex hours, 2 contract plus flex hours, 3 flex hours only).
// Returns 1 when a finding was added, else 0.
int ControleerRoosterUren(int limiet, const TRoosterbuffer& buffer, int weken,
                          QStringList& meldingen, int index, int roostermodus,
                          const TAanstellingTabel& tabel);
// The same against the year's JaarAanstellingTabel.
int ControleerRoosterUren(const TWerknemerJaar& jaar, int limiet, const TRoosterbuffer& buffer,
                          int weken, QStringList& meldingen, int index, int roostermodus);

// The slots with a time beginning after 00:00 and ending after its begin on some day:
// bit i for slot i.
void GeroosterdeTijdsoorten(const TRoosterbuffer& buffer, int weken, std::uint8_t& soorten);

// What the roster result dialog (TFRoosterresultaat, shown by ToonRoosterresultaat) shows:
// the group box's caption (the title and the dates of the year's day numbers), the text that covers
// the boxes when there is one, whether the boxes can be changed, and per slot whether its box
// is ticked and enabled (work always, the others when the kind is in the roster).
struct TRoosterresultaatVraag {
    QString Titel;
    QString Tekst;
    bool Wijzigbaar = false;
    std::array<bool, AantalRoosterslots> Aanwezig{};
};
TRoosterresultaatVraag RoosterresultaatVraag(const TWerknemerJaar& jaar, std::uint8_t soorten,
                                             bool wijzigbaar, const QString& tekst,
                                             const QString& titel, int eerste, int laatste);

// Takes over the boxes the user left ticked after OK: every kind in `soorten` whose box is
// unticked leaves `soorten` and is cleared in the buffer.
void NeemRoosterresultaatOver(std::uint8_t& soorten, TRoosterbuffer& buffer,
                              const std::array<bool, AantalRoosterslots>& aangevinkt);

// Clears one slot on every day of all 8 weeks.
void WisRoostersoort(TRoosterbuffer& buffer, int slot);
