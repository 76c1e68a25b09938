#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// What the dialog for a new file (TDNieuwDatabestand) shows when it opens: the open
// file, the user it logs on with (not to be changed) and where its browse dialog starts.
struct TNieuwDatabestandVoorstel {
    QString Huidig;
    QString Gebruiker;
    QString BladerTitel;
    QString BladerNaam;
    QString BladerMap;
};

// What the user left in that dialog.
struct TNieuwDatabestandKeuze {
    QString Naam;
    bool Inloggen = true;
    QString Gebruiker;
    QString Wachtwoord;
};

// Whether the user may make a new database file (the role of database administrator);
// when not, the user is told so.
bool NieuwDatabestandToegestaan();

TNieuwDatabestandVoorstel NieuwDatabestandVoorstel();

enum class TNieuwDatabestandUitkomst {
    Klaar,     // made (and logged on when asked), stopped by the user, or failed and reported
    AndereNaam // the name was refused and the user told why: ask again
};

// Copies the empty template to the chosen name (the folder made, an existing file replaced
// only when the user agrees) and, when asked, logs on to it. The previous file is opened
// again when the new one cannot be. An empty name does nothing.
TNieuwDatabestandUitkomst MaakNieuwDatabestand(const TNieuwDatabestandKeuze& keuze);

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
