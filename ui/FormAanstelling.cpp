/*
 * Edits one appointment record of the current employee through data-aware controls bound to the
 * data module's appointment data set. The constructor binds each control to a field, lays out the
 * rows and then shows today's date in empty date fields. Closing goes through done, which calls
 * FormClose: on Opslaan the controls' values are written to the record and a modified record is
 * posted, any other close cancels it, and a failed post on Opslaan keeps the dialog open. When the
 * program runs unattended, a close that is not Opslaan is first tried as one.
 */
#include "ui/FormAanstelling.h"

#include "core/gegevens/CDU_SA.h"
#include "system/Clock.h"
#include "system/Dialogs.h"
#include "system/Folders.h"
#include "system/Help.h"
#include "system/ShowException.h"
#include "ui/DBDateTimePicker.h"
#include "ui/Hulp.h"
#include "ui/Vensterhulp.h"
#include "widgets/DBComboBox.h"
#include "widgets/DBLineEdit.h"
#include "widgets/DataSource.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <exception>
#include <utility>

namespace {

// Null when the data module does not exist; FormCreate and FormClose then do nothing and return
// early.
data::DataSet* Aanstellingen() {
    return CDU ? CDU->TbAanstellingen.get() : nullptr;
}

} // namespace

TFAanstelling::TFAanstelling(QWidget* parent)
    : QDialog(parent)
    , DSAanstellingen(new widgets::DataSource(this))
    , LBegindatum(new QLabel(QStringLiteral("Begindatum"), this))
    , DBDTPBegindatum(new TDBDateTimePicker(this))
    , LEinddatum(new QLabel(QStringLiteral("Einddatum"), this))
    , DBDTPEindedatum(new TDBDateTimePicker(this))
    , LSoort(new QLabel(QStringLiteral("Soort"), this))
    , DBCBSoort(new widgets::DBComboBox(this))
    , LWerktijd(new QLabel(QStringLiteral("Contracturen"), this))
    , DBEWerktijd(new widgets::DBLineEdit(this))
    , LFlexUren(new QLabel(QStringLiteral("Flexuren"), this))
    , DBEFlexUren(new widgets::DBLineEdit(this))
    , LRoosterduur(new QLabel(QStringLiteral("Roosterduur (in weken)"), this))
    , DBEdit1(new widgets::DBLineEdit(this))
    , BSluiten(new QPushButton(QStringLiteral("&Opslaan"), this))
    , Button1(new QPushButton(QStringLiteral("&Annuleren"), this))
    , BHelp(new QPushButton(QStringLiteral("&Help"), this)) {
    setObjectName(QStringLiteral("FAanstelling"));
    DSAanstellingen->setObjectName(QStringLiteral("DSAanstellingen"));
    LBegindatum->setObjectName(QStringLiteral("LBegindatum"));
    DBDTPBegindatum->setObjectName(QStringLiteral("DBDTPBegindatum"));
    LEinddatum->setObjectName(QStringLiteral("LEinddatum"));
    DBDTPEindedatum->setObjectName(QStringLiteral("DBDTPEindedatum"));
    LSoort->setObjectName(QStringLiteral("LSoort"));
    DBCBSoort->setObjectName(QStringLiteral("DBCBSoort"));
    LWerktijd->setObjectName(QStringLiteral("LWerktijd"));
    DBEWerktijd->setObjectName(QStringLiteral("DBEWerktijd"));
    LFlexUren->setObjectName(QStringLiteral("LFlexUren"));
    DBEFlexUren->setObjectName(QStringLiteral("DBEFlexUren"));
    LRoosterduur->setObjectName(QStringLiteral("LRoosterduur"));
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    BSluiten->setObjectName(QStringLiteral("BSluiten"));
    Button1->setObjectName(QStringLiteral("Button1"));
    BHelp->setObjectName(QStringLiteral("BHelp"));

    setWindowTitle(QStringLiteral("Aanstellingsgegevens"));
    ZetHelpContext(*this, HelpContext);

    // The list before the field: a list-only choice shows the field's value among its items.
    DBCBSoort->setStyle(widgets::DBComboBox::Style::DropDownList);
    DBCBSoort->setItems({QStringLiteral("Vast"), QStringLiteral("Tijdelijk"),
                         QStringLiteral("Oproep"), QStringLiteral("Min/Max"),
                         QStringLiteral("Uitzendkracht"), QStringLiteral("Gedetacheerd"),
                         QStringLiteral("WSW-verband")});
    // Seven kinds with four visible rows, so the open list scrolls.
    DBCBSoort->setMaxVisibleItems(4);
    DBDTPBegindatum->setDisplayFormat(widgets::DateEdit::Format::Long);
    DBDTPEindedatum->setDisplayFormat(widgets::DateEdit::Format::Long);
    // Room for the longest long date with the picker's button.
    const int datumbreedte = DBDTPBegindatum->fontMetrics().horizontalAdvance(
                                 QStringLiteral("donderdag 30 september 2000")) +
                             40;
    DBDTPBegindatum->setMinimumWidth(datumbreedte);
    DBDTPEindedatum->setMinimumWidth(datumbreedte);
    DSAanstellingen->setDataSet(Aanstellingen());
    // Each control gets the same data source, its field name and a tooltip; Roosterduur is bound
    // with an empty tooltip.
    const auto bind = [this](auto* control, const char* veld, const QString& hint) {
        control->setDataSource(DSAanstellingen);
        control->setDataField(QString::fromLatin1(veld));
        control->setToolTip(hint);
    };
    bind(DBDTPBegindatum, "BeginDatum",
         QStringLiteral("Datum waarop de aanstellingsgegevens geldig zijn geworden"));
    bind(DBDTPEindedatum, "Einddatum",
         QStringLiteral("Datum waarna de aanstellingsgegevens ongeldig zijn geworden"));
    bind(DBCBSoort, "Soort", QStringLiteral("Soort aanstelling (vast, tijdelijk, oproep etc.)"));
    bind(DBEWerktijd, "Contracturen", QStringLiteral("Contractueel vastgelegde werkuren"));
    bind(DBEFlexUren, "Flexuren",
         QStringLiteral("Werkuren die boven de contractueel vastgelegde werktijd komt en "
                        "waarover enigerlei afspraak bestaat"));
    bind(DBEdit1, "Roosterduur", QString());
    LBegindatum->setBuddy(DBDTPBegindatum);
    LEinddatum->setBuddy(DBDTPEindedatum);
    LSoort->setBuddy(DBCBSoort);
    LWerktijd->setBuddy(DBEWerktijd);
    LFlexUren->setBuddy(DBEFlexUren);
    LRoosterduur->setBuddy(DBEdit1);
    BSluiten->setDefault(true);

    auto* velden = new QGridLayout;
    velden->setHorizontalSpacing(10);
    velden->setVerticalSpacing(4);
    const int rij = VulRijen(*velden, {{LBegindatum, DBDTPBegindatum},
                                       {LEinddatum, DBDTPEindedatum},
                                       {LSoort, DBCBSoort},
                                       {LWerktijd, DBEWerktijd},
                                       {LFlexUren, DBEFlexUren},
                                       {LRoosterduur, DBEdit1}});
    // Column 1 with the controls takes the spare width, and the row index VulRijen returns takes
    // the spare height.
    velden->setColumnStretch(1, 1);
    velden->setRowStretch(rij, 1);
    auto* knoppen = new QHBoxLayout;
    knoppen->addStretch();
    knoppen->addWidget(BSluiten);
    knoppen->addWidget(Button1);
    knoppen->addWidget(BHelp);
    auto* hoofd = new QVBoxLayout(this);
    hoofd->addLayout(velden, 1);
    hoofd->addLayout(knoppen);
    // The dialog gets at least 326 by 209 pixels, more if its contents ask for it.
    resize(sizeHint().expandedTo(QSize(326, 209)));
    CentreerOpScherm(*this);

    connect(BSluiten, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BHelp, &QPushButton::clicked, this, &TFAanstelling::BHelpClick);
    HulpBijF1(*this);
    // FormCreate runs after binding, so the dates it sets go to pickers already tied to their
    // fields.
    FormCreate();
}

TFAanstelling::~TFAanstelling() = default;

void TFAanstelling::FormCreate() {
    // An empty date shows as today; the field changes only when the user changes it.
    const data::DataSet* a = Aanstellingen();
    if (a == nullptr || !a->isActive()) {
        return;
    }
    // A date value of 0.0 is taken as an empty date.
    if (a->fieldByName(QStringLiteral("BEGINDATUM")).asDateTime() == 0.0) {
        // The qualified call uses widgets::DateEdit's own setDate, bypassing any override in
        // TDBDateTimePicker.
        DBDTPBegindatum->widgets::DateEdit::setDate(sys::today());
    }
    if (a->fieldByName(QStringLiteral("EINDDATUM")).asDateTime() == 0.0) {
        DBDTPEindedatum->widgets::DateEdit::setDate(sys::today());
    }
}

void TFAanstelling::done(int result) {
    // A program that ends on its own keeps what "Opslaan" would keep when the record can be
    // posted as it stands; else the record is dropped whole.
    if (result != QDialog::Accepted && sys::unattended() && FormClose(QDialog::Accepted)) {
        QDialog::done(QDialog::Accepted);
        return;
    }
    // False leaves the dialog open, since the base done is not called.
    if (!FormClose(result)) {
        return;
    }
    QDialog::done(result);
}

bool TFAanstelling::FormClose(int result) {
    data::DataSet* a = Aanstellingen();
    if (a == nullptr || !a->isActive()) {
        return true;
    }
    try {
        // The state is read before updateRecord, so the later post-or-cancel test still reflects
        // whether editing was under way when closing began.
        const bool bewerkt =
            a->state() == data::DataSetState::Edit || a->state() == data::DataSetState::Insert;
        // Only an Ok close pushes pending control values into the record; any other close drops
        // the record, so they are not needed.
        if (bewerkt && result == QDialog::Accepted) {
            a->updateRecord(); // what a control still holds
        }
        // Only a warning: with Soort "Tijdelijk" and an end date on or before the begin date, for
        // example both on the same day, the message shows and closing goes on, also when
        // cancelling.
        if (a->fieldByName(QStringLiteral("SOORT")).asString() == QStringLiteral("Tijdelijk") &&
            a->fieldByName(QStringLiteral("EINDDATUM")).asDateTime() <=
                a->fieldByName(QStringLiteral("BEGINDATUM")).asDateTime()) {
            sys::dialogs().messageDlg(
                QStringLiteral("Bij deze tijdelijke aanstelling is de einddatum niet vastgelegd."),
                sys::MessageKind::Warning, sys::Button::Ok);
        }
        // Posting needs all three: changes, Ok and an edit state. Every other case cancels,
        // including Ok with nothing changed, which also drops an unchanged new record.
        if (a->isModified() && result == QDialog::Accepted && bewerkt) {
            a->post();
        } else {
            a->cancel();
        }
    } catch (const std::exception& e) {
        // The record could not be saved as it stands: the user can put it right or cancel.
        sys::showException(e);
        // On Ok this returns false so the user can correct the record; on any other close it
        // returns true and the dialog closes after the error is shown.
        return result != QDialog::Accepted;
    }
    return true;
}

void TFAanstelling::BHelpClick() {
    // The help file is set on every click, from the program's folder, before the context is shown.
    sys::setHelpFile(sys::programFolder() + QStringLiteral("/KVHtmlHelp.chm"));
    sys::help().showContext(HelpContext);
}
