/*
 * A small year-choice dialog for the day administration: a label, a spin box limited to the years
 * 2000 to 9999, and OK and Annuleren buttons that accept or reject the dialog. Each time it is
 * shown it is centred on the main window.
 */
#include "ui/FormJaarkeuze.h"

#include "ui/Vensterhulp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFJaarkeuze::TFJaarkeuze(QWidget* parent)
    : QDialog(parent)
    , Label1(new QLabel(QStringLiteral("Jaarkeuze voor de Dagenadministratie"), this))
    , SEJaarkeuze(new QSpinBox(this))
    , Bok(new QPushButton(QStringLiteral("OK"), this))
    , BCancel(new QPushButton(QStringLiteral("Annuleren"), this)) {
    setObjectName(QStringLiteral("FJaarkeuze"));
    Label1->setObjectName(QStringLiteral("Label1"));
    SEJaarkeuze->setObjectName(QStringLiteral("SEJaarkeuze"));
    Bok->setObjectName(QStringLiteral("Bok"));
    BCancel->setObjectName(QStringLiteral("BCancel"));

    setWindowTitle(QStringLiteral("Kervamo Jaarkeuze"));
    // Up to the last year that has dates.
    SEJaarkeuze->setRange(2000, 9999);
    Label1->setBuddy(SEJaarkeuze);
    // OK is the default button, so Enter in the spin box accepts the dialog.
    Bok->setDefault(true);

    auto* knoppen = new QHBoxLayout;
    knoppen->addStretch();
    knoppen->addWidget(Bok);
    knoppen->addWidget(BCancel);
    auto* hoofd = new QVBoxLayout(this);
    hoofd->addWidget(Label1);
    hoofd->addWidget(SEJaarkeuze, 0, Qt::AlignLeft);
    hoofd->addStretch();
    hoofd->addLayout(knoppen);

    connect(Bok, &QPushButton::clicked, this, &QDialog::accept);
    connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The base showEvent runs first, then the dialog is centred; this happens on every show, not only
// the first.
void TFJaarkeuze::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreerOpHoofdvenster(*this);
}
