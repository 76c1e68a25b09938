#include "ui/KVSA.h"

#include "core/dagen/Werkjaar.h"
#include "core/gegevens/CDU_SA.h"
#include "core/rapporten/CDMRapporten.h"
#include "core/rapporten/FormRapGen2.h"
#include "fb/Attachment.h"
#include "system/Dialogs.h"
#include "system/Help.h"
#include "system/ShowException.h"
#include "system/TerminationSignals.h"
#include "system/Translations.h"
#include "system/WidgetDialogs.h"
#include "system/WidgetWaitNotice.h"
#include "ui/CentralCommandUnit.h"
#include "ui/DOptie.h"
#include "ui/DSelectie.h"
#include "ui/FLogin.h"
#include "ui/FSplash.h"
#include "ui/FormJaar.h"
#include "ui/FormRapGen2.h"
#include "ui/FormWerknemer_SA.h"
#include "ui/JaarOvergang.h"
#include "ui/Productbeeld.h"
#include "ui/frmAdminToolU.h"
#include "ui/frmOpties.h"

#include <QApplication>
#include <QTimer>

#include <exception>

namespace {

// Frees what the main block made, the main window first (closing it saved the data).
void RuimOp() {
    // With the main window go the forms it owns: calendar, selection, administration tool and
    // options.
    delete FWerknemer;
    FWerknemer = nullptr;
    frmAdminTool = nullptr;
    FAdminOpties = nullptr;
    FWerknemerselectie = nullptr;
    OpenBackuppagina = nullptr;
    delete CCU;
    CCU = nullptr;
    DMRapporten.reset();
    MaakRapportVoortgang = nullptr;
    ToonRapportvoorbeeld = nullptr;
    DOpties.reset();
    CDU.reset();
}

// SIGTERM (a desktop log-out) or SIGINT ends the program as closing its main window does:
// open dialogs are closed first, then the main window saves or reports, closes the database
// and makes the automatic copy.
bool AfsluitenGevraagd = false;

void SluitOpSignaal(int ronde = 0) {
    AfsluitenGevraagd = true;
    // Nobody is there to answer: windows save what they hold without asking and every
    // message goes to standard error.
    sys::setUnattended(true);
    // A dialog that will not close (it asks again, say) stops holding up the end after a few
    // rounds: quitting ends its loop as well.
    constexpr int kRonden = 10;
    if (QWidget* modaal = QApplication::activeModalWidget(); modaal != nullptr && ronde < kRonden) {
        // The next round comes also when closing opens another loop (a dialog of its own):
        // that one is closed in turn.
        QTimer::singleShot(50, [ronde] { SluitOpSignaal(ronde + 1); });
        modaal->close();
        return;
    }
    // During start-up the main block ends the program once everything is made.
    if (FWerknemer != nullptr && FWerknemer->isVisible()) {
        FWerknemer->close();
    }
    QCoreApplication::quit();
}

} // namespace

namespace {

int Hoofdblok() {
    // The database client leaves these signals to the program, which ends orderly on them.
    fb::leaveSignalsToProgram();
    AfsluitenGevraagd = false;
    sys::setUnattended(false);
    sys::onTerminationSignal([](int) { SluitOpSignaal(); });

    // Dates, numbers and Qt's own texts (buttons, file dialogs) in Dutch, like the program's,
    // whatever the machine's locale.
    sys::useDutchLocale();
    sys::installDutchTranslations();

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
    FDagenkalender = new TFDagenkalender(FWerknemer); // owned by the main window
    // The current-date dialog follows here when it is there.
    FWerknemerselectie = new TFWerknemerselectie(FWerknemer);
    // Then the purge dialog when it is there, and the database administration tool with its
    // options (both owned by the main window).
    frmAdminTool = new TfrmAdminTool(FWerknemer);
    // The year transition offers a backup first: the tool opens on its backup page.
    OpenBackuppagina = [](QWidget*) {
        ToonBeheerInstrument(TBeheerPagina::Backup);
    };
    FAdminOpties = new TFAdminOpties(FWerknemer);

    int resultaat = 0;
    if (AfsluitenGevraagd) {
        // A signal came during start-up: the window that never showed is closed all the same,
        // which closes the database orderly.
        splash->hide();
        delete splash;
        FWerknemer->close();
    } else if (geopend) {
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
    sys::setUnattended(false);
    return resultaat;
}

} // namespace

TProgrammaSchermen::TProgrammaSchermen()
    : dialogen_(std::make_unique<sys::WidgetDialogs>())
    , wachtmelding_(std::make_unique<sys::WidgetWaitNotice>())
    , login_(std::make_unique<TFLoginScherm>()) {
    sys::setStandardDialogs(dialogen_.get());
    sys::setStandardWaitNotice(wachtmelding_.get());
    ZetLoginScherm(login_.get());
}

TProgrammaSchermen::~TProgrammaSchermen() {
    ZetLoginScherm(nullptr);
    sys::setStandardWaitNotice(nullptr);
    sys::setStandardDialogs(nullptr);
}

void KVSAEindigtOpSignaal() {
    SluitOpSignaal();
}

int KVSAHoofdblok(QApplication& app) {
    (void)app;
    try {
        return Hoofdblok();
    } catch (const std::exception& e) {
        // Nothing could be started as it should: say why and end.
        sys::showException(e);
        RuimOp();
        sys::setUnattended(false);
        return 1;
    }
}
