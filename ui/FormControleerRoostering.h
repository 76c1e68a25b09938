#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTextEdit;
struct TWerknemerJaar;

// "Controleer roostering": checks the current employee's roster as the booked days of the
// working year hold it, period by period, lists the findings, and approves the
// appointments found without errors by stamping their day rows. The run shows its
// progress and can be stopped; the results can be printed.
class TFControleerRoostering : public QDialog {
    Q_OBJECT
public:
    // Checks and approves within `jaar`, the year of the calendar that opens it.
    explicit TFControleerRoostering(TWerknemerJaar& jaar, QWidget* parent = nullptr);
    ~TFControleerRoostering() override;

    void BStartClick();
    void BAfdrukkenClick();
    void BHelpClick();

    QLabel* LPerioden;
    QComboBox* CBPerioden;
    QCheckBox* CBGoedkeuring;
    QLabel* LMax;
    QSpinBox* SEMax;
    QLabel* Label1;
    QPushButton* BStart;
    QPushButton* BStoppen; // stops a run in progress
    QProgressBar* PBVoortgang;
    QPushButton* BitBtn2; // Afsluiten
    QPushButton* BHelp;
    QGroupBox* GBMededelingen;
    QTextEdit* MMededelingen;
    QPushButton* BAfdrukken;

public Q_SLOTS:
    void reject() override;

private:
    TWerknemerJaar& jaar_; // not owned
    bool stoppen_ = false;
    bool bezig_ = false;
};

// The batch check while it is open; null otherwise.
inline TFControleerRoostering* FControleerRoostering = nullptr;
