#pragma once

#include <QDialog>

class QDateEdit;
class QFrame;
class QPushButton;
class QRadioButton;

// The report-date dialog of the appointments report: the date of the summary and whether every
// selected employee or only the current one is reported.
class TDRapportWerknemers : public QDialog {
    Q_OBJECT
public:
    explicit TDRapportWerknemers(QWidget* parent = nullptr);

    QFrame* Bevel1;
    QDateEdit* DTPRapportDatum;
    QRadioButton* RBAllewerknemers;
    QRadioButton* RadioButton2;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
};

// The dialog while it is shown; null otherwise.
inline TDRapportWerknemers* DRapportWerknemers = nullptr;
