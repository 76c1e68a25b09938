/*
 * Decides the leave-arrangement wizard's route with stateless functions of the current choice and
 * page. BepaalKeuze turns the first page's radio selection into a choice code. The form passes
 * that code to Volgende and Vorige for the page reached going forward or back, to the two help
 * functions for context numbers, and to WeergaveVoorKeuze for the texts and button visibility.
 */
#include "core/cao/WizardRoute.h"

namespace wizard {

// Each group owns a decade of codes, and the item index is added to it: ExImport with item 1 gives
// 31, which is Importeren. Geen falls out of the switch to GeenKeuze.
int BepaalKeuze(Groep groep, int item) {
    switch (groep) {
    case Groep::CaoBewerken:
        return 10 + item;
    case Groep::ToekenningenBewerken:
        return 20 + item;
    case Groep::ExImport:
        return 30 + item;
    case Groep::Geen:
        break;
    }
    return GeenKeuze;
}

// Stap is aggregate-initialised in field order (pagina, klaar, volgendeAan, vulWerknemers), so any
// trailing fields left out keep their defaults.
Stap Volgende(int keuze, int pagina, bool opgeslagen) {
    switch (pagina) {
    case tsWat:
        // Viewing assignments skips straight to the overview and finishes there; importing goes to
        // the save page, and every other choice goes to choosing an arrangement.
        if (keuze == ToekenningenBekijken) {
            return {tsBekijken, true};
        }
        return {keuze == Importeren ? tsOpslaan : tsWelke};
    case tsWelke:
        switch (keuze) {
        case Verwijderen:
        case Bekijken:
            return {tsBekijken, true};
        case Toekennen:
        case ToekenningWissen:
            return {tsToekennen, false, true, true};
        case Exporteren:
            return {tsOpslaan, true};
        // Nieuw, Wijzigen and any other code go to the name page and then on through the settings
        // pages.
        default:
            return {tsNaam};
        }
    // Example: an unsaved Nieuw gives {tsBekijken, false, false}, so Volgende is disabled;
    // Wijzigen gives {tsBekijken, true, true}.
    case tsOpslaan:
        // A new arrangement goes on to printing and assigning only once it was saved.
        return {tsBekijken, keuze == Wijzigen, keuze != Nieuw || opgeslagen};
    case tsBekijken:
        return {tsToekennen, keuze == Nieuw, true, true};
    case tsToekennen:
        return {tsBekijken, true};
    // The settings pages follow each other in enum order, so the page after tsATV (8) is tsOpslaan
    // (9).
    default:
        return {pagina + 1};
    }
}

int Vorige(int keuze, int pagina) {
    switch (keuze) {
    case Verwijderen:
    case Exporteren:
        // These choices skip the pages between the choose page and their last page. Back from that
        // last page therefore returns straight to tsWelke, and back from tsWelke goes to the first
        // page.
        return pagina == tsWelke ? pagina - 1 : tsWelke;
    case Bekijken:
        return pagina == tsBekijken ? tsWelke : pagina - 1;
    case Toekennen:
    case ToekenningWissen:
        // Going forward, these choices run from the employee page to the overview. Back from the
        // overview therefore returns to the employee page, and back from there to tsWelke.
        if (pagina == tsBekijken) {
            return tsToekennen;
        }
        return pagina == tsToekennen ? tsWelke : pagina - 1;
    case ToekenningenBekijken:
        return tsWat;
    case Importeren:
        return pagina == tsOpslaan ? tsWat : pagina - 1;
    // Nieuw and Wijzigen walk back one page at a time, never going below the first page.
    default:
        return pagina > tsWat ? pagina - 1 : tsWat;
    }
}

int PaginaHelpContext(int keuze, int pagina) {
    switch (pagina) {
    case tsWat:
        return 9110;
    case tsWelke:
        return 9160;
    case tsNaam:
        return 9170;
    case tsGeldigheid:
        return 9180;
    case TSFT:
        return 9190;
    case tsLeeftijdverhoging:
        return 9200;
    case tsVerlofAfronding:
        return 9210;
    case tsATV:
        return 9220;
    case tsOpslaan:
        return keuze == Importeren ? 9240 : 9230;
    case tsBekijken:
        return keuze == Verwijderen ? 9130 : 9120;
    case tsToekennen:
        return keuze == ToekenningWissen ? 9150 : 9140;
    default:
        return 0; // the sickness page has no help of its own
    }
}

int HelpKnopContext(int keuze, int pagina) {
    // The first page's own context is dropped here and, like any page without a context, replaced
    // by 9110; TSVerlofZiekte, for example, gives 0 and so 9110.
    const int context = pagina == tsWat ? 0 : PaginaHelpContext(keuze, pagina);
    return context != 0 ? context : 9110;
}

// The visibility flags are set for every choice, but the texts only per case. So
// ToekenningenBekijken and Importeren get just a caption, and an unknown code such as GeenKeuze
// gets none.
KeuzeWeergave WeergaveVoorKeuze(int keuze) {
    KeuzeWeergave w;
    w.verwijderenZichtbaar = keuze == Verwijderen;
    w.dezeCaoAfdrukkenZichtbaar =
        keuze != Nieuw && keuze != ToekenningenBekijken && keuze != Importeren;
    w.bewarenZichtbaar = keuze != Exporteren && keuze != Importeren;
    w.exportZichtbaar = keuze != Importeren;
    w.importZichtbaar = keuze == Importeren;
    const QString titel = QStringLiteral("Verlofregelingen Assistent: ");
    switch (keuze) {
    case Nieuw:
        w.caption = titel + QStringLiteral("Nieuwe verlofregeling");
        w.welke = QStringLiteral(
            "Kies een bestaande verlofregeling als sjabloon voor de nieuwe verlofregeling");
        w.naam = QStringLiteral("Geef de nieuwe verlofregeling een nieuwe UNIEKE naam");
        w.toekennenKnop = QStringLiteral("&Verlofregeling toekennen");
        break;
    case Wijzigen:
        w.caption = titel + QStringLiteral("Wijzig verlofregeling");
        w.welke = QStringLiteral("Kies de verlofregeling die u wilt wijzigen");
        w.naam = QStringLiteral("Naam van de verlofregeling");
        break;
    case Verwijderen:
        w.caption = titel + QStringLiteral("Verwijder verlofregeling");
        w.welke = QStringLiteral(
            "Kies de verlofregeling die u wilt verwijderen uit het verlofregeling-bestand");
        w.naam = QStringLiteral("Naam van de te verwijderen verlofregeling");
        break;
    case Bekijken:
        w.caption = titel + QStringLiteral("Bekijk verlofregeling");
        w.welke = QStringLiteral(
            "Kies de verlofregeling waarvan u de gegevens wilt bekijken of afdrukken");
        w.naam = QStringLiteral("Naam van de verlofregeling");
        break;
    case Toekennen:
        w.caption = titel + QStringLiteral("verlofregeling toekennen");
        w.welke = QStringLiteral(
            "Kies de verlofregeling die u aan een of meer werknemers wilt toekennen");
        w.naam = QStringLiteral("Naam van de verlofregeling die u wilt toekennen");
        w.caoToekennen =
            QStringLiteral("Selecteer de werknemers aan wie u de verlofregeling wilt toekennen");
        w.toekennenKnop = QStringLiteral("&Verlofregeling toekennen");
        break;
    case ToekenningWissen:
        w.caption = titel + QStringLiteral("Verlofregeling-toekenning verwijderen");
        w.welke =
            QStringLiteral("Kies de verlofregeling die u bij een of meer werknemers wilt wissen");
        w.naam = QStringLiteral("Naam van de verlofregeling die u wilt toekennen");
        w.caoToekennen = QStringLiteral(
            "Selecteer de werknemers bij wie u de verlofregeling-toekenning wilt verwijderen");
        w.toekennenKnop = QStringLiteral("&Verlofregeling-toekenning verwijderen");
        w.toekennenWist = true;
        break;
    case ToekenningenBekijken:
        w.caption = titel + QStringLiteral("Verlofregeling-toekenning bekijken");
        break;
    case Exporteren:
        w.caption = titel + QStringLiteral("Verlofregeling exporteren");
        w.welke = QStringLiteral("Kies de verlofregeling die u wilt exporteren");
        break;
    case Importeren:
        w.caption = titel + QStringLiteral("Verlofregeling importeren");
        break;
    default:
        break;
    }
    return w;
}

} // namespace wizard
