#pragma once

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

// The user name and password of a log-on: two labels over two edits, the password hidden.
// Made in this order, which is their tab order when the dialog sets none.
struct TInlogvelden {
    explicit TInlogvelden(QWidget* ouder);

    // The labels in the row given, the edits in the row below, in the first two columns.
    void Plaats(QGridLayout& grid, int rij) const;
    void Toon(bool zichtbaar) const;

    QLabel* GebruikerLabel;
    QLineEdit* Gebruiker;
    QLabel* WachtwoordLabel;
    QLineEdit* Wachtwoord;
};
