/*
 * Checks an employee's assigned leave arrangements against the arrangement table and the working
 * year's coverage map, and turns the resulting finding bits into error-list lines. The general
 * check takes the existence test as a callback, so the central-data overload only supplies a
 * lookup on the arrangement data set and the assignment rows. CaoFoutregels is then fed the
 * returned bits.
 */
#include "core/berekening/CheckCao.h"

#include "core/dagen/Periodefuncties.h"
#include "data/DataSet.h"

// The coverage map marked is that of `jaar`.
std::uint8_t ControleerCaoToekenningen(TWerknemerJaar& jaar,
                                       std::span<const TCaoLijstRij> toekenningen,
                                       const std::function<bool(std::int32_t)>& caoBestaat) {
    // Clears the coverage map first, so marks left by an earlier check or employee do not count.
    WisJaardekking(jaar);
    std::uint8_t bits = 0;
    bool gedekt = false;
    // The last assignment is the reference that the others are tested against.
    double referentieVan = 0.0;
    double referentieTot = 0.0;
    bool eerste = true;
    for (auto rij = toekenningen.rbegin(); rij != toekenningen.rend(); ++rij) {
        // A number of 0 or less, or an empty callback, counts as unknown without the callback
        // being called.
        const bool gevonden = rij->CaoNummer > 0 && caoBestaat && caoBestaat(rij->CaoNummer);
        if (!gevonden) {
            bits |= CaoOnbekend;
        } else {
            if (eerste) {
                referentieVan = rij->GeldigVan;
                referentieTot = rij->GeldigTot;
            } else if (OverlapDagen(rij->GeldigVan, rij->GeldigTot, referentieVan, referentieTot) >
                       0) {
                bits |= CaoOverlap;
            }
            // gedekt keeps only the result of the last marking call, which is that of the first
            // found assignment in list order.
            gedekt = MarkeerJaardekking(jaar, rij->GeldigVan, rij->GeldigTot);
        }
        // Cleared after the last row whether or not it was found, so the reference can only come
        // from the last row.
        eerste = false;
    }
    if (!gedekt) {
        bits |= CaoDekking;
    }
    return bits;
}

std::uint8_t ControleerCaoToekenningen(TWerknemerJaar& jaar) {
    const TDatabronnen centraal = CentraleDatabronnen();
    data::DataSet* cao = centraal.Cao;
    // A missing arrangement data set makes every number unknown.
    const auto bestaat = [cao](std::int32_t nummer) {
        return cao != nullptr &&
               !cao->lookup(QStringLiteral("CaoNummer"), {nummer}, QStringLiteral("CaoNummer"))
                    .isNull();
    };
    return ControleerCaoToekenningen(jaar, CaoLijstRijen(centraal.CaoLijst, cao), bestaat);
}

QStringList CaoFoutregels(std::uint8_t bits, const QString& naam, int jaar) {
    QStringList regels;
    if ((bits & CaoOnbekend) != 0) {
        regels << QStringLiteral("Onbekende verlofregeling toegekend bij ") + naam;
    }
    if ((bits & CaoOverlap) != 0) {
        regels << QStringLiteral("Geldigheidsdata toegekende verlofregelingen overlappen bij ") +
                      naam;
    }
    if ((bits & CaoDekking) != 0) {
        regels << QStringLiteral("Toegekende verlofregelingen voor ") + QString::number(jaar) +
                      QStringLiteral(" overlappen of dekken jaar onvolledig bij ") + naam;
    }
    return regels;
}
