#pragma once

#include <QString>

// The route of the leave-arrangement wizard through its pages: which choice the first page
// makes, where "Volgende" and "Vorige" lead for each choice, the help contexts and the texts
// that change with the choice. The form asks these questions; it keeps no route of its own.

namespace wizard {

enum Pagina : int {
    tsWat = 0,
    tsWelke = 1,
    tsNaam = 2,
    tsGeldigheid = 3,
    TSFT = 4,
    tsLeeftijdverhoging = 5,
    tsVerlofAfronding = 6,
    TSVerlofZiekte = 7,
    tsATV = 8,
    tsOpslaan = 9,
    tsBekijken = 10,
    tsToekennen = 11,
};
inline constexpr int AantalPaginas = 12;

// The choices (Keuze).
enum Keuze : int {
    Nieuw = 10,
    Wijzigen = 11,
    Verwijderen = 12,
    Bekijken = 13,
    Toekennen = 20,
    ToekenningWissen = 21,
    ToekenningenBekijken = 22,
    Exporteren = 30,
    Importeren = 31,
    GeenKeuze = -1,
};

// Which of the three radio buttons of the first page is checked.
enum class Groep { CaoBewerken, ToekenningenBewerken, ExImport, Geen };

// The choice from the checked radio button and the item of its radio group.
int BepaalKeuze(Groep groep, int item);

// Where "Volgende" leads from a page whose own checks passed.
struct Stap {
    int pagina = tsWat;
    bool klaar = false;         // "Volgende" becomes "&Klaar"
    bool volgendeAan = true;    // "Volgende" stays enabled
    bool vulWerknemers = false; // the employee list is filled on arrival
};
Stap Volgende(int keuze, int pagina, bool opgeslagen);

// Where "Vorige" leads.
int Vorige(int keuze, int pagina);

// The help context a page gives its buttons.
int PaginaHelpContext(int keuze, int pagina);
// The help context the help button opens on a page.
int HelpKnopContext(int keuze, int pagina);

// What the form shows for a choice; empty texts leave the control as it was.
struct KeuzeWeergave {
    QString caption;
    QString welke;                     // LWelke
    QString naam;                      // LNaam
    QString caoToekennen;              // LCaoToekennen
    QString toekennenKnop;             // BToekennen
    bool toekennenWist = false;        // BToekennen takes the glyph of "opnieuw" instead of "retry"
    bool verwijderenZichtbaar = false; // BCaoVerwijderen
    bool dezeCaoAfdrukkenZichtbaar = true;
    bool bewarenZichtbaar = true; // BSave
    bool exportZichtbaar = true;  // BExport
    bool importZichtbaar = false; // BImporteerCao
};
KeuzeWeergave WeergaveVoorKeuze(int keuze);

// Whether the choice removes the arrangement from the selected employees (or assigns it).
inline bool KeuzeVerwijdertToekenning(int keuze) {
    return keuze == ToekenningWissen || keuze == Verwijderen;
}

} // namespace wizard
