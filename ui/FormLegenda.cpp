#include "ui/FormLegenda.h"

#include "core/Kalenderlogica.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kHelpcontext = 8201;
const QColor kCreme{255, 251, 240};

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

QGroupBox* Groep(const QString& titel, QWidget* ouder) {
    auto* groep = new QGroupBox(titel, ouder);
    groep->setAutoFillBackground(true);
    QPalette p = groep->palette();
    p.setColor(QPalette::Window, kCreme);
    // Disabled, so nothing in it reacts, but as legible as the calendar itself.
    for (const QPalette::ColorRole rol : {QPalette::WindowText, QPalette::Text}) {
        p.setColor(QPalette::Disabled, rol, kalenderkleur::Zwart);
    }
    p.setColor(QPalette::Disabled, QPalette::Base, kCreme);
    groep->setPalette(p);
    groep->setEnabled(false);
    return groep;
}

} // namespace

QString LegendaLetterTekst() {
    return QStringLiteral("W\tWerk\t\tv\tVerlof\n"
                          "F\tFlex\t\ta\tATV\n"
                          "O\tOverwerk\t\tA\tCollectieve ATV-dag\n"
                          "\t\t\tB\tBijzonder verlof\n"
                          "\t\t\tfe\tFeestdag\n"
                          "\t\t\tov\tOuderschapsverlof\n"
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
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setProperty("helpContext", kHelpcontext);
    GBKleuren->setObjectName(QStringLiteral("GBKleuren"));
    GBLetters->setObjectName(QStringLiteral("GBLetters"));
    MLetters->setObjectName(QStringLiteral("MLetters"));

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
    MLetters->setTabStopDistance(
        QFontMetricsF(MLetters->font()).horizontalAdvance(QLatin1Char('x')) * 6);
    MLetters->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MLetters->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MLetters->setMinimumSize(440, 175);
    auto* letters = new QVBoxLayout(GBLetters);
    letters->addWidget(MLetters);

    auto* vorm = new QVBoxLayout(this);
    vorm->addWidget(GBKleuren);
    vorm->addWidget(GBLetters);
}
