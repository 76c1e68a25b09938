#pragma once

#include "core/dagen/JaarDagen.h"
#include "core/gegevens/WerknemerJaar.h"
#include "ui/FormWerknemer_SA.h"

#include <QDialog>
#include <QString>

#include <QPointer>
#include <cstdint>
#include <functional>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;
class QWidget;

namespace widgets {
class StringGrid;
}

// The year calendar: the working year of one employee as 12 months by 31 days, each day
// with the letter and colour of the kinds of time booked on it and its roster status. The
// calendar and its dialogs change only the day buffer of its year (Jaar()); the days reach the
// database when the calendar is closed with OK, saved with SBVerwerken or saved after the
// question "Wijzigingen opslaan?". While it exists it is the main window's calendar.
class TFDagenkalender : public QDialog, public TKalenderKoppeling {
    Q_OBJECT
public:
    explicit TFDagenkalender(QWidget* parent = nullptr);
    ~TFDagenkalender() override;

    // ---- Operations the main window and the calendar's dialogs use ----------------------
    // Recomputes the letter of a cell from its day record; a cell that is no day is emptied.
    void ToonDagCel(int kolom, int rij) override;
    // ToonDagCel for the day numbers eerste..laatste of the working year.
    void ToonDagReeks(int eerste, int laatste);
    // Every day of the working year, then repaints.
    void ToonAlleDagen() override;
    // The employee shown: KalenderNaam, the caption, and whether pregnancy leave may be
    // registered.
    void ZetWerknemer(const QString& naam, const QString& titel, bool bevalling) override;
    // Puts the cursor on a day (column = day of the month, row = month).
    void SelecteerDag(int dag, int maand) override;
    // Shows the calendar modally.
    void ToonModaal() override;
    // Stores begin and end in the kind's time triple of that day (see Kalenderlogica.h).
    void ZetTijdsoortTijden(int dagnummer, int soort, double begin, double eind);
    // Removes a kind from the days eerste..laatste and refreshes their letters.
    void WisTijdsoortReeks(int soort, int eerste, int laatste);
    // 0 ok, 1 the appointment changed after the roster was written, 2 the roster changed,
    // 3 no appointment in the year.
    int BepaalRoosterstatus(double datum) const;
    // When the year buffer holds unsaved changes, asks whether to save them and saves on
    // Yes. False when a save was asked for and failed: the changes are still there (or
    // were replaced by another user's), and the caller should stay where it is.
    bool VraagOpslaan();
    // Shows the selected day and its roster status in the status bar.
    void SGkalenderClick();
    // Headers and size of the grid.
    void SGkalenderEnter();
    // "Geen aanstelling gevonden voor dit jaar." when the year has no appointment.
    void MeldGeenAanstelling();

    // The working year shown; the day editor, the roster editor and the commands opened
    // from here are handed it and work on it.
    TWerknemerJaar& Jaar() override { return *jaar_; }
    const TWerknemerJaar& Jaar() const { return *jaar_; }

    // ---- Fields ---------------------------------------------------------------------------
    QString KalenderNaam;        // "Naam, Voornaam" of the employee shown
    std::uint32_t Wismasker = 0; // the kinds the erase dialog chose
    double HuidigeRoosterdatum = 0.0;

    // ---- Components -----------------------------------------------------------------------
    widgets::StringGrid* SGkalender;
    QStatusBar* SBJaarkalender;
    QLabel* SBPaneel0; // the selected date
    QLabel* SBPaneel1; // its roster status
    QWidget* PKnoppen;
    QPushButton* BLegenda;
    QPushButton* BHelp;
    QPushButton* BOpties;
    QPushButton* BWissen;
    QPushButton* BControleer;
    QPushButton* BDagInfo;
    QPushButton* BRooster;
    QPushButton* Bziekmelding;
    QMenu* PMziektemeldingen;
    QAction* MIZiekte;
    QAction* MIbevalling;
    QPushButton* BVrijeDagenRoostering;
    QToolButton* SBVorige;
    QToolButton* SBVolgende;
    QToolButton* SBVerwerken;
    QToolButton* SBVerversen;
    QPushButton* BitBtn1;
    QPushButton* Bok;

    // ---- Handlers -------------------------------------------------------------------------
    void SGkalenderDblClick();
    void SGkalenderKeyPress(QChar toets);
    void SBVerwerkenClick();
    void BverversenClick();
    void SBVolgendeClick();
    void SBVorigeClick();
    void BHelpClick();
    void BOptiesClick();
    void BRoosterClick();
    void BControleerClick();

    // ---- Sickness, free days, the legend and erasing (FormJaarOpdrachten.cpp) -----------
    // Enables the commands of those that the role may use.
    void PasRechtenToe();
    // The pregnancy menu when pregnancy leave may be registered, else the sickness registration.
    void BziekmeldingClick();
    // The registration of sickness (MIZiekte) or pregnancy/childbirth leave (MIbevalling).
    void MIZiekteClick(const QAction* sender);
    void BVrijeDagenRoosteringClick();
    // The free-days dialog's choice over its period, for the year shown or all employees.
    void VoerVrijeDagenUit(const class TFVrijedagenRoostering& venster);
    void BLegendaClick();
    void BWissenClick();
    // The roster cycle number of the selected day within its appointment (2 when it
    // cannot be worked out).
    int RoostercyclusVanDag();
    void PrintBtnClick();

public Q_SLOTS:
    void done(int resultaat) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The year of the employee shown; the day administration loads it when it opens.
    std::unique_ptr<TWerknemerJaar> jaar_;

    // The builders of the constructor: the grid, the status bar and the button panel, and
    // the connections of the commands.
    void BouwKalenderraster();
    void BouwStatusbalk();
    void BouwKnoppenpaneel();
    void DeelKnoppenpaneelIn();
    void BouwZiektemenu();
    void KoppelOpdrachten();

    void SGkalenderDrawCell(class QPainter& painter, int kolom, int rij, const QRect& rect,
                            bool gefocust);
    void VolgendeWerknemer(bool vooruit);
    // Saves the year buffer; true when it was stored.
    bool Bewaar();
    void ZetVerwerken(bool aan);
    // Runs a command so that no error leaves it: errors are shown as the application shows them.
    void Voer(const std::function<void()>& opdracht);
};

// The calendar; made once at start-up after the data module and owned by the main window, its
// parent (tests make and drop their own). Empty once it is gone.
inline QPointer<TFDagenkalender> FDagenkalender;

// ---- Loading and saving the year -----------------------------------------------------------
// The calendar loads and saves the year buffer through these; tests put their own in place.
// An empty function stands for the day-row layer's own routine.
struct TKalenderDagendiensten {
    // LaadJaarDagen(jaar, werknemer, jaartal, jaar.JaarDagen).
    std::function<void(TWerknemerJaar& jaar, std::int32_t werknemer, int jaartal)> LaadJaar;
    // BewaarJaarDagen(jaar).
    std::function<TOpslagResultaat(TWerknemerJaar& jaar)> Bewaar;
};
inline TKalenderDagendiensten KalenderDagendiensten;
// Through KalenderDagendiensten: the days of `werknemer` in the year's own year.
void LaadJaar(TWerknemerJaar& jaar, std::int32_t werknemer);
// The calendar's own save: a failure is shown.
TOpslagResultaat BewaarJaar(TWerknemerJaar& jaar);
// A run over all employees: the failure is in the result, for the run's summary.
TOpslagResultaat BewaarJaarZonderMelding(TWerknemerJaar& jaar);
