/*
 * Answers the named values that the report engine asks for in the leave card, the leave overview,
 * the day roster, the availability list, the flex-hour lists and the sickness and pregnancy
 * overviews. TRapportDataSet lets the engine walk a data::DataSet. TDMRapporten clones the central
 * module's cursors into its own sets (KoppelDatasets) and registers them with frReport1, together
 * with counting sources for the card's rows and columns and for the calendar days.
 * BereidRapportVoor must run before each run: it fixes the day range and clears the sums and the
 * sets of employee numbers that make each employee count once in a run's totals. Within each
 * report, a preparing name (VPREPAREDATA, VVERLOFBASIS, VBASISBEREKENINGEN) loads the current
 * employee's year, and the names asked after it read the state that call left behind.
 */
#include "core/rapporten/CDMRapporten.h"

#include "core/basis/Algemenefuncties.h"
#include "core/basis/Datumfuncties.h"
#include "core/berekening/VerlofbijZiekte.h"
#include "core/berekening/WerknemerData.h"
#include "core/dagen/JaarDagen.h"
#include "core/dagen/Periodefuncties.h"
#include "core/dagen/Werkjaar.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/DagRijen.h"
#include "core/gegevens/WerknemerVelden.h"
#include "core/rooster/Roostercyclus.h"
#include "fb/DateTimeSerial.h"
#include "report/Preparer.h"
#include "system/Clock.h"

#include <algorithm>
#include <cmath>

namespace {

// The decimal points of the numbers in a formatted text become decimal commas;
// the full stops of the text stay.
QString Komma(QString tekst) {
    // Starting at 1 and stopping one before the end gives every checked point a character on both
    // sides. For example, "12.50 uren." becomes "12,50 uren.": the final point has no digit after
    // it, so it stays.
    for (qsizetype i = 1; i + 1 < tekst.size(); ++i) {
        if (tekst[i] == u'.' && tekst[i - 1].isDigit() && tekst[i + 1].isDigit()) {
            tekst[i] = u',';
        }
    }
    return tekst;
}

// A number in a "%w.df" pattern (at least w characters, d decimals), with the decimal comma.
QString F(const char* patroon, double waarde) {
    // Formats with printf rules, then swaps the decimal point for a comma; for example, F("%7.2f",
    // 3.5) gives "   3,50".
    return Komma(QString::asprintf(patroon, waarde));
}

// An integer has no decimal point, so no comma swap is needed.
QString D(const char* patroon, int waarde) {
    return QString::asprintf(patroon, waarde);
}

// "%w.dn": fixed point with thousands separators (points) and the decimal comma.
QString N(int breedte, int decimalen, double waarde) {
    // The digits are grouped from the absolute value so the sign never falls inside a group.
    // Example: N(13, 2, -1234567.891) gives tekst "1234567.89", geheel "1234567", and after the
    // points are inserted "-1.234.567,89".
    QString tekst = QString::number(std::fabs(waarde), 'f', decimalen);
    QString geheel = decimalen > 0 ? tekst.section(u'.', 0, 0) : tekst;
    const QString breuk = decimalen > 0 ? tekst.section(u'.', 1) : QString();
    // Inserts a point every three digits, counting from the right; the test i > 0 keeps a point
    // off the front, so "123" and "123456" become "123" and "123.456".
    for (int i = static_cast<int>(geheel.size()) - 3; i > 0; i -= 3) {
        geheel.insert(i, u'.');
    }
    // The minus sign is only written when a non-zero digit is printed, so -0.001 with two decimals
    // becomes "0,00" and not "-0,00"; rightJustified pads but never cuts a longer text.
    const bool negatief = waarde < 0 && std::any_of(tekst.begin(), tekst.end(),
                                                    [](QChar c) { return c > u'0' && c <= u'9'; });
    QString uit = (negatief ? QStringLiteral("-") : QString()) + geheel;
    if (decimalen > 0) {
        uit += u',' + breuk;
    }
    return uit.rightJustified(breedte);
}

// Report fields that hold several lines receive them joined with CR LF.
QString Tekst(const QStringList& regels) {
    return regels.join(QStringLiteral("\r\n"));
}

std::int64_t Rond(double waarde) {
    return RondAf(waarde);
}

// The record of a day number of the working year; a day outside the year is
// an empty record, so no lookup ever reads past the buffer.
const TDagRecord& Dag(const TWerknemerJaar& jaar, int dagnummer) {
    // A static empty record lets a reference be returned for out-of-range days. The accepted range
    // is 0 up to and including LaatsteDagnummerWerkjaar.
    static const TDagRecord leeg{};
    if (dagnummer < 0 || dagnummer > LaatsteDagnummerWerkjaar(jaar)) {
        return leeg;
    }
    return jaar.JaarDagen[static_cast<std::size_t>(dagnummer)];
}

double Duur(const TDagRecord& dag, const TTijdvak& vak) {
    // NettoDuur takes the end before the begin, so the order of the arguments here is reversed
    // from the span's.
    return NettoDuur(dag, vak.Eind, vak.Begin);
}

QString Intervaltekst(const TTijdvak& vak) {
    return LangeTijdTekst(vak.Begin) + QStringLiteral(" - ") + LangeTijdTekst(vak.Eind);
}

// "dddd dd-mm-yyyy"
QString LangeDatum(double datum) {
    // Example shape: the long weekday name, a space, then the short date text of the same serial
    // date.
    return LangeDagnaam(DagVanDeWeek(datum)) + u' ' + KorteDatumTekst(datum);
}

bool Werkweek(double datum) {
    // DagVanDeWeek counts from 1 at the week's first day (BereidOproepbaarheidVoor steps back
    // DagVanDeWeek - 1 days to reach it), so days 1 to 5 count as the working week.
    return DagVanDeWeek(datum) <= 5;
}

std::int32_t Geheel(double waarde) {
    // Truncates toward zero, so -0.5 gives 0. BereidRapportVoor clamps negative day numbers to 0
    // afterwards.
    return static_cast<std::int32_t>(std::trunc(waarde));
}

double Vandaag() {
    // Today's date from the system clock, as a serial day like the dates of the day records.
    return fb::dateToSerial(sys::today());
}

} // namespace

QString LangeTijdTekst(double tijd) {
    // Only the fraction of the day counts, as whole seconds. The % 86400 wraps a time that rounds
    // up to a full day, such as 0.9999999, to 0.
    std::int64_t seconden = std::llround(std::fabs(tijd - std::trunc(tijd)) * 86400.0);
    seconden %= 86400;
    const int uur = static_cast<int>(seconden / 3600);
    const int minuut = static_cast<int>(seconden / 60 % 60);
    const int seconde = static_cast<int>(seconden % 60);
    QString uit;
    // The pattern is walked in runs of one repeated letter, ignoring case. For a pattern such as
    // "hh:nn:ss", the time 0.5 gives "12:00:00". A run of two or more pads the value to two
    // digits, m and n both mean minutes, and every other character is copied as it stands.
    const QString& p = LangeTijdnotatie;
    for (int i = 0; i < p.size();) {
        const QChar c = p[i].toLower();
        int n = 1;
        while (i + n < p.size() && p[i + n].toLower() == c) {
            ++n;
        }
        const auto twee = [n](int v) {
            return n >= 2 ? QString::number(v).rightJustified(2, u'0') : QString::number(v);
        };
        if (c == u'h') {
            uit += twee(uur);
        } else if (c == u'm' || c == u'n') {
            uit += twee(minuut);
        } else if (c == u's') {
            uit += twee(seconde);
        } else {
            uit += QString(n, p[i]);
        }
        i += n;
    }
    return uit;
}

QString FlexVerlofKeuzeTekst(int index) {
    // The index is the calculation way decoded from the basis (Berekeningswijze); 0, 1 and 2 each
    // have a text, and any other value gives an empty text.
    switch (index) {
    case 0:
        return QStringLiteral(
            "Flexuren worden volledig uitbetaald en niet meegeteld bij de verlofberekening");
    case 1:
        return QStringLiteral("Flexuren worden verrekend met verlofuren (Netto flexuren worden "
                              "bij het verlofrecht opgeteld)");
    case 2:
        return QStringLiteral("Ingeroosterde flexuren tellen mee bij de verlofberekening");
    default:
        return {};
    }
}

// ---- The engine's view of a data set -------------------------------------------------------

void TRapportDataSet::moveFirst() {
    // A closed set is left alone; atEnd reports a closed set as ended, so the engine's walk stops
    // at once.
    if (open()) {
        dataSet_->first();
    }
}

void TRapportDataSet::moveNext() {
    if (open()) {
        dataSet_->next();
    }
}

bool TRapportDataSet::atEnd() const {
    // An empty set counts as ended even before eof is set.
    return !open() || dataSet_->eof() || dataSet_->isEmpty();
}

std::optional<QVariant> TRapportDataSet::fieldValue(const QString& name) const {
    // No value for a closed set, an unknown field or a nested field. A null field, or any field of
    // an empty set, reads as an empty text. Dates are turned from serial days into QDate; times
    // and timestamps are passed as text.
    if (!open()) {
        return std::nullopt;
    }
    const data::Field* veld = dataSet_->findField(name);
    if (veld == nullptr || veld->kind() == data::FieldKind::Nested) {
        return std::nullopt;
    }
    if (veld->isNull() || dataSet_->isEmpty()) {
        return QVariant(QString());
    }
    switch (veld->dataType()) {
    case data::FieldType::Integer:
    case data::FieldType::SmallInt:
        return QVariant(veld->asInteger());
    case data::FieldType::Float:
        return QVariant(veld->asFloat());
    case data::FieldType::Date:
        return QVariant(fb::serialToDate(veld->asDateTime()));
    case data::FieldType::Time:
    case data::FieldType::Timestamp:
        return QVariant(veld->asString());
    case data::FieldType::String:
    case data::FieldType::Memo:
        return QVariant(veld->asString());
    }
    // Reached only for a field type that the switch does not name.
    return std::nullopt;
}

// ---- The module -------------------------------------------------------------------------------

TDMRapporten::TDMRapporten()
    : frDSWerknemer(werknemer_)
    , frDSNAW(naw_)
    , frDSVerlof(verlof_)
    , frDSCaolijst(caoLijst_)
    , frDSAanstellingen(aanstellingen_)
    , frDSZiek(ziek_)
    , frDSCao(cao_)
    , frDBDag(dag_)
    , frDSCrossRow({[this] {
                        // The first row of a card starts its month and card sums again, so each
                        // employee's card adds up only its own days.
                        MaandVerlof = MaandATV = MaandBijzVerlof = 0.0;
                        KaartVerlof = KaartATV = KaartBijzVerlof = 0.0;
                        KaartVerlofVoor1Juli = 0.0;
                        // Row 0 is the header row (shown as "Maand/Dag"); rows 1 to 12 are the
                        // months.
                        KruisRij = 0;
                    },
                    [this] { ++KruisRij; },
                    [this](bool& einde) { einde = einde || KruisRij >= AantalKruisRijen; },
                    {}})
    , frDSCrossColumn({[this] { KruisKolom = 0; },
                       [this] { ++KruisKolom; },
                       [this](bool& einde) { einde = einde || KruisKolom >= AantalKruisKolommen; },
                       {}})
    , frDSKalenderdagen({[this] {
                             // HuidigeDatum always follows HuidigeDag, as the serial date of that
                             // day number.
                             HuidigeDag = EersteDag;
                             HuidigeDatum = HuidigeDag + Jaar->WerkjaarBegin;
                             MeldVoortgang();
                         },
                         [this] {
                             ++HuidigeDag;
                             HuidigeDatum = HuidigeDag + Jaar->WerkjaarBegin;
                             MeldVoortgang();
                         },
                         [this](bool& einde) {
                             // Only sets the end and never clears it, so an end the engine has
                             // already found stands.
                             if (HuidigeDag > LaatsteDag) {
                                 einde = true;
                             }
                         },
                         {}}) {
    // Every step of the employee source passes through WerknemerBereikt, which for reports 5 and 8
    // can move the cursor past employees.
    frDSWerknemer.setOnFirst([this] { WerknemerBereikt(true); });
    frDSWerknemer.setOnNext([this] { WerknemerBereikt(false); });
    // The report's layout refers to its sources by these names.
    frReport1.setSource(QStringLiteral("Werknemer"), &frDSWerknemer);
    frReport1.setSource(QStringLiteral("NAW"), &frDSNAW);
    frReport1.setSource(QStringLiteral("Verlof"), &frDSVerlof);
    frReport1.setSource(QStringLiteral("Caolijst"), &frDSCaolijst);
    frReport1.setSource(QStringLiteral("Aanstellingen"), &frDSAanstellingen);
    frReport1.setSource(QStringLiteral("Ziek"), &frDSZiek);
    frReport1.setSource(QStringLiteral("Cao"), &frDSCao);
    frReport1.setSource(QStringLiteral("Dag"), &frDBDag);
    frReport1.setSource(QStringLiteral("CrossRow"), &frDSCrossRow);
    frReport1.setSource(QStringLiteral("CrossColumn"), &frDSCrossColumn);
    frReport1.setSource(QStringLiteral("Kalenderdagen"), &frDSKalenderdagen);

    // Both callbacks are bound to this module and set back to null in the destructor.
    RapportDatabronnen = [this] {
        return Databronnen();
    };
    KoppelDatasetsRapporten = [this] {
        KoppelDatasets();
    };
    // Takes the working year of the central module when one exists, otherwise the year of Jaar.
    ZetWerkjaar(CDU ? CDU->Werkjaar : Jaar->Werkjaar);
    KiesDatabron(0);
}

TDMRapporten::~TDMRapporten() {
    // A module that ends while it is on source 2 is switched back to source 0 first.
    if (Databron == 2) {
        KiesDatabron(0);
    }
    RapportDatabronnen = nullptr;
    KoppelDatasetsRapporten = nullptr;
}

TDatabronnen TDMRapporten::Databronnen() const {
    const auto open = [](const std::unique_ptr<data::DataSet>& ds) {
        // A set is handed over only when it exists and is active; otherwise that slot is null.
        return ds && ds->isActive() ? ds.get() : nullptr;
    };
    return {open(TbWerknemer), open(TbAanstellingen), open(TbVerlof), open(TbCaoLijst),
            open(TbNAW),       open(TbZiek),          open(TbCao),    open(TbDag)};
}

void TDMRapporten::KoppelDatasets() {
    // The nested sets hang on the employee set: they go first, and come after it.
    TbAanstellingen.reset();
    TbVerlof.reset();
    TbCaoLijst.reset();
    TbNAW.reset();
    TbZiek.reset();
    TbDag.reset();
    // The employee set goes after its nested sets, which are defined on its fields.
    TbWerknemer.reset();
    TbCao.reset();
    // Without the central module, every set stays empty.
    if (!CDU) {
        return;
    }
    // The arrangements are cloned on their own, apart from the employee set.
    if (CDU->TbCao && CDU->TbCao->isActive()) {
        TbCao = std::make_unique<data::DataSet>();
        TbCao->cloneCursor(*CDU->TbCao);
    }
    data::DataSet* centraal = CDU->TbWerknemer.get();
    if (centraal == nullptr || !centraal->isActive()) {
        return;
    }
    const bool gefilterd = centraal->isFiltered();
    // The central filter is turned off during the clone and always restored, even when the clone
    // throws. The clone then gets the same filtered state.
    centraal->setFiltered(false);
    TbWerknemer = std::make_unique<data::DataSet>();
    try {
        TbWerknemer->cloneCursor(*centraal);
    } catch (...) {
        centraal->setFiltered(gefilterd);
        throw;
    }
    centraal->setFiltered(gefilterd);
    TbWerknemer->setFiltered(gefilterd);
    // A new employee record gets 1-1-1980 as its birth date and 1-1-2000 as its start of service
    // when these are null. GEBOORTEDATUM must exist; INDIENSTTREDING is set only when the set has
    // it.
    TbWerknemer->setAfterInsert([](data::DataSet& ds) {
        data::Field& geboren = ds.fieldByName(QStringLiteral("GEBOORTEDATUM"));
        if (geboren.isNull()) {
            geboren.setValue(data::Value::date(DatumVanJMD(1980, 1, 1)));
        }
        data::Field* inDienst = ds.findField(QStringLiteral("INDIENSTTREDING"));
        if (inDienst != nullptr && inDienst->isNull()) {
            inDienst->setValue(data::Value::date(DatumVanJMD(2000, 1, 1)));
        }
    });

    // A nested set exists only where the central employee set still has its field.
    const auto genest = [this](std::unique_ptr<data::DataSet>& uit, const char* veld,
                               const std::unique_ptr<data::DataSet>& bron, bool filterStappen) {
        // Makes no set when the central set is missing or the cloned employee set has no such
        // field. With filterStappen, the source's filter is off during the clone and is restored
        // in the same way as the employee set's.
        const QString naam = QString::fromLatin1(veld);
        if (!bron || TbWerknemer->findField(naam) == nullptr) {
            return;
        }
        const bool gefilterdBron = bron->isFiltered();
        if (filterStappen) {
            bron->setFiltered(false);
        }
        uit = std::make_unique<data::DataSet>();
        uit->setDataSetField(*TbWerknemer, naam);
        try {
            uit->cloneCursor(*bron);
        } catch (...) {
            bron->setFiltered(gefilterdBron);
            throw;
        }
        if (filterStappen) {
            bron->setFiltered(gefilterdBron);
            uit->setFiltered(gefilterdBron);
        }
    };
    // The arrangement list is made first, so the lookup fields below are added to it.
    genest(TbCaoLijst, "TbWerknemerTbPCaoLijst", CDU->TbCaoLijst, false);
    // The name and validity of each assigned arrangement are looked up in the arrangements, as
    // the central set does: a nested set made here has its own fields and so its own lookups.
    data::DataSet* caos = TbCao ? TbCao.get() : CDU->TbCao.get();
    if (TbCaoLijst && caos != nullptr) {
        const QString nummer = QStringLiteral("CAONUMMER");
        const std::pair<const char*, const char*> velden[] = {
            {"CAONAAM", "CAONAAM"}, {"Geldigvan", "GELDIGVAN"}, {"Geldigtot", "GELDIGTOT"}};
        // Each field that the central list has and this list lacks is added as a lookup from
        // CAONUMMER to the arrangement's field. For example, Geldigvan reads GELDIGVAN, with the
        // same type, size and label as the central field.
        for (const auto& [naam, bron] : velden) {
            const QString veld = QString::fromLatin1(naam);
            const data::Field* voorbeeld = CDU->TbCaoLijst->findField(veld);
            if (voorbeeld == nullptr || TbCaoLijst->findField(veld) != nullptr) {
                continue;
            }
            TbCaoLijst
                ->addLookupField(veld, voorbeeld->dataType(), voorbeeld->size(), *caos, nummer,
                                 nummer, QString::fromLatin1(bron))
                .setDisplayLabel(voorbeeld->displayLabel());
        }
    }
    genest(TbVerlof, "TbWerknemerTbPVerlof", CDU->TbVerlof, true);
    genest(TbNAW, "TbWerknemerTbPNaw", CDU->TbNAW, false);
    genest(TbAanstellingen, "TbWerknemertbPAanstellingen", CDU->TbAanstellingen, false);
    genest(TbZiek, "TbWerknemerTbPZiek", CDU->TbZiek, false);

    if (CDU->TbDag && CDU->TbDag->isActive()) {
        // The central day set's range is cancelled before the clone. The clone is then indexed on
        // employee and day.
        CDU->TbDag->cancelRange();
        TbDag = std::make_unique<data::DataSet>();
        TbDag->cloneCursor(*CDU->TbDag);
        TbDag->setIndexFieldNames(QStringLiteral("WERKNEMERNUMMER;DAG"));
    }
}

void TDMRapporten::ZetCaoBereik(bool alleenHuidige) {
    // Current record only: the clone is moved to the arrangement number that the central cursor is
    // on. When the central set is empty, the clone stays where it was.
    frDSCao.setRange(alleenHuidige ? report::DataSetSource::Range::CurrentRecord
                                   : report::DataSetSource::Range::All);
    if (alleenHuidige && TbCao && CDU && CDU->TbCao && !CDU->TbCao->isEmpty()) {
        const data::Field& nummer = CDU->TbCao->fieldByName(QStringLiteral("CAONUMMER"));
        TbCao->locate(QStringLiteral("CAONUMMER"), {nummer.asInteger()});
    }
}

void TDMRapporten::BereidRapportVoor(bool enkeleWerknemer, std::int32_t selectieoptie,
                                     double rapportdatum, double eerste, double laatste) {
    EnkeleWerknemer = enkeleWerknemer;
    Selectieoptie = selectieoptie;
    // Drops the time of day from the report date.
    Rapportdatum = std::trunc(rapportdatum);
    // The dates become day numbers clipped to the year. For example, with WerkjaarBegin 45000 and
    // eerste 44990, the number -10 becomes 0; a last date past the year becomes the last day
    // number.
    EersteDag = std::max(0, Geheel(eerste - Jaar->WerkjaarBegin));
    LaatsteDag = std::min(LaatsteDagnummerWerkjaar(*Jaar), Geheel(laatste - Jaar->WerkjaarBegin));
    HuidigeDag = EersteDag;
    HuidigeDatum = HuidigeDag + Jaar->WerkjaarBegin;
    // Every run sum and every set of counted employees starts empty, so a new run counts each
    // employee again.
    Overzichtstotalen = {};
    verlofGeteld_.clear();
    ziekteGeteld_.clear();
    flexGeteld_.clear();
    foutGenoteerd_.clear();
    Berekeningsfouten.clear();
    werknemerBereikt_ = false;
}

void TDMRapporten::NoteerBerekeningsfout(const QString& reden) {
    // An empty reason means no error. Only the first error of an employee in a run is listed, as
    // "Naam, Voornaam: reden".
    if (reden.isEmpty() || !foutGenoteerd_.insert(HuidigWerknemernummer()).second) {
        return;
    }
    const TVeldLezer w = HuidigeRij(TbWerknemer.get());
    Berekeningsfouten << w(QStringLiteral("NAAM")).toString() + QStringLiteral(", ") +
                             w(QStringLiteral("VOORNAAM")).toString() + QStringLiteral(": ") +
                             reden;
}

bool TDMRapporten::KopWaarde(const QString& naam, QVariant& waarde) const {
    // Only VKOPWERKNEMER is answered here (true); any other name returns false with waarde
    // untouched.
    if (naam.compare(QLatin1String("VKOPWERKNEMER"), Qt::CaseInsensitive) != 0) {
        return false;
    }
    // For reports 5 and 8 with selection 1, the header stays empty until WerknemerBereikt has
    // accepted an employee.
    const bool overslaan = (Rapportsoort == 5 || Rapportsoort == 8) && Selectieoptie == 1;
    waarde = QString();
    if (TbWerknemer && TbWerknemer->isActive() && !TbWerknemer->isEmpty() &&
        (werknemerBereikt_ || !overslaan)) {
        const TVeldLezer w = HuidigeRij(TbWerknemer.get());
        const QString tekst = w(QStringLiteral("NAAM")).toString() + QStringLiteral(", ") +
                              w(QStringLiteral("VOORNAAM")).toString() + u' ' +
                              w(QStringLiteral("TUSSENVOEGSELS")).toString();
        waarde = tekst.trimmed();
    }
    return true;
}

void TDMRapporten::MeldVoortgang() {
    if (!Voortgang) {
        return;
    }
    // Kinds 0 and 1 over all employees walk the days, every other kind the employees.
    if (!EnkeleWerknemer && (Rapportsoort == 0 || Rapportsoort == 1)) {
        // Reports 0 and 1 over all employees count by day; the total is at least 1.
        Voortgang(std::max(0, HuidigeDag - EersteDag), std::max(1, LaatsteDag - EersteDag + 1));
    } else if (TbWerknemer && TbWerknemer->isActive()) {
        // Otherwise counts by employee: the records before the current one, or all of them at eof.
        // For example, record 3 of 10 gives (2, 10).
        Voortgang(TbWerknemer->eof() ? TbWerknemer->recordCount()
                                     : std::max(0, TbWerknemer->recNo() - 1),
                  TbWerknemer->recordCount());
    }
}

void TDMRapporten::WerknemerBereikt(bool eerste) {
    if (eerste) {
        // Puts the cross position at row 13 and column 31, the place that VerlofWaardeVan treats
        // as the totals.
        KruisRij = 13;
        KruisKolom = 31;
    }
    UitvoerRegels.clear();
    // Any report other than 5 and 8 accepts every employee. Reports 0 and 1 report their progress
    // by day instead.
    if (Rapportsoort != 5 && Rapportsoort != 8) {
        werknemerBereikt_ = true;
        if (Rapportsoort != 0 && Rapportsoort != 1) {
            MeldVoortgang();
        }
        return;
    }
    // Employees without such days are passed by in a loop (their figures counted).
    while (TbWerknemer && TbWerknemer->isActive() && !TbWerknemer->eof() &&
           !TbWerknemer->isEmpty()) {
        MeldVoortgang();
        // The year must be loaded before Ziektecijfers, which reads its days.
        LaadJaarDagen(*Jaar, HuidigWerknemernummer(), Jaar->Werkjaar, Jaar->JaarDagen);
        Ziektecijfers(Werknemercijfers);
        const bool zonder = (Rapportsoort == 8 && Werknemercijfers.BZDagen == 0) ||
                            (Rapportsoort == 5 && Werknemercijfers.Ziektedagen == 0);
        if (Selectieoptie != 1 || !zonder) {
            werknemerBereikt_ = true;
            return;
        }
        TbWerknemer->next();
    }
}

double TDMRapporten::Datum(int dagnummer) const {
    // The serial date of a day number of the working year.
    return dagnummer + Jaar->WerkjaarBegin;
}

// ---- Leave card and leave overview ---------------------------------------------------------

void TDMRapporten::WisVerlofTotalen() {
    // Clears the leave overview's run sums and its counted employees.
    WeekContracturen = WeekFlexuren = 0.0;
    OpgenomenVerlof = OpgenomenBijzVerlof = OpgenomenATV = 0.0;
    RestVerlof = RestATV = 0.0;
    verlofGeteld_.clear();
}

void TDMRapporten::VerlofWaarde(const QString& naam, QVariant& waarde) {
    // Upper-cases the name into a buffer reused per thread, so no new string is made for each
    // value.
    thread_local QString buffer;
    VerlofWaardeVan(report::asciiCase(naam, true, buffer), waarde);
}

void TDMRapporten::VerlofWaardeVan(const QString& n, QVariant& waarde) {
    const auto uren = [](double minuten) {
        return F("%7.2f uren", minuten / 60.0);
    };
    // The totals names are answered only at row 13, column 31; at any other position, waarde is
    // left as it was.
    const bool totalen = KruisRij == 13 && KruisKolom == 31;
    if (n == QLatin1StringView("VPREPAREDATA")) {
        // VPREPAREDATA must come first for each employee. It loads the year and computes the
        // right, the statutory balance, ATV visibility and the sickness starts, and the names
        // after it read these.
        RapportWerknemer = HuidigWerknemernummer();
        Grondslag = static_cast<std::uint16_t>(LeesGrondslag());
        DecodeerGrondslag(Grondslag, Berekeningswijze, TweedeKeuze);
        LaadJaarDagen(*Jaar, RapportWerknemer, Jaar->Werkjaar, Jaar->JaarDagen);
        // The work periods are built before BerekenVerlofrecht, which takes them as input.
        Jaar->AantalWerkperioden = BouwWerkperioden(*Jaar, Jaar->Werkperioden);
        Verlofrecht = {};
        NoteerBerekeningsfout(BerekenVerlofrecht(*Jaar, Verlofrecht, Jaar->Werkperioden,
                                                 Jaar->AantalWerkperioden, Berekeningswijze, true));
        TVerlofSaldi saldi;
        LeesVerlofSaldi(saldi);
        WettelijkTegoed = WettelijkVerlofTegoed();
        // ATV is shown when ATV was paid out or there is an ATV right. The name ATV below also
        // counts ATV taken on the card.
        ToonATV = saldi.UitbetaaldeATV != 0 || Verlofrecht.ATVMinuten != 0;
        EersteZiektedagen(*Jaar, Ziektestarts, ZiektedagenTot1Jan());
    } else if (n == QLatin1StringView("ATV")) {
        TVerlofSaldi saldi;
        LeesVerlofSaldi(saldi);
        ToonATV = saldi.UitbetaaldeATV != 0 || Verlofrecht.ATVMinuten != 0 || KaartATV > 0;
        waarde = ToonATV ? 1 : 0;
    } else if (n == QLatin1StringView("BIJZVERLOFVISIBLE")) {
        waarde = KaartBijzVerlof > 0 ? 1 : 0;
    } else if (n == QLatin1StringView("VWET_VERLOFRECHT")) {
        waarde = uren(Verlofrecht.WettelijkVerlofMinuten);
    } else if (n == QLatin1StringView("VVERLOFRECHT")) {
        waarde = uren(Verlofrecht.BovenwettelijkVerlofMinuten);
    } else if (n == QLatin1StringView("VTOTAALVERLOFRECHT")) {
        waarde = uren(Verlofrecht.TotaalVerlofMinuten);
    } else if (n == QLatin1StringView("VATVRECHT")) {
        waarde = ToonATV ? uren(Verlofrecht.ATVMinuten) : QString();
    } else if (n == QLatin1StringView("VTOTAALATVRECHT")) {
        waarde = ToonATV ? uren(Verlofrecht.TotaalATVMinuten) : QString();
    } else if (totalen && n == QLatin1StringView("TOTVERLOF")) {
        waarde = F("%7.2f     ", KaartVerlof);
    } else if (totalen && n == QLatin1StringView("TOTRESTVERLOF")) {
        // The leave of the months before July that the carried statutory leave covers is not
        // charged to the year's total: the rest is what the year transition carries over.
        waarde =
            F("%7.2f     ", Verlofrecht.TotaalVerlofMinuten / 60.0 - KaartVerlof +
                                GedektDoorMeegenomenVerlof(WettelijkTegoed, KaartVerlofVoor1Juli));
    } else if (totalen && n == QLatin1StringView("TOTBIJZVERLOF")) {
        waarde = F("%7.2f     ", KaartBijzVerlof);
    } else if (totalen && n == QLatin1StringView("TOTATV")) {
        waarde = F("%7.2f     ", KaartATV);
    } else if (totalen && n == QLatin1StringView("TOTRESTATV")) {
        waarde = F("%7.2f     ", Verlofrecht.TotaalATVMinuten / 60.0 - KaartATV);
    }
}

void TDMRapporten::VerlofkaartWaarde(const QString& naam, QVariant& waarde) {
    // Asked for every cell of every card: the name is put in upper case once, without a new
    // string, and compared with the names as Latin-1 (their lengths first).
    thread_local QString buffer;
    const QString& n = report::asciiCase(naam, true, buffer);
    VerlofWaardeVan(n, waarde);
    // The row is the month (0 for the header row), and the column plus one is the day of the
    // month.
    const int m = KruisRij;
    const int d = KruisKolom + 1;
    // Row 2, column 29 asks for 30 February, which does not exist; such cells stay empty and read
    // as past the month.
    const bool bestaat = IsGeldigeDatum(Jaar->Werkjaar, m, d);
    if (n == QLatin1StringView("MASTER POSITION")) {
        // Each row's header also resets the month sums, so the MAANDTOTAAL at the row's end holds
        // only that month.
        waarde = m == 0 ? QStringLiteral("Maand/Dag") : LangeMaandnaam(m);
        MaandVerlof = MaandATV = MaandBijzVerlof = 0.0;
    } else if (n == QLatin1StringView("CELL")) {
        if (m == 0) {
            waarde = QString::number(d);
            return;
        }
        if (!bestaat) {
            return;
        }
        const TDagRecord& r = Dag(*Jaar, DagnummerVanDagMaand(Jaar->Werkjaar, m, d));
        // The spans are days as fractions, so 0.3125 of a day becomes 7.5 hours. The lengths are
        // taken from the spans, without testing the kind bits.
        const double L = Duur(r, r.Verlof) * 24;
        const double A = Duur(r, r.ATV) * 24;
        const double B = Duur(r, r.BijzonderVerlof) * 24;
        if (L <= 0 && A <= 0 && B <= 0) {
            // Most days: the same empty lines, shared instead of made again.
            waarde = QStringLiteral("\r\n\r\n");
            return;
        }
        QString tekst;
        if (L > 0) {
            // Three lines per cell, for leave, ATV and special leave; an empty line keeps the
            // place of a kind that has no hours.
            tekst = F("%3.2f\r\n ", L);
            MaandVerlof += L;
            KaartVerlof += L;
            // Months 1 to 6 also add to the leave before 1 July, which GedektDoorMeegenomenVerlof
            // uses for the remaining leave.
            if (m < 7) {
                KaartVerlofVoor1Juli += L;
            }
        } else {
            tekst = QStringLiteral("\r\n");
        }
        if (A > 0) {
            tekst += F("%3.2f\r\n ", A);
            MaandATV += A;
            KaartATV += A;
        } else {
            tekst += QStringLiteral("\r\n");
        }
        if (B > 0) {
            tekst += F("%3.2f", B);
            MaandBijzVerlof += B;
            KaartBijzVerlof += B;
        }
        waarde = tekst;
    } else if (n == QLatin1StringView("MAANDTOTAAL")) {
        // Only in column 31, the place after day 31, by which point all the month's cells have
        // added to the month sums.
        if (KruisKolom != 31) {
            return;
        }
        if (m == 0) {
            waarde = QStringLiteral("Totaal");
            return;
        }
        QString tekst =
            MaandVerlof > 0 ? F("Verlof %3.2f\r\n", MaandVerlof) : QStringLiteral("\r\n");
        tekst += MaandATV > 0 ? F("ATV %3.2f\r\n", MaandATV) : QStringLiteral("\r\n");
        if (MaandBijzVerlof > 0) {
            tekst += F("BV %3.2f", MaandBijzVerlof);
        }
        waarde = tekst;
    } else if (n == QLatin1StringView("VISZATZONDAG")) {
        // A date that does not exist reads as no weekend day.
        waarde = bestaat && Dag(*Jaar, DagnummerVanDagMaand(Jaar->Werkjaar, m, d)).Heeft(tsWeekend);
    } else if (n == QLatin1StringView("VISVOORBIJMAAND")) {
        waarde = !bestaat;
    } else if (n == QLatin1StringView("VVERLOFAFTREK")) {
        waarde = F("%3.2f uren", Verlofrecht.ZiekteaftrekMinuten / 60.0);
    } else if (n == QLatin1StringView("VISZIEKMELDING")) {
        bool ziek = false;
        // The day test keeps DagnummerVanDagMaand to real dates; a day counts as a sick report
        // when its number is among the starts found at VPREPAREDATA.
        if (m >= 1 && d <= DagenInMaand(Jaar->Werkjaar, m)) {
            const int nr = DagnummerVanDagMaand(Jaar->Werkjaar, m, d);
            ziek = std::find(Ziektestarts.begin(), Ziektestarts.end(), nr) != Ziektestarts.end();
        }
        waarde = ziek;
    }
}

void TDMRapporten::VulVerlofSpecificatie(int wijze, TVerlofSpecificatie& S, bool metZiekmeldingen) {
    // Walks the whole year for the year sums, but writes detail lines and period sums only for
    // EersteDag to LaatsteDag.
    S = {};
    DetailRegels.clear();
    // The run length starts from the sick days before 1 January, so a run that goes on from the
    // year before gets no new "Ziekmelding" line on day 0.
    std::int32_t c = ZiektedagenTot1Jan();
    const int laatste = LaatsteDagnummerWerkjaar(*Jaar);
    const int juli = DagnummerVanDagMaand(Jaar->Werkjaar, 7, 1);
    for (int i = 0; i <= laatste; ++i) {
        const TDagRecord& r = Dag(*Jaar, i);
        const QString t = KorteDatumTekst(Datum(i));
        if (metZiekmeldingen) {
            if (r.Heeft(tsZiekte)) {
                if (c == 0) {
                    DetailRegels.append(t + QStringLiteral(" Ziekmelding"));
                }
                ++c;
            } else {
                c = 0;
            }
        }
        const double verlof = r.Heeft(tsVerlof) ? Duur(r, r.Verlof) : 0.0;
        const double bijz = r.Heeft(tsBijzonderVerlof) ? Duur(r, r.BijzonderVerlof) : 0.0;
        const double atv = r.Heeft(tsATV) ? Duur(r, r.ATV) : 0.0;
        // Collective ATV uses the ATV span too, and both kinds add to the ATV sums.
        const double coll = r.Heeft(tsCollectieveATV) ? Duur(r, r.ATV) : 0.0;
        if (i >= EersteDag && i <= LaatsteDag) {
            const auto regel = [&](bool heeft, double duur, const char* woord, double* totaal) {
                if (!heeft) {
                    return;
                }
                DetailRegels.append(t + QStringLiteral(" opgenomen: ") + LangeTijdTekst(duur) +
                                    QString::fromLatin1(woord));
                if (totaal != nullptr) {
                    *totaal += duur;
                }
            };
            regel(r.Heeft(tsVerlof), verlof, " Verlof", &S.PeriodeVerlof);
            regel(r.Heeft(tsBijzonderVerlof), bijz, " BijzVerl", &S.PeriodeBijzVerlof);
            regel(r.Heeft(tsATV), atv, " ATV", &S.PeriodeATV);
            regel(r.Heeft(tsCollectieveATV), coll, " CollATV", &S.PeriodeATV);
            // Flex hours are listed as converted only under calculation way 1.
            if (wijze == 1 && r.Heeft(tsFlex)) {
                DetailRegels.append(t + QStringLiteral(" omgezet: ") +
                                    LangeTijdTekst(Duur(r, r.Flex)) + QStringLiteral(" Flexuren"));
            }
        }
        S.JaarOpgenomenVerlof += verlof;
        if (i < juli) {
            S.JaarOpgenomenVerlofVoor1Juli += verlof;
        }
        S.JaarOpgenomenBijzVerlof += bijz;
        S.JaarOpgenomenATV += atv + coll;
    }
    // The list always ends with one line: "geen" when there were no detail lines, otherwise "---".
    DetailRegels.append(DetailRegels.isEmpty() ? QStringLiteral("geen") : QStringLiteral("---"));
}

void TDMRapporten::VerdeelKolom(int n, int k) {
    UitvoerRegels.clear();
    for (int i = 0; i < DetailRegels.size(); ++i) {
        if (n > 0 && i % n == k - 1) {
            UitvoerRegels.append(DetailRegels[i]);
        }
    }
}

void TDMRapporten::VerlofoverzichtWaarde(const QString& naam, QVariant& waarde) {
    // First answers the shared leave names, then the names of this overview.
    VerlofWaarde(naam, waarde);
    const QString n = naam.toUpper();
    if (n == u"VVERLOFBASIS") {
        std::int16_t w = 0;
        std::int16_t tweede = 0;
        // Decodes the basis afresh; only the calculation way is used here.
        DecodeerGrondslag(static_cast<std::uint16_t>(LeesGrondslag()), w, tweede);
        Jaar->AantalWerkperioden = BouwWerkperioden(*Jaar, Jaar->Werkperioden);
        TVerlofrechtRecord R;
        NoteerBerekeningsfout(
            BerekenVerlofrecht(*Jaar, R, Jaar->Werkperioden, Jaar->AantalWerkperioden, w, true));
        // Decided once per call, before the periods are read, so the week hours at the report date
        // and the run sums both count an employee only on the first call for them.
        const bool nieuw = verlofGeteld_.insert(HuidigWerknemernummer()).second;

        QStringList& u = UitvoerRegels;
        u.clear();
        u << QStringLiteral("Flexuren en verlofberekening: ") + FlexVerlofKeuzeTekst(w) << QString()
          << QStringLiteral("Aanstellingsgegevens voor jaar ") + QString::number(Jaar->Werkjaar);
        if (Jaar->AantalWerkperioden <= 0) {
            u << QStringLiteral("Geen");
        }
        for (int i = 1; i <= Jaar->AantalWerkperioden; ++i) {
            const TWerkperiode& p = Jaar->Werkperioden[i];
            u << QStringLiteral("Van ") + KorteDatumTekst(p.Begin) + QStringLiteral(" tot ") +
                     KorteDatumTekst(p.Eind) + QStringLiteral(" Contracturen: ") +
                     Komma(FloatTekst(6, 2, p.Contractminuten / 60.0)) +
                     QStringLiteral(" Flexuren: ") + Komma(FloatTekst(6, 2, p.Flexminuten / 60.0)) +
                     QStringLiteral(". Cao: ") + p.CaoNaam;
            // Only the period that holds the report date adds to the weekly contract and flex
            // hours.
            if (nieuw && Rapportdatum >= std::trunc(p.Begin) &&
                Rapportdatum <= std::trunc(p.Eind)) {
                WeekContracturen += p.Contractminuten / 60.0;
                WeekFlexuren += p.Flexminuten / 60.0;
            }
        }
        // Statutory plus extra leave, in hours; for example, 7200 + 1800 minutes gives 150 hours.
        const double verlof = (R.WettelijkVerlofMinuten + R.BovenwettelijkVerlofMinuten) / 60.0;
        u << QString()
          << F("Gemiddeld aantal contracturen op jaarbasis: %7.2f uren", R.Contractminuten / 60.0);
        u << Komma(
                 QString::asprintf("Dit jaar ingeroosterd: %3d dagen, %7.2f uren, inclusief %7.2f "
                                   "flexuren",
                                   R.GewerkteDagen, R.GewerkteMinuten / 60.0, R.Flexminuten / 60.0))
          << QString();
        if (R.ATVMinuten != 0) {
            u << Komma(QString::asprintf("Totaal verlofrecht: %7.2f uren, ATV-recht: %7.2f uren",
                                         verlof, R.ATVMinuten / 60.0));
        } else {
            u << Komma(QString::asprintf("Totaal verlofrecht %d: %7.2f uren", int{Jaar->Werkjaar},
                                         verlof));
        }
        if (w == 1) {
            u << F("Met verlof compenseerbare flexuren: %7.2f uren", R.Flexminuten / 60.0);
        }
        if (R.ZiekteaftrekMinuten > 0) {
            u << F("Aftrek wegens ziekmeldingen: %7.2f uren", R.ZiekteaftrekMinuten / 60.0);
        }
        if (R.ATVMinuten != 0) {
            u << Komma(
                QString::asprintf("Nettototaal verlof tegoed: %7.2f uren, Totaal ATV tegoed: "
                                  "%7.2f uren",
                                  R.TotaalVerlofMinuten / 60.0, R.TotaalATVMinuten / 60.0));
        } else {
            u << F("Nettototaal verlof tegoed: %7.2f uren", R.TotaalVerlofMinuten / 60.0);
        }
        TVerlofSpecificatie S;
        // Sick reports go into the specification only when the right has a deduction for sickness.
        VulVerlofSpecificatie(w, S, R.ZiekteaftrekMinuten > 0);
        u << QString();
        // The period text of EersteDag through LaatsteDag, which every "Van ..." line below begins
        // with.
        const QString P = KorteDatumTekst(Datum(EersteDag)) + QStringLiteral(" tot en met ") +
                          KorteDatumTekst(Datum(LaatsteDag));
        const auto van = [&P](const char* rest, double uren) -> QString {
            return QStringLiteral("Van ") + P + F(rest, uren);
        };
        u << van(" totaal opgenomen verlof: %7.2f uren.", 24 * S.PeriodeVerlof)
          << van(" totaal opgenomen bijzonder verlof: %7.2f uren.", 24 * S.PeriodeBijzVerlof);
        if (S.JaarOpgenomenATV != 0) {
            u << van(" totaal opgenomen ATV:   %7.2f uren.", 24 * S.PeriodeATV);
        }
        // As on the leave card: the leave before 1 July that the carried statutory leave covers
        // is not charged to the year's total.
        const double rest = R.TotaalVerlofMinuten / 60.0 - 24 * S.JaarOpgenomenVerlof +
                            GedektDoorMeegenomenVerlof(WettelijkVerlofTegoed(),
                                                       24 * S.JaarOpgenomenVerlofVoor1Juli);
        u << QString()
          << Komma(QString::asprintf(
                 "Dit jaar opgenomen verlof: %7.2f uren. Resterend verlof: %7.2f uren",
                 24 * S.JaarOpgenomenVerlof, rest))
          << F("Dit jaar opgenomen bijzonder verlof: %7.2f uren.", 24 * S.JaarOpgenomenBijzVerlof);
        // restATV stays 0 when no ATV was taken this year, and then adds nothing to RestATV.
        double restATV = 0.0;
        if (S.JaarOpgenomenATV != 0) {
            restATV = R.TotaalATVMinuten / 60.0 - 24 * S.JaarOpgenomenATV;
            u << Komma(QString::asprintf(
                "Dit jaar opgenomen ATV:   %7.2f uren. Resterende ATV: %7.2f uren",
                24 * S.JaarOpgenomenATV, restATV));
        }
        u << QString() << QStringLiteral("Specificatie opgenomen verlof van ") + P;

        // Each employee counts once in the run's sums, however often the value is asked.
        if (nieuw) {
            TOverzichtstotalen& o = Overzichtstotalen;
            o.GewerkteDagen += R.GewerkteDagen;
            o.GewerkteMinuten += R.GewerkteMinuten;
            o.Flexminuten += R.Flexminuten;
            o.Werkminuten += R.Werkminuten;
            o.Contractminuten += R.Contractminuten;
            o.WettelijkVerlofMinuten += R.WettelijkVerlofMinuten;
            o.BovenwettelijkVerlofMinuten += R.BovenwettelijkVerlofMinuten;
            o.ATVMinuten += R.ATVMinuten;
            OpgenomenVerlof += 24 * S.JaarOpgenomenVerlof;
            OpgenomenBijzVerlof += 24 * S.JaarOpgenomenBijzVerlof;
            OpgenomenATV += 24 * S.JaarOpgenomenATV;
            RestVerlof += rest;
            RestATV += restATV;
        }
        waarde = Tekst(u);
    } else if (n.startsWith(u"VOPGENOMEN") && n.size() == 11 && n[10] >= u'1' && n[10] <= u'4') {
        // The name's eleventh character, 1 to 4, picks the column. It deals out the detail lines
        // of the last VulVerlofSpecificatie.
        VerdeelKolom(4, n[10].digitValue());
        waarde = Tekst(UitvoerRegels);
    } else if (n == u"VSAMENVATTING") {
        VerlofSamenvatting();
        waarde = Tekst(UitvoerRegels);
    }
}

void TDMRapporten::VerlofSamenvatting() {
    const auto u = [](double uren) -> QString {
        // Hours with thousands points and a comma, at least 10 wide, then " uren ".
        return N(10, 2, uren) + QStringLiteral(" uren ");
    };
    // The count is every record of the employee set, whether or not it was included in the sums.
    const int aantal = TbWerknemer && TbWerknemer->isActive() ? TbWerknemer->recordCount() : 0;
    const TOverzichtstotalen& o = Overzichtstotalen;
    const QString datum = KorteDatumTekst(Rapportdatum);
    UitvoerRegels.clear();
    // The line order is fixed; each line pairs a text with one run sum collected by
    // VerlofoverzichtWaarde.
    UitvoerRegels
        << QStringLiteral("Deze samenvatting is gebaseerd op ") + QString::number(aantal) +
               QStringLiteral(" werknemer") + (aantal > 0 ? QStringLiteral("s") : QString())
        << QString()
        << QStringLiteral("Totaal dit jaar ingeroosterde werkdagen:") + N(10, 0, o.GewerkteDagen) +
               QStringLiteral(" dagen ")
        << QStringLiteral("Gemiddeld aantal contracturen op jaarbasis: ") +
               u(o.Contractminuten / 60.0)
        << QStringLiteral("Totaal contracturen per week op ") + datum + QStringLiteral(": ") +
               u(WeekContracturen)
        << QStringLiteral("Totaal flexuren per week op ") + datum + QStringLiteral(": ") +
               u(WeekFlexuren)
        << QString() << QStringLiteral("Totaal netto flexuren: ") + u(o.Flexminuten / 60.0)
        << QStringLiteral("Totaal dit jaar aantal ingeroosterde uren: ") +
               u(o.GewerkteMinuten / 60.0)
        << QString()
        << QStringLiteral("Totaal dit jaar opgebouwd wettelijk verlofrecht:") +
               u(o.WettelijkVerlofMinuten / 60.0)
        << QStringLiteral("Totaal dit jaar opgebouwd bovenwettelijk verlofrecht:") +
               u(o.BovenwettelijkVerlofMinuten / 60.0)
        << QStringLiteral("Totaal dit jaar opgenomen verlof:") + u(OpgenomenVerlof)
        << QStringLiteral("Dit jaar resterend verlof: ") + u(RestVerlof)
        << QStringLiteral("Totaal dit jaar opgebouwd ATV-recht: ") + u(o.ATVMinuten / 60.0)
        << QStringLiteral("Totaal dit jaar opgenomen ATV:") + u(OpgenomenATV)
        << QStringLiteral("Totaal niet-opgenomen ATV: ") + u(RestATV)
        << QStringLiteral("Totaal dit jaar opgenomen bijzonder verlof:") + u(OpgenomenBijzVerlof);
}

// ---- Day roster and availability ------------------------------------------------------------

QString TDMRapporten::DagMetFeestdag() const {
    QString tekst = LangeDatum(HuidigeDatum);
    // Reads the day loaded into DagKladRecord, so a LaadDag must come first. A holiday is named
    // before collective ATV.
    if (Jaar->DagKladRecord.Heeft(tsFeestdag)) {
        tekst += QStringLiteral(" (Feestdag)");
    } else if (Jaar->DagKladRecord.Heeft(tsCollectieveATV)) {
        tekst += QStringLiteral(" (Collectieve ATV-dag)");
    }
    return tekst;
}

QString TDMRapporten::DagTitel() {
    // With one employee the title is the name; otherwise the current employee's day is loaded (its
    // number clamped to the year) and the date is the title.
    if (EnkeleWerknemer) {
        const TVeldLezer w = HuidigeRij(BronWerknemer());
        return w(QStringLiteral("NAAM")).toString() + QStringLiteral(", ") +
               w(QStringLiteral("VOORNAAM")).toString();
    }
    RapportWerknemer = HuidigWerknemernummer();
    LaadDag(*Jaar, RapportWerknemer, std::clamp(HuidigeDag, 0, LaatsteDagnummerWerkjaar(*Jaar)));
    return DagMetFeestdag();
}

void TDMRapporten::InroosteringWaarde(const QString& naam, QVariant& waarde) {
    const QString n = naam.toUpper();
    const TDagRecord& r = Jaar->DagKladRecord;
    // A span whose end is not after its begin leaves waarde untouched.
    const auto vak = [&](const TTijdvak& v) {
        if (v.Eind > v.Begin) {
            waarde = Intervaltekst(v);
        }
    };
    if (n == u"VTITEL") {
        // The title starts a new total of working time; VPREPAREDATA then adds each day's net
        // working time.
        TotaleWerktijd = 0.0;
        waarde = DagTitel();
    } else if (n == u"VPREPAREDATA") {
        RapportWerknemer = HuidigWerknemernummer();
        LaadDag(*Jaar, RapportWerknemer,
                std::clamp(HuidigeDag, 0, LaatsteDagnummerWerkjaar(*Jaar)));
        double flex = 0.0;
        DagNettoWerktijd = NettoWerktijdDag(Jaar->DagKladRecord, flex);
        TotaleWerktijd += DagNettoWerktijd;
    } else if (n == u"VDAG") {
        waarde = LangeDatum(HuidigeDatum);
    } else if (n == u"VCONTRACTUREN") {
        vak(r.Werk);
    } else if (n == u"VFLEXUREN") {
        vak(r.Flex);
    } else if (n == u"VWERKONDERBR") {
        vak(r.Onderbreking);
    } else if (n == u"V2DEWO") {
        vak(r.Onderbreking2);
    } else if (n == u"VOVERWERK") {
        vak(r.Overwerk);
    } else if (n == u"VVERLOF") {
        vak(r.Verlof);
    } else if (n == u"VATV") {
        vak(r.ATV);
    } else if (n == u"VBIJZVERLOF") {
        vak(r.BijzonderVerlof);
    } else if (n == u"VZIEKTEVERLOF") {
        vak(r.Ziekte);
    } else if (n == u"VBEVALLING") {
        vak(r.Bevallingsverlof);
    } else if (n == u"VOUDERSCHVERL") {
        vak(r.Ouderschapsverlof);
    } else if (n == u"VNETTOWERKTIJD") {
        waarde = LangeTijdTekst(DagNettoWerktijd);
    } else if (n == u"VTOTALEWERKTIJD") {
        // The total is in days; times 24 × 60 it becomes minutes, so 0.35 of a day gives 504.
        waarde = MinutenTekst(static_cast<int>(Rond(TotaleWerktijd * 24 * 60)));
    }
}

void TDMRapporten::BereidOproepbaarheidVoor() {
    const double D = HuidigeDatum;
    LaadJaarAanstellingen(*Jaar, Jaar->Werkjaar);
    // Index 0 means no appointment on the date. Then both hour figures stay 0 and the other
    // figures keep their earlier values.
    Aanstellingsindex = JaarAanstellingVanDatum(*Jaar, D);
    AanstellingContracturen = 0.0;
    AanstellingFlexuren = 0.0;
    if (Aanstellingsindex == 0) {
        return;
    }
    const TAanstellingRecord& a = Jaar->JaarAanstellingTabel[Aanstellingsindex];
    AanstellingContracturen = a.Contractminuten / 60.0;
    AanstellingFlexuren = a.Flexminuten / 60.0;
    Roosterduur = a.Roosterduur;
    // The cycle number and start use 0 to 8 weeks, but the period's length uses Roosterduur as
    // read. For example, 2 weeks gives 14 days from the cycle start.
    const auto weken = static_cast<std::uint16_t>(std::clamp(Roosterduur, 0, 8));
    const std::int32_t k = RoostercyclusNummer(weken, D);
    int eerste = Geheel(RoostercyclusBegin(k, weken) - Jaar->WerkjaarBegin);
    int laatste = eerste + 7 * Roosterduur - 1;
    // The result is kept as RoosterperiodeInJaar, which OproepbaarheidWaarde tests before it shows
    // the period's hours.
    RoosterperiodeInJaar = KlemDagnummers(*Jaar, eerste, laatste);
    LaadDagReeks(*Jaar, eerste, laatste);
    const TDagRecord& r = Dag(*Jaar, HuidigeDag);
    // The day's span covers work and flex; its net length in hours is compared below with 8 and 6.
    WerkEnFlexSpanne(r, SpanneBegin, SpanneEind);
    SpanneUren = 24 * NettoDuur(r, SpanneEind, SpanneBegin);
    double flex = 0.0;
    DagNettoUren = 24 * NettoWerktijdDag(r, flex);
    // Steps back DagVanDeWeek - 1 days to the week's first day; for example, day 3 of the week
    // goes back two days.
    int weekEerste = Geheel(D - (DagVanDeWeek(D) - 1) - Jaar->WerkjaarBegin);
    int weekLaatste = weekEerste + 6;
    WeekInJaar = KlemDagnummers(*Jaar, weekEerste, weekLaatste);
    std::int32_t dagen = 0;
    double flexuren = 0.0;
    double ziekte = 0.0;
    // The day count, the flex hours and the sickness are output only and are not used.
    GewerkteUrenReeks(*Jaar, weekEerste, weekLaatste, dagen, WeekWerkuren, flexuren, ziekte);
    NettoWerkurenReeks(*Jaar, weekEerste, weekLaatste, WeekNettoUren);
    GewerkteUrenReeks(*Jaar, eerste, laatste, dagen, RoosterWerkuren, flexuren, ziekte);
    NettoWerkurenReeks(*Jaar, eerste, laatste, RoosterNettoUren);
}

QString TDMRapporten::Oproepbaarheid() const {
    const double D = HuidigeDatum;
    TZiekteData z;
    LeesZiekteData(z);
    // Sick when the sick report falls before D and recovery falls after D or is not recorded.
    // "ziek tot ?" is used when D is today or later.
    if (z.Ziekmelding < D && (z.Betermelding > D || (z.Ziekmelding > 0 && z.Betermelding == 0))) {
        return Vandaag() > D ? QStringLiteral("ziek") : QStringLiteral("ziek tot ?");
    }
    const TVeldLezer w = HuidigeRij(BronWerknemer());
    // Pregnancy/childbirth leave is checked only for GESLACHT "V", with the same rule over its
    // begin and end.
    if (w(QStringLiteral("GESLACHT")).toString() == u"V" && z.BeginZwangerschapsverlof < D &&
        (z.EindeBevallingsverlof > D ||
         (z.BeginZwangerschapsverlof > 0 && z.EindeBevallingsverlof == 0))) {
        return QStringLiteral("b/zw verlof");
    }
    QString tekst = QStringLiteral(" ");
    // A week with more hours worked than net hours gives a blank.
    if (WeekWerkuren > WeekNettoUren && WeekWerkuren > 0) {
        return tekst;
    }
    const double week = AanstellingContracturen + AanstellingFlexuren;
    // Only a day span under 8 hours can give "o", compared in whole minutes. For example, with 32
    // contract and 4 flex hours (36), a week of 30 hours gives "o". A span under 6 hours with 70
    // of 72 hours over two weeks gives "oo".
    if (SpanneUren < 8) {
        if (Rond(WeekWerkuren * 60) < Rond(week * 60)) {
            tekst = QStringLiteral("o");
        }
        if (SpanneUren < 6 && Rond(RoosterWerkuren * 60) < Rond(week * Roosterduur * 60)) {
            tekst += u'o';
        }
    }
    return tekst;
}

void TDMRapporten::OproepbaarheidWaarde(const QString& naam, QVariant& waarde) {
    const QString n = naam.toUpper();
    const auto uren = [](double u) {
        return F("%6.2f", u);
    };
    // Outside the year the field shows a blank and adds nothing; otherwise it shows worked and net
    // hours and adds the net hours to the total.
    const auto reeks = [&](bool inJaar, double werk, double netto, double& tot) {
        if (!inJaar) {
            waarde = QStringLiteral(" ");
            return;
        }
        waarde = QString(uren(werk) + QStringLiteral(" Netto: ") + uren(netto));
        tot += netto;
    };
    const auto totaal = [&](double tot) {
        // With one employee the totals are blank; the day total is always shown.
        waarde = EnkeleWerknemer ? QStringLiteral(" ") : uren(tot);
    };
    if (n == u"VTITEL") {
        // The title resets the list's totals.
        TotContracturen = TotFlexuren = TotDagUren = TotWeekUren = TotRoosterUren = 0.0;
        waarde = DagTitel();
    } else if (n == u"VPREPAREDATA") {
        BereidOproepbaarheidVoor();
        // The appointment index is given to the report, with 0 for none.
        waarde = Aanstellingsindex;
    } else if (n == u"VDATUM") {
        waarde = DagMetFeestdag();
    } else if (n == u"VDAG") {
        waarde = LangeDatum(HuidigeDatum);
    } else if (n == u"VOPROEPBAARHEID") {
        waarde = Oproepbaarheid();
    } else if (n == u"VCONTRACTUREN") {
        waarde = uren(AanstellingContracturen);
        TotContracturen += AanstellingContracturen;
    } else if (n == u"VFLEXUREN") {
        waarde = uren(AanstellingFlexuren);
        TotFlexuren += AanstellingFlexuren;
    } else if (n == u"VDAGINROOSTERING") {
        waarde =
            QString(LangeTijdTekst(SpanneBegin) + QStringLiteral(" - ") +
                    LangeTijdTekst(SpanneEind) + QStringLiteral(" Netto: ") + uren(DagNettoUren));
        TotDagUren += DagNettoUren;
    } else if (n == u"VWEEKINROOSTERING") {
        reeks(WeekInJaar, WeekWerkuren, WeekNettoUren, TotWeekUren);
    } else if (n == u"VROOSTERPERIODEINROOSTERING") {
        reeks(RoosterperiodeInJaar, RoosterWerkuren, RoosterNettoUren, TotRoosterUren);
    } else if (n == u"VTOTCONTRACTUREN") {
        totaal(TotContracturen);
    } else if (n == u"VTOTFLEXUREN") {
        totaal(TotFlexuren);
    } else if (n == u"VTOTDAGINROOSTERING") {
        waarde = uren(TotDagUren);
    } else if (n == u"VTOTWEEKINROOSTERING") {
        totaal(TotWeekUren);
    } else if (n == u"VTOTROOSTERINROOSTERING") {
        totaal(TotRoosterUren);
    }
}

// ---- Flex hours -----------------------------------------------------------------------------

void TDMRapporten::WisFlexTotalen() {
    FlexJaarAlle = 0.0;
    FlexPeriodeAlle = 0.0;
    flexGeteld_.clear();
}

namespace {

// Fixed point with 7 significant digits and 2 decimals, no minimum width.
QString FlexTotaal(double uren) {
    // Rounds to 7 significant digits before fixing 2 decimals, so 2.9999999999 gives "3,00". There
    // is no minimum width, unlike F.
    const double afgerond = std::stod(QString::number(uren, 'g', 7).toStdString());
    return QString::number(afgerond, 'f', 2).replace(u'.', u',');
}

} // namespace

void TDMRapporten::FlexurenWaarde(const QString& naam, QVariant& waarde) {
    const QString n = naam.toUpper();
    // Three columns; only the first shows "Geen" when there are no lines.
    const auto kolom = [&](int k, bool geenTekst) {
        VerdeelKolom(3, k);
        waarde =
            geenTekst && UitvoerRegels.isEmpty() ? QStringLiteral("Geen") : Tekst(UitvoerRegels);
    };
    if (n == u"VBASISBEREKENINGEN") {
        Grondslag = static_cast<std::uint16_t>(LeesGrondslag());
        RapportWerknemer = HuidigWerknemernummer();
        LaadJaarDagen(*Jaar, RapportWerknemer, Jaar->Werkjaar, Jaar->JaarDagen);
        FlexPeriode = 0.0;
        DetailRegels.clear();
        // The year total of all employees takes each employee once; the period lines and sums are
        // rebuilt on every call.
        const bool nieuw = flexGeteld_.insert(RapportWerknemer).second;
        for (int i = 0; i <= LaatsteDagnummerWerkjaar(*Jaar); ++i) {
            const TDagRecord& r = Dag(*Jaar, i);
            if (!r.Heeft(tsFlex)) {
                continue;
            }
            // Net flex length of the day as a fraction of a day; the lines show it as a time.
            const double f = Duur(r, r.Flex);
            if (nieuw) {
                FlexJaarAlle += f;
            }
            if (i >= EersteDag && i <= LaatsteDag) {
                FlexPeriode += f;
                DetailRegels.append(KorteDatumTekst(Datum(i)) + QStringLiteral(" van ") +
                                    LangeTijdTekst(r.Flex.Begin) + QStringLiteral(" tot ") +
                                    LangeTijdTekst(r.Flex.Eind) +
                                    QStringLiteral(". Excl. werkonderbreking: ") +
                                    LangeTijdTekst(f));
            }
        }
        if (nieuw) {
            FlexPeriodeAlle += FlexPeriode;
        }
    } else if (n == u"VFLEXVERLOF") {
        // Uses the basis read at VBASISBEREKENINGEN, so that name must come first.
        DecodeerGrondslag(Grondslag, Berekeningswijze, TweedeKeuze);
        waarde = QString(QStringLiteral("Flexuren en verlofberekening: ") +
                         FlexVerlofKeuzeTekst(Berekeningswijze));
    } else if (n == u"VTOTAALFLEXUREN") {
        waarde = FlexTotaal(24 * FlexPeriode);
    } else if (n == u"VLIJST1") {
        kolom(1, true);
    } else if (n == u"VLIJST2") {
        kolom(2, false);
    } else if (n == u"VLIJST3") {
        kolom(3, false);
    } else if (n == u"VTOTAALINGEROOSTERDEFLEXUREN") {
        waarde = FlexTotaal(24 * FlexPeriodeAlle);
    } else if (n == u"VJAARTOTAALFLEXUREN") {
        waarde = FlexTotaal(24 * FlexJaarAlle);
    }
}

void TDMRapporten::FlexTotalenWaarde(const QString& naam, QVariant& waarde) {
    const QString n = naam.toUpper();
    if (n == u"VBASISBEREKENINGEN") {
        // Clears the totals at each employee, so FlexPeriodeAlle then holds only the current
        // employee's period.
        WisFlexTotalen();
        Grondslag = static_cast<std::uint16_t>(LeesGrondslag());
        RapportWerknemer = HuidigWerknemernummer();
        LaadJaarDagen(*Jaar, RapportWerknemer, Jaar->Werkjaar, Jaar->JaarDagen);
        FlexPeriode = 0.0;
        DetailRegels.clear();
        // The period's days only, with no detail lines.
        for (int i = std::max(0, EersteDag); i <= LaatsteDag; ++i) {
            const TDagRecord& r = Dag(*Jaar, i);
            if (r.Heeft(tsFlex)) {
                FlexPeriode += Duur(r, r.Flex);
            }
        }
        FlexPeriodeAlle += FlexPeriode;
    } else if (n == u"VTOTFLEXUITBET" || n == u"VTOTFLEXVERLOF") {
        DecodeerGrondslag(Grondslag, Berekeningswijze, TweedeKeuze);
        // The period's flex goes under paid out (way 0) or leave (way 1); the other column shows
        // 0,00.
        const int wijze = n == u"VTOTFLEXUITBET" ? 0 : 1;
        waarde = FlexTotaal(Berekeningswijze == wijze ? 24 * FlexPeriode : 0.0);
    }
}

// ---- Sickness and pregnancy overviews ---------------------------------------------------------

void TDMRapporten::WisZiektetotalen() {
    // Clears the run totals and the employees already counted.
    Ziektetotalen = {};
    ziekteGeteld_.clear();
}

void TDMRapporten::Ziektecijfers(TZiektecijfers& z) {
    z = {};
    DetailRegels.clear();
    // The length of a run still going on when the period begins: from the days
    // before 1 January, then day by day up to the period.
    std::int32_t c = ZiektedagenTot1Jan();
    for (int i = 0; i < EersteDag; ++i) {
        c = Dag(*Jaar, i).Heeft(tsZiekte) ? c + 1 : 0;
    }
    // True when the day before the period already has pregnancy/childbirth leave, so a run that
    // goes on into the period gets no start mark.
    bool b = EersteDag > 0 && Dag(*Jaar, EersteDag - 1).Heeft(tsBevallingsverlof);
    const auto regel = [this](const QString& a, double t, const QString& tekst, const QString& m) {
        DetailRegels.append(a + KorteDatumTekst(t) + u' ' + tekst + m);
        if (!m.isEmpty()) {
            DetailRegels.append(QString());
        }
    };
    // When LaatsteDag lies before EersteDag, the loop still takes EersteDag once.
    const int laatste = std::max(EersteDag, LaatsteDag);
    for (int i = EersteDag; i <= laatste; ++i) {
        const TDagRecord& r = Dag(*Jaar, i);
        const double t = Datum(i);
        double s = 0.0;
        double e = 0.0;
        // The span over flex and work, in net length, counts as the day's working time T.
        OverspanningIntervallen(s, e, r.Flex.Begin, r.Flex.Eind, r.Werk.Begin, r.Werk.Eind);
        const double T = NettoDuur(r, e, s);
        if (T > 0) {
            ++z.DagenMetWerktijd;
            z.UrenMetWerktijd += 24 * T;
        }
        // The last day of the period has no next day, so it never gets the end mark " <".
        const bool volgende = i + 1 <= LaatsteDag;
        if (r.Heeft(tsZiekte)) {
            const QString m =
                volgende && !Dag(*Jaar, i + 1).Heeft(tsZiekte) ? QStringLiteral(" <") : QString();
            const double S = Duur(r, r.Ziekte);
            if (Rapportsoort == 5) {
                // "> " marks the first day of a run (c 0).
                const QString a = c == 0 ? QStringLiteral("> ") : QStringLiteral("  ");
                if (T > 0 && r.Heeft(tsWerk)) {
                    // Example: 4 hours of sickness on an 8-hour day gives "ziektedag, verzuimuren
                    // 4,00 (50,00%)"; T > 0 keeps the division away from zero.
                    regel(a, t,
                          Komma(QString::asprintf("ziektedag, verzuimuren %5.2f (%5.2f%%)", 24 * S,
                                                  100 * S / T)),
                          m);
                } else if (a == u"> " || !m.isEmpty()) {
                    regel(a, t, QStringLiteral("ziektedag"), m);
                }
            }
            ++z.Ziektedagen;
            if (Werkweek(t)) {
                ++z.ZiektedagenWerkweek;
            }
            if (T > 0) {
                ++z.ZiektedagenMetWerktijd;
            }
            // A day with less sickness than working time counts as partial.
            if (S < T) {
                ++z.PartieleZiektedagen;
            }
            z.Verzuimuren += 24 * S;
            if (c == 0) {
                ++z.Ziekmeldingen;
            }
            ++c;
            // The longest run includes the days counted before the period, even those of the year
            // before.
            z.LangsteZiekte = std::max(z.LangsteZiekte, c);
        } else {
            c = 0;
        }
        // A start mark is set only where the day before had no such leave; b then carries the day
        // over to the next.
        const QString a =
            !b && r.Heeft(tsBevallingsverlof) ? QStringLiteral("> ") : QStringLiteral("  ");
        b = r.Heeft(tsBevallingsverlof);
        if (b) {
            const QString m = volgende && !Dag(*Jaar, i + 1).Heeft(tsBevallingsverlof)
                                  ? QStringLiteral(" <")
                                  : QString();
            const double Q = Duur(r, r.Bevallingsverlof);
            if (Rapportsoort == 8) {
                if (T > 0 && r.Heeft(tsWerk)) {
                    regel(a, t,
                          Komma(QString::asprintf("zw/b-verlof, verzuim %5.2f uren (%5.2f%%)",
                                                  24 * Q, 100 * Q / T)),
                          m);
                } else if (a == u"> " || !m.isEmpty()) {
                    regel(a, t, QStringLiteral("zw/b-verlof"), m);
                }
            }
            ++z.BZDagen;
            if (Werkweek(t)) {
                ++z.BZDagenWerkweek;
            }
            z.BZUren += 24 * Q;
            if (Q < T) {
                ++z.PartieleBZDagen;
            }
            if (T > 0) {
                ++z.BZDagenMetWerktijd;
            }
        }
    }
    // Each employee counts once in the run's totals.
    if (!ziekteGeteld_.insert(HuidigWerknemernummer()).second) {
        return;
    }
    TZiektetotalen& tot = Ziektetotalen;
    tot.DagenMetWerktijd += z.DagenMetWerktijd;
    tot.UrenMetWerktijd += z.UrenMetWerktijd;
    tot.Ziektedagen += z.Ziektedagen;
    tot.ZiektedagenWerkweek += z.ZiektedagenWerkweek;
    tot.PartieleZiektedagen += z.PartieleZiektedagen;
    tot.ZiektedagenMetWerktijd += z.ZiektedagenMetWerktijd;
    tot.Verzuimuren += z.Verzuimuren;
    tot.Ziekmeldingen += z.Ziekmeldingen;
    tot.LangsteZiekte = std::max(tot.LangsteZiekte, z.LangsteZiekte);
    tot.BZDagen += z.BZDagen;
    tot.BZDagenWerkweek += z.BZDagenWerkweek;
    tot.BZUren += z.BZUren;
    tot.PartieleBZDagen += z.PartieleBZDagen;
    tot.BZDagenMetWerktijd += z.BZDagenMetWerktijd;
    if (z.Ziektedagen > 0) {
        ++tot.WerknemersMetZiekte;
    }
    if (z.BZDagen > 0) {
        ++tot.WerknemersMetBZ;
    }
}

void TDMRapporten::ZiekteSamenvatting() {
    // The lines come in a fixed order that matches the report's fields; a percentage is 0 when
    // there are no hours of work.
    const TZiektetotalen& t = Ziektetotalen;
    const auto procent = [&t](double uren) {
        return F("%6.2f%%", t.UrenMetWerktijd > 0 ? 100 * uren / t.UrenMetWerktijd : 0.0);
    };
    const int aantal = TbWerknemer && TbWerknemer->isActive() ? TbWerknemer->recordCount() : 0;
    UitvoerRegels.clear();
    UitvoerRegels << QString::number(aantal) << QString::number(t.DagenMetWerktijd)
                  << N(6, 2, t.UrenMetWerktijd) << QString();
    if (Rapportsoort == 5) {
        UitvoerRegels << QString::number(t.Ziektedagen) << QString::number(t.ZiektedagenWerkweek)
                      << QString::number(t.ZiektedagenMetWerktijd) << F("%6.2f", t.Verzuimuren)
                      << procent(t.Verzuimuren) << QString::number(t.Ziekmeldingen)
                      << QString::number(t.WerknemersMetZiekte) << QString::number(t.LangsteZiekte)
                      << QString();
    }
    if (Rapportsoort == 8) {
        UitvoerRegels << QString::number(t.WerknemersMetBZ) << QString::number(t.BZDagen)
                      << QString::number(t.BZDagenWerkweek) << QString::number(t.BZDagenMetWerktijd)
                      << F("%6.2f", t.BZUren) << procent(t.BZUren);
    }
}

void TDMRapporten::ZiekteWaarde(const QString& naam, QVariant& waarde) {
    const QString n = naam.toUpper();
    // The figures are those Ziektecijfers filled in WerknemerBereikt for reports 5 and 8.
    const TZiektecijfers& z = Werknemercijfers;
    const QString periode = KorteDatumTekst(Datum(EersteDag)) + QStringLiteral(" tot en met ") +
                            KorteDatumTekst(Datum(LaatsteDag));
    if (n == u"V1JAN") {
        // Names the year before and the start of the working year, for the sick days carried in.
        waarde = QString(QStringLiteral("Aaneensluitende ziektedagen ") +
                         QString::number(Jaar->Werkjaar - 1) +
                         QStringLiteral(", direct voorafgaand aan ") +
                         KorteDatumTekst(Jaar->WerkjaarBegin) + u':');
    } else if (n == u"VBASIS") {
        QStringList& u = UitvoerRegels;
        u.clear();
        if (Rapportsoort == 5) {
            u << QString::number(ZiektedagenTot1Jan()) << QString() << D("%3d", z.DagenMetWerktijd)
              << QString();
            for (int getal : {z.Ziektedagen, z.ZiektedagenMetWerktijd, z.ZiektedagenWerkweek,
                              z.PartieleZiektedagen, z.Ziekmeldingen, z.LangsteZiekte}) {
                u << D("%3d", getal);
            }
            u << QString() << F("%6.2f", z.UrenMetWerktijd) << F("%6.2f", z.Verzuimuren)
              << (z.UrenMetWerktijd > 0 ? F("%6.2f", 100 * z.Verzuimuren / z.UrenMetWerktijd) + u'%'
                                        : QStringLiteral("n.v.t"));
        } else if (Rapportsoort == 8) {
            for (int getal :
                 {z.BZDagen, z.BZDagenMetWerktijd, z.BZDagenWerkweek, z.PartieleBZDagen}) {
                u << D("%3d", getal);
            }
            u << F("%6.2f", z.BZUren)
              << (z.UrenMetWerktijd > 0 ? F("%5.2f", 100 * z.BZUren / z.UrenMetWerktijd) + u'%'
                                        : QStringLiteral("n.v.t"));
        }
        waarde = Tekst(u);
    } else if (n == u"VSPEC") {
        if (Rapportsoort == 5 && z.Ziektedagen > 0) {
            waarde = QString(
                QStringLiteral("Specificatie ziektedagen ") + periode +
                QStringLiteral("  ( > startdag ziekteperiode    < einddag ziekteperiode )"));
        } else if (Rapportsoort == 8 && z.BZDagen > 0) {
            waarde =
                QString(QStringLiteral("Specificatie zwangerschaps/bevallingsdagen ") + periode +
                        QStringLiteral("  ( > startdag periode    < einddag periode )"));
        }
    } else if (n.startsWith(u"VOPGENOMEN") && n.size() == 11 && n[10] >= u'1' && n[10] <= u'3') {
        // The eleventh character, 1 to 3, picks the column of the lines left by Ziektecijfers.
        VerdeelKolom(3, n[10].digitValue());
        waarde = Tekst(UitvoerRegels);
    } else if (n == u"VSAMENVATTING") {
        ZiekteSamenvatting();
        waarde = Tekst(UitvoerRegels);
    }
}

void TDMRapporten::VerlofBijZiekteWaarde(const QString& naam, QVariant& waarde) {
    // Only VVERLOFBIJZIEKTE is answered; the start is set before the lines are made, and an error
    // text is noted for the employee.
    if (naam.toUpper() != u"VVERLOFBIJZIEKTE") {
        return;
    }
    UitvoerRegels.clear();
    ZetVerlofBijZiekteBegin();
    NoteerBerekeningsfout(VerlofBijZiekteTekst(*Jaar, UitvoerRegels));
    waarde = Tekst(UitvoerRegels);
}
