/*
 * Makes the four log-on widgets with the given parent and ties each label to its edit; the dialog
 * that holds them then places them in its grid and shows or hides all four together.
 */
#include "ui/Inlogvelden.h"

#include "widgets/Make.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TInlogvelden::TInlogvelden(QWidget* ouder)
    : GebruikerLabel(widgets::label("LEGebruikerLabel", QStringLiteral("Gebruikersnaam"), ouder))
    , Gebruiker(widgets::named(new QLineEdit(ouder), "LEGebruiker"))
    , WachtwoordLabel(widgets::label("LEWachtwoordLabel", QStringLiteral("Wachtwoord"), ouder))
    , Wachtwoord(widgets::named(new QLineEdit(ouder), "LEWachtwoord")) {
    // A label's buddy takes the focus when the label's shortcut key is used.
    GebruikerLabel->setBuddy(Gebruiker);
    WachtwoordLabel->setBuddy(Wachtwoord);
    Wachtwoord->setEchoMode(QLineEdit::Password);
}

void TInlogvelden::Plaats(QGridLayout& grid, int rij) const {
    // With rij 2, for example, the labels go in row 2 and the edits in row 3, columns 0 and 1.
    grid.addWidget(GebruikerLabel, rij, 0);
    grid.addWidget(WachtwoordLabel, rij, 1);
    grid.addWidget(Gebruiker, rij + 1, 0);
    grid.addWidget(Wachtwoord, rij + 1, 1);
}

void TInlogvelden::Toon(bool zichtbaar) const {
    // The casts give the braced list one element type, since QLabel* and QLineEdit* differ.
    for (QWidget* w : {static_cast<QWidget*>(GebruikerLabel), static_cast<QWidget*>(Gebruiker),
                       static_cast<QWidget*>(WachtwoordLabel), static_cast<QWidget*>(Wachtwoord)}) {
        w->setVisible(zichtbaar);
    }
}
