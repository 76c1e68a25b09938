#pragma once

#include <QString>
#include <QStringList>

// What the data module and the working year set in the main window: the
// department list, the record-number label, the status panels, the caption
// and labels, and the controls the user's role may not use. The main window
// implements it and registers itself in HoofdvensterKoppeling while it
// exists; controls are named by their component names (the widgets'
// objectName), such as "MISelectie", "TSVerlof" or "DBGAanstellingsgegevens".
class THoofdvensterKoppeling {
public:
    virtual ~THoofdvensterKoppeling() = default;

    // The items of the department list DBEAfdeling, and adding one to it.
    virtual QStringList Afdelingslijst() const = 0;
    virtual void VoegAfdelingToe(const QString& afdeling) = 0;

    // The text of the record-number label LRecNo.
    virtual void ZetRecordnummer(const QString& tekst) = 0;
    // Empties panels 0 and 1 of StatusBar1 (the previous employee's entitlement).
    virtual void WisStatuspanelen() = 0;

    // Hides a control or a menu item.
    virtual void Verberg(const QString& component) = 0;
    // Takes a page out of its page control (PCAanstellingen).
    virtual void VerwijderTabblad(const QString& tabblad) = 0;
    // Gives a control the read-only colour (the pale info background).
    virtual void ZetAlleenLezenKleur(const QString& component) = 0;
    // Removes the double-click action of a grid.
    virtual void VerwijderDubbelklik(const QString& component) = 0;

    // The window's caption, and the text of one of its labels.
    virtual void ZetTitel(const QString& titel) = 0;
    virtual void ZetLabeltekst(const QString& label, const QString& tekst) = 0;

    // Runs the sort command of one of the sort menu items ("MISorterenopafdeling",
    // "MISorterenOpLabel", ...), as if the user chose it; the options ask for the
    // user's start-up sort order.
    virtual void Sorteer(const QString& /*sorteeritem*/) {}

    // A save of the employee tree ended: the commands that wait for a stored employee follow.
    virtual void WerknemersOpgeslagen() {}
    // The data was opened again after the administration tool had the database: the commands
    // on the current employee follow it again (going back to it may move nothing).
    virtual void GegevensHeropend() {}
};

// The main window while it exists; null before it is created (and in tests
// that do without it). Not owned.
inline THoofdvensterKoppeling* HoofdvensterKoppeling = nullptr;
