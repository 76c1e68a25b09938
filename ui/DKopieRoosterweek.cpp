/*
 * Lets the user copy one week of the roster shown in a TFRooster onto other weeks. The constructor
 * builds a spin box for the source week and one check box per possible week. FormShow then enables
 * just the boxes inside the roster length that TFRooster reports, minus the source week; it runs
 * again on each change of the source week and on each show from code. Accepting reads the grid
 * into the year's Roosterbuffer, copies the week there with KopieerRoosterweek and writes the
 * buffer back to the grid; cancelling touches nothing.
 */
#include "ui/DKopieRoosterweek.h"

#include "core/rooster/Roosterlogica.h"
#include "system/Help.h"
#include "system/WidgetDialogs.h"
#include "ui/FormRooster.h"
#include "ui/Hulp.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

TFKopieRoosterweek::TFKopieRoosterweek(TFRooster& rooster, QWidget* parent)
    : QDialog(parent)
    , GroupBox1(new QGroupBox(QStringLiteral("Roosterweek kopiëren"), this))
    , Label1(new QLabel(QStringLiteral("Kopieer &van roosterweek"), GroupBox1))
    , SEVanWeek(new QSpinBox(GroupBox1))
    , GroupBox2(new QGroupBox(QStringLiteral("Kopieer &naar roosterweek"), this))
    , CBWeken{}
    , Panel1(new QWidget(this))
    , BitBtn1(new QPushButton(QStringLiteral("Annuleren"), Panel1))
    , BitBtn2(new QPushButton(QStringLiteral("OK"), Panel1))
    , rooster_(rooster) {
    setObjectName(QStringLiteral("FKopieRoosterweek"));
    setWindowTitle(QStringLiteral("Kopieer roosterweek"));
    ZetHelpContext(*this, 8506);
    HulpBijF1(*this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(SEVanWeek);
    SEVanWeek->setObjectName(QStringLiteral("SEVanWeek"));
    SEVanWeek->setRange(1, MaxRoosterweken);
    SEVanWeek->setValue(1);
    auto* van = new QHBoxLayout(GroupBox1);
    van->addWidget(Label1);
    van->addWidget(SEVanWeek);
    auto* naar = new QGridLayout(GroupBox2);
    for (int i = 0; i < MaxRoosterweken; ++i) {
        auto* vakje = new QCheckBox(QStringLiteral("Week &") + QString::number(i + 1), GroupBox2);
        vakje->setObjectName(QStringLiteral("CBWeek") + QString::number(i + 1));
        CBWeken[static_cast<std::size_t>(i)] = vakje;
        // Four rows per column: box i sits at row i % 4, column i / 4, so week 6 (i = 5) lands at
        // row 1 of the second column.
        naar->addWidget(vakje, i % 4, i / 4); // weeks 1-4 left, 5-8 right
    }
    Panel1->setObjectName(QStringLiteral("Panel1"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::accept);
    // Each new source week reruns FormShow, which disables that week's box and re-enables the one
    // picked before.
    connect(SEVanWeek, &QSpinBox::valueChanged, this, [this] { SEVanWeekChange(); });
    auto* knoppen = new QHBoxLayout(Panel1);
    knoppen->addStretch();
    knoppen->addWidget(BitBtn1);
    knoppen->addWidget(BitBtn2);
    auto* vorm = new QVBoxLayout(this);
    vorm->addWidget(GroupBox1);
    vorm->addWidget(GroupBox2);
    vorm->addWidget(Panel1);
    vorm->addItem(
        new QSpacerItem(sys::captionWidth(*this), 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
    vorm->setSizeConstraint(QLayout::SetFixedSize);
    FormShow();
}

void TFKopieRoosterweek::FormShow() {
    const int n = rooster_.GetCBRoosterlengte();
    // Narrowing the maximum clamps a source week above the roster length, which fires valueChanged
    // and reruns FormShow. With a length of 4 and source week 2, only the boxes of weeks 1, 3 and
    // 4 stay enabled.
    SEVanWeek->setMaximum(n);
    for (int i = 1; i <= MaxRoosterweken; ++i) {
        CBWeken[static_cast<std::size_t>(i - 1)]->setEnabled(i <= n && i != SEVanWeek->value());
    }
}

void TFKopieRoosterweek::SEVanWeekChange() {
    FormShow();
}

void TFKopieRoosterweek::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore; only a show from code
    // rereads the roster length.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TFKopieRoosterweek::done(int resultaat) {
    if (resultaat == QDialog::Accepted) {
        // If the grid cannot be read into the buffer, QDialog::done is skipped and the dialog
        // stays open.
        if (!rooster_.RoosterUitTabel(rooster_.Jaar().Roosterbuffer)) {
            return;
        }
        // Indexed by week number, so slot 0 stays false and weeks use slots 1 up to
        // MaxRoosterweken.
        std::array<bool, 9> doelen{};
        for (int i = 1; i <= MaxRoosterweken; ++i) {
            const QCheckBox* vakje = CBWeken[static_cast<std::size_t>(i - 1)];
            // A disabled box is never a target, even when it was ticked before the source week or
            // the roster length changed.
            doelen[static_cast<std::size_t>(i)] = vakje->isEnabled() && vakje->isChecked();
        }
        KopieerRoosterweek(rooster_.Jaar().Roosterbuffer, SEVanWeek->value(), doelen);
        rooster_.RoosterNaarTabel(rooster_.Jaar().Roosterbuffer);
        rooster_.ToonRoosterInfo();
    }
    QDialog::done(resultaat);
}
