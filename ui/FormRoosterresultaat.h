#pragma once

#include "core/rooster/CheckRooster.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

// What a roster holds, with a box per kind that the user may untick before
// the roster is applied (ToonRoosterresultaat fills and reads it). A text, when
// there is one, covers the boxes.
class TFRoosterresultaat : public QDialog {
    Q_OBJECT
public:
    explicit TFRoosterresultaat(QWidget* parent = nullptr);

    // The boxes in the order of the roster slots (work, flex, break, ATV,
    // sickness, second break, parental leave, pregnancy leave).
    std::array<QCheckBox*, AantalRoosterslots> Soortvakjes() const;

    QGroupBox* GBRoosterresultaat;
    QCheckBox* CBWerkuren;
    QCheckBox* CBWerkFlex;
    QCheckBox* CBwo;
    QCheckBox* CBWO2;
    QCheckBox* CBatv;
    QCheckBox* CBpzv;
    QCheckBox* CBpov;
    QCheckBox* CBpbv;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;
    QPushButton* BOk;
};

// Shows what a roster holds and lets the user drop kinds before it is applied: on OK every
// unticked kind is removed from `soorten` and cleared in the buffer. The caption names the
// title and the dates of the day numbers of `jaar`. Returns 1 for OK, 2 for Cancel.
int ToonRoosterresultaat(const TWerknemerJaar& jaar, std::uint8_t& soorten, TRoosterbuffer& buffer,
                         bool wijzigbaar, const QString& tekst, const QString& titel, int eerste,
                         int laatste);
