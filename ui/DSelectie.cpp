/*
 * Builds the employee-selection dialog: a read-only box of example conditions, then a field name,
 * a comparison and a selection text in one row, and two buttons. The constructor fills the field
 * list from SelectieVeldnamen, presets Naam with ">=", and through FormCreate appends a date
 * example in the user's short date format. Selectie Aan accepts and Selectie Uit rejects; the
 * caller reads the three entries and the dialog's result. The dialog is centred on the main window
 * each time it is shown.
 */
#include "ui/DSelectie.h"

#include "core/basis/Datumfuncties.h"
#include "core/basis/Werknemerselectie.h"
#include "ui/Hulp.h"
#include "ui/Vensterhulp.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFWerknemerselectie::TFWerknemerselectie(QWidget* parent)
    : QDialog(parent)
    , GBVoorbeelden(new QGroupBox(QStringLiteral("Voorbeelden"), this))
    , Memo1(new QPlainTextEdit(GBVoorbeelden))
    , LVeldnaam(new QLabel(QStringLiteral("Veldnaam"), this))
    , CBVeldnaam(new QComboBox(this))
    , LVergelijking(new QLabel(QStringLiteral("Vergelijking"), this))
    , CBVergelijking(new QComboBox(this))
    , LSelectie(new QLabel(QStringLiteral("Selectietekst"), this))
    , ESelectie(new QLineEdit(this))
    , BitBtn1(new QPushButton(QStringLiteral("Selectie &Aan"), this))
    , BitBtn2(new QPushButton(QStringLiteral("Selectie &Uit"), this)) {
    setObjectName(QStringLiteral("FWerknemerselectie"));
    GBVoorbeelden->setObjectName(QStringLiteral("GBVoorbeelden"));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    LVeldnaam->setObjectName(QStringLiteral("LVeldnaam"));
    CBVeldnaam->setObjectName(QStringLiteral("CBVeldnaam"));
    LVergelijking->setObjectName(QStringLiteral("LVergelijking"));
    CBVergelijking->setObjectName(QStringLiteral("CBVergelijking"));
    LSelectie->setObjectName(QStringLiteral("LSelectie"));
    ESelectie->setObjectName(QStringLiteral("ESelectie"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    setWindowTitle(QStringLiteral("Werknemerselectie"));
    // With no minimize or maximize hint the caption offers only the system menu and the close box;
    // together with setFixedSize below, the dialog cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    ZetHelpContext(*this, HelpContext);

    Memo1->setReadOnly(true);
    // Tab stops of 40 pixels line up the tab-separated columns of the examples: field name,
    // comparison, value.
    Memo1->setTabStopDistance(40);
    Memo1->setPlainText(QStringLiteral("Geslacht\t\t=\tM\nNaam\t\t>= \tN\nAfdeling\t\t=\tbalie"));
    auto* voorbeelden = new QVBoxLayout(GBVoorbeelden);
    voorbeelden->addWidget(Memo1);

    // The field names are a fixed list; what is typed there must be one of them.
    CBVeldnaam->setEditable(true);
    // NoInsert keeps typed text out of the list, so the items stay exactly the names from
    // SelectieVeldnamen.
    CBVeldnaam->setInsertPolicy(QComboBox::NoInsert);
    CBVeldnaam->addItems(SelectieVeldnamen());
    CBVeldnaam->setEditText(QStringLiteral("Naam"));
    CBVergelijking->addItems({QStringLiteral("= (gelijk aan)"), QStringLiteral("> (groter dan)"),
                              QStringLiteral("< (kleiner dan)"),
                              QStringLiteral(">= (groter of gelijk)"),
                              QStringLiteral("<= (kleiner of gelijk)")});
    // Index 3 is ">= (groter of gelijk)", matching the preset "Naam >=" condition of the examples.
    CBVergelijking->setCurrentIndex(3);
    LVeldnaam->setBuddy(CBVeldnaam);
    LVergelijking->setBuddy(CBVergelijking);
    LSelectie->setBuddy(ESelectie);
    // Enter in the dialog presses Selectie Aan, which accepts.
    BitBtn1->setDefault(true);

    auto* invoer = new QGridLayout;
    invoer->addWidget(LVeldnaam, 0, 0);
    invoer->addWidget(LVergelijking, 0, 1);
    invoer->addWidget(LSelectie, 0, 2);
    invoer->addWidget(CBVeldnaam, 1, 0);
    invoer->addWidget(CBVergelijking, 1, 1);
    invoer->addWidget(ESelectie, 1, 2);
    invoer->setColumnStretch(2, 1);
    auto* knoppen = new QHBoxLayout;
    knoppen->addStretch();
    knoppen->addWidget(BitBtn1);
    knoppen->addWidget(BitBtn2);
    auto* hoofd = new QVBoxLayout(this);
    hoofd->addWidget(GBVoorbeelden, 1);
    hoofd->addLayout(invoer);
    hoofd->addLayout(knoppen);
    setFixedSize(410, 253);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    HulpBijF1(*this);
    // FormCreate runs after the fixed text is set, so its date example lands below the three fixed
    // examples.
    FormCreate();
}

void TFWerknemerselectie::FormCreate() {
    Memo1->appendPlainText(QStringLiteral("Geboortdatum\t>=\t") +
                           KorteDatumTekst(DatumVanJMD(1970, 1, 1)));
    Memo1->appendPlainText(
        QStringLiteral("(N.B. Datumnotatie is afhankelijk van uw Windows-instellingen)"));
}

void TFWerknemerselectie::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreerOpHoofdvenster(*this);
}
