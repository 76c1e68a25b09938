#pragma once

#include "report/PreparedReport.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The report runner: every printed or exported report of the program runs
// through RapportMaken, which points the employee data access at the reports
// module, gives it the period and the employee filter, loads the kind's
// template from "Rapporten" beside the program, attaches the kind's value
// handler, prepares the report and shows its preview, and then puts back
// everything it changed, on every path. The generator form
// (ui/FormRapGen2) is its interactive front end.

// Progress of one run over many employees or days. Stap returns false when
// the user cancelled; the window stays responsive while it is shown.
class TRapportVoortgang {
public:
    virtual ~TRapportVoortgang() = default;
    virtual bool Stap(int gedaan, int totaal) = 0;
};

// Made by the program's window for runs over all selected employees; none in tests.
inline std::function<std::unique_ptr<TRapportVoortgang>()> MaakRapportVoortgang;
// Shows a prepared report (the preview is not modal); tests take it here.
inline std::function<void(report::PreparedReport)> ToonRapportvoorbeeld;

// The template of a report kind (0..12) as a file name in "Rapporten"; kinds
// 0 and 1 have one for a single employee and one for all. Empty for another kind.
QString RapportSjabloon(int soort, bool alle);

// False for the kinds the user's role may not see: the roster kinds (0, 1, 2,
// 12) when the roster reports are hidden, the sickness kinds (5, 8, 10) when
// the sickness reports are hidden.
bool RapportToegestaan(int soort);
QString GeenRapportrechtTekst();

// Runs a report. `alle` 0: the main window's current employee; otherwise every
// employee of its selection. `selectie` -1 none, 0 every employee, 1 only those
// with sick days (kind 5) or pregnancy/childbirth leave days (kind 8) in the
// period. Only the whole days of `van` and `tot` count. Errors (a missing or
// broken template among them) pass to the caller after everything was put
// back; a cancelled run shows nothing. Employees whose entitlement could not be
// wholly calculated are told in one message before the preview
// (BerekeningsfoutenTekst); their figures show what could be counted.
void RapportMaken(int alle, int soort, int selectie, double van, double tot);

// The one message of a report run that names its employees whose entitlement could
// not be wholly calculated, each "name: why".
QString BerekeningsfoutenTekst(const QStringList& fouten);

// The presets of the generator: the period of an item of "Periodeselectie dit
// jaar" (0 Vandaag .. 12 Volgende roosterperiode) on the day `vandaag`, with a
// roster of `weken` weeks, and of "Periodeselectie voorgaand jaar" (0..11 the
// months of the working year, 12 the whole year); both clamped into the
// working year `werkjaar`.
void DatumSelectiePeriode(int werkjaar, int item, double vandaag, int weken, double& van,
                          double& tot);
void VoorgaandJaarPeriode(int werkjaar, int item, double& van, double& tot);
