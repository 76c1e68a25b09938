/*
 * Builds the report-date dialog of the appointments report: a framed panel with the summary date
 * and two radio buttons, beside a column with OK and Annuleren. The constructor only creates and
 * lays out the widgets and reads nothing back itself, so whoever opens the dialog reads
 * DTPRapportDatum and the radio buttons after it closes.
 */
#include "ui/DRapportWerknemer.h"

#include "ui/Hulp.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TDRapportWerknemers::TDRapportWerknemers(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("DRapportWerknemers"));
    setWindowTitle(QStringLiteral("Rapport Werknemergegevens"));
    ZetHelpContext(*this, 1650);
    resize(384, 152);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::StyledPanel);
    auto* label = new QLabel(QStringLiteral("Samenvatting per:"), Bevel1);
    DTPRapportDatum = new QDateEdit(Bevel1);
    DTPRapportDatum->setObjectName(QStringLiteral("DTPRapportDatum"));
    DTPRapportDatum->setCalendarPopup(true);
    // The date is shown in the default locale's long format, so its text follows that locale's
    // language and date order.
    DTPRapportDatum->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    label->setBuddy(DTPRapportDatum);
    RBAllewerknemers = new QRadioButton(QStringLiteral("Alle werknemers"), Bevel1);
    RBAllewerknemers->setObjectName(QStringLiteral("RBAllewerknemers"));
    // Both radio buttons have Bevel1 as parent, so Qt makes them mutually exclusive; all employees
    // is the starting choice.
    RBAllewerknemers->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Huidige geselecteerde werknemer"), Bevel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));

    auto* g = new QGridLayout(Bevel1);
    g->addWidget(label, 0, 0);
    g->addWidget(DTPRapportDatum, 0, 1);
    g->addWidget(RBAllewerknemers, 1, 0, 1, 2);
    g->addWidget(RadioButton2, 2, 0, 1, 2);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Annuleren"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* knoppen = new QVBoxLayout;
    knoppen->addWidget(OKBtn);
    knoppen->addWidget(CancelBtn);
    knoppen->addStretch();
    auto* hl = new QHBoxLayout(this);
    hl->addWidget(Bevel1, 1);
    hl->addLayout(knoppen);
}
