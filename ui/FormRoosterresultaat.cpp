/*
 * Shows a dialog that lists the kinds a roster holds as eight check boxes, with an optional
 * read-only text laid over them. ToonRoosterresultaat gets the question from RoosterresultaatVraag
 * and fills the boxes through Soortvakjes in slot order. It then runs the dialog modally and, on
 * OK, hands the ticked states to NeemRoosterresultaatOver, which updates the kinds and the buffer.
 * Cancel leaves both untouched.
 */
#include "ui/FormRoosterresultaat.h"

#include "system/Colours.h"
#include "system/ModalDialogs.h"
#include "widgets/Make.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Each box is created with the group box as parent; the constructor later moves it into its own
// column widget.
QCheckBox* Vakje(const char* naam, const QString& tekst, QWidget* ouder) {
    auto* vakje = widgets::button<QCheckBox>(naam, tekst, ouder);
    vakje->setLayoutDirection(Qt::RightToLeft); // caption left of the box
    return vakje;
}

} // namespace

TFRoosterresultaat::TFRoosterresultaat(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , GBRoosterresultaat(new QGroupBox(QStringLiteral("Succesvol geroosterd"), this))
    , CBWerkuren(Vakje("CBWerkuren", QStringLiteral("Werkuren geroosterd"), GBRoosterresultaat))
    , CBWerkFlex(
          Vakje("CBWerkFlex", QStringLiteral("Werkuren + Flexuren geroosterd"), GBRoosterresultaat))
    , CBwo(Vakje("CBwo", QStringLiteral("Werkonderbrekingen meegeroosterd"), GBRoosterresultaat))
    , CBWO2(Vakje("CBWO2", QStringLiteral("2de Werkonderbrekingen meegeroosterd"),
                  GBRoosterresultaat))
    , CBatv(Vakje("CBatv", QStringLiteral("ATV meegeroosterd"), GBRoosterresultaat))
    , CBpzv(
          Vakje("CBpzv", QStringLiteral("Partieel Ziekteverlof meegeroosterd"), GBRoosterresultaat))
    , CBpov(Vakje("CBpov", QStringLiteral("Partieel Ouderschapsverlof meegeroosterd"),
                  GBRoosterresultaat))
    , CBpbv(Vakje("CBpbv", QStringLiteral("Partieel Bevallingsverlof meegeroosterd"),
                  GBRoosterresultaat))
    , Memo1(new QPlainTextEdit(GBRoosterresultaat))
    , BitBtn1(widgets::button("BitBtn1", QStringLiteral("Annuleren"), this))
    , BOk(widgets::button("BOk", QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("FRoosterresultaat"));
    setWindowTitle(QStringLiteral("Roosterresultaat"));

    GBRoosterresultaat->setObjectName(QStringLiteral("GBRoosterresultaat"));
    GBRoosterresultaat->setAutoFillBackground(true);
    // The cream colour is painted only because autoFillBackground is on; without it the palette's
    // Window colour is never filled in.
    QPalette creme = GBRoosterresultaat->palette();
    creme.setColor(QPalette::Window, sys::colours::Cream);
    GBRoosterresultaat->setPalette(creme);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);

    // The text fills the group box and lies over the boxes.
    auto* vakjes = new QWidget(GBRoosterresultaat);
    // The boxes are stacked in display order, with the second break right below the first;
    // Soortvakjes returns them in slot order instead.
    auto* kolom = new QVBoxLayout(vakjes);
    for (QCheckBox* vakje : {CBWerkuren, CBWerkFlex, CBwo, CBWO2, CBatv, CBpzv, CBpov, CBpbv}) {
        vakje->setParent(vakjes);
        kolom->addWidget(vakje);
    }
    // The box column and the text share grid cell 0,0 and so overlap. Raising the text puts it on
    // top, and ToonRoosterresultaat hides it when there is no text so the boxes show through.
    auto* inhoud = new QGridLayout(GBRoosterresultaat);
    inhoud->addWidget(vakjes, 0, 0);
    inhoud->addWidget(Memo1, 0, 0);
    Memo1->raise();

    // As the default button, OK is what Enter presses.
    BOk->setDefault(true);
    connect(BOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    auto* knoppen = new QHBoxLayout;
    knoppen->addStretch();
    knoppen->addWidget(BitBtn1);
    knoppen->addWidget(BOk);

    auto* vorm = new QVBoxLayout(this);
    vorm->addWidget(GBRoosterresultaat);
    vorm->addLayout(knoppen);
}

// Slot order differs from screen order: the sickness box is fifth here and the second break sixth,
// while on screen the second break is fourth. Callers index by slot, so entry i must stay the box
// for slot i of Aanwezig and of the ticked array.
std::array<QCheckBox*, AantalRoosterslots> TFRoosterresultaat::Soortvakjes() const {
    return {CBWerkuren, CBWerkFlex, CBwo, CBatv, CBpzv, CBWO2, CBpov, CBpbv};
}

int ToonRoosterresultaat(const TWerknemerJaar& jaar, std::uint8_t& soorten, TRoosterbuffer& buffer,
                         bool wijzigbaar, const QString& tekst, const QString& titel, int eerste,
                         int laatste) {
    // The question carries the text, title, whether the kinds may be changed, and per slot whether
    // the kind is present.
    const TRoosterresultaatVraag vraag =
        RoosterresultaatVraag(jaar, soorten, wijzigbaar, tekst, titel, eerste, laatste);
    TFRoosterresultaat form;
    // An empty text hides the memo, which uncovers the boxes underneath.
    form.Memo1->setVisible(!vraag.Tekst.isEmpty());
    form.Memo1->setPlainText(vraag.Tekst);
    // Disabling the group box disables every box in it, so the user can read the kinds but not
    // untick them.
    form.GBRoosterresultaat->setEnabled(vraag.Wijzigbaar);
    form.GBRoosterresultaat->setTitle(vraag.Titel);
    const auto vakjes = form.Soortvakjes();
    // An absent kind shows unticked and greyed, so the user cannot tick it; a present kind starts
    // ticked.
    for (std::size_t i = 0; i < vakjes.size(); ++i) {
        vakjes[i]->setChecked(vraag.Aanwezig[i]);
        vakjes[i]->setEnabled(vraag.Aanwezig[i]);
    }
    // Any result other than Accepted, closing the window included, returns 2 before soorten or
    // buffer are touched.
    if (sys::execModal(form) != QDialog::Accepted) {
        return 2;
    }
    // The ticks are read while the form still exists; it goes out of scope when the function
    // returns.
    std::array<bool, AantalRoosterslots> aangevinkt{};
    for (std::size_t i = 0; i < vakjes.size(); ++i) {
        aangevinkt[i] = vakjes[i]->isChecked();
    }
    // Only an OK reaches this point, so kinds are dropped only after the user confirms.
    NeemRoosterresultaatOver(soorten, buffer, aangevinkt);
    return 1;
}
