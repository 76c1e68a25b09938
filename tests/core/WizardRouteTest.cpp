/*
 * Tests the page logic of the arrangement wizard. It covers which choice a radio group and item
 * select, the page Volgende leads to and whether it finishes there, and the page Vorige returns
 * to. It also covers the help contexts per page and the caption, texts and visible buttons per
 * choice. Pages are numbered from tsWat (0) upward, and each choice walks its own subset of them.
 */
#include "core/cao/WizardRoute.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wizard;

namespace {

// The pages "Volgende" walks through from the first page until it turns into "&Klaar",
// the page where it does so marked by a negative number.
std::vector<int> Route(int keuze) {
    // Starts on tsWat and passes true as the third argument, which lets a new arrangement go past
    // the save page. The 20-step cap ends a walk that would never finish.
    std::vector<int> paginas{tsWat};
    int pagina = tsWat;
    for (int stap = 0; stap < 20; ++stap) {
        const Stap s = Volgende(keuze, pagina, true);
        pagina = s.pagina;
        paginas.push_back(s.klaar ? -pagina : pagina);
        if (s.klaar) {
            break;
        }
    }
    return paginas;
}

} // namespace

// BepaalKeuze maps a radio group and its item index to a choice. Groep::Geen gives GeenKeuze.
TEST(WizardRoute, KeuzeUitRadioknopEnItem) {
    EXPECT_EQ(BepaalKeuze(Groep::CaoBewerken, 0), Nieuw);
    EXPECT_EQ(BepaalKeuze(Groep::CaoBewerken, 3), Bekijken);
    EXPECT_EQ(BepaalKeuze(Groep::ToekenningenBewerken, 2), ToekenningenBekijken);
    EXPECT_EQ(BepaalKeuze(Groep::ExImport, 1), Importeren);
    EXPECT_EQ(BepaalKeuze(Groep::Geen, 0), GeenKeuze);
}

// Nieuw visits every page from 0 to 11 and finishes on 11, and Wijzigen finishes one page earlier.
// Importeren jumps from 0 straight to 9, goes on to 11 and finishes back on 10. Exporteren
// finishes on 9.
TEST(WizardRoute, RouteVanElkeKeuze) {
    const struct {
        int keuze;
        std::vector<int> route;
    } gevallen[] = {
        {Nieuw, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -11}},
        {Wijzigen, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -10}},
        {Verwijderen, {0, 1, -10}},
        {Bekijken, {0, 1, -10}},
        {Toekennen, {0, 1, 11, -10}},
        {ToekenningWissen, {0, 1, 11, -10}},
        {ToekenningenBekijken, {0, -10}},
        {Exporteren, {0, 1, -9}},
        {Importeren, {0, 9, 10, 11, -10}},
    };
    for (const auto& g : gevallen) {
        EXPECT_EQ(Route(g.keuze), g.route) << "keuze " << g.keuze;
    }
}

// For Nieuw, the next button on tsOpslaan stays off until the third argument is true. Wijzigen
// enables it either way.
TEST(WizardRoute, NieuweRegelingGaatPasNaOpslaanVerderDanAfdrukken) {
    EXPECT_FALSE(Volgende(Nieuw, tsOpslaan, false).volgendeAan);
    EXPECT_TRUE(Volgende(Nieuw, tsOpslaan, true).volgendeAan);
    EXPECT_TRUE(Volgende(Wijzigen, tsOpslaan, false).volgendeAan);
    // The employee list is filled whenever the assignment page is entered.
    EXPECT_TRUE(Volgende(Toekennen, tsWelke, true).vulWerknemers);
    EXPECT_TRUE(Volgende(Nieuw, tsBekijken, true).vulWerknemers);
}

// Vorige goes back along the route of the choice, skipping pages that choice never showed.
// Importeren, for example, returns from tsOpslaan straight to tsWat.
TEST(WizardRoute, Vorige) {
    const struct {
        int keuze, van, naar;
    } gevallen[] = {
        {Verwijderen, tsWelke, tsWat},
        {Verwijderen, tsBekijken, tsWelke},
        {Exporteren, tsOpslaan, tsWelke},
        {Bekijken, tsBekijken, tsWelke},
        {Bekijken, tsWelke, tsWat},
        {Toekennen, tsBekijken, tsToekennen},
        {Toekennen, tsToekennen, tsWelke},
        {ToekenningWissen, tsWelke, tsWat},
        {ToekenningenBekijken, tsBekijken, tsWat},
        {Importeren, tsOpslaan, tsWat},
        {Importeren, tsToekennen, tsBekijken},
        {Nieuw, tsToekennen, tsBekijken},
        {Wijzigen, tsNaam, tsWelke},
    };
    for (const auto& g : gevallen) {
        EXPECT_EQ(Vorige(g.keuze, g.van), g.naar) << g.keuze << " van " << g.van;
    }
}

// PaginaHelpContext gives a page's own context, or 0 where the page has none. HelpKnopContext
// falls back in that case, so TSVerlofZiekte gives 0 for the page but 9110 for the help button.
// The same page can give a different context per choice.
TEST(WizardRoute, HelpContexten) {
    const struct {
        int keuze, pagina, knoppen, helpknop;
    } gevallen[] = {
        {Nieuw, tsWat, 9110, 9110},
        {Nieuw, tsWelke, 9160, 9160},
        {Nieuw, TSVerlofZiekte, 0, 9110},
        {Nieuw, tsATV, 9220, 9220},
        {Nieuw, tsOpslaan, 9230, 9230},
        {Importeren, tsOpslaan, 9240, 9240},
        {Verwijderen, tsBekijken, 9130, 9130},
        {Bekijken, tsBekijken, 9120, 9120},
        {ToekenningWissen, tsToekennen, 9150, 9150},
        {Toekennen, tsToekennen, 9140, 9140},
    };
    for (const auto& g : gevallen) {
        EXPECT_EQ(PaginaHelpContext(g.keuze, g.pagina), g.knoppen) << g.keuze << "/" << g.pagina;
        EXPECT_EQ(HelpKnopContext(g.keuze, g.pagina), g.helpknop) << g.keuze << "/" << g.pagina;
    }
}

// WeergaveVoorKeuze sets the caption, the button texts and the visible buttons for a choice.
// ToekenningWissen reuses the assignment button to remove an assignment.
TEST(WizardRoute, WeergavePerKeuze) {
    const KeuzeWeergave wissen = WeergaveVoorKeuze(ToekenningWissen);
    EXPECT_EQ(wissen.caption,
              QStringLiteral("Verlofregelingen Assistent: Verlofregeling-toekenning verwijderen"));
    EXPECT_EQ(wissen.toekennenKnop, QStringLiteral("&Verlofregeling-toekenning verwijderen"));
    EXPECT_TRUE(wissen.toekennenWist);

    // Each row gives the expected visibility of the delete, print-this-arrangement, save, export
    // and import buttons.
    const struct {
        int keuze;
        bool verwijderen, afdrukken, bewaren, exporteren, importeren;
    } knoppen[] = {
        {Nieuw, false, false, true, true, false},
        {Verwijderen, true, true, true, true, false},
        {ToekenningenBekijken, false, false, true, true, false},
        {Exporteren, false, true, false, true, false},
        {Importeren, false, false, false, false, true},
    };
    for (const auto& k : knoppen) {
        const KeuzeWeergave w = WeergaveVoorKeuze(k.keuze);
        EXPECT_EQ(w.verwijderenZichtbaar, k.verwijderen) << k.keuze;
        EXPECT_EQ(w.dezeCaoAfdrukkenZichtbaar, k.afdrukken) << k.keuze;
        EXPECT_EQ(w.bewarenZichtbaar, k.bewaren) << k.keuze;
        EXPECT_EQ(w.exportZichtbaar, k.exporteren) << k.keuze;
        EXPECT_EQ(w.importZichtbaar, k.importeren) << k.keuze;
    }
    // Choices that leave a text as it was give no text.
    EXPECT_TRUE(WeergaveVoorKeuze(ToekenningenBekijken).welke.isEmpty());
    EXPECT_TRUE(WeergaveVoorKeuze(Exporteren).naam.isEmpty());
}
