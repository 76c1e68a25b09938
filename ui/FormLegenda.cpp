/*
 * Builds the legend window for the year calendar: a group of colour swatches with their meanings,
 * and a read-only box of letter codes laid out in columns. Both groups are disabled so nothing in
 * them takes input, and the palette helpers keep their disabled text black on cream so they stay
 * as readable as enabled widgets. The letter lines come from LegendaLetterTekst, and the tab stops
 * that turn them into columns are measured from the text box's own font. The dialog is modeless
 * and is deleted when it is closed.
 */
#include "ui/FormLegenda.h"

#include "core/kalender/Kalenderlogica.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

namespace {

// Help topic number, stored on the dialog as its "helpContext" property.
constexpr int kHelpcontext = 8201;
// Background of both groups, and of the letter box through the disabled Base role.
const QColor kCreme{255, 251, 240};

// Makes a framed 40×16 label filled with the given colour. Its text (the weekend swatch carries
// "|||||") is drawn black in both the normal and the disabled state, because the swatch sits
// inside a disabled group box that would otherwise grey it.
QLabel* Staal(const QColor& kleur, const QString& tekst, QWidget* ouder) {
    auto* staal = new QLabel(tekst, ouder);
    staal->setFixedSize(40, 16);
    staal->setAlignment(Qt::AlignCenter);
    staal->setFrameShape(QFrame::Box);
    staal->setAutoFillBackground(true);
    QPalette p = staal->palette();
    p.setColor(QPalette::Window, kleur);
    p.setColor(QPalette::WindowText, kalenderkleur::Zwart);
    p.setColor(QPalette::Disabled, QPalette::WindowText, kalenderkleur::Zwart);
    staal->setPalette(p);
    return staal;
}

// Makes a cream group box and then disables it. Widgets placed inside it inherit the disabled
// state and this palette, so their text stays black on cream instead of greyed.
QGroupBox* Groep(const QString& titel, QWidget* ouder) {
    auto* groep = new QGroupBox(titel, ouder);
    groep->setAutoFillBackground(true);
    QPalette p = groep->palette();
    p.setColor(QPalette::Window, kCreme);
    // Disabled, so nothing in it reacts, but as legible as the calendar itself.
    for (const QPalette::ColorRole rol : {QPalette::WindowText, QPalette::Text}) {
        p.setColor(QPalette::Disabled, rol, kalenderkleur::Zwart);
    }
    // The disabled Base colour keeps the plain text edit's field cream, so it shows no white box
    // inside the group.
    p.setColor(QPalette::Disabled, QPalette::Base, kCreme);
    groep->setPalette(p);
    groep->setEnabled(false);
    return groep;
}

} // namespace

// The two empty leading fields on the later lines leave the first two columns blank, so those
// entries still line up under the third and fourth tab stops.
QString LegendaLetterTekst() {
    // Four columns, one tab between each: letter, kind, letter, kind.
    return QStringLiteral("W\tWerk\tv\tVerlof\n"
                          "F\tFlex\ta\tATV\n"
                          "O\tOverwerk\tA\tCollectieve ATV-dag\n"
                          "\t\tB\tBijzonder verlof\n"
                          "\t\tfe\tFeestdag\n"
                          "\t\tov\tOuderschapsverlof\n"
                          "\n"
                          "Partiële vrije dagen worden alleen met een letter gecodeerd.\n"
                          "Ziektedagen en Zwangerschap/bevallingsdagen worden\n"
                          "alleen met kleur gecodeerd.");
}

TFLegenda::TFLegenda(QWidget* parent)
    : QDialog(parent)
    , GBKleuren(Groep(QStringLiteral("Kleurcoderingen"), this))
    , GBLetters(Groep(QStringLiteral("Lettercoderingen"), this))
    , MLetters(new QPlainTextEdit(GBLetters)) {
    setObjectName(QStringLiteral("FLegenda"));
    setWindowTitle(QStringLiteral("Legenda"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Because the widget is deleted on close, a holder of a raw pointer to it must not use that
    // pointer after the window is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setProperty("helpContext", kHelpcontext);
    GBKleuren->setObjectName(QStringLiteral("GBKleuren"));
    GBLetters->setObjectName(QStringLiteral("GBLetters"));
    MLetters->setObjectName(QStringLiteral("MLetters"));

    // Each entry gives the swatch colour, the text inside the swatch and the description. The
    // entries become grid rows in this order.
    const struct {
        QColor kleur;
        const char* staal;
        const char* tekst;
    } kleuren[] = {
        {kalenderkleur::Hemelsblauw, "", "Werk"},
        {kalenderkleur::Wit, "|||||", "Zaterdag of Zondag"},
        {kalenderkleur::Limoen, "", "Vrije dag"},
        {kalenderkleur::Groenblauw, "", "Zwangerschaps/Bevallingsdag"},
        {kalenderkleur::Geel, "", "Ziektedag"},
        {kalenderkleur::Rood, "", "Ongeldige roostering: aanstellingsrecord gewijzigd"},
    };
    auto* rooster = new QGridLayout(GBKleuren);
    int rij = 0;
    for (const auto& k : kleuren) {
        rooster->addWidget(Staal(k.kleur, QString::fromUtf8(k.staal), GBKleuren), rij, 0);
        rooster->addWidget(new QLabel(QString::fromUtf8(k.tekst), GBKleuren), rij, 1);
        ++rij;
    }

    MLetters->setReadOnly(true);
    MLetters->setFrameShape(QFrame::NoFrame);
    MLetters->setLineWrapMode(QPlainTextEdit::NoWrap);
    MLetters->setPlainText(LegendaLetterTekst());
    // The columns stand where the widest letter and the widest kind of the first pair end,
    // whatever the font.
    const QFontMetricsF maat(MLetters->font());
    // Worked example: if "fe" is 12 px wide and the average character is 6 px, letter = 24; if
    // "Overwerk" is 50 px, soort = 74. The stops then fall at 24, 98 and 122 px.
    const qreal letter = maat.horizontalAdvance(QStringLiteral("fe")) + maat.averageCharWidth() * 2;
    const qreal soort =
        maat.horizontalAdvance(QStringLiteral("Overwerk")) + maat.averageCharWidth() * 4;
    QTextOption kolommen = MLetters->document()->defaultTextOption();
    kolommen.setTabs({QTextOption::Tab(letter, QTextOption::LeftTab),
                      QTextOption::Tab(letter + soort, QTextOption::LeftTab),
                      QTextOption::Tab(letter + soort + letter, QTextOption::LeftTab)});
    MLetters->document()->setDefaultTextOption(kolommen);
    // The text neither wraps nor scrolls, so the 440×175 minimum must leave room for every line.
    MLetters->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MLetters->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MLetters->setMinimumSize(440, 175);
    auto* letters = new QVBoxLayout(GBLetters);
    letters->addWidget(MLetters);

    auto* vorm = new QVBoxLayout(this);
    vorm->addWidget(GBKleuren);
    vorm->addWidget(GBLetters);
}
