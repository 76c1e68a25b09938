#pragma once

#include "ui/Inlogvelden.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct TNieuwDatabestandKeuze;
struct TNieuwDatabestandVoorstel;

// The dialog in which the user names a new, empty database file.
class TDNieuwDatabestand : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 3760;

    explicit TDNieuwDatabestand(QWidget* parent = nullptr);

    QGroupBox* GBBestemming;
    QPlainTextEdit* MBestandsnaam;
    QLabel* LSelectie;
    QLineEdit* ENieuweDirnaam;
    QPushButton* BBrowse;
    QCheckBox* CBInloggen;
    TInlogvelden Inlogvelden; // the four below
    QLabel* LEGebruikerLabel = Inlogvelden.GebruikerLabel;
    QLineEdit* LEGebruiker = Inlogvelden.Gebruiker;
    QLabel* LEWachtwoordLabel = Inlogvelden.WachtwoordLabel;
    QLineEdit* LEWachtwoord = Inlogvelden.Wachtwoord;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // Fills the dialog as it opens, and reads what the user left in it.
    void Vul(const TNieuwDatabestandVoorstel& voorstel);
    TNieuwDatabestandKeuze Keuze() const;

    // The browse dialog (OpenDialog1): its title, the name it proposes and where it starts.
    QString OpenDialogTitel;
    QString OpenDialogBestandsnaam;
    QString OpenDialogMap;

private:
    void BBrowseClick();
    void CBInloggenClick();
};

// The dialog while NieuwDatabestandAanmaken shows it; null otherwise. Not owned.
inline TDNieuwDatabestand* DNieuwDatabestand = nullptr;

// Asks for the name of a new database file until the name is one a new file may take, then
// has the core copy the empty template there and, when asked, log on to it. Needs the role
// of database administrator.
void NieuwDatabestandAanmaken();
