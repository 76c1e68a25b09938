#include "core/gegevens/Opslaan.h"

#include "core/gegevens/CDU_SA.h"
#include "data/DataSet.h"
#include "data/Error.h"
#include "fb/ServiceManager.h"
#include "fb/Transaction.h"
#include "system/BusyCursor.h"
#include "system/DatabaseWait.h"
#include "system/Dialogs.h"
#include "system/ShowException.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The one message of a save that met refusals: the conflict text once, and the first other
// refusal with its reason.
QString RefusalMelding(const TOpslagOpdracht& opdracht,
                       const std::vector<data::Refusal>& refusals) {
    bool conflict = false;
    const data::Refusal* anders = nullptr;
    for (const data::Refusal& r : refusals) {
        if (r.error.conflict) {
            conflict = true;
        } else if (anders == nullptr) {
            anders = &r;
        }
    }
    QStringList delen;
    if (conflict) {
        const QString melding = opdracht.MaakConflictMelding ? opdracht.MaakConflictMelding()
                                                             : opdracht.ConflictMelding;
        delen << (melding.isEmpty() ? StandaardReconcileMelding() : melding);
    }
    if (anders != nullptr) {
        delen << ApplyFoutmelding(anders->error);
    }
    return delen.join(kCrLf + kCrLf);
}

bool HeeftConflict(const std::vector<data::Refusal>& refusals) {
    for (const data::Refusal& r : refusals) {
        if (r.error.conflict) {
            return true;
        }
    }
    return false;
}

void RolTerug(fb::Transaction& transactie) noexcept {
    try {
        if (transactie.inTransaction()) {
            transactie.rollback();
        }
    } catch (const std::exception&) {
        // The first error is the one to tell; the connection may be gone.
    }
}

// The machine the database's server runs on; empty for the engine in this program.
QString ServerVan(const fb::Transaction& transactie) {
    return fb::serverOfConnection(transactie.attachment().params().database)
        .section(QLatin1Char('/'), 0, 0);
}

TOpslagResultaat Meld(TOpslagUitkomst uitkomst, QString melding, int geweigerd) {
    return {uitkomst, std::move(melding), geweigerd};
}

} // namespace

QString NietOpgeslagenTekst(const QString& gegevens, const QString& reden) {
    QString tekst =
        QStringLiteral("Uw wijzigingen aan ") + gegevens + QStringLiteral(" zijn niet opgeslagen.");
    if (!reden.isEmpty()) {
        tekst += kCrLf + reden;
    }
    return tekst;
}

TOpslagResultaat ToonOpslagResultaat(TOpslagResultaat resultaat) {
    if (!resultaat.Melding.isEmpty()) {
        sys::showError(resultaat.Melding);
    }
    return resultaat;
}

TOpslagResultaat BewaarWijzigingen(const TOpslagOpdracht& opdracht) {
    const sys::BusyCursor bezig;
    data::DataSet* dataset = opdracht.Dataset;
    if (dataset == nullptr || opdracht.Transactie == nullptr) {
        return Meld(TOpslagUitkomst::Mislukt,
                    NietOpgeslagenTekst(opdracht.Gegevens,
                                        QStringLiteral("De gegevens zijn niet geopend.")),
                    0);
    }
    fb::Transaction& transactie = *opdracht.Transactie;
    std::vector<data::Refusal> refusals;
    int fouten = 0;
    try {
        // What the controls hold in any data set of the tree is part of the save.
        if (dataset->isActive()) {
            dataset->checkBrowseMode();
        }
        transactie.ensureStarted();
        if (opdracht.Voorbereid) {
            opdracht.Voorbereid();
        }
        if (!dataset->isActive()) {
            throw data::Error(QStringLiteral("De gegevens zijn niet geopend."));
        }
        if (dataset->changeCount() > 0) {
            fouten = dataset->applyUpdates(opdracht.MaxFouten, refusals);
        }
        if (fouten > 0 && opdracht.Geheel) {
            transactie.rollback();
            const QString melding = RefusalMelding(opdracht, refusals);
            if (HeeftConflict(refusals) && opdracht.Herlaad) {
                dataset->cancelUpdates();
                opdracht.Herlaad();
                return Meld(TOpslagUitkomst::Herladen, melding, fouten);
            }
            return Meld(TOpslagUitkomst::Mislukt, melding, fouten);
        }
        // What the database accepted is committed, also next to what it refused. A server that
        // keeps the answer back gets the waiting notice, which can end the program.
        sys::DatabaseWait wacht(ServerVan(transactie));
        transactie.commit([&wacht] { wacht(); });
    } catch (const TOpslagConflict& conflict) {
        RolTerug(transactie);
        if (opdracht.Herlaad) {
            try {
                dataset->cancelUpdates();
                opdracht.Herlaad();
            } catch (const std::exception& e) {
                return Meld(TOpslagUitkomst::Mislukt,
                            conflict.Melding + kCrLf + kCrLf + sys::errorText(e), 1);
            }
        }
        return Meld(TOpslagUitkomst::Herladen, conflict.Melding, 1);
    } catch (const std::exception& e) {
        RolTerug(transactie);
        return Meld(TOpslagUitkomst::Mislukt,
                    NietOpgeslagenTekst(opdracht.Gegevens, sys::errorText(e)), fouten);
    }
    if (opdracht.Gelukt) {
        opdracht.Gelukt();
    }
    if (fouten == 0) {
        return {};
    }
    // Conflicts took the other user's version, and a refusal the reconcile policy undid shows
    // the database's row again: then nothing refused is left in the cache.
    const bool nietsOver = std::all_of(refusals.begin(), refusals.end(), [](const auto& r) {
        return r.error.conflict || r.action != data::ReconcileAction::Skip;
    });
    return Meld(nietsOver ? TOpslagUitkomst::Herladen : TOpslagUitkomst::Mislukt,
                RefusalMelding(opdracht, refusals), fouten);
}
