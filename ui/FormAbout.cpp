/*
 * Builds the program's version information from build constants and turns it, together with the
 * log-in values and a role's access masks, into lines of text for the about box.
 * ProgrammaVersieInformatie stores each string value under a sub-block path made from the
 * translation text, and OverTekstRegels rebuilds the same path from the info's own language and
 * code page to find each value. The line builders depend only on their arguments; VulOverTekst and
 * VulToegangsrechtenTekst collect the global log-in values and the data module's state and append
 * the lines to the box's memo.
 */
#include "ui/FormAbout.h"

#include "KVVersie.h"
#include "core/gegevens/CDU_SA.h"
#include "core/gegevens/Rollen.h"
#include "core/basis/Inlogwaarden.h"
#include "system/Colours.h"
#include "ui/Productbeeld.h"
#include "ui/Vensterhulp.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace {

// The version keys in the order the about text lists them, with their labels.
constexpr std::array<std::pair<const char*, const char*>, 10> kVersiesleutels = {{
    {"CompanyName", "Leverancier"},
    {"FileDescription", "Programmabeschrijving"},
    {"FileVersion", "Bestandsversie"},
    {"InternalName", "Interne naam"},
    {"LegalCopyright", "Copyright"},
    {"LegalTradeMarks", "Handelsmerk"},
    {"OriginalFileName", "Oorspronkelijke bestandsnaam"},
    {"ProductName", "Productnaam"},
    {"ProductVersion", "Productversie"},
    {"Comments", "Commentaar"},
}};

constexpr std::uint16_t kNederlands = 0x0413;
constexpr std::uint16_t kWindows1252 = 0x04E4;

// Used both to store and to look up values, so the two sides always build the same key from the
// translation text and the key name.
QString Subblok(const QString& vertaling, const char* sleutel) {
    return QStringLiteral("\\StringFileInfo\\") + vertaling + QLatin1Char('\\') +
           QString::fromLatin1(sleutel);
}

// Shared by the report and the change lists so both describe the same data alike; the NAW bit adds
// both basic-data lines.
const QString kBasisgegevens1 = QStringLiteral("- Werknemer basisgegevens.");
const QString kBasisgegevens2 = QStringLiteral("- Werknemer naam en adres gegevens.");
const QString kVerlof = QStringLiteral("- Werknemer verlof- en ATV-gegevens.");
const QString kZiekte = QStringLiteral("- Werknemergegevens over ziekteverlof, zwangerschaps- en "
                                       "bevallingsverlof en ouderschapsverlof.");

} // namespace

TVersieInformatie ProgrammaVersieInformatie() {
    TVersieInformatie info;
    info.Aanwezig = true;
    // KV_VERSIE_HOOFD and KV_VERSIE_SUB fill the high and low halves of VersieMS,
    // KV_VERSIE_UITGAVE and KV_VERSIE_BOUW those of VersieLS; for 3, 1, 0 and 7 that gives
    // 0x00030001 and 0x00000007.
    info.VersieMS = (std::uint32_t{KV_VERSIE_HOOFD} << 16) | std::uint32_t{KV_VERSIE_SUB};
    info.VersieLS = (std::uint32_t{KV_VERSIE_UITGAVE} << 16) | std::uint32_t{KV_VERSIE_BOUW};
    info.Taal = kNederlands;
    info.Codepagina = kWindows1252;
    const QString vertaling = VertalingTekst(info.Taal, info.Codepagina);
    const QString versie = ProgrammaVersie(info);
    // The product version has three parts and leaves out KV_VERSIE_BOUW, unlike FileVersion.
    const QString product =
        QStringLiteral("%1.%2.%3").arg(KV_VERSIE_HOOFD).arg(KV_VERSIE_SUB).arg(KV_VERSIE_UITGAVE);
    const auto zet = [&](const char* sleutel, const QString& waarde) {
        info.Teksten[Subblok(vertaling, sleutel)] = waarde;
    };
    zet("CompanyName", QStringLiteral("Morvel Software"));
    zet("FileDescription", QStringLiteral("Kervamo SA: werktijden, verlof en ziekte"));
    zet("FileVersion", versie);
    zet("InternalName", QStringLiteral("KVSA"));
    zet("LegalCopyright", QStringLiteral("Copyright © Morvel Software"));
    zet("OriginalFileName", QStringLiteral("KVSA"));
    zet("ProductName", QStringLiteral("Kervamo"));
    zet("ProductVersion", product);
    const QString git = QStringLiteral(KV_VERSIE_GIT);
    // With an empty KV_VERSIE_GIT no Comments value is stored, so the about text then has no
    // Commentaar line.
    if (!git.isEmpty()) {
        zet("Comments", QStringLiteral("Gebouwd uit ") + git);
    }
    return info;
}

QString ProgrammaVersie(const TVersieInformatie& info) {
    if (!info.Aanwezig) {
        return {};
    }
    // Reverses the packing: the high and low 16 bits of each word, most significant word first.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(info.VersieMS >> 16)
        .arg(info.VersieMS & 0xFFFFu)
        .arg(info.VersieLS >> 16)
        .arg(info.VersieLS & 0xFFFFu);
}

QString VertalingTekst(std::uint16_t taal, std::uint16_t codepagina) {
    // Each number is padded to four hexadecimal digits before upper-casing, so 0x0413 and 0x04E4
    // give "041304E4", never a shorter string.
    return QStringLiteral("%1%2")
        .arg(taal, 4, 16, QLatin1Char('0'))
        .arg(codepagina, 4, 16, QLatin1Char('0'))
        .toUpper();
}

QString Taalnaam(std::uint16_t taal) {
    struct TTaal {
        std::uint16_t Id;
        const char* Naam;
    };
    static constexpr TTaal kTalen[] = {
        {0x0413, "Nederlands (Nederland)"},
        {0x0813, "Nederlands (België)"},
        {0x0409, "Engels (Verenigde Staten)"},
        {0x0809, "Engels (Verenigd Koninkrijk)"},
        {0x0407, "Duits (Duitsland)"},
        {0x040C, "Frans (Frankrijk)"},
        {0x0000, "Taalneutraal"},
    };
    // Linear search over the fixed table; any identifier not listed gives "Onbekende taal".
    for (const TTaal& t : kTalen) {
        if (t.Id == taal) {
            return QString::fromUtf8(t.Naam);
        }
    }
    return QStringLiteral("Onbekende taal");
}

QStringList OverTekstRegels(const QString& gebruiker, int gebruikersnummer,
                            const TVersieInformatie& info, const QString& databasenaam) {
    QStringList regels;
    regels << QStringLiteral("Ingelogd als gebruiker: ") + gebruiker
           << QStringLiteral("Met gebruik van gebruikersnummer: ") +
                  QString::number(gebruikersnummer);
    // Without version information only the two log-in lines and a notice appear, with no language
    // or database line.
    if (!info.Aanwezig) {
        regels << QStringLiteral("No version information found");
        return regels;
    }
    const QString vertaling = VertalingTekst(info.Taal, info.Codepagina);
    // Keys come in the table's order, and a key without a stored value is skipped, such as
    // LegalTradeMarks, which ProgrammaVersieInformatie never sets.
    for (const auto& [sleutel, label] : kVersiesleutels) {
        const auto waarde = info.Teksten.find(Subblok(vertaling, sleutel));
        if (waarde != info.Teksten.end()) {
            regels << QString::fromUtf8(label) + QStringLiteral(" = ") + waarde->second;
        }
    }
    // The language is read back from the first four hexadecimal digits of the translation text,
    // which always equals info.Taal.
    regels << QStringLiteral("Taal = ") +
                  Taalnaam(static_cast<std::uint16_t>(vertaling.left(4).toUInt(nullptr, 16)));
    regels << QStringLiteral("Database = Interbase")
           << QStringLiteral("Databestand = \"") + databasenaam + QLatin1Char('"');
    return regels;
}

QStringList ToegangsrechtenRegels(const QString& rol, int gegevenstoegang,
                                  const QString& afdelingen, std::uint16_t lees,
                                  std::uint16_t schrijf) {
    QStringList regels;
    regels << QStringLiteral("Toegangsrechten Kervamo") << QString();
    const QString toegang = QStringLiteral("U heeft toegang tot ");
    // Values 0 to 2 each give one scope line; any other value lists the departments, one line per
    // line of afdelingen, split on CRLF, CR or LF, so "A\r\nB" gives the lines A and B.
    switch (gegevenstoegang) {
    case 0:
        regels << toegang + QStringLiteral("uw eigen gegevens.");
        break;
    case 1:
        regels << toegang +
                      QStringLiteral("de gegevens van alle werknemers van uw eigen afdeling.");
        break;
    case 2:
        regels << toegang + QStringLiteral("de gegevens van alle werknemers.");
        break;
    default:
        regels << toegang + QStringLiteral("de gegevens van alle werknemers van de afdelingen");
        regels << afdelingen.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        break;
    }

    regels << QString() << QStringLiteral("U kunt rapporteren over");
    if ((lees & LeesrechtNAW) != 0) {
        regels << kBasisgegevens1 << kBasisgegevens2;
    }
    if ((lees & LeesrechtAanstellingen) != 0) {
        regels << QStringLiteral("- Werknemer aanstellingsgegevens.");
    }
    if ((lees & LeesrechtVerlof) != 0) {
        regels << kVerlof;
    }
    if ((lees & LeesrechtZiekte) != 0) {
        regels << kZiekte;
    }
    // The scheduling line needs both the read bit and the role's own flag from RolVan.
    if ((lees & LeesrechtDagen) != 0 && RolVan(rol).RapporteertInroostering) {
        regels << QStringLiteral("- Werknemergegevens over inroostering.");
    }

    // The change section appears only with at least one write bit set; its items come in a
    // different order from the report list.
    if (schrijf != 0) {
        regels << QString() << QStringLiteral("U kunt de volgende gegevens wijzigen");
        if ((schrijf & SchrijfNAW) != 0) {
            regels << kBasisgegevens1 << kBasisgegevens2;
        }
        if ((schrijf & SchrijfVerlof) != 0) {
            regels << kVerlof;
        }
        if ((schrijf & SchrijfZiekte) != 0) {
            regels << kZiekte;
        }
        if ((schrijf & SchrijfDagen) != 0 && RolVan(rol).WijzigtInroostering) {
            regels << QStringLiteral("- De inroostering.");
        }
        if ((schrijf & SchrijfAanstellingen) != 0) {
            regels << QStringLiteral("- Werknemer aanstellingsgegevens");
        }
    }
    regels << QString();
    if (schrijf == 0) {
        regels << QStringLiteral("U kunt de gegevens niet wijzigen.");
    }
    regels << QStringLiteral(
        "Gegevens die u niet kunt wijzigen hebben een zandkleurige achtergrond.");
    return regels;
}

TFAboutBox::TFAboutBox(QWidget* parent)
    : QDialog(parent)
    , Panel1(new QFrame(this))
    , ProgramIcon(new QLabel(Panel1))
    , Memo1(new QPlainTextEdit(Panel1))
    , OKButton(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("FAboutBox"));
    Panel1->setObjectName(QStringLiteral("Panel1"));
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    OKButton->setObjectName(QStringLiteral("OKButton"));

    setWindowTitle(QStringLiteral("Over Kervamo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFrameShadow(QFrame::Sunken);
    ProgramIcon->setPixmap(Productbeeld(QSize(64, 64)));
    ProgramIcon->setFixedSize(64, 64);
    ProgramIcon->setScaledContents(true);

    Memo1->setReadOnly(true);
    // The scroll bar stays visible and lines wrap at the widget's width, since the fixed 328 by
    // 299 box cannot grow with the text.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette kleuren = Memo1->palette();
    kleuren.setColor(QPalette::Base, sys::colours::Cream);
    Memo1->setPalette(kleuren);

    auto* paneel = new QVBoxLayout(Panel1);
    paneel->setContentsMargins(8, 8, 8, 8);
    paneel->addWidget(ProgramIcon, 0, Qt::AlignLeft);
    paneel->addWidget(Memo1, 1);

    OKButton->setDefault(true);
    auto* knoppen = new QHBoxLayout;
    knoppen->addStretch();
    knoppen->addWidget(OKButton);
    knoppen->addStretch();

    auto* hoofd = new QVBoxLayout(this);
    hoofd->setContentsMargins(8, 8, 8, 8);
    hoofd->addWidget(Panel1, 1);
    hoofd->addLayout(knoppen);
    setFixedSize(328, 299);
    CentreerOpScherm(*this);

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

namespace {

void ToonRegels(TFAboutBox& box, const QStringList& regels) {
    // Lines are appended to whatever the memo already holds, so filling one box twice shows both
    // texts; moving the cursor to the start then brings the top into view.
    for (const QString& regel : regels) {
        box.Memo1->appendPlainText(regel);
    }
    box.Memo1->moveCursor(QTextCursor::Start);
}

} // namespace

void VulOverTekst(TFAboutBox& box, const TVersieInformatie& info) {
    box.setWindowTitle(QStringLiteral("Over Kervamo"));
    // Without the data module the database name is empty and its line shows empty quotes.
    const QString database = CDU ? CDU->IBDatabase1.params().database : QString();
    ToonRegels(box, OverTekstRegels(Gebruikersnaam, Gebruikersnummer, info, database));
}

void VulToegangsrechtenTekst(TFAboutBox& box) {
    std::uint16_t lees = 0;
    std::uint16_t schrijf = 0;
    // Without the data module both masks stay 0, so the text lists nothing to report on and says
    // no data can be changed.
    if (CDU) {
        CDU->RolNaarRechten(Gebruikersrol, lees, schrijf);
    }
    box.setWindowTitle(QStringLiteral("Toegangsrechten Kervamo"));
    ToonRegels(box,
               ToegangsrechtenRegels(Gebruikersrol, Gegevenstoegang, Afdelingen, lees, schrijf));
}
