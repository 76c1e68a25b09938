#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TFRooster;

// "Kopieer roosterweek": copies one week of the roster editor's grid onto the weeks the
// user ticks, within the roster length. Closing with OK copies; otherwise nothing changes.
class TFKopieRoosterweek : public QDialog {
    Q_OBJECT
public:
    TFKopieRoosterweek(TFRooster& rooster, QWidget* parent = nullptr);

    // Enables the boxes of the roster length except the source week's.
    void FormShow();
    void SEVanWeekChange();

    QGroupBox* GroupBox1;
    QLabel* Label1;
    QSpinBox* SEVanWeek;
    QGroupBox* GroupBox2;
    std::array<QCheckBox*, 8> CBWeken; // CBWeek1 .. CBWeek8
    QWidget* Panel1;
    QPushButton* BitBtn1; // Annuleren
    QPushButton* BitBtn2; // OK

public Q_SLOTS:
    void done(int resultaat) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFRooster& rooster_; // not owned
};
