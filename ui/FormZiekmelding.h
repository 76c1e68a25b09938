#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TRoosterdatumKiezer;
struct TWerknemerJaar;

// "Ziek- en Betermelding": the start and the end of a sickness, or of pregnancy and
// childbirth leave, for the employee shown in the year calendar. The calendar fills it, shows
// it and acts on how it ends: OK registers, "Wissen" (result mrNo) clears the kind from the
// start up to the end, Cancel changes nothing.
class TFZiekmelding : public QDialog {
    Q_OBJECT
public:
    static constexpr int mrNo = 7;

    // The dates lie within `jaar`, the year of the calendar that opens it.
    explicit TFZiekmelding(const TWerknemerJaar& jaar, QWidget* parent = nullptr);

    // Both pickers limited to the working year.
    void FormShow();
    // Enables the label and picker of each check box with its state.
    void CBZiekmeldingClick();
    void CBBetermeldingClick();

    QGroupBox* GroupBox2;
    QCheckBox* CBZiekmelding;
    QLabel* LZiekmelding;
    TRoosterdatumKiezer* DTPZiekmelding;
    QGroupBox* GroupBox1;
    QCheckBox* CBBetermelding;
    QLabel* LBetermelding;
    TRoosterdatumKiezer* DTPBetermelding;
    QPushButton* BOk;
    QPushButton* BAnnuleren;
    QPushButton* BWissen;
    QPushButton* BitBtn3;
    int Helpcontext = 0;

public Q_SLOTS:
    void done(int resultaat) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What the dialog holds: the check boxes and their dates.
    struct TInvoer {
        bool Ziek = false;
        double Start = 0.0;
        bool Beter = false;
        double Eind = 0.0;
        bool operator==(const TInvoer&) const = default;
    };
    TInvoer Invoer() const;

    const TWerknemerJaar& jaar_; // not owned
    TInvoer getoond_;            // as the dialog showed it
};
