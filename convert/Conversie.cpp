/*
 * Converts the old Paradox tables of a source folder into the Firebird database KV.KDB, either
 * into a fresh copy of a template or added to an existing file. Start first checks the folders and
 * connects through PrepareConversion, then runs the nine steps in one transaction, commits and,
 * for a new file, moves the temporary copy into place; an exception rolls everything back through
 * Herstel, which also removes that copy. The employee step fills nummers_ (old record number to
 * new employee number), which every detail step reads through PerWerknemer, and the CAO step fills
 * caoNummers_ for the assignment step, so the steps must run in this order. Progress is a
 * percentage built from per-step shares, and each report hands control to the window, where a stop
 * request becomes an exception at the next check.
 */
#include "convert/Conversie.h"

#include "convert/ULogin.h"
#include "core/basis/KVRegistry.h"
#include "core/cao/CaoScherm.h"
#include "fb/DateTimeSerial.h"
#include "fb/FbError.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "paradox/BdeAliases.h"
#include "paradox/FileNames.h"
#include "paradox/ParadoxError.h"
#include "paradox/ParadoxTable.h"
#include "system/Clock.h"
#include "system/Dialogs.h"
#include "system/FileCopy.h"
#include "system/FileRemove.h"
#include "system/Folders.h"
#include "system/MessageText.h"
#include "system/ShowException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <ibase.h>
#include <iberror.h>
#include <limits>
#include <unordered_set>

namespace {

// The employee table. Finding it, in any case, is what marks a folder as a source in
// PrepareConversion and FindBdeAliasPath, and its Recordnummer is the key every detail table links
// to.
const QString kWerknemers = QStringLiteral("Werkneme.db");
// A new file is made under this name beside the target and takes the target's name only
// when the conversion has been committed.
const QString kTijdelijk = QStringLiteral("KV.KDB.conversie");
// Joins the parts of a natural key in Natuurlijk, so that Jan plus sen and Jans plus en give
// different keys instead of the same run of letters.
const QChar kScheiding(0x1F);
// A report is forced after this many written rows even when the percentage has not moved, so one
// employee with many day rows still lets the window answer and a stop take effect.
constexpr int kRijenPerMelding = 250;
// Appended to the warning shown for each employee skipped as a duplicate; its leading \n\r matches
// the line breaks used in that warning.
const QString kSamengevoegd = QStringLiteral(
    "\n\rDe aanstellingen, NAW-gegevens, verlof, ziekte, dagen en CAO-verlofregelingen van deze "
    "werknemer worden samengevoegd met die van de eerder toegevoegde werknemer.");
// ToonOntbrekendeRegelingen lists at most this many names and counts the rest.
constexpr qsizetype kMaxNamenInMelding = 40;
// The rows of one kind that the closing notice names as examples.
constexpr qsizetype kVoorbeeldenPerWeglating = 3;

// A column name from the system tables, quoted (NUMMER has a column OFFSET, a reserved word).
QString Quote(const QString& naam) {
    // Doubles any embedded quote and wraps the whole name: OFFSET becomes "OFFSET", and a name a"b
    // would become "a""b".
    return QLatin1Char('"') + QString(naam).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The placeholder list of an INSERT: n = 3 gives "?, ?, ?", and n = 0 gives an empty string.
QString Vraagtekens(qsizetype n) {
    QStringList tekens;
    for (qsizetype i = 0; i < n; ++i) {
        tekens.append(QStringLiteral("?"));
    }
    return tekens.join(QStringLiteral(", "));
}

// Why the run stopped, for the user: a database error that the Firebird layer does not explain
// (a value the target column refuses) gets a Dutch cause naming the column or value the
// engine names, with the engine's own text below it.
QString Oorzaak(const std::exception& e) {
    // Anything that is not an fb::Error, or one whose cause the Firebird layer already classifies,
    // keeps the general text from sys::errorText.
    const auto* fout = dynamic_cast<const fb::Error*>(&e);
    if (fout == nullptr || fout->cause() != fb::Cause::Other) {
        return sys::errorText(e);
    }
    QString oorzaak;
    // The cause sentence is chosen by the first matching ISC code in this order; an error carrying
    // none of these codes gets the general refusal.
    if (fout->hasCode(isc_convert_error)) {
        oorzaak = QStringLiteral("Een waarde uit deze rij past niet bij het soort gegeven van de "
                                 "kolom in het databestand");
    } else if (fout->hasCode(isc_arith_except)) {
        oorzaak = QStringLiteral("Een waarde uit deze rij is te groot of te lang voor de kolom in "
                                 "het databestand");
    } else if (fout->hasCode(isc_not_valid) || fout->hasCode(isc_check_constraint)) {
        oorzaak = QStringLiteral("Een waarde uit deze rij ontbreekt of is niet toegestaan in de "
                                 "kolom van het databestand");
    } else {
        oorzaak = QStringLiteral("Het databestand weigert de gegevens van deze rij");
    }
    // The engine's message may span several lines: empty lines are dropped, carriage returns
    // removed and the rest joined with spaces, so the patterns below can match across former line
    // breaks and the dialog shows the message as one line.
    const QString melding = fout->message()
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                .replaceInStrings(QStringLiteral("\r"), QString())
                                .join(QLatin1Char(' '));
    // Matches a qualified column name, quoted or not, such as column "VERLOF"."JAAR"; being
    // static, both patterns are compiled once for all calls.
    static const QRegularExpression kolom(
        QStringLiteral("column \"?([A-Za-z0-9_$]+)\"?\\.\"?([A-Za-z0-9_$]+)\"?"));
    static const QRegularExpression waarde(QStringLiteral("from string \"([^\"]*)\""));
    // A named column wins over a named value, and the column is given before its table: the
    // example above yields " (kolom JAAR van tabel VERLOF)".
    if (const auto k = kolom.match(melding); k.hasMatch()) {
        oorzaak += QStringLiteral(" (kolom %1 van tabel %2)").arg(k.captured(2), k.captured(1));
    } else if (const auto w = waarde.match(melding); w.hasMatch()) {
        oorzaak += QStringLiteral(" (de waarde %1)").arg(sys::quoted(w.captured(1), 80));
    }
    return oorzaak + QStringLiteral(".\n(Melding van de database: ") +
           sys::quotedText(melding, 600) + QLatin1Char(')');
}

// The numbers the program takes in a column, both ends included.
struct Bereik {
    double min = 0;
    double max = 0;
};

// The calculations count hours in whole minutes of 32 bits: an hours value beyond this would
// be cut off there. Also the bound of an arrangement's hours the wizard leaves open.
constexpr double kUren = std::numeric_limits<std::int32_t>::max() / 60;
// The largest 32-bit integer, 2147483647; the NUMMER columns below take -kInteger - 1 to kInteger,
// the full signed 32-bit range. kUren above is an integer division, 2147483647 / 60 = 35791394,
// made before it becomes a double.
constexpr double kInteger = std::numeric_limits<std::int32_t>::max();
// A run of sick days lasts no longer than the dates the database holds (1-1-0001 to
// 31-12-9999).
constexpr double kDagen = 3652059;

// Where the program's own pages set no limit, the meaning of the column does.
struct VasteGrens {
    // Table and column names are compared exactly, in the upper case the target database uses.
    const char* tabel;
    const char* kolom;
    Bereik bereik;
};
// Searched one entry at a time by BereikVan; outside CAO, a column not listed here gets no range
// check at all.
constexpr VasteGrens kGrenzen[] = {
    // Hours per week: a week has 168.
    {"AANSTELLINGEN", "CONTRACTUREN", {0, 168}},
    {"AANSTELLINGEN", "FLEXUREN", {0, 168}},
    // Weeks: a new appointment gets up to 13 from the options; a roster that is not 1 to 8
    // weeks long is told where the program meets it.
    {"AANSTELLINGEN", "ROOSTERDUUR", {0, 13}},
    {"VERLOF", "JAAR", {1, 9999}},
    // Balances and supplements may be below zero.
    {"VERLOF", "TEGOEDVERLOFUREN", {-kUren, kUren}},
    {"VERLOF", "VERLOFTOESLAG", {-kUren, kUren}},
    {"VERLOF", "UITBETAALDEATV", {-kUren, kUren}},
    {"VERLOF", "UITBETAALDVERLOF", {-kUren, kUren}},
    {"VERLOF", "ZIEKTEDAGENTOT1JAN", {0, kDagen}},
    // A set of 16 bits, signed or not.
    {"VERLOF", "GRONDSLAG", {-32768, 65535}},
    // A kind of time the program does not know is passed over where it reads the days.
    {"DAG", "TIJDSOORT", {-32768, 32767}},
    {"NUMMER", "WERKNEMERNUMMER", {-kInteger - 1, kInteger}},
    {"NUMMER", "CAONUMMER", {-kInteger - 1, kInteger}},
    {"NUMMER", "TAAKNUMMER", {-kInteger - 1, kInteger}},
    {"NUMMER", "OFFSET", {-kInteger - 1, kInteger}},
};

// The numbers the program takes in `kolom` of `tabel`: an arrangement's as the wizard's pages
// (and so the import of an exchange file) take them, the others from the table above. None
// for a column that holds no number.
std::optional<Bereik> BereikVan(const QString& tabel, const QString& kolom) {
    // Arrangement columns take their limits from the field rules of the CAO pages. A rule that
    // sets only one end gets the other from plus or minus kUren, so a rule with min 0 and no max
    // gives 0 to 35791394.
    if (tabel == QLatin1String("CAO")) {
        const CaoVeldregel* regel = CaoVeldregelVoor(kolom);
        // A column without a rule, or one entered as text or as a date, is not range-checked.
        if (regel == nullptr || regel->invoer == CaoInvoer::Tekst ||
            regel->invoer == CaoInvoer::Datum) {
            return std::nullopt;
        }
        return Bereik{regel->min.value_or(-kUren), regel->max.value_or(kUren)};
    }
    for (const VasteGrens& g : kGrenzen) {
        if (tabel == QLatin1String(g.tabel) && kolom == QLatin1String(g.kolom)) {
            return g.bereik;
        }
    }
    return std::nullopt;
}

// Writes a number the Dutch way for the refusal message, with up to 16 significant digits and a
// decimal comma: 168.5 becomes "168,5" and 168 stays "168".
QString Kommagetal(double getal) {
    return QString::number(getal, 'g', 16).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The value of a field of an old row, a number refused (naming the table, the row and the
// field) when the program would not take it in the column `bereik` belongs to.
fb::Value Waarde(const paradox::Table& oud, int rij, int veld,
                 const std::optional<Bereik>& bereik) {
    fb::Value waarde = oud.value(rij, veld);
    // Only numeric values are checked; text, dates, nulls and any value whose column has no range
    // pass unchanged.
    if (!bereik || !waarde.isNumber()) {
        return waarde;
    }
    const double getal = waarde.toDouble();
    // Both ends are allowed: with CONTRACTUREN at 0 to 168, 168 passes and 168,5 stops the run.
    // The row is reported 1-based, so row index 4 appears as rij 5.
    if (getal < bereik->min || getal > bereik->max) {
        throw paradox::Error(
            QStringLiteral("Veld \"") + oud.fields()[static_cast<std::size_t>(veld)].name +
            QStringLiteral("\" van tabel ") + oud.name() +
            QStringLiteral(" bevat in rij %1 het getal %2; verwacht is een getal van %3 tot en "
                           "met %4.")
                .arg(rij + 1)
                .arg(Kommagetal(getal), Kommagetal(bereik->min), Kommagetal(bereik->max)));
    }
    return waarde;
}

// A value read "as a date": an empty one is day 0 (30 December 1899).
fb::Value AlsDatum(const fb::Value& v) {
    // The fraction, the time of day, is dropped: a serial of 40000.75 becomes the date of day
    // 40000.
    return fb::Value::date(v.isNull() ? 0.0 : std::floor(v.toDouble()));
}

long long Sleutel(const fb::Value& recordnummer) {
    // Record numbers arrive as doubles and are rounded to the nearest integer, so 12.0 and 11.9999
    // both key as 12. nummers_ and PerWerknemer's bookkeeping share this key.
    return std::llround(recordnummer.toDouble());
}

QString KortDatum(const fb::Value& datum) {
    // Used only in the duplicate warning; a null date shows as nothing.
    return datum.isNull()
               ? QString()
               : fb::serialToDate(datum.toDouble()).toString(QStringLiteral("dd-MM-yyyy"));
}

QString Natuurlijk(const QString& naam, const QString& voornaam, double geboortedatum) {
    // The birth date serial is floored, so two entries of the same day with different times of day
    // still give the same key.
    return naam + kScheiding + voornaam + kScheiding +
           QString::number(static_cast<long long>(std::floor(geboortedatum)));
}

} // namespace

// Reads the alias ZMWIN from KV.ini in the program folder. When the alias is absent it returns
// false and leaves map untouched. When the alias path is empty or holds no employee table, map is
// cleared and it returns false. Otherwise map holds the path.
bool FindBdeAliasPath(QString& map) {
    const paradox::BdeAliases aliassen(sys::programFolder() + QStringLiteral("/KV.ini"));
    const std::optional<QString> pad = aliassen.path(QStringLiteral("ZMWIN"));
    if (!pad) {
        return false;
    }
    map = *pad;
    if (map.isEmpty() || paradox::findIgnoringCase(map, kWerknemers).isEmpty()) {
        map.clear();
    }
    return !map.isEmpty();
}

TConversie::TConversie(Voortgang voortgang)
    : voortgang_(std::move(voortgang)) {}

TConversie::~TConversie() {
    // If a transaction or connection is still open when the object goes, Herstel rolls it back and
    // discards a temporary file this run made. After Start has returned, both are already closed.
    if (tx_ || IBDatabase1.isConnected()) {
        Herstel();
    }
}

// ---------------------------------------------------------------------------------------
// Run

bool TConversie::Start(const QString& bronmap, const QString& doelmap, int aanmaken) {
    // PrepareConversion shows its own message for every refusal, so a false here needs no further
    // text.
    if (!PrepareConversion(bronmap, doelmap, aanmaken)) {
        return false;
    }
    try {
        // All nine steps write in this single transaction: nothing becomes part of the file until
        // the commit below, and any throw undoes every step.
        tx_ = std::make_unique<fb::Transaction>(IBDatabase1);
        tx_->start();
        // Each step adds its share to ProgressTotal: 4 for each of eight steps and 64 for the
        // days, 96 in all, so the bar stands at 96 when the commit phase sets it to 100.
        BWerknemerClick();
        BAanstellingenClick();
        BnawClick();
        BVerlofClick();
        BZiekClick();
        BDagClick();
        BCaoClick();
        BCaoLijstClick();
        BNumberClick();
        // A failure of the commit or of the rename is reported at this place, not at the last row
        // written.
        plaats_ = QStringLiteral("het vastleggen");
        ProgressTotal = 100;
        Meld(true);
        tx_->commit();
        // Released before disconnecting, so that Herstel and the destructor find no open
        // transaction.
        tx_.reset();
        IBDatabase1.disconnect();
        if (nieuwGemaakt_) {
            // Committed and closed: only now does the new file carry the target's name, in
            // the place of the old file in one step.
            NeemDoelnaamAan();
            nieuwGemaakt_ = false;
            OnthoudRecentBestand(doelbestand_);
        }
    } catch (const std::exception& e) {
        // The cause, the place and whether a new file was being made are read before Herstel,
        // which clears nieuwGemaakt_ and reports progress 0 to the window.
        const QString fout = Oorzaak(e);
        const QString waar = plaats_;
        const bool nieuw = nieuwGemaakt_;
        Herstel();
        // A stop gives only the place; otherwise the cause follows. A refused day value, for
        // example, reads "De conversie is afgebroken bij DAG.db, rij 17 (werknemer met
        // Recordnummer 5):", then the cause, then what happened to the file.
        QString tekst = stoppen_ ? QStringLiteral("De conversie is gestopt omdat het programma "
                                                  "beëindigd wordt")
                                 : QStringLiteral("De conversie is afgebroken");
        if (!waar.isEmpty()) {
            tekst += QStringLiteral(" bij ") + waar;
        }
        tekst +=
            stoppen_ ? QStringLiteral(".\n") : QStringLiteral(":\n") + fout + QLatin1Char('\n');
        // For a new file nothing was put in place, and a file that already has the target name is
        // still as it was. In add mode the rollback means nothing was added.
        tekst += nieuw ? QString(QStringLiteral("Het nieuwe databestand ") + doelbestand_ +
                                 QStringLiteral(" is niet gemaakt.") +
                                 (QFileInfo::exists(doelbestand_)
                                      ? QStringLiteral(" Het bestaande bestand is niet veranderd.")
                                      : QString()))
                       : QStringLiteral("Er is niets aan ") + doelbestand_ +
                             QStringLiteral(" toegevoegd.");
        if (stoppen_) {
            // Nobody is there to answer a message now.
            std::fprintf(stderr, "%s\n", tekst.toLocal8Bit().constData());
        } else {
            sys::dialogs().messageDlg(tekst, sys::MessageKind::Error, sys::Button::Ok);
        }
        return false;
    }
    // Reached only after a successful commit: the notice of missing arrangements comes first, then
    // the closing message with the skipped rows.
    ToonOntbrekendeRegelingen();
    sys::dialogs().messageDlg(QStringLiteral("De conversie is afgerond.") + Weglatingen(),
                              sys::MessageKind::Information, sys::Button::Ok);
    return true;
}

void TConversie::NeemDoelnaamAan() {
    QString reden;
    // An existing target is replaced by the temporary copy in one call; without a target the copy
    // is simply renamed. Either failure throws, so Start's catch removes the copy and reports that
    // the new file was not made.
    if (QFileInfo::exists(doelbestand_)) {
        const sys::RemoveResult vervangen = sys::replaceFileUnlessInUse(doelbestand_, tijdelijk_);
        if (!vervangen.ok()) {
            reden = vervangen.status == sys::RemoveResult::Status::InUse
                        ? QStringLiteral("het bestaande bestand is in gebruik bij een ander "
                                         "programma.")
                        : vervangen.error;
        }
    } else if (QFile nieuw(tijdelijk_); !nieuw.rename(doelbestand_)) {
        reden = nieuw.errorString();
    }
    if (!reden.isEmpty()) {
        throw fb::Error(QStringLiteral("Het nieuwe databestand kon de naam ") + doelbestand_ +
                        QStringLiteral(" niet krijgen: ") + reden);
    }
}

void TConversie::Herstel() {
    if (tx_) {
        try {
            tx_->rollback();
        } catch (const std::exception&) {
            // The connection goes next, which ends the transaction anyway.
        }
        tx_.reset();
    }
    IBDatabase1.disconnect();
    if (nieuwGemaakt_) {
        // Made by this run from the template: nothing of it is worth keeping.
        QFile::remove(tijdelijk_);
        nieuwGemaakt_ = false;
    }
    // Sets the bar back to 0 and forces a report. With tx_ already gone, the stop check inside
    // Meld cannot throw here.
    ProgressTotal = 0;
    Meld(true);
}

bool TConversie::PrepareConversion(const QString& bronmap, const QString& doelmap, int aanmaken) {
    // All per-run state is cleared, so one object can run Start again; a stop requested before
    // this point is forgotten.
    nieuwGemaakt_ = false;
    stoppen_ = false;
    oud_.clear();
    nummers_.clear();
    caoNummers_.clear();
    ontbrekend_.clear();
    weggelaten_.clear();
    plaats_.clear();
    auto& dialogen = sys::dialogs();

    // The source folder must hold the employee table, in any case; nothing else in it is checked
    // here.
    if (paradox::findIgnoringCase(bronmap, kWerknemers).isEmpty()) {
        dialogen.messageDlg(QStringLiteral("Te converteren Kervamo bestanden niet gevonden"),
                            sys::MessageKind::Error, sys::Button::Ok);
        return false;
    }
    if (doelmap.trimmed().isEmpty()) {
        dialogen.messageDlg(QStringLiteral("Kies de map waar het databestand KV.KDB staat of "
                                           "gecreëerd moet worden."),
                            sys::MessageKind::Error, sys::Button::Ok);
        return false;
    }
    const QString datastruc = sys::programFolder() + QStringLiteral("/DATASTRUC");
    // The template is looked up without regard to case. When it is not found the default path is
    // kept, so the copy failure below can report it as missing.
    QString sjabloon = paradox::findIgnoringCase(datastruc, QStringLiteral("DATASTRUC_KV.KDB"));
    if (sjabloon.isEmpty()) {
        sjabloon = datastruc + QStringLiteral("/DATASTRUC_KV.KDB");
    }
    sjabloon = QFileInfo(sjabloon).absoluteFilePath();

    // The folder is made when it is missing (one level), in both modes.
    if (!QFileInfo(doelmap).isDir()) {
        // If mkdir fails, the problem shows up below: in new mode the copy fails, and in add mode
        // the target is not found.
        QDir().mkdir(doelmap);
    }
    // A file that differs from "KV.KDB" only in case is the same file to the user.
    const QString bestaand = paradox::findIgnoringCase(doelmap, QStringLiteral("KV.KDB"));
    // Made absolute so that the messages and the recent-files entry show a full path.
    doelbestand_ = QFileInfo(bestaand.isEmpty() ? doelmap + QStringLiteral("/KV.KDB") : bestaand)
                       .absoluteFilePath();
    const bool bestaat = QFileInfo(doelbestand_).isFile();
    // The temporary file sits in the target folder, so the later replace or rename stays within
    // one folder.
    tijdelijk_ = QFileInfo(QDir(doelmap).filePath(kTijdelijk)).absoluteFilePath();

    // A conversion that was killed half-way left its new file behind: it goes now, unless
    // another conversion is still working in it.
    if (QFileInfo::exists(tijdelijk_)) {
        const sys::RemoveResult weg = sys::removeFileUnlessInUse(tijdelijk_);
        if (!weg.ok()) {
            dialogen.messageDlg(
                QStringLiteral("Het tijdelijke bestand ") + tijdelijk_ +
                    QStringLiteral(" van een eerdere conversie kon niet gewist worden.\n") +
                    (weg.status == sys::RemoveResult::Status::InUse
                         ? QStringLiteral("Er loopt al een conversie naar deze map.")
                         : weg.error),
                sys::MessageKind::Error, sys::Button::Ok);
            return false;
        }
    }

    // In new mode an existing file needs a Yes from the user (No and Cancel both end the run) and
    // must not be in use. The template is then copied to the temporary name, never over the
    // target.
    if (aanmaken == AanmakenNieuw) {
        if (bestaat) {
            if (dialogen.messageDlg(QStringLiteral("Bestand ") + doelbestand_ +
                                        QStringLiteral(" bestaat al. Mag deze gewist worden?"),
                                    sys::MessageKind::Warning,
                                    sys::Button::Yes | sys::Button::No | sys::Button::Cancel) !=
                sys::Button::Yes) {
                return false;
            }
            // The old file stays until the new one is complete and takes its place, so a run
            // that fails, is stopped or is killed leaves it as it was. One that a database
            // server or another program has open is not replaced at all.
            const sys::RemoveResult weg = sys::checkFileNotInUse(doelbestand_);
            if (!weg.ok()) {
                const QString reden =
                    weg.status == sys::RemoveResult::Status::InUse
                        ? QStringLiteral("Het bestand is in gebruik bij een ander programma.")
                        : weg.error;
                dialogen.messageDlg(QStringLiteral("Bestand ") + doelbestand_ +
                                        QStringLiteral(" kon niet gewist worden.\n") + reden,
                                    sys::MessageKind::Error, sys::Button::Ok);
                return false;
            }
        }
        const sys::CopyResult kopie =
            sys::copyFile(sjabloon, tijdelijk_, sys::CopyMode::Overwrite, true);
        if (!kopie.ok()) {
            QString reden = kopie.error;
            if (kopie.status == sys::CopyResult::Status::SourceInUse) {
                reden =
                    QStringLiteral("Het sjabloon ") + sjabloon + QStringLiteral(" is in gebruik.");
            } else if (!QFileInfo::exists(sjabloon)) {
                reden = QStringLiteral("Het sjabloon ") + sjabloon + QStringLiteral(" ontbreekt.");
            }
            dialogen.messageDlg(QStringLiteral("Het bestand ") + doelbestand_ +
                                    QStringLiteral(" kon niet gemaakt worden.\n") + reden,
                                sys::MessageKind::Error, sys::Button::Ok);
            return false;
        }
        // From here on, every failure path removes the temporary copy: the failed login below,
        // Herstel and the destructor.
        nieuwGemaakt_ = true;
    } else if (!bestaat) {
        dialogen.messageDlg(QStringLiteral("Bestand ") + doelbestand_ +
                                QStringLiteral(" niet gevonden. Data kan niet toegevoegd worden"),
                            sys::MessageKind::Warning, sys::Button::Cancel);
        return false;
    }

    bronmap_ = bronmap;
    // A new file joins the recent files once it carries its name.
    if (!ConnectAsSysdba(IBDatabase1, nieuwGemaakt_ ? tijdelijk_ : doelbestand_, !nieuwGemaakt_)) {
        dialogen.messageBox(QStringLiteral("Login niet geslaagd."), QStringLiteral("Foutmelding"),
                            sys::Button::Ok, sys::MessageKind::Error);
        if (nieuwGemaakt_) {
            QFile::remove(tijdelijk_); // an empty copy of the template, made for this run only
            nieuwGemaakt_ = false;
        }
        return false;
    }
    ProgressTotal = 0;
    Meld(true);
    // Reports 0 before the steps; the result is whether the connection is actually open.
    return IBDatabase1.isConnected();
}

// ---------------------------------------------------------------------------------------
// Helpers of the steps

paradox::Table& TConversie::Oud(const QString& naam) {
    // Tables are cached by lower-cased name, so "CAO.db" and "cao.db" share one read, and the
    // steps that reuse Werkneme.db do not read it again. plaats_ names a table only on its first
    // read.
    auto& tabel = oud_[naam.toLower()];
    if (!tabel) {
        plaats_ = QStringLiteral("het lezen van ") + naam;
        // A large table takes a while: the window keeps answering, and a stop ends the read.
        tabel = std::make_unique<paradox::Table>(bronmap_, naam, [this] { Meld(true); });
    }
    return *tabel;
}

// Gives the new employee number for an old record number, or nothing when that number is null or
// no employee row was mapped to it.
std::optional<int> TConversie::Doelnummer(const fb::Value& recordnummer) const {
    if (recordnummer.isNull()) {
        return std::nullopt;
    }
    const auto gevonden = nummers_.find(Sleutel(recordnummer));
    if (gevonden == nummers_.end()) {
        return std::nullopt;
    }
    return gevonden->second;
}

void TConversie::Koppel(const fb::Value& recordnummer, int nummer) {
    if (!recordnummer.isNull()) {
        // try_emplace keeps the first mapping, so a later employee row with the same record number
        // cannot redirect details already tied to the first one.
        nummers_.try_emplace(Sleutel(recordnummer), nummer);
    }
}

QStringList TConversie::Kolommen(const QString& tabel) {
    // Returns the target columns in their defined order, trimmed of the padding the system table
    // stores. The table name must be given as stored, which is upper case at every call here.
    fb::Statement s(*tx_,
                    QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                   "WHERE RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION"));
    s.execute({tabel});
    QStringList namen;
    while (s.fetch()) {
        namen.append(s.value(0).toString());
    }
    if (namen.isEmpty()) {
        throw fb::Error(QStringLiteral("De tabel ") + tabel +
                        QStringLiteral(" ontbreekt in het databestand."));
    }
    return namen;
}

fb::Value TConversie::Tijdstempel(const paradox::Table& oud, int veld, int rij) const {
    // A negative field index means the old table has no TijdStempel field; every row then gets the
    // time of the conversion.
    if (veld >= 0) {
        return oud.value(rij, veld);
    }
    return fb::Value::timestamp(fb::dateTimeToSerial(sys::now()));
}

void TConversie::BeginStap(double aandeel, int rijen) {
    // A table without rows adds its whole share at once (and divides nothing by zero).
    if (rijen <= 0) {
        // With rows, each row or employee later adds aandeel / rijen: 64 over 1000 employees is
        // 0.064 each.
        ProgressStep = 0;
        ProgressTotal += aandeel;
        Meld(false);
    } else {
        ProgressStep = aandeel / rijen;
    }
}

void TConversie::Verder() {
    // Adds the step size set by BeginStap; a report follows only when Meld finds a reason for one.
    ProgressTotal += ProgressStep;
    Meld(false);
}

void TConversie::Bijwerken() {
    // Counts written rows since the last report; reaching kRijenPerMelding forces one.
    if (++sindsMelding_ >= kRijenPerMelding) {
        Meld(true);
    }
}

void TConversie::Meld(bool altijd) {
    // The percentage is truncated, so 3.97 is reported as 3.
    const int procent = static_cast<int>(ProgressTotal);
    // An unforced report is skipped when the whole percentage is unchanged and fewer than
    // kRijenPerMelding rows went by; the stop check runs in both cases.
    if (!altijd && procent == gemeld_ && sindsMelding_ < kRijenPerMelding) {
        StopAlsGevraagd();
        return;
    }
    gemeld_ = procent;
    sindsMelding_ = 0;
    if (voortgang_) {
        voortgang_(procent); // the window takes its input here, a stop among it
    }
    StopAlsGevraagd();
}

void TConversie::Stoppen() {
    // Only sets the flag. The run ends at the next check, which throws only while a transaction is
    // open, so a stop before the steps or after the commit does nothing.
    stoppen_ = true;
}

void TConversie::StopAlsGevraagd() const {
    if (stoppen_ && tx_) {
        // The exception travels up through the current step to Start's catch, whose stop branch
        // does not show this text.
        throw std::runtime_error("gestopt");
    }
}

void TConversie::PerWerknemer(const QString& tabel, const QString& koppelveld, double aandeel,
                              const std::function<void(int nummer, int werknemer, int rij)>& rij) {
    // Both tables come from the Oud cache. Progress moves per employee row, not per detail row.
    paradox::Table& werknemers = Oud(kWerknemers);
    paradox::Table& detail = Oud(tabel);
    const int recordnummer = werknemers.requireField(QStringLiteral("Recordnummer"));
    const int koppeling = detail.requireField(koppelveld);
    BeginStap(aandeel, werknemers.rowCount());
    // gedaan holds each record number whose details are already written; overgenomen marks each
    // detail row written, for the two counts of skipped rows.
    std::unordered_set<long long> gedaan;
    std::vector<bool> overgenomen(static_cast<std::size_t>(detail.rowCount()), false);
    const QString inWerknemers = QStringLiteral(" als Recordnummer in ") + kWerknemers;
    Weglating dubbel{tabel,
                     QStringLiteral("alleen bij de eerste werknemer met hun ") + koppelveld +
                         QStringLiteral(" gezet: dat staat meer dan eens") + inWerknemers,
                     0,
                     {}};
    for (int w = 0; w < werknemers.rowCount(); ++w) {
        const fb::Value sleutel = werknemers.value(w, recordnummer);
        const std::optional<int> nummer = Doelnummer(sleutel);
        // Details go only to the first employee row of a record number. A repeat with a known
        // number counts as a duplicate. A row without a number, null or never mapped, does nothing
        // here, and its detail rows turn up later as rows without an employee.
        if (nummer && gedaan.insert(Sleutel(sleutel)).second) {
            for (const int d : detail.rowsWhere(koppeling, sleutel)) {
                // Names the detail row and the employee for a failure message, e.g. "DAG.db, rij
                // 17 (werknemer met Recordnummer 5)".
                plaats_ = tabel + QStringLiteral(", rij %1 (werknemer met Recordnummer %2)")
                                      .arg(d + 1)
                                      .arg(sleutel.toString());
                overgenomen[static_cast<std::size_t>(d)] = true;
                rij(*nummer, w, d);
                Bijwerken();
            }
        } else if (nummer) {
            // A second employee row with this number: its details went to the first one.
            for (const int d : detail.rowsWhere(koppeling, sleutel)) {
                // These detail rows were already written for the first employee, so they are
                // counted only here, not again as rows without an employee.
                dubbel.tel(d, sleutel);
            }
        }
        Verder();
    }
    Weglating zonderWerknemer{tabel,
                              QStringLiteral("overgeslagen: hun ") + koppelveld +
                                  QStringLiteral(" is leeg of staat niet") + inWerknemers,
                              0,
                              {}};
    // Every detail row not written by now is counted with its link value, and plaats_ names the
    // row being counted.
    for (int d = 0; d < detail.rowCount(); ++d) {
        if (!overgenomen[static_cast<std::size_t>(d)]) {
            plaats_ = tabel + QStringLiteral(", rij %1").arg(d + 1);
            zonderWerknemer.tel(d, detail.value(d, koppeling));
        }
    }
    // Only non-empty counts are kept, rows without an employee ahead of duplicates, in the order
    // the steps run.
    for (Weglating* w : {&zonderWerknemer, &dubbel}) {
        if (w->aantal > 0) {
            weggelaten_.push_back(std::move(*w));
        }
    }
}

void TConversie::Weglating::tel(int rij, const fb::Value& koppeling) {
    ++aantal;
    // Only the first three rows are named: with 5 skipped rows the notice shows three entries such
    // as "rij 4: 12" and ends with "; ...".
    if (voorbeelden.size() < kVoorbeeldenPerWeglating) {
        voorbeelden.append(
            QStringLiteral("rij %1: %2")
                .arg(rij + 1)
                .arg(koppeling.isNull() ? QStringLiteral("leeg") : koppeling.toString()));
    }
}

QString TConversie::Weglatingen() const {
    QString tekst;
    for (const Weglating& w : weggelaten_) {
        // A count of 1 reads "1 rij" and larger counts read "%1 rijen", followed by the reason and
        // the examples in brackets.
        tekst += QStringLiteral("\n") + w.tabel +
                 (w.aantal == 1 ? QStringLiteral(": 1 rij ")
                                : QStringLiteral(": %1 rijen ").arg(w.aantal)) +
                 w.reden + QStringLiteral(" (") + w.voorbeelden.join(QStringLiteral("; ")) +
                 (w.aantal > w.voorbeelden.size() ? QStringLiteral("; ...") : QString()) +
                 QStringLiteral(").");
    }
    // Empty when nothing was skipped, so the closing message then ends after its first sentence.
    return tekst.isEmpty()
               ? tekst
               : QStringLiteral("\n\nRijen die niet (bij elke werknemer) zijn overgenomen:") +
                     tekst;
}

void TConversie::KopieerDetails(const QString& tabel, const QString& koppelveld,
                                const QString& doeltabel, const std::vector<Kolom>& kolommen,
                                double aandeel) {
    paradox::Table& detail = Oud(tabel);
    std::vector<int> velden;
    std::vector<std::optional<Bereik>> bereiken;
    // The first column is always the new employee number, so waarden[i + 1] holds the value for
    // kolommen[i].
    QStringList namen{QStringLiteral("WERKNEMERNUMMER")};
    for (const Kolom& k : kolommen) {
        // Each field index and range is looked up once per step, not once per row.
        velden.push_back(detail.requireField(k.veld));
        bereiken.push_back(BereikVan(doeltabel, k.kolom));
        namen.append(k.kolom);
    }
    fb::Statement insert(*tx_, QStringLiteral("INSERT INTO ") + doeltabel + QStringLiteral(" (") +
                                   namen.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                   Vraagtekens(namen.size()) + QLatin1Char(')'));
    // Reused for every row; every slot is overwritten before each execute.
    std::vector<fb::Value> waarden(static_cast<std::size_t>(namen.size()));
    PerWerknemer(tabel, koppelveld, aandeel, [&](int nummer, int, int rij) {
        waarden[0] = nummer;
        for (std::size_t i = 0; i < velden.size(); ++i) {
            waarden[i + 1] = Waarde(detail, rij, velden[i], bereiken[i]);
        }
        insert.execute(waarden);
    });
}

// ---------------------------------------------------------------------------------------
// The nine steps

void TConversie::BWerknemerClick() {
    paradox::Table& oud = Oud(kWerknemers);
    // With no rows the step's whole share is added at once and nothing else happens, not even the
    // loading of existing keys.
    BeginStap(4.0, oud.rowCount());
    if (oud.rowCount() == 0) {
        return;
    }
    const int recordnummer = oud.requireField(QStringLiteral("Recordnummer"));
    const int naam = oud.requireField(QStringLiteral("Naam"));
    const int voornaam = oud.requireField(QStringLiteral("Voornaam"));
    const int geboortedatum = oud.requireField(QStringLiteral("Geboortedatum"));
    std::vector<std::pair<QString, int>> velden{
        {QStringLiteral("NAAM"), naam},
        {QStringLiteral("VOORNAAM"), voornaam},
        {QStringLiteral("SOFINUMMER"), oud.requireField(QStringLiteral("Sofinummer"))},
        {QStringLiteral("GEBOORTEDATUM"), geboortedatum},
        {QStringLiteral("GESLACHT"), oud.requireField(QStringLiteral("Geslacht"))},
    };
    // These fields are optional in the old table and copied only where present, into a column of
    // the same name in upper case.
    for (const QString& extra :
         {QStringLiteral("Afdeling"), QStringLiteral("Label"), QStringLiteral("Indiensttreding")}) {
        if (const int veld = oud.fieldIndex(extra); veld >= 0) {
            velden.emplace_back(extra.toUpper(), veld);
        }
    }
    QStringList kolommen;
    for (const auto& [kolom, veld] : velden) {
        kolommen.append(kolom);
    }
    // The number 0 makes the database hand out a new one.
    fb::Statement insert(*tx_, QStringLiteral("INSERT INTO WERKNEMER (WERKNEMERNUMMER, ") +
                                   kolommen.join(QStringLiteral(", ")) +
                                   QStringLiteral(") VALUES (0, ") + Vraagtekens(kolommen.size()) +
                                   QStringLiteral(") RETURNING WERKNEMERNUMMER"));

    // The natural keys (name, first name, birth date) of the employees already in the file,
    // the first one of each.
    QHash<QString, int> sleutels;
    {
        // Only employees whose name, first name and birth date are all non-null enter the key
        // table.
        fb::Statement s(*tx_,
                        QStringLiteral("SELECT NAAM, VOORNAAM, GEBOORTEDATUM, WERKNEMERNUMMER "
                                       "FROM WERKNEMER ORDER BY WERKNEMERNUMMER"));
        s.execute();
        while (s.fetch()) {
            if (!s.value(0).isNull() && !s.value(1).isNull() && !s.value(2).isNull()) {
                sleutels.insert(
                    Natuurlijk(s.value(0).toString(), s.value(1).toString(), s.value(2).toDouble()),
                    s.value(3).toInt());
            }
        }
    }
    std::vector<fb::Value> waarden(velden.size());
    for (int r = 0; r < oud.rowCount(); ++r) {
        plaats_ = kWerknemers + QStringLiteral(", rij %1").arg(r + 1);
        const QString n = oud.value(r, naam).toString();
        const QString v = oud.value(r, voornaam).toString();
        const fb::Value g = oud.value(r, geboortedatum);
        const fb::Value oudNummer = oud.value(r, recordnummer);
        // Without a whole key an employee cannot be told apart from another: it is never
        // taken for a duplicate.
        const bool heelSleutel = !n.isEmpty() && !v.isEmpty() && !g.isNull();
        // A row missing any of the three parts gets an empty key and is always inserted as a new
        // employee.
        const QString sleutel = heelSleutel ? Natuurlijk(n, v, g.toDouble()) : QString();
        if (heelSleutel && sleutels.contains(sleutel)) {
            // The warning is shown for each duplicate row and waits for OK, so the run pauses at
            // every one.
            sys::dialogs().messageBox(
                QStringLiteral("Het toe te voegen bestand bevat een werknemer met een identieke\n\r"
                               "Naam, Voornaam, Geboortedatum combinatie als een eerder "
                               "toegevoegde\n\rwerknemer (") +
                    n + QLatin1Char(' ') + v + QLatin1Char(' ') + KortDatum(g) +
                    QStringLiteral(") . Deze werknemer wordt overgeslagen.") + kSamengevoegd,
                QStringLiteral("Foutmelding"), sys::Button::Ok, sys::MessageKind::Warning);
            // The same person: the details of this record join those of the employee the
            // key found (converted earlier in this run or already in the file). Its days may
            // get rows of the older edition: like every writer of an employee's days, the
            // conversion holds the employee's row until it ends, so that no user saves those
            // days in between.
            const int bestaand = sleutels.value(sleutel);
            // The lock is taken in the run's transaction and released by its commit or rollback.
            fb::selectRow(*tx_,
                          QStringLiteral("select WERKNEMERNUMMER from WERKNEMER where "
                                         "WERKNEMERNUMMER = ? with lock"),
                          {bestaand});
            // The old record number now maps to the existing employee, so PerWerknemer merges its
            // details into that one. No new row is written, so Bijwerken is not called.
            Koppel(oudNummer, bestaand);
        } else {
            for (std::size_t i = 0; i < velden.size(); ++i) {
                waarden[i] = oud.value(r, velden[i].second);
            }
            insert.execute(waarden);
            // RETURNING must deliver the generated number; without it no detail row could be
            // linked to this employee.
            if (!insert.fetch()) {
                throw fb::Error(
                    QStringLiteral("Het databestand gaf de nieuwe werknemer geen nummer."));
            }
            const int nummer = insert.value(0).toInt();
            if (heelSleutel) {
                // Adding the new key lets a later row of the same source with that key be merged
                // into this employee.
                sleutels.insert(sleutel, nummer);
            }
            Koppel(oudNummer, nummer);
            Bijwerken();
        }
        // Progress moves for merged and inserted rows alike.
        Verder();
    }
}

void TConversie::BAanstellingenClick() {
    paradox::Table& oud = Oud(QStringLiteral("aanstel.db"));
    const int begin = oud.requireField(QStringLiteral("Begin Datum"));
    const int einde = oud.requireField(QStringLiteral("Einde datum"));
    const int soort = oud.requireField(QStringLiteral("Soort"));
    const int contracturen = oud.requireField(QStringLiteral("Contracturen"));
    const int flexuren = oud.requireField(QStringLiteral("Flexuren"));
    const int roosterduur = oud.requireField(QStringLiteral("Roosterduur"));
    // TijdStempel is optional: a missing field gives -1, and each row then gets the conversion
    // time.
    const int tijdstempel = oud.fieldIndex(QStringLiteral("TijdStempel"));
    // Looks up the range on each call: CONTRACTUREN and FLEXUREN take 0 to 168 and ROOSTERDUUR 0
    // to 13, so a roster of 14 weeks stops the run.
    const auto getal = [&oud](int rij, int veld, const char* kolom) {
        return Waarde(oud, rij, veld,
                      BereikVan(QStringLiteral("AANSTELLINGEN"), QString::fromLatin1(kolom)));
    };
    fb::Statement insert(*tx_,
                         QStringLiteral("INSERT INTO AANSTELLINGEN (WERKNEMERNUMMER, BEGINDATUM, "
                                        "EINDDATUM, SOORT, CONTRACTUREN, FLEXUREN, ROOSTERDUUR, "
                                        "TIJDSTEMPEL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    PerWerknemer(QStringLiteral("aanstel.db"), QStringLiteral("Werknemernummer"), 4.0,
                 [&](int nummer, int, int rij) {
                     // For example, a begin of 40000.5 with no end gives both begin and end as day
                     // 40000.
                     const fb::Value b = AlsDatum(oud.value(rij, begin));
                     const fb::Value e = oud.value(rij, einde);
                     // No end date: open-ended, which the system writes as end = begin.
                     insert.execute({nummer, b, e.isNull() ? b : AlsDatum(e), oud.value(rij, soort),
                                     getal(rij, contracturen, "CONTRACTUREN"),
                                     getal(rij, flexuren, "FLEXUREN"),
                                     getal(rij, roosterduur, "ROOSTERDUUR"),
                                     Tijdstempel(oud, tijdstempel, rij)});
                 });
}

void TConversie::BnawClick() {
    // Seven NAW fields follow the employee number, linked by Werknemernummer; none of these
    // columns has a range.
    KopieerDetails(QStringLiteral("NAW.db"), QStringLiteral("Werknemernummer"),
                   QStringLiteral("NAW"),
                   {{QStringLiteral("VOORLETTERS"), QStringLiteral("Voorletters")},
                    {QStringLiteral("TITEL"), QStringLiteral("Titel")},
                    {QStringLiteral("ADRES"), QStringLiteral("Adres")},
                    {QStringLiteral("POSTCODE"), QStringLiteral("Postcode")},
                    {QStringLiteral("PLAATS"), QStringLiteral("Plaats")},
                    {QStringLiteral("TELEFOON"), QStringLiteral("Telefoon")},
                    {QStringLiteral("EMAIL"), QStringLiteral("Email")}},
                   4.0);
}

void TConversie::BVerlofClick() {
    // Verlof rows are linked by the old employee's Recordnummer, and all seven columns are
    // range-checked from kGrenzen, so a JAAR of 0 stops the run.
    KopieerDetails(QStringLiteral("verlof.db"), QStringLiteral("Recordnummer"),
                   QStringLiteral("VERLOF"),
                   {{QStringLiteral("JAAR"), QStringLiteral("Jaar")},
                    {QStringLiteral("TEGOEDVERLOFUREN"), QStringLiteral("Tegoed verlofuren")},
                    {QStringLiteral("VERLOFTOESLAG"), QStringLiteral("Verloftoeslag")},
                    {QStringLiteral("ZIEKTEDAGENTOT1JAN"), QStringLiteral("Ziektedagen tot 1 jan")},
                    {QStringLiteral("UITBETAALDEATV"), QStringLiteral("Uitbetaalde Atv")},
                    {QStringLiteral("UITBETAALDVERLOF"), QStringLiteral("Uitbetaald verlof")},
                    {QStringLiteral("GRONDSLAG"), QStringLiteral("Grondslag")}},
                   4.0);
}

void TConversie::BZiekClick() {
    // Sick rows also link by Recordnummer; their four columns have no range.
    KopieerDetails(
        QStringLiteral("ziek.db"), QStringLiteral("Recordnummer"), QStringLiteral("ZIEK"),
        {{QStringLiteral("ZIEKMELDING"), QStringLiteral("Ziekmelding")},
         {QStringLiteral("BETERMELDING"), QStringLiteral("Betermelding")},
         {QStringLiteral("BEGINZWANGERSCHAPSVERLOF"), QStringLiteral("Zwangerschapsmelding")},
         {QStringLiteral("EINDEBEVALLINGSVERLOF"), QStringLiteral("Bevallingsmelding")}},
        4.0);
}

void TConversie::BDagClick() {
    paradox::Table& oud = Oud(QStringLiteral("DAG.db"));
    const int dag = oud.requireField(QStringLiteral("Dag"));
    const int tijdsoort = oud.requireField(QStringLiteral("Tijdsoort"));
    const int begintijd = oud.requireField(QStringLiteral("Begintijd"));
    const int eindtijd = oud.requireField(QStringLiteral("Eindtijd"));
    const int tijdstempel = oud.fieldIndex(QStringLiteral("TijdStempel"));
    fb::Statement insert(*tx_, QStringLiteral("INSERT INTO DAG (WERKNEMERNUMMER, DAG, TIJDSOORT, "
                                              "BEGINTIJD, EINDTIJD, TIJDSTEMPEL) "
                                              "VALUES (?, ?, ?, ?, ?, ?)"));
    // Looked up once: of the day columns, only TIJDSOORT is checked, against the signed 16-bit
    // range.
    const std::optional<Bereik> soortBereik =
        BereikVan(QStringLiteral("DAG"), QStringLiteral("TIJDSOORT"));
    std::vector<fb::Value> waarden(6);
    // The days carry 64 of the percentage points, the largest share.
    PerWerknemer(QStringLiteral("DAG.db"), QStringLiteral("WERKNEMERNUMMER"), 64.0,
                 [&](int nummer, int, int rij) {
                     waarden[0] = nummer;
                     waarden[1] = oud.value(rij, dag);
                     waarden[2] = Waarde(oud, rij, tijdsoort, soortBereik);
                     waarden[3] = oud.value(rij, begintijd);
                     waarden[4] = oud.value(rij, eindtijd);
                     waarden[5] = Tijdstempel(oud, tijdstempel, rij);
                     insert.execute(waarden);
                 });
}

void TConversie::BCaoClick() {
    paradox::Table& oud = Oud(QStringLiteral("CAO.db"));
    // The arrangements already in the file, by name (the first of each name).
    caoNummers_.clear();
    {
        fb::Statement s(*tx_,
                        QStringLiteral("SELECT CAONAAM, CAONUMMER FROM CAO ORDER BY CAONUMMER"));
        s.execute();
        while (s.fetch()) {
            if (!caoNummers_.contains(s.value(0).toString())) {
                caoNummers_.insert(s.value(0).toString(), s.value(1).toInt());
            }
        }
    }
    // The existing names are loaded even when CAO.db is empty, so caoNummers_ is ready for the
    // assignment step either way.
    BeginStap(4.0, oud.rowCount());
    if (oud.rowCount() == 0) {
        return;
    }
    const int caonaam = oud.requireField(QStringLiteral("CaoNaam"));
    // Copied by position: old field i goes into column i of CAO, from the second on.
    const QStringList kolommen = Kolommen(QStringLiteral("CAO"));
    const int velden = static_cast<int>(oud.fields().size());
    // An old table with more fields than CAO has columns cannot be copied by position, and this
    // stops the run.
    if (velden > kolommen.size()) {
        throw paradox::Error(
            QStringLiteral("CAO.db heeft %1 velden, de tabel CAO maar %2 kolommen.")
                .arg(velden)
                .arg(kolommen.size()));
    }
    // Column 0 receives the literal 0 so that the database assigns the number: old field 0 is
    // never read and bereiken[0] stays empty. With five fields this builds INSERT INTO CAO (c0,
    // c1, c2, c3, c4) VALUES (0, ?, ?, ?, ?) RETURNING CAONUMMER.
    QStringList namen{Quote(kolommen.front())};
    std::vector<std::optional<Bereik>> bereiken(static_cast<std::size_t>(velden));
    for (int i = 1; i < velden; ++i) {
        namen.append(Quote(kolommen[i]));
        bereiken[static_cast<std::size_t>(i)] = BereikVan(QStringLiteral("CAO"), kolommen[i]);
    }
    fb::Statement insert(*tx_, QStringLiteral("INSERT INTO CAO (") +
                                   namen.join(QStringLiteral(", ")) +
                                   QStringLiteral(") VALUES (0, ") + Vraagtekens(velden - 1) +
                                   QStringLiteral(") RETURNING CAONUMMER"));
    std::vector<fb::Value> waarden(static_cast<std::size_t>(velden - 1));
    for (int r = 0; r < oud.rowCount(); ++r) {
        plaats_ = QStringLiteral("CAO.db, rij %1").arg(r + 1);
        const QString naam = oud.value(r, caonaam).toString();
        // An empty name, or one already in the file or added earlier in this run, skips the row
        // without any count in the closing notice; Verder still moves progress.
        if (!naam.isEmpty() && !caoNummers_.contains(naam)) {
            for (int i = 1; i < velden; ++i) {
                waarden[static_cast<std::size_t>(i - 1)] =
                    Waarde(oud, r, i, bereiken[static_cast<std::size_t>(i)]);
            }
            insert.execute(waarden);
            if (!insert.fetch()) {
                throw fb::Error(
                    QStringLiteral("Het databestand gaf de nieuwe verlofregeling geen nummer."));
            }
            // The new number is kept under its name for BCaoLijstClick.
            caoNummers_.insert(naam, insert.value(0).toInt());
            Bijwerken();
        }
        Verder();
    }
}

void TConversie::BCaoLijstClick() {
    paradox::Table& werknemers = Oud(kWerknemers);
    paradox::Table& cao = Oud(QStringLiteral("CAO.db"));
    paradox::Table& lijst = Oud(QStringLiteral("caolijst.db"));
    // May be -1, in which case the list of missing arrangements records an empty name.
    const int naam = werknemers.fieldIndex(QStringLiteral("Naam"));
    const int caonummer = lijst.requireField(QStringLiteral("CAONummer"));
    const int oudCaonummer = cao.requireField(QStringLiteral("CAONummer"));
    const int caonaam = cao.requireField(QStringLiteral("CaoNaam"));

    // The assignments already in the file: an arrangement is assigned to an employee once.
    std::set<std::pair<int, int>> toegekend;
    {
        fb::Statement s(*tx_, QStringLiteral("SELECT WERKNEMERNUMMER, CAONUMMER FROM CAOLIJST"));
        s.execute();
        while (s.fetch()) {
            toegekend.emplace(s.value(0).toInt(), s.value(1).toInt());
        }
    }
    fb::Statement insert(*tx_, QStringLiteral("INSERT INTO CAOLIJST (WERKNEMERNUMMER, CAONUMMER) "
                                              "VALUES (?, ?)"));
    PerWerknemer(QStringLiteral("caolijst.db"), QStringLiteral("WerknemerRecordnummer"), 4.0,
                 [&](int nummer, int werknemer, int rij) {
                     // The old CAO number is looked up in CAO.db. When no row holds it, the
                     // employee's name is noted once and the assignment is skipped.
                     const std::vector<int>& regelingen =
                         cao.rowsWhere(oudCaonummer, lijst.value(rij, caonummer));
                     if (regelingen.empty()) {
                         const QString wie =
                             naam >= 0 ? werknemers.value(werknemer, naam).toString() : QString();
                         if (!ontbrekend_.contains(wie)) {
                             ontbrekend_.append(wie);
                         }
                         return;
                     }
                     // Only the first old row with that number counts, and it is resolved by name,
                     // so two old numbers carrying one name land on one new number.
                     const QString regeling = cao.value(regelingen.front(), caonaam).toString();
                     const auto gevonden = caoNummers_.constFind(regeling);
                     if (regeling.isEmpty() || gevonden == caoNummers_.constEnd()) {
                         return;
                     }
                     // Two old arrangements of one name lead to one new one: assigned once.
                     if (!toegekend.emplace(nummer, gevonden.value()).second) {
                         return;
                     }
                     insert.execute({nummer, gevonden.value()});
                 });
}

void TConversie::BNumberClick() {
    paradox::Table& oud = Oud(QStringLiteral("number.db"));
    BeginStap(4.0, oud.rowCount());
    if (oud.rowCount() == 0) {
        return;
    }
    // number.db is copied field for field into the first columns of NUMMER. The four number
    // columns listed in kGrenzen are range-checked, and the other columns pass as read.
    const QStringList kolommen = Kolommen(QStringLiteral("NUMMER"));
    const int velden = static_cast<int>(oud.fields().size());
    if (velden > kolommen.size()) {
        throw paradox::Error(
            QStringLiteral("number.db heeft %1 velden, de tabel NUMMER maar %2 kolommen.")
                .arg(velden)
                .arg(kolommen.size()));
    }
    QStringList namen;
    std::vector<std::optional<Bereik>> bereiken;
    for (int i = 0; i < velden; ++i) {
        namen.append(Quote(kolommen[i]));
        bereiken.push_back(BereikVan(QStringLiteral("NUMMER"), kolommen[i]));
    }
    fb::Statement insert(*tx_, QStringLiteral("INSERT INTO NUMMER (") +
                                   namen.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                   Vraagtekens(velden) + QLatin1Char(')'));
    std::vector<fb::Value> waarden(static_cast<std::size_t>(velden));
    // Every row is inserted, with no duplicate check and no Bijwerken; progress moves per row.
    for (int r = 0; r < oud.rowCount(); ++r) {
        plaats_ = QStringLiteral("number.db, rij %1").arg(r + 1);
        for (int i = 0; i < velden; ++i) {
            waarden[static_cast<std::size_t>(i)] =
                Waarde(oud, r, i, bereiken[static_cast<std::size_t>(i)]);
        }
        insert.execute(waarden);
        Verder();
    }
}

void TConversie::ToonOntbrekendeRegelingen() {
    if (ontbrekend_.isEmpty()) {
        return;
    }
    // A single name stays on the same line as the opening; several names replace the opening with
    // a list.
    QString tekst = QStringLiteral("Een der CAO-verlofregelingen niet gevonden\r\nbij werknemer ");
    if (ontbrekend_.size() == 1) {
        tekst += ontbrekend_.front();
    } else {
        tekst = QStringLiteral("Een der CAO-verlofregelingen niet gevonden\r\nbij de werknemers:");
        // At most 40 names are listed: with 45 missing, 40 are shown and "en nog 5 andere" ends
        // the notice.
        const qsizetype getoond = std::min(ontbrekend_.size(), kMaxNamenInMelding);
        for (qsizetype i = 0; i < getoond; ++i) {
            tekst += QStringLiteral("\r\n") + ontbrekend_[i];
        }
        if (ontbrekend_.size() > getoond) {
            tekst += QStringLiteral("\r\nen nog %1 andere").arg(ontbrekend_.size() - getoond);
        }
    }
    sys::dialogs().messageDlg(tekst, sys::MessageKind::Information, sys::Button::Ok);
}
