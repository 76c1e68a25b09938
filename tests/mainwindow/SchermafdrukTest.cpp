/*
 * Takes screenshots of the main window's five tab pages, its menus and popups, and several
 * dialogs, and saves each one as a PNG under the test output folder "hoofdvenster". Before most
 * saves, ControleerRuimte checks that every named, visible label, button and group box of that
 * window is at least its minimum size hint. Bewaar flushes pending events before it grabs, so
 * layout and painting are done. The splash screen is saved without the room check, but its version
 * label is checked.
 */
#include "HoofdvensterFixture.h"

#include "ui/FSplash.h"
#include "ui/FormAanstelling.h"
#include "ui/FormAbout.h"
#include "ui/FormJaarkeuze.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>

namespace hoofdvenstertest {
namespace {

// Every visible label, button and group title of a window has the room its text needs.
void ControleerRuimte(QWidget& venster) {
    // findChildren also returns widgets in nested top-level windows, so those are filtered out
    // below.
    for (QWidget* w : venster.findChildren<QWidget*>()) {
        // The parts of a control (a picker's button) are the control's own business.
        if (!w->isVisibleTo(&venster) || w->window() != &venster || w->objectName().isEmpty()) {
            continue;
        }
        const bool tekst = qobject_cast<QLabel*>(w) != nullptr ||
                           qobject_cast<QAbstractButton*>(w) != nullptr ||
                           qobject_cast<QGroupBox*>(w) != nullptr;
        if (!tekst) {
            continue;
        }
        // The minimum size hint is taken as the room the text needs; each failure names the window
        // and the widget.
        const QSize nodig = w->minimumSizeHint();
        EXPECT_GE(w->width(), nodig.width())
            << venster.objectName().toStdString() << "/" << w->objectName().toStdString();
        EXPECT_GE(w->height(), nodig.height())
            << venster.objectName().toStdString() << "/" << w->objectName().toStdString();
    }
}

void Bewaar(QWidget& w, const QString& naam) {
    QApplication::processEvents();
    const QPixmap beeld = w.grab();
    ASSERT_FALSE(beeld.isNull());
    const QString map = testutils::testOutputDir() + QStringLiteral("/hoofdvenster");
    // mkpath also succeeds when the folder already exists, so each call may make it.
    ASSERT_TRUE(QDir().mkpath(map));
    EXPECT_TRUE(beeld.save(map + QLatin1Char('/') + naam + QStringLiteral(".png")));
}

TEST_F(HoofdvensterTest, ScreenshotsOfEveryPageAndTheDialogs) {
    venster->DBNWerknemer->click(widgets::DBNavigator::Button::Next); // Berg: two arrangements
    const char* namen[] = {"1-aanstellingen", "2-naw", "3-verlof", "4-cao", "5-ziekte"};
    // The five names index the pages, so the page count must be exactly five.
    ASSERT_EQ(venster->PCAanstellingen->count(), 5);
    for (int p = 0; p < 5; ++p) {
        venster->PCAanstellingen->setCurrentIndex(p);
        QApplication::processEvents();
        ControleerRuimte(*venster);
        Bewaar(*venster, QString::fromLatin1(namen[p]));
    }

    TFAboutBox over;
    VulOverTekst(over);
    over.show();
    ControleerRuimte(over);
    Bewaar(over, QStringLiteral("over"));

    TFZoeken zoeken;
    zoeken.show();
    ControleerRuimte(zoeken);
    Bewaar(zoeken, QStringLiteral("zoeken"));

    FWerknemerselectie->show();
    ControleerRuimte(*FWerknemerselectie);
    Bewaar(*FWerknemerselectie, QStringLiteral("selectie"));
    // The shared selection window is hidden again after its screenshot.
    FWerknemerselectie->hide();

    TFAanstelling aanstelling;
    aanstelling.show();
    ControleerRuimte(aanstelling);
    Bewaar(aanstelling, QStringLiteral("aanstelling"));
    aanstelling.hide();

    TFormSplash splash;
    splash.show();
    Bewaar(splash, QStringLiteral("splash"));
    // The splash screen's version label reads "Versie: " followed by ProgrammaVersie().
    EXPECT_EQ(splash.Lversie->text(), QStringLiteral("Versie: ") + ProgrammaVersie());
}

TEST_F(HoofdvensterTest, ScreenshotsOfTheMenusAndTheYearChoice) {
    const std::pair<QMenu*, const char*> menus[] = {
        {venster->Bestand, "menu-bestand"},
        {venster->MIBewerken, "menu-bewerken"},
        {venster->MIRapporten1, "menu-rapport"},
        {venster->MISelectie, "menu-selectie"},
        {venster->MISorteren, "menu-sorteren"},
        {venster->Help1, "menu-help"},
        {venster->PMAanstellingen, "popup-aanstellingen"},
        {venster->PMCaoLijst, "popup-caolijst"},
        {venster->PMRapportSelectie, "popup-rapportselectie"},
    };
    for (const auto& [menu, naam] : menus) {
        // Each menu pops up 20 pixels right of and below the window's top-left corner; processing
        // events lets it show before its visibility is checked.
        menu->popup(venster->mapToGlobal(QPoint(20, 20)));
        QApplication::processEvents();
        ASSERT_TRUE(menu->isVisible()) << naam;
        Bewaar(*menu, QString::fromLatin1(naam));
        menu->hide();
    }

    TFJaarkeuze keuze(venster);
    // setValue clamps to the spin box's range, so the minimum is lowered to 2000 before the
    // working year is set.
    keuze.SEJaarkeuze->setMinimum(2000);
    keuze.SEJaarkeuze->setValue(jaar);
    keuze.show();
    ControleerRuimte(keuze);
    Bewaar(keuze, QStringLiteral("jaarkeuze"));
}

} // namespace
} // namespace hoofdvenstertest
