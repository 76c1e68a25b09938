#include "ui/FormWissenOudeData.h"

#include "core/CDU_SA.h"
#include "core/DagRijen.h"
#include "core/Datumfuncties.h"
#include "core/Inlogwaarden.h"
#include "core/Opslaan.h"
#include "core/UNieuwDatabestand.h"
#include "core/Werkjaar.h"
#include "core/WissenOudeData.h"
#include "data/ControlsDisabled.h"
#include "data/DataSet.h"
#include "system/ConvertError.h"
#include "system/Dialogs.h"
#include "system/ModalDialogs.h"
#include "system/ShowException.h"
#include "ui/CentralCommandUnit.h"
#include "ui/Hulp.h"
#include "ui/Vensterhulp.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <set>

namespace {

template <typename T> T* Benoemd(T* widget, const char* naam) {
    widget->setObjectName(QLatin1String(naam));
    return widget;
}

// The display updates of the data stop while the purge runs, and resume on every path.
class ControlsUit {
public:
    ControlsUit() {
        if (CDU) {
            CDU->ZetControlsUit();
        }
    }
    ~ControlsUit() {
        if (CDU) {
            CDU->ZetControlsAan();
        }
    }
    ControlsUit(const ControlsUit&) = delete;
    ControlsUit& operator=(const ControlsUit&) = delete;
};

} // namespace

TFWissenOudeData::TFWissenOudeData(QWidget* parent)
    : QDialog(parent)
    , GBgegevensVerwijderen(Benoemd(new QGroupBox(QStringLiteral("Gegevens verwijderen"), this),
                                    "GBgegevensVerwijderen"))
    , RBWiswerknemer(
          Benoemd(new QRadioButton(QStringLiteral("Wis huidige werknemer"), GBgegevensVerwijderen),
                  "RBWiswerknemer"))
    , RBWisOud(Benoemd(
          new QRadioButton(QStringLiteral("Wis verouderde records "), GBgegevensVerwijderen),
          "RBWisOud"))
    , RadioButton2(Benoemd(
          new QRadioButton(QStringLiteral("Wis ongebruikte records"), GBgegevensVerwijderen),
          "RadioButton2"))
    , GBWisoud(Benoemd(new QGroupBox(GBgegevensVerwijderen), "GBWisoud"))
    , Ljaar(Benoemd(new QLabel(QStringLiteral("Wis data ouder dan jaar"), GBWisoud), "Ljaar"))
    , SEjaar(Benoemd(new QSpinBox(GBWisoud), "SEjaar"))
    , CBVerlopenaanstellingen(
          Benoemd(new QCheckBox(QStringLiteral("Verlopen aanstellingen"), GBWisoud),
                  "CBVerlopenaanstellingen"))
    , CBWerknemersVerlopenAanstelling(
          Benoemd(new QCheckBox(QStringLiteral("Werknemers met verlopen aanstelling"), GBWisoud),
                  "CBWerknemersVerlopenAanstelling"))
    , CBVerlopenVerlofgegevens(
          Benoemd(new QCheckBox(QStringLiteral("Verouderde records Verlofgegevens"), GBWisoud),
                  "CBVerlopenVerlofgegevens"))
    , CBVerlopenDaggegevens(
          Benoemd(new QCheckBox(QStringLiteral("Verouderde records Dagenadministratie"), GBWisoud),
                  "CBVerlopenDaggegevens"))
    , CBVerlopenCaogegevens(
          Benoemd(new QCheckBox(QStringLiteral("Verlopen Cao-records "), GBWisoud),
                  "CBVerlopenCaogegevens"))
    , BitBtn1(Benoemd(new QPushButton(QStringLiteral("OK"), this), "BitBtn1"))
    , BitBtn2(Benoemd(new QPushButton(QStringLiteral("Annuleren"), this), "BitBtn2")) {
    setObjectName(QStringLiteral("FWissenOudeData"));
    setWindowTitle(QStringLiteral("Databestand opschonen"));
    ZetHelpContext(*this, 3770);
    HulpBijF1(*this);
    SEjaar->setMinimum(0);
    Ljaar->setBuddy(SEjaar);

    auto* oud = new QVBoxLayout(GBWisoud);
    auto* jaar = new QHBoxLayout;
    jaar->addWidget(Ljaar);
    jaar->addWidget(SEjaar);
    jaar->addStretch();
    oud->addLayout(jaar);
    for (QCheckBox* cb : {CBVerlopenaanstellingen, CBWerknemersVerlopenAanstelling,
                          CBVerlopenVerlofgegevens, CBVerlopenDaggegevens, CBVerlopenCaogegevens}) {
        oud->addWidget(cb);
    }
    auto* groep = new QVBoxLayout(GBgegevensVerwijderen);
    groep->addWidget(RBWiswerknemer);
    groep->addWidget(RBWisOud);
    groep->addWidget(GBWisoud);
    groep->addWidget(RadioButton2);
    auto* knoppen = new QHBoxLayout;
    knoppen->addStretch();
    knoppen->addWidget(BitBtn1);
    knoppen->addWidget(BitBtn2);
    auto* hoofd = new QVBoxLayout(this);
    hoofd->addWidget(GBgegevensVerwijderen);
    hoofd->addLayout(knoppen);
    resize(332, 296);

    for (QRadioButton* rb : {RBWiswerknemer, RBWisOud, RadioButton2}) {
        connect(rb, &QRadioButton::toggled, this, [this] { GBgegevensVerwijderenClick(); });
    }
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        try {
            FormClose();
        } catch (const std::exception& e) {
            sys::showException(e);
        }
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFWissenOudeData::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

void TFWissenOudeData::FormShow() {
    SEjaar->setMaximum(Werkjaar - 2);
    SEjaar->setValue(Werkjaar - 2);
    GBgegevensVerwijderenClick();
}

void TFWissenOudeData::GBgegevensVerwijderenClick() {
    const bool oud = RBWisOud->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{
             Ljaar, SEjaar, CBVerlopenaanstellingen, CBWerknemersVerlopenAanstelling,
             CBVerlopenVerlofgegevens, CBVerlopenDaggegevens, CBVerlopenCaogegevens}) {
        w->setEnabled(oud);
    }
}

namespace {

// The day data hold one employee's rows at a time: rows deleted from them are stored at once,
// so that the next employee's rows can be read. Like every save of day rows it first takes the
// lock of each employee whose rows it deletes.
void BewaarGewisteDagen(const std::set<std::int32_t>& werknemers) {
    if (!CDU || !CDU->TbDag || !CDU->TbDag->isActive() || CDU->TbDag->changeCount() == 0) {
        return;
    }
    TOpslagOpdracht opdracht;
    opdracht.Dataset = CDU->TbDag.get();
    opdracht.Transactie = CDU->TranDag.get();
    opdracht.Gegevens = QStringLiteral("de Dagenadministratie");
    opdracht.Geheel = true;
    opdracht.MaxFouten = 0;
    opdracht.ConflictMelding = DagConflictMelding();
    opdracht.Voorbereid = [&] {
        for (const std::int32_t werknemer : werknemers) {
            VergrendelDagen(*CDU->TranDag, werknemer, DagConflictMelding());
        }
    };
    opdracht.Herlaad = [] {
        CDU->TbDag->refresh();
    };
    ToonOpslagResultaat(BewaarWijzigingen(opdracht));
}

// The employees with rows in the day data from which `weg` deletes.
template <typename Predicaat> std::set<std::int32_t> WerknemersMetDagen(Predicaat weg) {
    std::set<std::int32_t> werknemers;
    data::DataSet& dag = *CDU->TbDag;
    const data::ControlsDisabled stil(&dag);
    dag.cancelRange();
    const data::Field& nummer = dag.fieldByName(QStringLiteral("WERKNEMERNUMMER"));
    for (dag.first(); !dag.eof(); dag.next()) {
        if (weg(dag)) {
            werknemers.insert(nummer.asInteger());
        }
    }
    return werknemers;
}

// The old day rows of every employee: those of the working year before the year, read for the
// purge and stored when deleted.
void WisOudeDagenVanAllen(const TOpschoonData& d, int jaar) {
    const double grens = DatumVanJMD(jaar, 1, 1);
    if (!CDU || d.Dag != CDU->TbDag.get() || grens <= WerkjaarBegin) {
        WisOudeDagen(d, jaar); // nothing of the working year lies before it
        return;
    }
    try {
        CDU->LaadAlleDagRijen(WerkjaarBegin, grens - 1);
        const std::set<std::int32_t> werknemers =
            WerknemersMetDagen([](const data::DataSet&) { return true; });
        WisOudeDagen(d, jaar);
        BewaarGewisteDagen(werknemers);
        CDU->OpenDagRijen(WerkjaarBegin, WerkjaarEinde);
    } catch (const std::exception& e) {
        sys::showError(QStringLiteral("De oude dagen konden niet worden gewist.") +
                       QStringLiteral("\r\n") + sys::errorText(e));
    }
}

} // namespace

void TFWissenOudeData::FormClose() {
    const TOpschoonData d = CentraleOpschoonData();
    const bool aanstellingen =
        CBWerknemersVerlopenAanstelling->isChecked() || CBVerlopenaanstellingen->isChecked();
    const QString bezwaar =
        ControleerOpschoonData(d, RBWisOud->isChecked() && aanstellingen,
                               RBWisOud->isChecked() && CBVerlopenVerlofgegevens->isChecked(),
                               RBWisOud->isChecked() && CBVerlopenCaogegevens->isChecked());
    if (bezwaar.isEmpty() == false) {
        sys::dialogs().messageDlg(bezwaar, sys::MessageKind::Error, sys::Button::Ok);
        return;
    }
    const int jaar = SEjaar->value();
    const ControlsUit stil;
    if (RBWiswerknemer->isChecked()) {
        if (!d.Werknemer->isEmpty()) {
            const std::int32_t werknemer =
                d.Werknemer->fieldByName(QStringLiteral("WERKNEMERNUMMER")).asInteger();
            WisWerknemerGegevens(d, werknemer);
            d.Werknemer->remove();
            BewaarGewisteDagen({werknemer});
        }
    } else if (RBWisOud->isChecked()) {
        if (aanstellingen) {
            WisVerlopenAanstellingen(d, jaar, CBWerknemersVerlopenAanstelling->isChecked());
        }
        if (CBVerlopenVerlofgegevens->isChecked()) {
            WisOudVerlof(d, jaar);
        }
        if (CBVerlopenDaggegevens->isChecked()) {
            WisOudeDagenVanAllen(d, jaar);
        }
        if (CBVerlopenCaogegevens->isChecked()) {
            WisVerlopenCaos(d, jaar);
        }
    }
    d.Werknemer->last();
}

void Opschonendatabestand1Click(QWidget* parent) {
    if (!IsDatabasebeheerder()) {
        sys::dialogs().messageDlg(
            QStringLiteral("Alleen een databasebeheerder kan het databestand opschonen."),
            sys::MessageKind::Error, sys::Button::Ok);
        return;
    }
    const QString titel = QStringLiteral("Back-up huidige databestand");
    if (sys::dialogs().messageBox(
            QStringLiteral("Eerst back-up maken van huidige databestand (aanbevolen)?"), titel,
            sys::Button::Yes | sys::Button::No,
            sys::MessageKind::Confirmation) == sys::Button::Yes) {
        // A backup command that ends without a copy leaves 2 behind.
        if (CCU != nullptr) {
            CCU->BackupResultaat = 2;
        }
        MaakBackupkopie();
        if (CCU == nullptr || CCU->BackupResultaat == 2) {
            sys::dialogs().messageBox(
                QStringLiteral("Er is geen back-up gemaakt. De opschoonprocedure is afgebroken."),
                titel, sys::Button::Ok, sys::MessageKind::Warning);
            return;
        }
    }
    TFWissenOudeData dialoog(parent);
    CentreerOpScherm(dialoog);
    sys::execModal(dialoog);
}
