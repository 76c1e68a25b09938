#pragma once

#include <QChar>
#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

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
    QLabel* LEGebruikerLabel;
    QLineEdit* LEGebruiker;
    QLabel* LEWachtwoordLabel;
    QLineEdit* LEWachtwoord;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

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

// Asks for the name of a new database file, copies the empty template there and,
// when asked, logs on to it. The previous file is opened again when the new one
// cannot be. Needs the role of database administrator.
void NieuwDatabestandAanmaken();

// Why `naam` cannot take a new database file, as a Dutch message; empty when it can.
// It must be a full name of a file on this computer, and neither the template nor
// one of the names of the open database (`geopend`), under whatever name or link.
QString BezwaarTegenNieuwDatabestand(const QString& naam, const QString& sjabloon,
                                     const QStringList& geopend);

// A copy of the text with every `a` replaced by `b`.
void VervangTeken(const QString& tekst, QChar a, QChar b, QString& uit);
// VervangTeken with "/" and "\".
void SlashesNaarBackslashes(const QString& tekst, QString& uit);

// Backup and restore of the database through these entry points are offered by no
// form; the database administration tool does both through the server.
void MaakBackupkopie();
void ZetBackupkopieTerug();
