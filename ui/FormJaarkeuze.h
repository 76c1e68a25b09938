#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

// The choice of the working year for the day administration.
class TFJaarkeuze : public QDialog {
    Q_OBJECT
public:
    explicit TFJaarkeuze(QWidget* parent = nullptr);

    QLabel* Label1;
    QSpinBox* SEJaarkeuze;
    QPushButton* Bok;
    QPushButton* BCancel;

protected:
    void showEvent(QShowEvent* event) override;
};
