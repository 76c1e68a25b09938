#pragma once

#include "core/berekening/WerknemerData.h"
#include "core/dagen/JaarDagen.h"

#include <QString>
#include <QStringList>

#include <functional>

// The batch roster check: walks the roster periods of one or all appointments of the
// working year (JaarAanstellingTabel, AantalJaarAanstellingen), rebuilds each period's
// roster from the year's JaarDagen, runs the roster checks
// on it, stops after a chosen number of findings, and approves the appointments found
// without errors by stamping their day rows. The form TFControleerRoostering shows the
// lines and lets the user start, stop and print.

// Checks the roster period that holds `datum` and moves the date into the next period.
// Headings and findings go to `lijst`; `gecontroleerd` counts the periods whose checks ran.
// Returns the number of findings.
int ControleerRoosterperiode(const TWerknemerJaar& jaar, int limiet, double& datum,
                             QStringList& lijst, int& gecontroleerd);

// Checks the roster periods from `begin` to `eind` until `limiet` findings were made: the
// heading goes to `mededelingen`, the rest to `lijst`. `doorgaan` is asked before each
// period; false stops the walk. Returns the number of findings.
int ControleerPeriode(const TWerknemerJaar& jaar, int limiet, QStringList& mededelingen,
                      QStringList& lijst, double begin, double eind, int& gecontroleerd,
                      const std::function<bool()>& doorgaan = {});

struct TRoostercontroleOpdracht {
    int Keuze = 0; // 0 all appointments, i >= 1 entry i
    int Max = 50;  // stop after more findings than this
    bool Goedkeuring = true;
    QString Naam; // the employee's name for the first line
};

// What the run needs from outside: the server time stamp, the approval of an appointment's
// days, and the progress (periods done of about `totaal`); the progress returns false when
// the user stops the run.
struct TRoostercontroleDiensten {
    std::function<double()> Tijdstempel;
    std::function<void(double begin, double eind, double stempel)> Keur;
    std::function<bool(int gedaan, int totaal)> Voortgang;
};

struct TRoostercontroleUitkomst {
    QStringList Regels;
    int Fouten = 0;
    int Goedgekeurd = 0; // appointments approved
    bool Afgebroken = false;
};

// The run of "Start controle". An appointment is approved only when it was checked whole,
// at least one of its roster periods was checked and no finding was made up to it. A run
// the user stops approves nothing after the stop.
TRoostercontroleUitkomst ControleerRoostering(const TWerknemerJaar& jaar,
                                              const TRoostercontroleOpdracht& opdracht,
                                              const TRoostercontroleDiensten& diensten);

// What the check read before it took the year; the year now says it all.
struct TRoostercontroleBron {
    int Aantal = 0; // appointments in the table (AantalJaarAanstellingen)
};
