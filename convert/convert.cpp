/*
 * The conversion window, which takes the source folder, the target folder and the choice between a
 * new and an existing file, then runs one TConversie on the GUI thread. While a run lasts, the
 * inputs are disabled and the progress callback sets the gauge, letting the window repaint about
 * every 40 ms. A termination signal, or closing the window during a run, asks the conversion to
 * stop. The program ends only after BStartClick has returned from the undone run. Until then,
 * afsluiten_ and bezig_ carry the state between these paths.
 */
#include "convert/convert.h"

#include "convert/Conversie.h"
#include "fb/Attachment.h"
#include "system/BusyCursor.h"
#include "system/Dialogs.h"
#include "system/Folders.h"
#include "system/Help.h"
#include "system/TerminationSignals.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// How often a running conversion lets the window repaint and take input.
constexpr int kVerwerkenMs = 40;

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
    , Label1(new QLabel(QStringLiteral("Selecteer map van de te converteren Kervamo/BDE bestanden"),
                        this))
    , EDatabasePath(new QLineEdit(this))
    , BBladeren(new QPushButton(QStringLiteral("Bladeren"), this))
    , Label2(new QLabel(QStringLiteral("Map waar nieuw databestand KV.KDB gecreëerd wordt"), this))
    , ENewPath(new QLineEdit(this))
    , BNieuwPath(new QPushButton(QStringLiteral("Bladeren"), this))
    , RGAanmaken(new QGroupBox(QStringLiteral("Aanmaken of toevoegen"), this))
    , RGAanmakenNieuw(
          new QRadioButton(QStringLiteral("Nieuw KV.KDB databestand aanmaken"), RGAanmaken))
    , RGAanmakenToevoegen(
          new QRadioButton(QStringLiteral("Aan bestaand KV.KDB databestand toevoegen"), RGAanmaken))
    , BStart(new QPushButton(QStringLiteral("&Start"), this))
    , BitBtn1(new QPushButton(QStringLiteral("&Help"), this))
    , Gauge1(new QProgressBar(this)) {
    setObjectName(QStringLiteral("Form1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    EDatabasePath->setObjectName(QStringLiteral("EDatabasePath"));
    BBladeren->setObjectName(QStringLiteral("BBladeren"));
    Label2->setObjectName(QStringLiteral("Label2"));
    ENewPath->setObjectName(QStringLiteral("ENewPath"));
    BNieuwPath->setObjectName(QStringLiteral("BNieuwPath"));
    RGAanmaken->setObjectName(QStringLiteral("RGAanmaken"));
    RGAanmakenNieuw->setObjectName(QStringLiteral("RGAanmakenNieuw"));
    RGAanmakenToevoegen->setObjectName(QStringLiteral("RGAanmakenToevoegen"));
    BStart->setObjectName(QStringLiteral("BStart"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    Gauge1->setObjectName(QStringLiteral("Gauge1"));

    setWindowTitle(QStringLiteral("Converteer Kervamobestanden van BDE naar Interbase"));
    setProperty("helpContext", HelpContext);
    Label1->setBuddy(EDatabasePath);
    Label2->setBuddy(ENewPath);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(true);
    // Aanmaken reads this choice: only a checked "toevoegen" button gives AanmakenToevoegen.
    RGAanmakenNieuw->setChecked(true);

    auto* keuze = new QVBoxLayout(RGAanmaken);
    keuze->addWidget(RGAanmakenNieuw);
    keuze->addWidget(RGAanmakenToevoegen);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(4);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(EDatabasePath, 1, 0);
    grid->addWidget(BBladeren, 1, 1);
    grid->addWidget(Label2, 2, 0, 1, 2);
    grid->addWidget(ENewPath, 3, 0);
    grid->addWidget(BNieuwPath, 3, 1);
    // The group box spans rows 4 and 5, so Start and Help stand beside it one above the other.
    grid->addWidget(RGAanmaken, 4, 0, 2, 1);
    grid->addWidget(BStart, 4, 1, Qt::AlignTop);
    grid->addWidget(BitBtn1, 5, 1, Qt::AlignTop);
    grid->addWidget(Gauge1, 6, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    resize(496, 227);

    connect(BBladeren, &QPushButton::clicked, this, &TForm1::BBladerenClick);
    connect(BNieuwPath, &QPushButton::clicked, this, &TForm1::BNieuwPathClick);
    connect(BStart, &QPushButton::clicked, this, &TForm1::BStartClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);

    // Runs after resize so that the centring uses the window's final size.
    FormCreate();
}

void TForm1::FormCreate() {
    // Both edits start from the alias folder, from an empty text when that folder has no
    // Werkneme.db, or from map_ as it was when there is no alias.
    FindBdeAliasPath(map_);
    EDatabasePath->setText(map_);
    ENewPath->setText(map_);
    ProgressTotal = 0;
    sys::setHelpFile(sys::programFolder() + QStringLiteral("/../KervamoCS.chm"));
    if (const QScreen* scherm = QGuiApplication::primaryScreen()) {
        QRect vlak = frameGeometry();
        vlak.moveCenter(scherm->availableGeometry().center());
        move(vlak.topLeft());
    }
}

int TForm1::Aanmaken() const {
    return RGAanmakenToevoegen->isChecked() ? AanmakenToevoegen : AanmakenNieuw;
}

// Any item other than AanmakenToevoegen selects the new-file choice.
void TForm1::ZetAanmaken(int item) {
    (item == AanmakenToevoegen ? RGAanmakenToevoegen : RGAanmakenNieuw)->setChecked(true);
}

void TForm1::BBladerenClick() {
    // A cancelled dialog gives no value and changes nothing.
    const auto map = sys::dialogs().chooseFolder(Label1->text(), map_, false);
    if (!map) {
        return;
    }
    map_ = *map;
    EDatabasePath->setText(map_);
    // When a new file is to be made, the target follows the source; when adding, the target is
    // kept.
    if (Aanmaken() == AanmakenNieuw) {
        ENewPath->setText(map_);
    }
}

void TForm1::BNieuwPathClick() {
    // Both buttons share map_, so the folder chosen here is where either dialog opens next.
    const auto map = sys::dialogs().chooseFolder(Label2->text(), map_, true);
    if (!map) {
        return;
    }
    map_ = *map;
    ENewPath->setText(map_);
}

void TForm1::BStartClick() {
    // ToonVoortgang pumps events during a run, so this guard keeps a second run from starting
    // inside the first.
    if (bezig_) {
        return;
    }
    bezig_ = true;
    // Nothing of the last run's progress shows while the next one asks its questions.
    Gauge1->setValue(0);
    // Help and the gauge stay usable during the run.
    const QList<QWidget*> invoer{EDatabasePath, BBladeren,  ENewPath,
                                 BNieuwPath,    RGAanmaken, BStart};
    for (QWidget* w : invoer) {
        w->setEnabled(false);
    }
    {
        // The conversion lives only in this block; conversie_ is cleared before it ends, so
        // SluitOpSignaal never reaches a destroyed object.
        const sys::BusyCursor zandloper;
        // Starting the timer here delays the first event pump by 40 ms.
        sindsVerwerken_.start();
        TConversie conversie([this](int procent) { ToonVoortgang(procent); });
        conversie_ = &conversie;
        // The result is not needed here; Start tells the user itself.
        conversie.Start(EDatabasePath->text().trimmed(), ENewPath->text().trimmed(), Aanmaken());
        conversie_ = nullptr;
    }
    for (QWidget* w : invoer) {
        w->setEnabled(true);
    }
    bezig_ = false;
    if (afsluiten_) {
        // A signal came during the run, which has been undone: now the program ends.
        SluitOpSignaal();
    }
}

// Sets afsluiten_, asks a running conversion to stop, then closes open modal dialogs one per
// round. Each round resumes on the next event-loop turn. For example, at ronde 10 a dialog still
// open is left alone and the program goes on to end.
void TForm1::SluitOpSignaal(int ronde) {
    afsluiten_ = true;
    if (conversie_ != nullptr) {
        conversie_->Stoppen();
    }
    // A dialog that will not close stops holding up the end after a few rounds.
    constexpr int kRonden = 10;
    if (QWidget* modaal = QApplication::activeModalWidget(); modaal != nullptr && ronde < kRonden) {
        modaal->close();
        // Again once the dialog's own event loop has ended.
        QTimer::singleShot(0, this, [this, ronde] { SluitOpSignaal(ronde + 1); });
        return;
    }
    // A running conversion first undoes itself; BStartClick comes back here when it has.
    if (bezig_) {
        // BStartClick calls this again once bezig_ is false, and the program ends then.
        return;
    }
    // close goes through closeEvent, which now finds no run and shuts the help.
    close();
    QCoreApplication::quit();
}

void VangBeeindigingssignalen(TForm1& form) {
    fb::leaveSignalsToProgram();
    // The form is captured by reference, so it must outlive the handler.
    sys::onTerminationSignal([&form](int) { form.SluitOpSignaal(); });
}

void TForm1::ToonVoortgang(int procent) {
    // Out-of-range values are held to the gauge's range: 105 shows as 100.
    Gauge1->setValue(std::clamp(procent, 0, 100));
    // The conversion runs on this thread: let the window repaint and answer now and then.
    if (sindsVerwerken_.elapsed() >= kVerwerkenMs) {
        QApplication::processEvents();
        sindsVerwerken_.restart();
    }
}

void TForm1::BitBtn1Click() {
    sys::help().showContext(HelpContext);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A running conversion finishes, or is stopped and undone as a whole as on a signal,
    // before the window may close.
    if (bezig_) {
        event->ignore();
        // When an end is already under way, no question is asked again. Either way the window
        // stays open until the run has been undone.
        if (!afsluiten_ &&
            sys::dialogs().messageDlg(
                QStringLiteral("De conversie is nog bezig. Wilt u haar stoppen en het programma "
                               "sluiten? Wat al is omgezet, wordt dan ongedaan gemaakt."),
                sys::MessageKind::Confirmation,
                sys::Button::Yes | sys::Button::No) == sys::Button::Yes) {
            SluitOpSignaal();
        }
        return;
    }
    sys::quitHelp();
    QWidget::closeEvent(event);
}
