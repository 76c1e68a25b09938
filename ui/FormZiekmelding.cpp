/*
 * Edits when a sickness, or pregnancy and childbirth leave, starts and ends, each date behind its
 * own check box that enables its label and picker. Every non-spontaneous show limits both pickers
 * to the working year and keeps a snapshot of the input in getoond_. done() is the single exit,
 * since OK, Cancel and Wissen all reach it. OK is checked with ZiekmeldingGeldig and Wissen (mrNo)
 * with ZiekteWissenGeldig, and a failed check shows an error and keeps the dialog open. Any other
 * result closes without a check, except in unattended runs, which turn a changed, valid input into
 * OK.
 */
#include "ui/FormZiekmelding.h"

#include "core/dagen/Periodefuncties.h"
#include "core/gegevens/WerknemerJaar.h"
#include "core/kalender/Kalenderopdrachten.h"
#include "system/Dialogs.h"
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

// The picker's range is the working year; its date stays where it was, moved into the year.
void BeperkTotWerkjaar(const TWerknemerJaar& jaar, TRoosterdatumKiezer& kiezer) {
    // The date is read before the range is set, so that ZetDatum can put it back within the new
    // range.
    const double datum = kiezer.dateTime();
    ZetDatumBereik(kiezer, jaar.WerkjaarBegin, jaar.WerkjaarEinde);
    kiezer.ZetDatum(datum);
}

// The check box spans both columns of row 0, with the label and the picker side by side in row 1.
// The layout reparents all three to the group box.
QGroupBox* Groep(const QString& titel, QCheckBox* vak, QLabel* label, QWidget* kiezer,
                 QWidget* ouder) {
    auto* groep = new QGroupBox(titel, ouder);
    auto* rooster = new QGridLayout(groep);
    rooster->addWidget(vak, 0, 0, 1, 2);
    rooster->addWidget(label, 1, 0);
    rooster->addWidget(kiezer, 1, 1);
    return groep;
}

} // namespace

TFZiekmelding::TFZiekmelding(const TWerknemerJaar& jaar, QWidget* parent)
    : QDialog(parent)
    , CBZiekmelding(new QCheckBox(this))
    , LZiekmelding(new QLabel(QStringLiteral("Datum melding"), this))
    , DTPZiekmelding(new TRoosterdatumKiezer(this))
    , CBBetermelding(new QCheckBox(this))
    , LBetermelding(new QLabel(this))
    , DTPBetermelding(new TRoosterdatumKiezer(this))
    , BOk(new QPushButton(QStringLiteral("OK"), this))
    , BAnnuleren(new QPushButton(QStringLiteral("Annuleren"), this))
    , BWissen(new QPushButton(QStringLiteral("Wissen"), this))
    , BitBtn3(new QPushButton(QStringLiteral("&Help"), this))
    , jaar_(jaar) {
    setObjectName(QStringLiteral("FZiekmelding"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // GroupBox2 holds the sickness start and sits above GroupBox1, which holds the recovery, as
    // the layout below adds them.
    GroupBox2 = Groep(QStringLiteral("Melding arbeidsongechiktheid"), CBZiekmelding, LZiekmelding,
                      DTPZiekmelding, this);
    GroupBox1 = Groep(QStringLiteral("Melding van arbeidsgechiktheid"), CBBetermelding,
                      LBetermelding, DTPBetermelding, this);
    const std::pair<QObject*, const char*> namen[] = {{GroupBox2, "GroupBox2"},
                                                      {CBZiekmelding, "CBZiekmelding"},
                                                      {LZiekmelding, "LZiekmelding"},
                                                      {DTPZiekmelding, "DTPZiekmelding"},
                                                      {GroupBox1, "GroupBox1"},
                                                      {CBBetermelding, "CBBetermelding"},
                                                      {LBetermelding, "LBetermelding"},
                                                      {DTPBetermelding, "DTPBetermelding"},
                                                      {BOk, "BOk"},
                                                      {BAnnuleren, "BAnnuleren"},
                                                      {BWissen, "BWissen"},
                                                      {BitBtn3, "BitBtn3"}};
    for (const auto& [object, naam] : namen) {
        object->setObjectName(QString::fromLatin1(naam));
    }
    // These start disabled to match the unchecked boxes. toggled fires only on a real change, so a
    // caller that checks a box gets them enabled through the click handlers.
    for (QWidget* w : std::initializer_list<QWidget*>{LZiekmelding, DTPZiekmelding, LBetermelding,
                                                      DTPBetermelding}) {
        w->setEnabled(false);
    }
    BOk->setDefault(true);
    connect(CBZiekmelding, &QCheckBox::toggled, this, [this] { CBZiekmeldingClick(); });
    connect(CBBetermelding, &QCheckBox::toggled, this, [this] { CBBetermeldingClick(); });
    connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BAnnuleren, &QPushButton::clicked, this, &QDialog::reject);
    // Wissen ends through done() with mrNo (7), so the override below validates it as well.
    // accept() and reject() also arrive there as Accepted and Rejected.
    connect(BWissen, &QPushButton::clicked, this, [this] { done(mrNo); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { sys::help().showContext(Helpcontext); });

    auto* knoppen = new QHBoxLayout;
    knoppen->addWidget(BitBtn3);
    knoppen->addStretch();
    for (QPushButton* knop : {BWissen, BAnnuleren, BOk}) {
        knoppen->addWidget(knop);
    }
    auto* vorm = new QVBoxLayout(this);
    vorm->addWidget(GroupBox2);
    vorm->addWidget(GroupBox1);
    vorm->addLayout(knoppen);
}

void TFZiekmelding::FormShow() {
    BeperkTotWerkjaar(jaar_, *DTPZiekmelding);
    BeperkTotWerkjaar(jaar_, *DTPBetermelding);
    // The snapshot is taken after the pickers are clamped, so a date moved into the year does not
    // count as a change by the user.
    getoond_ = Invoer();
}

TFZiekmelding::TInvoer TFZiekmelding::Invoer() const {
    return {CBZiekmelding->isChecked(), DTPZiekmelding->dateTime(), CBBetermelding->isChecked(),
            DTPBetermelding->dateTime()};
}

void TFZiekmelding::CBZiekmeldingClick() {
    LZiekmelding->setEnabled(CBZiekmelding->isChecked());
    DTPZiekmelding->setEnabled(CBZiekmelding->isChecked());
}

void TFZiekmelding::CBBetermeldingClick() {
    LBetermelding->setEnabled(CBBetermelding->isChecked());
    DTPBetermelding->setEnabled(CBBetermelding->isChecked());
}

void TFZiekmelding::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as a restore by the window system, skip this, so the snapshot is not
    // reset while the user is editing.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TFZiekmelding::done(int resultaat) {
    // A program that ends on its own registers what the user changed here as OK would, when
    // it is valid; a proposal the user did not touch, or dates that do not fit, register
    // nothing.
    if (resultaat != QDialog::Accepted && resultaat != mrNo && sys::unattended()) {
        const TInvoer nu = Invoer();
        const bool geldig = ZiekmeldingGeldig(nu.Ziek, nu.Start, nu.Beter, nu.Eind);
        // This path never shows the error message. OK and Wissen skip it and fall through to the
        // normal check below.
        QDialog::done(nu != getoond_ && geldig ? QDialog::Accepted : resultaat);
        return;
    }
    const bool ziek = CBZiekmelding->isChecked();
    const bool beter = CBBetermelding->isChecked();
    const double start = DTPZiekmelding->dateTime();
    const double eind = DTPBetermelding->dateTime();
    // Only OK and Wissen are checked. Cancel, or closing the window, falls through to
    // QDialog::done without any check.
    const bool fout =
        (resultaat == mrNo && !ZiekteWissenGeldig(ziek, start, beter, eind)) ||
        (resultaat == QDialog::Accepted && !ZiekmeldingGeldig(ziek, start, beter, eind));
    if (fout) {
        sys::dialogs().messageDlg(QStringLiteral("Data zijn niet correct ingevuld"),
                                  sys::MessageKind::Error, sys::Button::Ok);
        // Returning without calling QDialog::done leaves the dialog open so the user can correct
        // the dates.
        return;
    }
    QDialog::done(resultaat);
}
