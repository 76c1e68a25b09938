#pragma once

#include <QDialog>

#include <functional>

struct TWerknemerJaar;

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TRadioGroep;
class TRoosterdatumKiezer;

// "Roostering vrije dagen": books whole free days over a period (leave, ATV, collective ATV,
// holiday) or erases such bookings, for the employee shown or for all employees. The calendar
// does the work in Uitvoeren, which the dialog calls when it closes with OK and when "Toepassen"
// is pressed (then it stays open for another period).
class TFVrijedagenRoostering : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrToepassen = 8;

    // The period lies within `jaar`, the year of the calendar that opens it.
    explicit TFVrijedagenRoostering(const TWerknemerJaar& jaar, QWidget* parent = nullptr);

    void FormShow();
    // Enables the radio group that belongs to the chosen radio button.
    void RBClick();
    // The first and last day numbers of the period, clamped to the working year.
    void Periode(int& eerste, int& laatste) const;

    QLabel* Label1;
    TRoosterdatumKiezer* DTPVan;
    QLabel* Label2;
    TRoosterdatumKiezer* DTPTot;
    QRadioButton* RBNiets;
    QRadioButton* RBRooster;
    TRadioGroep* RGRooster;
    QRadioButton* RBWis;
    TRadioGroep* RGwis;
    QCheckBox* CBAlle;
    QPushButton* BToepassen;
    QPushButton* BOk;
    QPushButton* BSluiten;
    QPushButton* BHelp;

    std::function<void()> Uitvoeren;

public Q_SLOTS:
    void done(int resultaat) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const TWerknemerJaar& jaar_; // not owned
};
