/*
 * Shows a read-only list of findings in a dialog that widens itself to its longest line when
 * shown, and lets ToonCaoFouten append the lines for a set of finding bits. The caller fills the
 * memo before showing, since the width is measured at show time.
 */
#include "ui/FormFoutmeldingen.h"

#include "core/berekening/CheckCao.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBlock>
#include <QVBoxLayout>

TFFoutmeldingen::TFFoutmeldingen(QWidget* parent)
    : QDialog(parent)
    , Memo1(new QPlainTextEdit(this))
    , Panel1(new QWidget(this))
    , BitBtn1(new QPushButton(QStringLiteral("OK"), Panel1)) {
    setObjectName(QStringLiteral("FFoutmeldingen"));
    setWindowTitle(QStringLiteral("Fouten"));
    resize(410, 197);

    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Both scroll bars are always present, which is why the width worked out in showEvent includes
    // the vertical bar.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette licht = Memo1->palette();
    licht.setColor(QPalette::Base, QColor(0xE3, 0xE3, 0xE3)); // the light 3-D colour
    Memo1->setPalette(licht);
    Memo1->setMinimumHeight(152);

    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(45);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    auto* knop = new QHBoxLayout(Panel1);
    knop->addStretch();
    knop->addWidget(BitBtn1);
    knop->addStretch();

    auto* vorm = new QVBoxLayout(this);
    vorm->setContentsMargins(0, 0, 0, 0);
    vorm->setSpacing(0);
    vorm->addWidget(Memo1, 1);
    vorm->addWidget(Panel1);
}

void TFFoutmeldingen::showEvent(QShowEvent* event) {
    // Only a show the application requests resizes; a show from the window system, such as a
    // restore, leaves the size as it is.
    if (!event->spontaneous()) {
        const QFontMetrics maat(Memo1->font());
        int breedste = 0;
        for (QTextBlock regel = Memo1->document()->begin(); regel.isValid(); regel = regel.next()) {
            breedste = qMax(breedste, maat.horizontalAdvance(regel.text()));
        }
        // The text's margins, the frame and the vertical scroll bar beside the lines.
        const int rand = 2 * static_cast<int>(Memo1->document()->documentMargin()) +
                         2 * Memo1->frameWidth() + Memo1->verticalScrollBar()->sizeHint().width() +
                         maat.averageCharWidth();
        // Only ever widens: with a widest line of 380 and margins adding 40, the starting width
        // 410 becomes 420, while 300-wide text keeps 410; the screen's available width is the
        // upper limit.
        int breedte = qMax(width(), breedste + rand);
        if (const QScreen* scherm = screen(); scherm != nullptr) {
            breedte = qMin(breedte, scherm->availableGeometry().width());
        }
        resize(breedte, height());
        // Returns the view to the first line, since appending leaves the cursor at the end.
        Memo1->moveCursor(QTextCursor::Start);
    }
    QDialog::showEvent(event);
}

int ToonCaoFouten(TFFoutmeldingen& form, std::uint8_t bits, const QString& naam, int jaar) {
    // Zero bits means no findings: nothing is added and 0 is returned.
    if (bits == 0) {
        return 0;
    }
    for (const QString& regel : CaoFoutregels(bits, naam, jaar)) {
        form.Memo1->appendPlainText(regel);
    }
    // Any nonzero bits give 1, however many lines CaoFoutregels returned.
    return 1;
}
