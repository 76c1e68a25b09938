/*
 * Runs the roster check over one employee's working year from a dialog and shows what it finds.
 * The constructor fills the period list with "Alle perioden" followed by one entry per appointment
 * of the year. As a result, the combo index passed as Keuze is 0 for all periods and otherwise the
 * 1-based appointment number. BStartClick packs the choices into an order, gives
 * ControleerRoostering callbacks for the timestamp, the approval stamping and the progress, and
 * shows the returned lines in the memo. A run and a stop request share the flags bezig_ and
 * stoppen_, which the Stoppen button and closing set while the progress callback keeps events
 * flowing.
 */
#include "ui/FormControleerRoostering.h"

#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/DagRijen.h"
#include "core/gegevens/Databronnen.h"
#include "core/basis/Datumfuncties.h"
#include "core/rooster/Roostercontrole.h"
#include "core/berekening/WerknemerData.h"
#include "core/gegevens/WerknemerVelden.h"
#include "fb/DateTimeSerial.h"
#include "system/BusyCursor.h"
#include "system/Clock.h"
#include "system/Help.h"
#include "system/PrintDialogs.h"
#include "system/ShowException.h"
#include "ui/FormJaar.h"
#include "ui/Hulp.h"
#include "widgets/Make.h"
#include "widgets/StringGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <limits>

namespace {

// Help topic opened by the Help button; the constructor also gives the approval checkbox this same
// number for F1.
constexpr int kHelpcontext = 8789;

} // namespace

TFControleerRoostering::TFControleerRoostering(TWerknemerJaar& jaar, QWidget* parent)
    : QDialog(parent)
    , LPerioden(widgets::label("LPerioden", QStringLiteral("Perioden"), this))
    , CBPerioden(new QComboBox(this))
    , CBGoedkeuring(new QCheckBox(QStringLiteral("Automatische goedkeuring na controle"), this))
    , LMax(widgets::label("LMax", QStringLiteral("Stoppen bij meer dan"), this))
    , SEMax(new QSpinBox(this))
    , Label1(widgets::label("Label1", QStringLiteral("foutmeldingen"), this))
    , BStart(widgets::button("BStart", QStringLiteral("Start controle"), this))
    , BStoppen(widgets::button("BStoppen", QStringLiteral("&Stoppen"), this))
    , PBVoortgang(new QProgressBar(this))
    , BitBtn2(widgets::button("BitBtn2", QStringLiteral("Afsluiten"), this))
    , BHelp(widgets::button("BHelp", QStringLiteral("&Help"), this))
    , GBMededelingen(new QGroupBox(QStringLiteral("Mededelingen"), this))
    , MMededelingen(new QTextEdit(GBMededelingen))
    , BAfdrukken(widgets::button("BAfdrukken", QStringLiteral("Afdrukken"), GBMededelingen))
    , jaar_(jaar) {
    setObjectName(QStringLiteral("FControleerRoostering"));
    setWindowTitle(QStringLiteral("Controleer roostering"));
    // Publishes the open dialog through the global pointer; the destructor clears it only while it
    // still points here, so another dialog's registration is left alone.
    FControleerRoostering = this;
    CBPerioden->setObjectName(QStringLiteral("CBPerioden"));
    CBGoedkeuring->setObjectName(QStringLiteral("CBGoedkeuring"));
    CBGoedkeuring->setChecked(true);
    SEMax->setObjectName(QStringLiteral("SEMax"));
    SEMax->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    SEMax->setValue(50);
    BHelp->setToolTip(QStringLiteral("Hulp invoeren werknemergegevens"));
    ZetHelpContext(*CBGoedkeuring, 8789);
    ZetHelpContext(*BHelp, 4210);
    HulpBijF1(*this);
    BStart->setDefault(true);
    BStoppen->setEnabled(false);
    PBVoortgang->setObjectName(QStringLiteral("PBVoortgang"));
    PBVoortgang->setTextVisible(true);
    GBMededelingen->setObjectName(QStringLiteral("GBMededelingen"));
    MMededelingen->setObjectName(QStringLiteral("MMededelingen"));
    MMededelingen->setFont(QFont(QStringLiteral("Arial")));
    MMededelingen->setLineWrapMode(QTextEdit::NoWrap);
    MMededelingen->setReadOnly(true);

    // FormCreate: all appointments first, then one line per appointment of the year.
    CBPerioden->addItem(QStringLiteral("Alle perioden"));
    // The appointment table is read from index 1, and no more than its capacity Grootte is listed
    // even if the count is higher; with 3 appointments the combo holds indexes 0 to 3, index 2
    // standing for appointment 2.
    for (int i = 1; i <= std::min(jaar_.AantalJaarAanstellingen, TAanstellingTabel::Grootte); ++i) {
        const TAanstellingRecord& a = jaar_.JaarAanstellingTabel[i];
        CBPerioden->addItem(QStringLiteral(" ") + KorteDatumTekst(a.Begindatum) +
                            QStringLiteral(" t/m ") + KorteDatumTekst(a.Einddatum));
    }
    CBPerioden->setCurrentIndex(0);
    MMededelingen->clear();

    // Turns a member handler into a slot that catches std::exception and shows it, so no error
    // leaves a Qt signal; the member pointer is captured by value.
    const auto voer = [this](void (TFControleerRoostering::*handler)()) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception& fout) {
                sys::showException(fout);
            }
        };
    };
    connect(BStart, &QPushButton::clicked, this, voer(&TFControleerRoostering::BStartClick));
    connect(BAfdrukken, &QPushButton::clicked, this,
            voer(&TFControleerRoostering::BAfdrukkenClick));
    connect(BHelp, &QPushButton::clicked, this, voer(&TFControleerRoostering::BHelpClick));
    // Only raises the flag; the run sees it through the progress callback, whose event processing
    // is what lets this click be handled during the run.
    connect(BStoppen, &QPushButton::clicked, this, [this] { stoppen_ = true; });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    auto* keuzes = new QGridLayout;
    keuzes->addWidget(LPerioden, 0, 0);
    keuzes->addWidget(CBPerioden, 0, 1, 1, 2);
    keuzes->addWidget(CBGoedkeuring, 1, 0, 1, 3);
    keuzes->addWidget(LMax, 2, 0);
    keuzes->addWidget(SEMax, 2, 1);
    keuzes->addWidget(Label1, 2, 2);
    auto* knoppen = new QVBoxLayout;
    for (QPushButton* knop : {BStart, BStoppen, BitBtn2, BHelp}) {
        knoppen->addWidget(knop);
    }
    knoppen->addStretch();
    auto* boven = new QHBoxLayout;
    boven->addLayout(keuzes, 1);
    boven->addLayout(knoppen);
    auto* mededelingen = new QVBoxLayout(GBMededelingen);
    mededelingen->addWidget(MMededelingen);
    auto* afdrukken = new QHBoxLayout;
    afdrukken->addStretch();
    afdrukken->addWidget(BAfdrukken);
    mededelingen->addLayout(afdrukken);
    auto* vorm = new QVBoxLayout(this);
    vorm->addLayout(boven);
    vorm->addWidget(PBVoortgang);
    vorm->addWidget(GBMededelingen, 1);
    resize(560, 480);
}

TFControleerRoostering::~TFControleerRoostering() {
    if (FControleerRoostering == this) {
        FControleerRoostering = nullptr;
    }
}

void TFControleerRoostering::reject() {
    // Closing during a run stops it first; the window closes when the run has ended.
    if (bezig_) {
        stoppen_ = true;
        return;
    }
    QDialog::reject();
}

void TFControleerRoostering::BStartClick() {
    // Guards against a second run being started while events are processed during the first one.
    if (bezig_) {
        return;
    }
    MMededelingen->clear();
    TRoostercontroleOpdracht opdracht;
    opdracht.Keuze = CBPerioden->currentIndex();
    opdracht.Max = SEMax->value();
    opdracht.Goedkeuring = CBGoedkeuring->isChecked();
    opdracht.Naam = WerknemerNaam();
    TRoostercontroleDiensten diensten;
    // Takes the stamp from CDU when that object exists, otherwise from the local clock converted
    // to a serial date value.
    diensten.Tijdstempel = [] {
        return CDU ? CDU->GetTijdstempel() : fb::dateTimeToSerial(sys::now());
    };
    // Approval of a checked span: stamps the current employee's day rows from begin to eind, then
    // repaints the year grid if the calendar is open, so the approval shows at once.
    diensten.Keur = [this](double begin, double eind, double stempel) {
        StempelDagen(jaar_, HuidigWerknemernummer(), stempel, begin, eind);
        if (FDagenkalender) {
            FDagenkalender->SGkalender->update();
        }
    };
    diensten.Voortgang = [this](int gedaan, int totaal) {
        // The range never becomes 0..0: with totaal 0 it is 0..1, and the value is capped to the
        // range, so gedaan 5 with totaal 3 shows 3 of 3.
        PBVoortgang->setRange(0, std::max(totaal, 1));
        PBVoortgang->setValue(std::min(gedaan, std::max(totaal, 1)));
        // Running pending events lets the Stoppen button and closing change stoppen_ mid-check; a
        // false return hands that stop request back to the check.
        QApplication::processEvents();
        return !stoppen_;
    };
    // Reset before each run so a stop from an earlier run does not end this one at once.
    stoppen_ = false;
    bezig_ = true;
    BStart->setEnabled(false);
    BStoppen->setEnabled(true);
    // Restores the idle state on every way out of this method, an exception from the check
    // included, because the destructor also runs during unwinding.
    struct TKlaar {
        TFControleerRoostering& f;
        ~TKlaar() {
            f.bezig_ = false;
            f.BStart->setEnabled(true);
            f.BStoppen->setEnabled(false);
        }
    } klaar{*this};
    // The busy cursor lasts for the check and is restored when this object leaves scope.
    const sys::BusyCursor bezig;
    const TRoostercontroleUitkomst uit = ControleerRoostering(jaar_, opdracht, diensten);
    // The findings replace the memo's text, one per line.
    MMededelingen->setPlainText(uit.Regels.join(QLatin1Char('\n')));
}

void TFControleerRoostering::BAfdrukkenClick() {
    QPrinter printer;
    // A cancelled printer choice prints nothing.
    if (!sys::printDialogs().choosePrinter(printer, 1, this)) {
        return;
    }
    QTextDocument document;
    // The printout uses the memo's font, with a heading and a blank line above the findings.
    document.setDefaultFont(MMededelingen->font());
    document.setPlainText(QStringLiteral("Resultaten roostercontrole\n\n") +
                          MMededelingen->toPlainText());
    document.print(&printer);
}

void TFControleerRoostering::BHelpClick() {
    sys::help().showContext(kHelpcontext);
}
