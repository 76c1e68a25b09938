#pragma once

#include <QDialog>

class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TRadioGroep;

// The report generator: a period (with presets), one employee or all selected
// ones, and one of nine report kinds; OK runs the report and closes,
// "&Toepassen" runs it and stays open. The report itself runs through
// RapportMaken (core/FormRapGen2).
class TFrapportGenerator : public QDialog {
    Q_OBJECT
public:
    explicit TFrapportGenerator(QWidget* parent = nullptr);

    // The report kind of the first checked button (0..8), -1 when none is checked.
    int GekozenSoort() const;
    // The selection option of the chosen kind: that of sickness or
    // pregnancy-leave data, otherwise -1.
    int GekozenSelectie() const;
    // Runs the chosen report; false (after telling the user) when none is chosen.
    bool MaakRapport();

    QGroupBox* GBPeriode;
    QDateEdit* DTPvan;
    QDateEdit* DTPtot;
    TRadioGroep* RGWerknemerSelectie;
    QGroupBox* GBRapport;
    QRadioButton* RBInroostering;
    QRadioButton* RBOproepbaarheid;
    QRadioButton* RBFlexuren;
    QRadioButton* RBVerlofkaarten;
    QRadioButton* RBVerlofgegevens;
    QRadioButton* RBZiektegegevens;
    TRadioGroep* RGZiekteselectie;
    QRadioButton* RBWerknemergegevens;
    QRadioButton* RBAanstellingsgegevens;
    QRadioButton* RBBevallingsgegevens;
    TRadioGroep* RGBevallingsselectie;
    QGroupBox* GBVoorselectie;
    TRadioGroep* RGDatumSelectie;
    TRadioGroep* RGVoorgaandjaar;
    QPushButton* BAnnuleren;
    QPushButton* BToepassen;
    QPushButton* BOK;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The parts of the constructor: the builders of the groups and buttons, the start values
    // and the connections.
    void BouwPeriodeGroep();
    void BouwWerknemerSelectie();
    void BouwRapportGroep();
    void BouwVoorselectieGroep();
    void BouwKnoppenEnIndeling();
    void ZetBeginwaarden();
    void KoppelKnoppen();

    void RGDatumSelectieClick();
    void RGVoorgaandjaarClick();
    void RGWerknemerSelectieClick();
    void RapportknopClick();
    void ZetPeriode(double van, double tot);
    void Uitvoeren(bool sluiten);

    bool getoond_ = false;
};

// Makes the reports module and hooks the report runner to the program's
// windows: progress for runs over many employees, and the preview.
void MaakRapportenmodule(QWidget* hoofdvenster);
