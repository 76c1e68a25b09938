#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The employee selection: one condition on one employee field. Created once at start-up;
// it keeps its entries between uses. The main window turns them into its employee filter.
class TFWerknemerselectie : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 8720;

    explicit TFWerknemerselectie(QWidget* parent = nullptr);

    QGroupBox* GBVoorbeelden;
    QPlainTextEdit* Memo1;
    QLabel* LVeldnaam;
    QComboBox* CBVeldnaam;
    QLabel* LVergelijking;
    QComboBox* CBVergelijking;
    QLabel* LSelectie;
    QLineEdit* ESelectie;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
};

// Created at start-up, freed when the program ends; null before and after.
inline TFWerknemerselectie* FWerknemerselectie = nullptr;
