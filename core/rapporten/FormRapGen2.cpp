/*
 * Runs a report of one kind over the current employee or all filtered employees, and turns the
 * generator's period choices into date ranges. RapportMaken checks the rights and the login, saves
 * pending employee changes and points the employee data access at the reports module. It then
 * builds a fresh year, sets the filters and template variables for the kind, and loads the
 * template. It installs a value handler that answers page-header names first and then the kind's
 * own names, prepares the report with optional progress, and shows the preview. A THerstel object
 * undoes the handler, the progress callback, the employee filter, the data source choice and the
 * time notation, however the run ends. DatumSelectiePeriode and VoorgaandJaarPeriode map a menu
 * item to a from/to range clamped into the working year.
 */
#include "core/rapporten/FormRapGen2.h"

#include "core/basis/Datumfuncties.h"
#include "core/berekening/WerknemerData.h"
#include "core/dagen/JaarDagen.h"
#include "core/dagen/Periodefuncties.h"
#include "core/dagen/Werkjaar.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/DagRijen.h"
#include "core/gegevens/WerknemerVelden.h"
#include "core/rapporten/CDMRapporten.h"
#include "core/rooster/Roostercyclus.h"
#include "report/ReportError.h"
#include "system/BusyCursor.h"
#include "system/Dialogs.h"
#include "system/Folders.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// What the runner changes in the reports module and the data access, put back
// when it ends, whatever way it ends.
class THerstel {
public:
    // tijdnotatie_ takes its value from LangeTijdnotatie when the object is built, so it must be
    // built before the runner changes the notation.
    THerstel(TDMRapporten& dm, QString filter)
        : dm_(dm)
        , filter_(std::move(filter)) {}
    // The handler is cleared first so nothing calls back into the module afterwards. Voortgang is
    // cleared because it holds a reference to the runner's progress object, which is destroyed
    // before this object.
    ~THerstel() {
        dm_.frReport1.setValueHandler(nullptr);
        dm_.Voortgang = nullptr;
        // A destructor must not throw, so a failure to restore the filter is swallowed here.
        try {
            ZetWerknemerFilter(filter_);
        } catch (...) {
            // The filter text came from the main window's own set: it parsed there.
        }
        KiesDatabron(0);
        LangeTijdnotatie = tijdnotatie_;
    }
    THerstel(const THerstel&) = delete;
    THerstel& operator=(const THerstel&) = delete;

private:
    TDMRapporten& dm_;
    QString filter_;
    QString tijdnotatie_ = LangeTijdnotatie;
};

// Pending employee changes are saved before a report reads them; rows the
// database refuses stay in the cache and were reported by the save policy.
void BewaarWerknemers() {
    // Saving happens only when the central module reports pending changes.
    if (CDU && CDU->WerknemersGewijzigd()) {
        CDU->BewaarWerknemers(-1);
    }
}

// trunc drops the time-of-day fraction, so 45000.75 is printed as the date of day 45000.
QString DatumTekst(double datum) {
    return KorteDatumTekst(std::trunc(datum));
}

} // namespace

// `alle` matters only for kinds 0 and 1. Any kind outside 0 to 12 gets an empty name, which makes
// RapportMaken stop before loading a template.
QString RapportSjabloon(int soort, bool alle) {
    switch (soort) {
    case 0:
        return alle ? QStringLiteral("InroosteringAlle.frf") : QStringLiteral("Inroostering1.frf");
    case 1:
        return alle ? QStringLiteral("OproepAlle.frf") : QStringLiteral("Oproep1.frf");
    case 2:
        return QStringLiteral("Flexuren.frf");
    case 3:
        return QStringLiteral("Verlofkaart.frf");
    case 4:
        return QStringLiteral("Verlofoverzicht.frf");
    case 5:
        return QStringLiteral("ZiekteOverzicht.frf");
    case 6:
        return QStringLiteral("Werknemer.frf");
    case 7:
        return QStringLiteral("Aanstellingen.frf");
    case 8:
        return QStringLiteral("BevallingsOverzicht.frf");
    case 9:
        return QStringLiteral("CAO.frf");
    case 10:
        return QStringLiteral("VerlofBijZiekte.frf");
    case 11:
        return QStringLiteral("CAOToekenningen.frf");
    case 12:
        return QStringLiteral("FlexurenTotalenKaal.frf");
    default:
        return {};
    }
}

// Kinds 0, 1, 2 and 12 are hidden by VerbergRoosterrapporten, and kinds 5, 8 and 10 by
// VerbergZiekterapporten. Every other kind is always allowed.
bool RapportToegestaan(int soort) {
    const bool rooster = soort == 0 || soort == 1 || soort == 2 || soort == 12;
    const bool ziekte = soort == 5 || soort == 8 || soort == 10;
    return !(rooster && VerbergRoosterrapporten) && !(ziekte && VerbergZiekterapporten);
}

QString GeenRapportrechtTekst() {
    return QStringLiteral("U heeft geen rechten om dit rapport te maken.");
}

QString BerekeningsfoutenTekst(const QStringList& fouten) {
    return QStringLiteral("Het verlofrecht van de volgende werknemers kon niet volledig worden "
                          "berekend; het rapport toont wat wel berekend kon worden:\n") +
           fouten.join(QLatin1Char('\n'));
}

// A nonzero `alle` reports on all employees the main window's filter lets through; zero reports
// only on the current employee. `van` serves as both the report date and the first day.
void RapportMaken(int alle, int soort, int selectie, double van, double tot) {
    if (!RapportToegestaan(soort)) {
        sys::dialogs().messageDlg(GeenRapportrechtTekst(), sys::MessageKind::Error,
                                  sys::Button::Ok);
        return;
    }
    if (!DMRapporten || !CDU || !DMRapporten->TbWerknemer || !CDU->TbWerknemer) {
        return; // nobody logged on: there is nothing to report on
    }
    TDMRapporten& dm = *DMRapporten;
    BewaarWerknemers();
    // The number is read before KiesDatabron(2) points the employee data access at the reports
    // module.
    const std::int32_t huidig = HuidigWerknemernummer();
    sys::BusyCursor zandloper;
    data::DataSet& centraal = *CDU->TbWerknemer;
    dm.TbWerknemer->setIndexFieldNames(centraal.indexFieldNames());
    // Built before KiesDatabron(2) and before any filter or notation change, so every return from
    // here on puts them back.
    THerstel herstel(dm, centraal.filter());
    KiesDatabron(2);
    // The run's own year: the employees' years are loaded into it, never into the calendar's.
    dm.Jaar = std::make_unique<TWerknemerJaar>(CDU->Werkjaar);
    const TWerknemerJaar& jaar = *dm.Jaar;
    dm.BereidRapportVoor(alle == 0, selectie, van, van, tot);
    dm.Rapportsoort = soort;
    if (alle != 0) {
        dm.TbWerknemer->setFilter(centraal.filter());
        dm.TbWerknemer->setFiltered(centraal.isFiltered());
    } else {
        // For employee 42, for example, this gives the filter Werknemernummer = '42'.
        ZetWerknemerFilter(QStringLiteral("Werknemernummer = '") + QString::number(huidig) + u'\'');
    }
    LangeTijdnotatie = QStringLiteral("hh:MM");
    const QString map = sys::programFolder();
    const QString verlofFilter = QStringLiteral("Jaar =") + QString::number(jaar.Werkjaar);
    // Does nothing when the rights removed the leave set. It is applied again for the leave card,
    // after that kind's notation change.
    const auto zetVerlofFilter = [&dm, &verlofFilter] {
        if (dm.TbVerlof) {
            dm.TbVerlof->setFilter(verlofFilter);
            dm.TbVerlof->setFiltered(true);
        }
    };
    zetVerlofFilter();
    dm.TbWerknemer->setIndexFieldNames(centraal.indexFieldNames());

    report::Report& rapport = dm.frReport1;
    using Handler = void (TDMRapporten::*)(const QString&, QVariant&);
    Handler handler = nullptr;
    rapport.clearVariables();
    const QString vanTekst = DatumTekst(van);
    const QString totTekst = DatumTekst(tot);
    const QString periode =
        QStringLiteral("van ") + vanTekst + QStringLiteral(" tot en met ") + totTekst;
    // Kinds that add to run totals clear them first. Kinds 6, 7, 9 and 11 get no handler, so their
    // templates are answered only by KopWaarde.
    switch (soort) {
    case 0:
        handler = &TDMRapporten::InroosteringWaarde;
        break;
    case 1:
        handler = &TDMRapporten::OproepbaarheidWaarde;
        break;
    case 2:
        dm.WisFlexTotalen();
        handler = &TDMRapporten::FlexurenWaarde;
        rapport.setVariable(QStringLiteral("vBegindatum"), vanTekst);
        rapport.setVariable(QStringLiteral("vEinddatum"), totTekst);
        rapport.setVariable(QStringLiteral("vRapportdatum"), totTekst);
        break;
    case 3:
        LangeTijdnotatie = QStringLiteral("h:MM");
        zetVerlofFilter();
        dm.WisVerlofTotalen();
        handler = &TDMRapporten::VerlofkaartWaarde;
        rapport.setVariable(QStringLiteral("vJAAR"), QString::number(jaar.Werkjaar));
        break;
    case 4:
        dm.WisVerlofTotalen();
        handler = &TDMRapporten::VerlofoverzichtWaarde;
        rapport.setVariable(QStringLiteral("vJAAR"), QString::number(jaar.Werkjaar));
        rapport.setVariable(QStringLiteral("ATV"), QStringLiteral("1"));
        break;
    case 5:
        dm.WisZiektetotalen();
        handler = &TDMRapporten::ZiekteWaarde;
        rapport.setVariable(QStringLiteral("vJAAR"), periode);
        break;
    // For one male employee the run ends without a report, and THerstel restores everything. For
    // all employees, the gender filter takes the place of the filter copied from the main window.
    case 8: {
        if (alle == 0 &&
            HuidigeRij(dm.TbWerknemer.get())(QStringLiteral("GESLACHT")).toString() == u"M") {
            return; // a male employee has no pregnancy leave to report
        }
        // One employee stays one employee: the gender joins the employee filter.
        const QString vrouw = QStringLiteral("Geslacht = 'V'");
        dm.TbWerknemer->setFilter(alle == 0 ? QStringLiteral("Werknemernummer = '") +
                                                  QString::number(huidig) +
                                                  QStringLiteral("' and ") + vrouw
                                            : vrouw);
        dm.TbWerknemer->setFiltered(true);
        dm.WisZiektetotalen();
        handler = &TDMRapporten::ZiekteWaarde;
        rapport.setVariable(QStringLiteral("vJAAR"), periode);
        break;
    }
    case 10:
        handler = &TDMRapporten::VerlofBijZiekteWaarde;
        break;
    case 12:
        handler = &TDMRapporten::FlexTotalenWaarde;
        rapport.setVariable(QStringLiteral("vBegindatum"), vanTekst);
        rapport.setVariable(QStringLiteral("vEinddatum"), totTekst);
        break;
    default:
        break;
    }
    // Returning here still lets THerstel restore the filter, the data source and the notation.
    const QString sjabloon = RapportSjabloon(soort, alle != 0);
    if (sjabloon.isEmpty()) {
        return;
    }
    rapport.loadFromFile(QDir(map).filePath(QStringLiteral("Rapporten/") + sjabloon));
    // The leave card always covers the whole working year, whatever period was chosen.
    rapport.setVariable(QStringLiteral("vPeriode"),
                        soort == 3
                            ? QStringLiteral("van ") + DatumTekst(jaar.WerkjaarBegin) +
                                  QStringLiteral(" tot en met ") + DatumTekst(jaar.WerkjaarEinde)
                            : periode);
    // The kind's handler is captured by value and the module by reference. Page-header names such
    // as VKOPWERKNEMER are answered by KopWaarde before the kind's handler is asked.
    rapport.setValueHandler([&dm, handler](const QString& naam, QVariant& waarde) {
        if (!dm.KopWaarde(naam, waarde) && handler != nullptr) {
            (dm.*handler)(naam, waarde);
        }
    });
    dm.TbWerknemer->first(); // where the report starts
    std::unique_ptr<TRapportVoortgang> voortgang;
    // Progress is shown only for a run over all employees, and only when a progress factory is
    // set.
    if (alle != 0 && MaakRapportVoortgang) {
        voortgang = MaakRapportVoortgang();
    }
    if (voortgang) {
        // A false answer from Stap throws TRapportAfgebroken out of prepare(), which the catch
        // below turns into a silent return.
        dm.Voortgang = [&voortgang](int gedaan, int totaal) {
            if (!voortgang->Stap(gedaan, totaal)) {
                throw TRapportAfgebroken{};
            }
        };
    }
    // The day rows of the employees reported on, read in blocks as the report goes.
    std::optional<TDagVoorraad> dagrijen;
    // Collects the employee numbers of the filtered set, with rows counted from 1 to recordCount.
    // dagrijen stays alive until the function ends, so it covers the whole preparation.
    if (CDU->TbDag && CDU->DagWerknemer() != -1) {
        std::vector<std::int32_t> nummers;
        const data::DataSet& w = *dm.TbWerknemer;
        const data::Field& nummer = w.fieldByName(QStringLiteral("WERKNEMERNUMMER"));
        for (int rij = 1; rij <= w.recordCount(); ++rij) {
            nummers.push_back(w.valueAt(rij, nummer).toInt());
        }
        dagrijen.emplace(std::move(nummers), jaar.WerkjaarBegin, jaar.WerkjaarEinde);
    }
    report::PreparedReport voorbereid;
    try {
        voorbereid = rapport.prepare();
    } catch (const TRapportAfgebroken&) {
        return; // cancelled: no preview, everything is put back
    }
    // The progress display is closed before any error dialog is shown.
    voortgang.reset();
    // Calculation failures collected over the whole run are shown together in one message.
    if (!dm.Berekeningsfouten.isEmpty()) {
        sys::dialogs().messageDlg(BerekeningsfoutenTekst(dm.Berekeningsfouten),
                                  sys::MessageKind::Error, sys::Button::Ok);
    }
    // The preview is shown only when pages were produced and a preview function is set; the
    // prepared report is moved into it.
    if (voorbereid.pageCount() > 0 && ToonRapportvoorbeeld) {
        ToonRapportvoorbeeld(std::move(voorbereid));
    }
}

// ---- Generator presets -------------------------------------------------------------------------

namespace {

// Counts months from year 0, then splits the count back into year and month. For January with
// shift -1, index = j*12 - 1, which gives December of year j-1.
double EersteVanMaand(double datum, int verschuiving) {
    int j = 0;
    int m = 0;
    int d = 0;
    JMDVanDatum(datum, j, m, d);
    const int index = j * 12 + (m - 1) + verschuiving;
    return DatumVanJMD(index / 12, index % 12 + 1, 1);
}

// Both dates into the year `werkjaar`, as KlemDatumsInWerkjaar does for a loaded year.
void KlemInJaar(int werkjaar, double& van, double& tot) {
    const double begin = DatumVanJMD(werkjaar, 1, 1);
    const double einde = DatumVanJMD(werkjaar, 12, 31);
    van = std::clamp(van, begin, einde);
    tot = std::clamp(tot, begin, einde);
}

// `eerste` may be any day of the month; only its year and month are used.
double LaatsteVanMaand(double eerste) {
    int j = 0;
    int m = 0;
    int d = 0;
    JMDVanDatum(eerste, j, m, d);
    return DatumVanJMD(j, m, DagenInMaand(j, m));
}

} // namespace

// Items 0-2 are a single day, 3-5 a week, 6-8 a month, 9 the working year, and 10-12 a roster
// cycle; each group is the current, previous and next one. An unknown item leaves van and tot
// untouched and unclamped.
void DatumSelectiePeriode(int werkjaar, int item, double vandaag, int weken, double& van,
                          double& tot) {
    vandaag = std::trunc(vandaag);
    // The week starts on the day that DagVanDeWeek numbers 1, found by stepping back from today.
    const double maandag = vandaag - (DagVanDeWeek(vandaag) - 1);
    // The cycle length is limited to 0 to 8 weeks before the cycle start is looked up.
    const auto w = static_cast<std::uint16_t>(std::clamp(weken, 0, 8));
    const double cyclus = RoostercyclusBeginVanDatum(w, vandaag);
    switch (item) {
    case 0:
    case 1:
    case 2:
        // Item 1 gives van = tot = yesterday, and item 2 gives tomorrow.
        van = tot = vandaag + (item == 1 ? -1 : item == 2 ? 1 : 0);
        break;
    case 3:
    case 4:
    case 5:
        van = maandag + (item == 4 ? -7 : item == 5 ? 7 : 0);
        tot = van + 6;
        break;
    case 6:
    case 7:
    case 8:
        // A whole month: the previous and the next month end on their own last day.
        van = EersteVanMaand(vandaag, item == 7 ? -1 : item == 8 ? 1 : 0);
        tot = LaatsteVanMaand(van);
        break;
    case 9:
        van = DatumVanJMD(werkjaar, 1, 1);
        tot = DatumVanJMD(werkjaar, 12, 31);
        break;
    case 10:
    case 11:
    case 12:
        // With a two-week cycle, item 11 gives van = cyclus - 14 and tot = van + 13.
        van = cyclus + 7.0 * w * (item == 11 ? -1 : item == 12 ? 1 : 0);
        tot = van + 7.0 * w - 1;
        break;
    default:
        return;
    }
    KlemInJaar(werkjaar, van, tot);
}

// Items 0-11 pick month item+1 of the working year, and item 12 picks the whole year. Any other
// item leaves van and tot unchanged.
void VoorgaandJaarPeriode(int werkjaar, int item, double& van, double& tot) {
    if (item >= 0 && item <= 11) {
        van = DatumVanJMD(werkjaar, item + 1, 1);
        tot = DatumVanJMD(werkjaar, item + 1, DagenInMaand(werkjaar, item + 1));
    } else if (item == 12) {
        van = DatumVanJMD(werkjaar, 1, 1);
        tot = DatumVanJMD(werkjaar, 12, 31);
    } else {
        return;
    }
    KlemInJaar(werkjaar, van, tot);
}
