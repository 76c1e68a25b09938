#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The version information of the program file: its file version (two 32-bit words, most
// significant first), the first entry of its translation table (a language identifier and a
// code page) and its string values, each under its sub-block path
// ("\StringFileInfo\041304E4\CompanyName"). This system takes it from its build.
struct TVersieInformatie {
    bool Aanwezig = false;
    std::uint32_t VersieMS = 0;
    std::uint32_t VersieLS = 0;
    std::uint16_t Taal = 0;
    std::uint16_t Codepagina = 0;
    std::map<QString, QString> Teksten;
};

// The version information of this program, made from the version the build generated.
TVersieInformatie ProgrammaVersieInformatie();

// "3.1.0.7": the four 16-bit parts of the file version; empty without version information.
QString ProgrammaVersie(const TVersieInformatie& info = ProgrammaVersieInformatie());

// The translation as eight upper-case hexadecimal digits: language, then code page.
QString VertalingTekst(std::uint16_t taal, std::uint16_t codepagina);
// The name of a language by its identifier, as the system names it.
QString Taalnaam(std::uint16_t taal);

// The lines of the about text: the log-in values, the version keys, the language and the
// database in use. Never the password.
QStringList OverTekstRegels(const QString& gebruiker, int gebruikersnummer,
                            const TVersieInformatie& info, const QString& databasenaam);

// The lines that describe a user's access rights: scope, what the role may report on and
// what it may change, by the role's read and write masks.
QStringList ToegangsrechtenRegels(const QString& rol, int gegevenstoegang,
                                  const QString& afdelingen, std::uint16_t lees,
                                  std::uint16_t schrijf);

// The about box: the program's picture and a read-only text.
class TFAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TFAboutBox(QWidget* parent = nullptr);

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QPlainTextEdit* Memo1;
    QPushButton* OKButton;
};

// Fills the box with the log-in values, the program's version information and the database
// of the main connection.
void VulOverTekst(TFAboutBox& box, const TVersieInformatie& info = ProgrammaVersieInformatie());
// Fills the box with a description of the logged-on user's access rights.
void VulToegangsrechtenTekst(TFAboutBox& box);
