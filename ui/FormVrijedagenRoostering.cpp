/*
 * Builds the free-day dialog: two date pickers for a period, and a choice between doing nothing,
 * booking every (work)day in the period as one of four free-day kinds, or erasing one kind. A box
 * extends the action to all employees. Each non-spontaneous show limits both pickers to the
 * working year and clears that box. Periode turns the dates into clamped day numbers. OK and
 * Toepassen both run the caller's Uitvoeren callback through done, but only OK and Sluiten close
 * the dialog.
 */
#include "ui/FormVrijedagenRoostering.h"

#include "core/dagen/Periodefuncties.h"
#include "core/gegevens/WerknemerJaar.h"
#include "fb/DateTimeSerial.h"
#include "system/Clock.h"
#include "system/Help.h"
#include "ui/FormRooster.h"
#include "ui/RadioGroep.h"
#include "widgets/Make.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The help topic opened by the Help button.
constexpr int kHelpcontext = 4010;

// Both radio groups use the same four captions, so an item index names the same kind in either
// group.
QStringList VrijeDagItems() {
    return {QStringLiteral("Verlofdagen"), QStringLiteral("ATV-dagen"),
            QStringLiteral("Collectieve ATV-dagen"), QStringLiteral("Feestdagen")};
}

} // namespace

TFVrijedagenRoostering::TFVrijedagenRoostering(const TWerknemerJaar& jaar, QWidget* parent)
    : QDialog(parent)
    , Label1(new QLabel(QStringLiteral("Periode van "), this))
    , DTPVan(new TRoosterdatumKiezer(this))
    , Label2(new QLabel(QStringLiteral("tot en met"), this))
    , DTPTot(new TRoosterdatumKiezer(this))
    , RBNiets(new QRadioButton(QStringLiteral("Niets roosteren"), this))
    , RBRooster(
          new QRadioButton(QStringLiteral("Rooster alle (werk)dagen in deze periode als "), this))
    , RGRooster(new TRadioGroep(QString(), VrijeDagItems(), this))
    , RBWis(new QRadioButton(QStringLiteral("Wis in deze periode de roostering van"), this))
    , RGwis(new TRadioGroep(QString(), VrijeDagItems(), this))
    , CBAlle(new QCheckBox(QStringLiteral("Pas deze bewerking toe bij ALLE werknemers"), this))
    , BToepassen(widgets::button("BToepassen", QStringLiteral("&Toepassen"), this,
                                 QStringLiteral("Toepassen zonder venster te sluiten")))
    , BOk(widgets::button("BOk", QStringLiteral("OK"), this,
                          QStringLiteral("Sluit venster en voer bewerking uit")))
    , BSluiten(widgets::button("BSluiten", QStringLiteral("Sluiten"), this,
                               QStringLiteral("Sluit venster")))
    , BHelp(widgets::button("BHelp", QStringLiteral("&Help"), this,
                            QStringLiteral("Hulp roostering vrije dagen")))
    , jaar_(jaar) {
    setObjectName(QStringLiteral("FVrijedagenRoostering"));
    setWindowTitle(QStringLiteral("Roostering vrije dagen"));
    // The object names are set from one table so that lookups by name find these widgets.
    const std::pair<QObject*, const char*> namen[] = {
        {Label1, "Label1"},       {DTPVan, "DTPVan"},   {Label2, "Label2"},
        {DTPTot, "DTPTot"},       {RBNiets, "RBNiets"}, {RBRooster, "RBRooster"},
        {RGRooster, "RGRooster"}, {RBWis, "RBWis"},     {RGwis, "RGwis"},
        {CBAlle, "CBAlle"}};
    for (const auto& [object, naam] : namen) {
        object->setObjectName(QString::fromLatin1(naam));
    }
    // The date being typed shows as "dd-mm-yyyy": the other date shows the same way.
    for (TRoosterdatumKiezer* kiezer : {DTPVan, DTPTot}) {
        kiezer->setDisplayFormat(widgets::DateEdit::Format::Short);
    }
    // Both pickers start at today; FormShow clamps that date into the working year when the dialog
    // is shown.
    const double vandaag = fb::dateToSerial(sys::today());
    DTPVan->setDateTime(vandaag);
    DTPTot->setDateTime(vandaag);
    RGRooster->ZetItemIndex(0);
    RGwis->ZetItemIndex(0);
    // "Rooster" starts chosen, so its group is enabled and the erase group disabled, which is the
    // same state RBClick would set.
    RBRooster->setChecked(true);
    RGwis->setEnabled(false);
    // A change within the trio toggles one button off and another on, so RBClick runs twice; it
    // only reads the current checks, so the second run gives the same result.
    for (QRadioButton* knop : {RBNiets, RBRooster, RBWis}) {
        connect(knop, &QRadioButton::toggled, this, [this] { RBClick(); });
    }
    BOk->setDefault(true);
    // Toepassen ends through done with its own result code, which runs the work without closing
    // the dialog.
    connect(BToepassen, &QPushButton::clicked, this, [this] { done(mrToepassen); });
    connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BSluiten, &QPushButton::clicked, this, &QDialog::reject);
    connect(BHelp, &QPushButton::clicked, this, [] { sys::help().showContext(kHelpcontext); });

    auto* periode = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, DTPVan, Label2, DTPTot}) {
        periode->addWidget(w);
    }
    auto* keuze = new QGridLayout;
    keuze->addWidget(RBNiets, 0, 0);
    keuze->addWidget(RBRooster, 1, 0, Qt::AlignTop);
    keuze->addWidget(RGRooster, 1, 1);
    keuze->addWidget(RBWis, 2, 0, Qt::AlignTop);
    keuze->addWidget(RGwis, 2, 1);
    auto* knoppen = new QHBoxLayout;
    knoppen->addWidget(BHelp);
    knoppen->addStretch();
    for (QPushButton* knop : {BToepassen, BSluiten, BOk}) {
        knoppen->addWidget(knop);
    }
    auto* vorm = new QVBoxLayout(this);
    vorm->addLayout(periode);
    vorm->addLayout(keuze);
    vorm->addWidget(CBAlle);
    vorm->addLayout(knoppen);
}

void TFVrijedagenRoostering::FormShow() {
    // Cleared on every opening, so an earlier choice for all employees never carries over into a
    // new session.
    CBAlle->setChecked(false);
    for (TRoosterdatumKiezer* kiezer : {DTPVan, DTPTot}) {
        // The date is read before the range changes and put back through ZetDatum, which clamps it
        // to the new ends; a today outside the working year lands on the nearer end.
        const double datum = kiezer->dateTime();
        ZetDatumBereik(*kiezer, jaar_.WerkjaarBegin, jaar_.WerkjaarEinde);
        kiezer->ZetDatum(datum);
    }
}

void TFVrijedagenRoostering::RBClick() {
    RGRooster->setEnabled(RBRooster->isChecked());
    RGwis->setEnabled(RBWis->isChecked());
}

void TFVrijedagenRoostering::Periode(int& eerste, int& laatste) const {
    // The floor of the difference gives the day number: with WerkjaarBegin 1000.0 and a picker at
    // 1008.75, eerste becomes 8.
    eerste = static_cast<int>(std::floor(DTPVan->dateTime() - jaar_.WerkjaarBegin));
    laatste = static_cast<int>(std::floor(DTPTot->dateTime() - jaar_.WerkjaarBegin));
    // Both numbers are then brought within the day numbers of jaar_, so a date before or after the
    // working year cannot escape it.
    KlemDagnummers(jaar_, eerste, laatste);
}

void TFVrijedagenRoostering::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window, and
    // must not reset the box or the dates.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TFVrijedagenRoostering::done(int resultaat) {
    // A reject (Sluiten, Escape) skips the work. The callback is optional, so nothing runs while
    // it is empty.
    if ((resultaat == QDialog::Accepted || resultaat == mrToepassen) && Uitvoeren) {
        Uitvoeren();
    }
    // For Toepassen the dialog stays open for another period; every other result closes it after
    // the work has run.
    if (resultaat != mrToepassen) {
        QDialog::done(resultaat);
    }
}
