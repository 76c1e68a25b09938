/*
 * Builds the start-up window: a fixed 491 by 409 white window with a title bar but no window
 * buttons, holding the product picture and two bold green labels with the name and the program
 * version. Everything is set in the constructor, which ends by centring the window on the screen.
 */
#include "ui/FSplash.h"

#include "ui/FormAbout.h"
#include "ui/Productbeeld.h"
#include "ui/Vensterhulp.h"

#include <QLabel>

namespace {

// Shared by both labels: a 19-pixel bold font, green text and no background of their own, so the
// white window shows through.
void MaakGroenVet(QLabel& label) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(19);
    f.setBold(true);
    label.setFont(f);
    QPalette p = label.palette();
    p.setColor(QPalette::WindowText, QColor(0, 128, 0));
    label.setPalette(p);
    label.setAttribute(Qt::WA_TranslucentBackground);
}

} // namespace

TFormSplash::TFormSplash(QWidget* parent)
    // A window with a fixed border and its caption but no buttons. Not a splash screen
    // that stays on top: the log-in window must show over it.
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint)
    , Image1(new QLabel(this))
    , Label3(new QLabel(QStringLiteral("Dravoni Kervamo"), this))
    , Lversie(new QLabel(QStringLiteral("Versie "), this)) {
    setObjectName(QStringLiteral("FormSplash"));
    Image1->setObjectName(QStringLiteral("Image1"));
    Label3->setObjectName(QStringLiteral("Label3"));
    Lversie->setObjectName(QStringLiteral("Lversie"));

    setWindowTitle(QStringLiteral("Kervamo"));
    setFixedSize(491, 409);
    setAutoFillBackground(true);
    QPalette wit = palette();
    wit.setColor(QPalette::Window, Qt::white);
    setPalette(wit);

    Image1->setGeometry(31, 64, 426, 340);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(Productbeeld(QSize(300, 300)));

    MaakGroenVet(*Label3);
    Label3->move(148, 20);
    Label3->adjustSize();
    MaakGroenVet(*Lversie);
    // The version text replaces the placeholder set in the initialiser; adjustSize after each move
    // sizes the label to fit its current text.
    Lversie->setText(QStringLiteral("Versie: ") + ProgrammaVersie());
    Lversie->move(172, 37);
    Lversie->adjustSize();

    // Centring comes last, after setFixedSize, so it works with the final size.
    CentreerOpScherm(*this);
}
