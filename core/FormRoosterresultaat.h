#pragma once

#include <QDialog>

#include <array>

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
    std::array<QCheckBox*, 8> Soortvakjes() const;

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
