#include "ui/KVSA.h"

#include "core/CDMRapporten.h"
#include "core/CDU_SA.h"
#include "core/FormRapGen2.h"
#include "core/Werkjaar.h"
#include "system/Help.h"
#include "system/ShowException.h"
#include "ui/CentralCommandUnit.h"
#include "ui/DOptie.h"
#include "ui/DSelectie.h"
#include "ui/FSplash.h"
#include "ui/FormJaar.h"
#include "ui/FormRapGen2.h"
#include "ui/FormWerknemer_SA.h"
#include "ui/Productbeeld.h"

#include <QApplication>

#include <exception>

namespace {

// Frees what the main block made, the main window first (closing it saved the data).
void RuimOp() {
    FDagenkalender.reset();
    delete FWerknemer; // with it the forms it owns, the selection dialog among them
    FWerknemer = nullptr;
    FWerknemerselectie = nullptr;
    delete CCU;
    CCU = nullptr;
    DMRapporten.reset();
    MaakRapportVoortgang = nullptr;
    ToonRapportvoorbeeld = nullptr;
    DOpties.reset();
    CDU.reset();
}

} // namespace

namespace {

int Hoofdblok() {
    // Only the NT family of the original platform could run the program; here it runs wherever
    // it was built, so there is nothing to check before the main block.

    auto* splash = new TFormSplash;
    splash->show();
    QApplication::processEvents();
    splash->repaint();

    QApplication::setApplicationName(QStringLiteral("Kervamo"));
    QApplication::setWindowIcon(Programmaicoon());
    sys::setHelpFile(QStringLiteral("KVHtmlHelp.chm"));

    // The long-lived forms and data modules, in this order.
    FWerknemer = new TFWerknemer;
    CDU = std::make_unique<TCDU>();
    const bool geopend = CDU->DataModuleCreate();
    FWerknemer->KoppelGegevens();
    DOpties = std::make_unique<TDOpties>();
    DOpties->FormCreate(); // the user's options and start-up sort order
    // The reports module applies the working year when it is made.
    MaakRapportenmodule(FWerknemer);
    CCU = new TCCU;
    FWerknemer->KoppelActies(*CCU);
    FDagenkalender = std::make_unique<TFDagenkalender>(FWerknemer);
    // The current-date dialog follows here when it is there.
    FWerknemerselectie = new TFWerknemerselectie(FWerknemer);
    // Then the purge dialog, the database administration tool with its options, log-in and
    // user dialogs, when they are there.

    int resultaat = 0;
    if (geopend) {
        FWerknemer->show();
        splash->hide();
        delete splash;
        resultaat = QApplication::exec();
    } else {
        // The data module has told the user and asked the application to stop: the message
        // loop ends at once, and no main window was shown.
        splash->hide();
        delete splash;
        QApplication::exec();
        resultaat = 1;
    }
    RuimOp();
    return resultaat;
}

} // namespace

int KVSAHoofdblok(QApplication& app) {
    (void)app;
    try {
        return Hoofdblok();
    } catch (const std::exception& e) {
        // Nothing could be started as it should: say why and end.
        sys::showException(e);
        RuimOp();
        return 1;
    }
}
