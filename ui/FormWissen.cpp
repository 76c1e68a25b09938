/*
 * The "Wissen" dialog: a pair of date pickers for the period and one check box per entry of
 * WisKeuzes, where only the kinds whose bits the user may change are offered. Each show requested
 * by the program resets both dates to today brought into the year's working year and clears every
 * box. Accepting ORs the bits of each ticked, enabled box into Wismasker, which the caller reads
 * after the dialog has closed.
 */
#include "ui/FormWissen.h"

#include "core/dagen/Periodefuncties.h"
#include "core/gegevens/WerknemerJaar.h"
#include "core/kalender/Kalenderopdrachten.h"
#include "fb/DateTimeSerial.h"
#include "system/Clock.h"
#include "system/Help.h"
#include "ui/FormRooster.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Help context that BHelp opens.
constexpr int kHelpcontext = 4270;

} // namespace

TFWissen::TFWissen(const TWerknemerJaar& jaar, QWidget* parent)
    : QDialog(parent)
    , GBPeriode(new QGroupBox(QStringLiteral("Wis in periode"), this))
    , DTPvan(new TRoosterdatumKiezer(GBPeriode))
    , DTPtotenmet(new TRoosterdatumKiezer(GBPeriode))
    , GBTijdsoorten(new QGroupBox(QStringLiteral("Tijdsoorten wissen"), this))
    , BOk(new QPushButton(QStringLiteral("OK"), this))
    , BitBtn1(new QPushButton(QStringLiteral("Annuleren"), this))
    , BHelp(new QPushButton(QStringLiteral("&Help"), this))
    , jaar_(jaar) {
    setObjectName(QStringLiteral("FWissen"));
    setWindowTitle(QStringLiteral("Wissen"));
    // CustomizeWindowHint with only WindowTitleHint leaves a bare title bar, so the dialog is
    // closed through its buttons or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    GBPeriode->setObjectName(QStringLiteral("GBPeriode"));
    DTPvan->setObjectName(QStringLiteral("DTPvan"));
    DTPtotenmet->setObjectName(QStringLiteral("DTPtotenmet"));
    // The date being typed shows as "dd-mm-yyyy": the other date shows the same way.
    for (TRoosterdatumKiezer* kiezer : {DTPvan, DTPtotenmet}) {
        kiezer->setDisplayFormat(widgets::DateEdit::Format::Short);
    }
    GBTijdsoorten->setObjectName(QStringLiteral("GBTijdsoorten"));
    BOk->setObjectName(QStringLiteral("BOk"));
    BOk->setToolTip(QStringLiteral("Voer wisopdracht uit en sluit venster"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Venster sluiten zonder wisopdracht uit te voeren"));
    BHelp->setObjectName(QStringLiteral("BHelp"));
    BHelp->setToolTip(QStringLiteral("Hulp Wissenvenster"));
    // Enter presses OK.
    BOk->setDefault(true);
    connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BHelp, &QPushButton::clicked, this, [] { sys::help().showContext(kHelpcontext); });

    auto* periode = new QGridLayout(GBPeriode);
    periode->addWidget(new QLabel(QStringLiteral("Van"), GBPeriode), 0, 0);
    periode->addWidget(DTPvan, 0, 1);
    periode->addWidget(new QLabel(QStringLiteral("tot en met"), GBPeriode), 1, 0);
    periode->addWidget(DTPtotenmet, 1, 1);
    auto* soorten = new QVBoxLayout(GBTijdsoorten);
    // Only the kinds the user may change are offered.
    const std::uint32_t wijzigbaar = WijzigbareTijdsoortenGebruiker();
    // Tijdsoorten keeps the order of WisKeuzes, so done() can index both lists with the same i.
    for (const TWisKeuze& keuze : WisKeuzes()) {
        auto* vak = new QCheckBox(QString::fromUtf8(keuze.Tekst), GBTijdsoorten);
        vak->setObjectName(QString::fromLatin1(keuze.Naam));
        // A choice is allowed only when all of its bits lie within wijzigbaar; for example, Bits
        // 0b0110 with wijzigbaar 0b0100 leaves 0b0010, so that box is disabled and hidden.
        const bool mag = (keuze.Bits & ~wijzigbaar) == 0;
        vak->setEnabled(mag);
        // A hidden box still takes its slot in Tijdsoorten, so the indexes stay aligned with
        // WisKeuzes.
        vak->setHidden(!mag);
        soorten->addWidget(vak);
        Tijdsoorten.push_back(vak);
    }
    auto* knoppen = new QHBoxLayout;
    knoppen->addWidget(BHelp);
    knoppen->addStretch();
    knoppen->addWidget(BitBtn1);
    knoppen->addWidget(BOk);
    auto* vorm = new QVBoxLayout(this);
    vorm->addWidget(GBPeriode);
    vorm->addWidget(GBTijdsoorten);
    vorm->addLayout(knoppen);
}

void TFWissen::FormShow() {
    // A reopened dialog starts with no bits left over from the previous run.
    Wismasker = 0;
    double van = fb::dateToSerial(sys::today());
    double tot = van;
    // Both dates are passed by reference and adjusted against jaar_; only van is used after this.
    KlemDatumsInWerkjaar(jaar_, van, tot);
    for (TRoosterdatumKiezer* kiezer : {DTPvan, DTPtotenmet}) {
        // Both pickers get the working-year bounds and start on the same day.
        ZetDatumBereik(*kiezer, jaar_.WerkjaarBegin, jaar_.WerkjaarEinde);
        kiezer->ZetDatum(van);
    }
    for (QCheckBox* vak : Tijdsoorten) {
        vak->setChecked(false);
    }
}

void TFWissen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore after minimising; only
    // a show from the program resets the input.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TFWissen::done(int resultaat) {
    // On reject, Wismasker stays at the 0 that FormShow set.
    if (resultaat == QDialog::Accepted) {
        for (std::size_t i = 0; i < Tijdsoorten.size(); ++i) {
            // The isEnabled test keeps disallowed kinds out of the mask even if a box was ticked
            // from code.
            if (Tijdsoorten[i]->isChecked() && Tijdsoorten[i]->isEnabled()) {
                Wismasker |= WisKeuzes()[i].Bits;
            }
        }
    }
    // The mask is complete before the base done() ends the modal loop, so the caller sees it as
    // soon as exec returns.
    QDialog::done(resultaat);
}
