/*
 * Carries out the leave-arrangement actions on the central data module CDU: saving the wizard's
 * values into TbCao, assigning an arrangement to chosen employees in TbCaoLijst or taking it away,
 * deleting an arrangement in one database transaction, checking assignments per employee and year,
 * and writing or reading an exchange file. Every insert or edit ends in PostEnBewaar, which fills,
 * posts and saves the row through PasToe; PasToe picks the save routine that matches the data set.
 * Name lookups compare names through CaoNaamVorm, so names that differ only in surrounding blanks
 * count as the same.
 */
#include "core/cao/CaoBeheer.h"

#include "core/basis/Datumfuncties.h"
#include "core/berekening/CheckCao.h"
#include "core/cao/CaoUitwisseling.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/WerknemerJaar.h"
#include "data/ControlsDisabled.h"
#include "data/DataSet.h"
#include "data/Error.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "system/Dialogs.h"
#include "system/ShowException.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <functional>
#include <memory>

namespace {

const QString kCaoNummer = QStringLiteral("CAONUMMER");
const QString kNr = QStringLiteral("WERKNEMERNUMMER");
// One mebibyte, 1 << 20 = 1048576 bytes; ImporteerCaoBestand refuses a larger file before reading
// any of it.
constexpr qint64 kMaxBestand = 1 << 20; // an exchange file is a few kilobytes

void Informatie(const QString& tekst) {
    sys::dialogs().messageDlg(tekst, sys::MessageKind::Information, sys::Button::Ok);
}

// Saves the cached changes of the employee tree or of the leave arrangements through the save
// policy, which tells the user what was refused. True when nothing was refused.
bool PasToe(const data::DataSet& tabel) {
    // TbCao goes to BewaarCao and any other data set goes to BewaarWerknemers(-1), so callers pass
    // TbWerknemer when they changed assignments.
    return (&tabel == CDU->TbCao.get() ? CDU->BewaarCao() : CDU->BewaarWerknemers(-1)).Opgeslagen();
}

// Fills the row the data set is inserting or editing, posts it and saves it; the data set
// stays on it. A row that cannot be posted is dropped; a new row the database refused is
// dropped too when `weigeringWeg` is set (an import: the file is still there), else it waits
// in the cache for the user to save again.
bool PostEnBewaar(data::DataSet& cao, const std::function<void()>& vul, bool weigeringWeg) {
    // A failure while filling or posting cancels the pending insert or edit before the error goes
    // on, so the data set does not stay in insert or edit state; a failed ZetInt conversion
    // arrives here as data::Error.
    try {
        vul();
        cao.post();
    } catch (...) {
        cao.cancel();
        throw;
    }
    // The number is read before saving so that locate can find the same row again afterwards,
    // whether or not the save went through.
    const data::Value nummer = cao.fieldByName(kCaoNummer).value();
    const bool bewaard = PasToe(cao);
    if (cao.locate(kCaoNummer, {nummer}) && !bewaard && weigeringWeg) {
        cao.revertRecord();
    }
    return bewaard;
}

// Tests the name against every arrangement, with no row excepted; as a plain one-parameter
// function it can be handed to UniekeCaoNaam, which a call relying on CaoNaamBezet's default
// argument could not be.
bool NaamBestaat(const QString& naam) {
    return CaoNaamBezet(naam);
}

// Refuses an arrangement the entitlement cannot work with.
bool RegelingGeldig(double uren, double van, double tot) {
    // An empty reason means the hours and the begin and end dates passed ControleerCaoRegeling;
    // any other text is shown as the error.
    const QString reden = ControleerCaoRegeling(uren, van, tot);
    if (!reden.isEmpty()) {
        sys::showError(reden);
        return false;
    }
    return true;
}

} // namespace

std::optional<std::int32_t> CaoNummerVanNaam(const QString& naam) {
    const data::DataSet& cao = *CDU->TbCao;
    const data::Field& naamVeld = cao.fieldByName(QStringLiteral("CAONAAM"));
    const data::Field& nummerVeld = cao.fieldByName(kCaoNummer);
    const QString vorm = CaoNaamVorm(naam);
    std::optional<std::int32_t> gelijk;
    // Rows are read by record number from 1 up. An exact match returns at once, else the first row
    // that is equal after trimming is kept; with rows " Bouw" (1) and "Bouw" (2), asking "Bouw"
    // gives 2 and asking "Bouw " gives 1.
    for (int r = 1; r <= cao.recordCount(); ++r) {
        const QString rij = cao.valueAt(r, naamVeld).toString();
        if (rij == naam) {
            return cao.valueAt(r, nummerVeld).toInt();
        }
        if (!gelijk && CaoNaamVorm(rij) == vorm) {
            gelijk = cao.valueAt(r, nummerVeld).toInt();
        }
    }
    return gelijk;
}

bool CaoNaamBezet(const QString& naam, std::optional<std::int32_t> behalve) {
    const data::DataSet& cao = *CDU->TbCao;
    const data::Field& naamVeld = cao.fieldByName(QStringLiteral("CAONAAM"));
    const data::Field& nummerVeld = cao.fieldByName(kCaoNummer);
    const QString vorm = CaoNaamVorm(naam);
    for (int r = 1; r <= cao.recordCount(); ++r) {
        // The row whose number equals `behalve` is skipped, so an edited arrangement may keep its
        // own name; without `behalve` every row counts.
        if (CaoNaamVorm(cao.valueAt(r, naamVeld).toString()) == vorm &&
            (!behalve || cao.valueAt(r, nummerVeld).toInt() != *behalve)) {
            return true;
        }
    }
    return false;
}

bool BewaarCaoRegeling(const CaoSchermWaarden& scherm, bool wijzigen) {
    data::DataSet& cao = *CDU->TbCao;
    // Every check comes before edit or insert, so a refusal leaves TbCao as it was.
    if (!RegelingGeldig(SchermFulltimeUren(scherm), scherm.begindatum, scherm.einddatum)) {
        return false;
    }
    if (const QString reden = CaoNaamFout(scherm.naam); !reden.isEmpty()) {
        sys::showError(reden);
        return false;
    }
    if (wijzigen) {
        // Renaming an arrangement to a name another one has is refused; its own name is fine.
        if (CaoNaamBezet(scherm.naam, cao.fieldByName(kCaoNummer).asInteger())) {
            sys::showError(QStringLiteral("Er is al een verlofregeling met deze naam opgeslagen"));
            return false;
        }
        cao.edit();
    } else {
        if (NaamBestaat(scherm.naam)) {
            sys::showError(QStringLiteral("Er is al een verlofregeling met deze naam opgeslagen"));
            return false;
        }
        cao.insert();
    }
    if (!PostEnBewaar(
            cao, [&] { SchermNaarCao(scherm, cao); }, false)) {
        return false;
    }
    Informatie(QStringLiteral("Het record is opgeslagen"));
    return true;
}

bool WijzigToekenningen(const QString& caoNaam, const std::vector<std::int32_t>& werknemers,
                        bool verwijderen) {
    if (werknemers.empty()) {
        sys::showError(QStringLiteral("Er zijn geen werknemers geselecteerd."));
        return false;
    }
    data::DataSet& cao = *CDU->TbCao;
    data::DataSet& w = *CDU->TbWerknemer;
    data::DataSet& lijst = *CDU->TbCaoLijst;
    const std::optional<std::int32_t> nummer = CaoNummerVanNaam(caoNaam);
    // The name is turned into a number and that number is located, so an arrangement deleted since
    // the list was shown is reported instead of the assignments going to whatever row is current.
    if (!nummer || !cao.locate(kCaoNummer, {data::Value(*nummer)})) {
        sys::showError(QStringLiteral("De verlofregeling %1 bestaat niet meer.").arg(caoNaam));
        return false;
    }
    const std::int32_t n = cao.fieldByName(kCaoNummer).asInteger();
    {
        // The guard lives only for this block, so it is released before the save and the message.
        const data::ControlsDisabled stil(&w);
        for (const std::int32_t e : werknemers) {
            // An employee number that TbWerknemer does not hold is skipped without a message.
            if (!w.locate(kNr, {data::Value(e)})) {
                continue;
            }
            // The assignment is looked up by employee and arrangement number together; removal
            // needs it present and addition needs it absent, so repeating a selection changes
            // nothing.
            const bool heeft = lijst.locate(QStringLiteral("WERKNEMERNUMMER;CaoNummer"),
                                            {data::Value(e), data::Value(n)});
            if (verwijderen && heeft) {
                lijst.remove();
            } else if (!verwijderen && !heeft) {
                lijst.append();
                lijst.fieldByName(kNr).setAsInteger(e);
                lijst.fieldByName(kCaoNummer).setAsInteger(n);
                lijst.post();
            }
        }
    }
    // The assignment changes reach the database only with this save; when it is refused, the
    // success message is not shown.
    if (!PasToe(w)) {
        return false;
    }
    Informatie(verwijderen
                   ? QStringLiteral("De verlofregeling %1 is verwijderd bij de geselecteerde "
                                    "werknemers.")
                         .arg(caoNaam)
                   : QStringLiteral("De verlofregeling %1 is toegekend aan de geselecteerde "
                                    "werknemers.")
                         .arg(caoNaam));
    return true;
}

bool VerwijderCaoRegeling() {
    data::DataSet& cao = *CDU->TbCao;
    data::DataSet& w = *CDU->TbWerknemer;
    // TbCaoLijst may be absent; then only TbCao decides.
    if (cao.isReadOnly() || (CDU->TbCaoLijst && CDU->TbCaoLijst->isReadOnly())) {
        sys::showError(QStringLiteral("U heeft geen rechten om verlofregelingen te verwijderen."));
        return false;
    }
    // An empty TbCao has no current row to delete; nothing is shown.
    if (cao.isEmpty()) {
        return false;
    }
    const std::int32_t n = cao.fieldByName(kCaoNummer).asInteger();
    // What the user changed before goes first, so the caches can be read again afterwards.
    if ((CDU->WerknemersGewijzigd() && !PasToe(w)) || (cao.changeCount() > 0 && !PasToe(cao))) {
        return false;
    }
    // The assignments of every employee, also those outside the user's view, and the
    // arrangement go together or not at all. The arrangement goes first: while it is being
    // deleted, the database lets its assignments go for everybody.
    fb::Transaction& t = CDU->TranCao;
    try {
        t.ensureStarted();
        fb::execute(t, QStringLiteral("delete from CAO where CAONUMMER = ?"), {data::Value(n)});
        fb::execute(t, QStringLiteral("delete from CAOLIJST where CAONUMMER = ?"),
                    {data::Value(n)});
        t.commit();
    } catch (const fb::Error& e) {
        // Only database errors are handled here: the open transaction is rolled back, so neither
        // delete stays, and the database's text is shown after the Dutch sentence.
        if (t.inTransaction()) {
            t.rollback();
        }
        sys::showError(QStringLiteral("De verlofregeling is niet verwijderd.\r\n") +
                       sys::errorText(e));
        return false;
    }
    // The caches follow the database; the employee the user was on stays current.
    const data::Value huidige = w.isEmpty() ? data::Value() : w.fieldByName(kNr).value();
    {
        const data::ControlsDisabled stil(&w);
        cao.refresh();
        w.refresh();
        if (!huidige.isNull()) {
            w.locate(kNr, {huidige});
        }
    }
    return true;
}

ToekenningControle
ControleerToekenningen(const std::vector<std::pair<std::int32_t, QString>>& werknemers, int jaar) {
    ToekenningControle uitkomst;
    data::DataSet& w = *CDU->TbWerknemer;
    const data::ControlsDisabled stil(&w);
    // The coverage is checked against the year asked for, in a year value of the check's own.
    const auto werkjaar = std::make_unique<TWerknemerJaar>(static_cast<std::uint16_t>(jaar));
    // One year object serves the whole list; each employee is made current by locate before the
    // check, and unknown numbers are skipped and not counted.
    for (const auto& [nummer, naam] : werknemers) {
        if (!w.locate(kNr, {data::Value(nummer)})) {
            continue;
        }
        const std::uint8_t bits = ControleerCaoToekenningen(*werkjaar);
        // Zero means no findings; any set bit becomes lines through CaoFoutregels and counts the
        // employee once, however many bits are set.
        if (bits != 0) {
            uitkomst.regels += CaoFoutregels(bits, naam, jaar);
            ++uitkomst.aantalFouten;
        }
    }
    return uitkomst;
}

void ExporteerCaoBestand(const QString& pad) {
    const QByteArray inhoud = CaoExportBestand(*CDU->TbCao);
    // QSaveFile writes to a temporary file and replaces `pad` only on commit, so a failed export
    // leaves an existing file as it was; a write error also makes commit return false.
    QSaveFile bestand(pad);
    if (!bestand.open(QIODevice::WriteOnly)) {
        throw data::Error(QStringLiteral("Het bestand %1 kan niet worden geschreven: %2")
                              .arg(pad, bestand.errorString()));
    }
    bestand.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    bestand.write(inhoud);
    if (!bestand.commit()) {
        throw data::Error(QStringLiteral("Het bestand %1 kan niet worden geschreven: %2")
                              .arg(pad, bestand.errorString()));
    }
}

std::optional<QString> ImporteerCaoBestand(const QString& pad) {
    QFile bestand(pad);
    if (!bestand.open(QIODevice::ReadOnly)) {
        sys::showError(QStringLiteral("Het bestand %1 kan niet worden gelezen: %2")
                           .arg(pad, bestand.errorString()));
        return std::nullopt;
    }
    // The size is checked before readAll, so a larger file is never read into memory.
    if (bestand.size() > kMaxBestand) {
        sys::showError(
            QStringLiteral("Het bestand %1 is geen CAO-bestand: het is te groot.").arg(pad));
        return std::nullopt;
    }
    data::DataSet& cao = *CDU->TbCao;
    const std::vector<CaoKolom> kolommen = CaoKolommen(cao);
    const CaoBestandLezing lezing =
        LeesCaoBestand(bestand.readAll(), QFileInfo(pad).fileName(), kolommen);
    // No content means the reader refused the file; its message is shown and nothing is inserted.
    if (!lezing.inhoud) {
        sys::showError(lezing.fout);
        return std::nullopt;
    }
    const CaoBestandInhoud& inhoud = *lezing.inhoud;
    // A column absent from the file counts as 0.0 in the check below.
    const auto getal = [&](const char* kolom) {
        const data::Value* w = inhoud.waarde(QLatin1String(kolom));
        return w ? w->toDouble() : 0.0;
    };
    if (!RegelingGeldig(getal("FULLTIMEUREN"), getal("GELDIGVAN"), getal("GELDIGTOT"))) {
        return std::nullopt;
    }
    // The CAONAAM column's length from the data set; it stays 0 when that column is not listed.
    int naamLengte = 0;
    for (const CaoKolom& k : kolommen) {
        if (k.naam == QLatin1String("CAONAAM")) {
            naamLengte = k.lengte;
        }
    }
    // UniekeCaoNaam gets the name test and the column length; the name it returns is both stored
    // and given back to the caller.
    const QString naam = UniekeCaoNaam(inhoud.naam, NaamBestaat, naamLengte);

    cao.insert();
    const auto vul = [&] {
        for (const auto& [kolom, waarde] : inhoud.waarden) {
            cao.fieldByName(kolom).setValue(waarde);
        }
        // Set after the loop, so the unique name replaces any CAONAAM value copied from the file.
        cao.fieldByName(QStringLiteral("CAONAAM")).setAsString(naam);
    };
    // true: an import row the database refused is dropped from the cache instead of waiting there.
    if (!PostEnBewaar(cao, vul, true)) {
        return std::nullopt;
    }
    return naam;
}
