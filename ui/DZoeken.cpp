/*
 * Builds the employee search dialog and performs the search when it closes with OK. The
 * constructor loads the last search from the Zoek globals through FormCreate; an OK close passes
 * through done, which calls FormClose to store the entries back into those globals and to locate
 * the text in CDU's employee table. A search that finds nothing tells the user and keeps the
 * dialog open, so only a hit accepts it. The caption's help button jumps straight to the dialog's
 * help context.
 */
#include "ui/DZoeken.h"

#include "core/gegevens/CDU_SA.h"
#include "system/Dialogs.h"
#include "system/Help.h"
#include "system/ShowException.h"
#include "ui/Hulp.h"
#include "ui/Vensterhulp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWhatsThis>

#include <exception>

TFZoeken::TFZoeken(QWidget* parent)
    : QDialog(parent)
    , LZoekenOp(new QLabel(QStringLiteral("Zoeken op"), this))
    , CBZoekenOp(new QComboBox(this))
    , LZoekenNaar(new QLabel(QStringLiteral("Zoeken naar"), this))
    , EZoekenNaar(new QLineEdit(this))
    , CBHoofdletterongevoelig(new QCheckBox(QStringLiteral("Hoofdletterongevoelig zoeken"), this))
    , CBEersteDeel(new QCheckBox(QStringLiteral("Zoeken op deel veldinhoud"), this))
    , OKBtn(new QPushButton(QStringLiteral("OK"), this))
    , CancelBtn(new QPushButton(QStringLiteral("Annuleren"), this)) {
    setObjectName(QStringLiteral("FZoeken"));
    LZoekenOp->setObjectName(QStringLiteral("LZoekenOp"));
    CBZoekenOp->setObjectName(QStringLiteral("CBZoekenOp"));
    LZoekenNaar->setObjectName(QStringLiteral("LZoekenNaar"));
    EZoekenNaar->setObjectName(QStringLiteral("EZoekenNaar"));
    CBHoofdletterongevoelig->setObjectName(QStringLiteral("CBHoofdletterongevoelig"));
    CBEersteDeel->setObjectName(QStringLiteral("CBEersteDeel"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    setWindowTitle(QStringLiteral("Zoeken werknemer"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    ZetHelpContext(*this, HelpContext);
    CBZoekenOp->addItems({QStringLiteral("Naam"), QStringLiteral("Voornaam"),
                          QStringLiteral("Personeel ID"), QStringLiteral("Afdeling"),
                          QStringLiteral("Label")});
    LZoekenOp->setBuddy(CBZoekenOp);
    LZoekenNaar->setBuddy(EZoekenNaar);
    OKBtn->setDefault(true);

    auto* velden = new QGridLayout;
    velden->setHorizontalSpacing(12);
    velden->addWidget(LZoekenOp, 0, 0);
    velden->addWidget(LZoekenNaar, 0, 1);
    velden->addWidget(CBZoekenOp, 1, 0);
    velden->addWidget(EZoekenNaar, 1, 1);
    velden->addWidget(CBHoofdletterongevoelig, 2, 0, 1, 2);
    velden->addWidget(CBEersteDeel, 3, 0, 1, 2);
    velden->setColumnStretch(1, 1);
    auto* knoppen = new QVBoxLayout;
    knoppen->addWidget(OKBtn);
    knoppen->addWidget(CancelBtn);
    knoppen->addStretch();
    auto* hoofd = new QHBoxLayout(this);
    hoofd->addLayout(velden, 1);
    hoofd->addSpacing(8);
    hoofd->addLayout(knoppen);
    setFixedSize(384, 144);
    CentreerOpScherm(*this);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    HulpBijF1(*this);
    FormCreate();
    // The dialog opens in the text of the last search, selected: typing replaces it.
    EZoekenNaar->setFocus();
    EZoekenNaar->selectAll();
}

void TFZoeken::FormCreate() {
    // The field is restored by position, since ZoekVeld may hold "Sofinummer", which is not an
    // item of the list.
    CBZoekenOp->setCurrentIndex(ZoekVeldIndex);
    EZoekenNaar->setText(ZoekTekst);
    CBHoofdletterongevoelig->setChecked((ZoekOpties & ZoekHoofdletterongevoelig) != 0);
    CBEersteDeel->setChecked((ZoekOpties & ZoekEersteDeel) != 0);
}

bool TFZoeken::event(QEvent* event) {
    if (event->type() == QEvent::EnterWhatsThisMode) {
        // What's This mode is left at once, so no question-mark cursor remains; the help topic
        // HelpContext opens instead.
        QWhatsThis::leaveWhatsThisMode();
        sys::help().showContext(HelpContext);
        return true;
    }
    return QDialog::event(event);
}

void TFZoeken::done(int result) {
    // Only an accept runs the search; a reject (Annuleren, Escape) closes without touching the
    // Zoek globals.
    if (result == QDialog::Accepted && !FormClose()) {
        return;
    }
    QDialog::done(result);
}

bool TFZoeken::FormClose() {
    ZoekVeld = CBZoekenOp->currentText();
    // The list shows "Personeel ID" but the field is named Sofinummer, so that name is mapped
    // before locate; every other item is used as the field name as it stands.
    if (ZoekVeld == QStringLiteral("Personeel ID")) {
        ZoekVeld = QStringLiteral("Sofinummer");
    }
    // The globals are written before searching, so a search that finds nothing is still what the
    // next dialog opens with.
    ZoekOpties = 0;
    if (CBHoofdletterongevoelig->isChecked()) {
        ZoekOpties |= ZoekHoofdletterongevoelig;
    }
    if (CBEersteDeel->isChecked()) {
        ZoekOpties |= ZoekEersteDeel;
    }
    ZoekTekst = EZoekenNaar->text();
    ZoekVeldIndex = CBZoekenOp->currentIndex();

    bool gevonden = false;
    // An empty text, no data module or an inactive employee table skip the search and count as not
    // found, so the message below still appears, e.g. " niet gevonden in veld Naam" for an empty
    // text.
    if (!ZoekTekst.isEmpty() && CDU && CDU->TbWerknemer->isActive()) {
        data::LocateOptions opties;
        opties.caseInsensitive = (ZoekOpties & ZoekHoofdletterongevoelig) != 0;
        opties.partialKey = (ZoekOpties & ZoekEersteDeel) != 0;
        try {
            gevonden = CDU->TbWerknemer->locate(ZoekVeld, {ZoekTekst}, opties);
        } catch (const std::exception& e) {
            // A failing locate is reported here and returns false at once: the not-found message
            // is skipped and the dialog stays open.
            sys::showException(e);
            return false;
        }
    }
    if (!gevonden) {
        // The message names the list item as shown, e.g. "Personeel ID" rather than Sofinummer.
        sys::dialogs().messageBox(ZoekTekst + QStringLiteral(" niet gevonden in veld ") +
                                      CBZoekenOp->currentText(),
                                  QStringLiteral("Kervamo Werknemer zoeken"), sys::Button::Ok,
                                  sys::MessageKind::Information);
    }
    return gevonden;
}
