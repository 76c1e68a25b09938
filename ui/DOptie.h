#pragma once

#include "core/gegevens/OptiesRecord.h"

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class TRadioGroep;

// The user's options: shows the record Opties, edits it and stores it in the OPTIE
// rows. Made once at start-up (after the data module) and hidden between uses; the
// roster editor, the day editor and the sickness registration read its controls as
// they stand.
class TDOpties : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 3980;

    explicit TDOpties(QWidget* parent = nullptr);

    // The year whose holidays the dialog shows when there is no data module (which has the
    // program's working year); its opener may set it. The current year by default.
    std::uint16_t Feestdagjaar;

    // What the program does once the dialog exists: loads the user's options and runs
    // the user's start-up sort order of the employee list.
    void FormCreate();

    // Defaults, then the user's rows, then the controls. Nothing while nobody is logged on.
    void LaadOpties();
    // Record to controls; then the holiday table of the working year.
    void OptiesNaarScherm();
    // Controls to record; then the holiday table of the working year.
    void SchermNaarOpties();
    // The thirteen holiday boxes as a holiday mask.
    void FeestdagenMaskerUitScherm(std::uint16_t& masker) const;
    // Every holiday box equals its bit of the record's mask.
    bool FeestdagenOngewijzigd() const;
    // Stores one option of the user at once.
    bool SchrijfOptie(const QString& categorie, const QString& label, const QString& waarde);
    // Stores the working year and every option whose control differs from the record,
    // all or nothing; then takes the controls into the record. False (the user was told,
    // the controls keep what the user entered) when storing failed.
    bool BewaarOpties();
    // The options as the controls hold them now.
    TOptiesRecord SchermWaarden() const;

    // The holiday boxes in the order of the mask's bits.
    std::array<QCheckBox*, 13> Feestdagvakjes() const;

    QTabWidget* PCOpties;

    QWidget* TSAlgemeen;
    QLabel* LDuurTaakcyclus;
    QSpinBox* SEDuurTaakcyclus;
    QLabel* LInitialisatiewaarde;
    TRadioGroep* RGSorteervolgorde;
    QLabel* LSorteervolgorde;

    QWidget* TSRoosteren;
    QGroupBox* GBInvullenRooster;
    QCheckBox* CBToondata;
    QLabel* LRoostercyclus;
    QSpinBox* SERoostercyclus;
    TRadioGroep* RGZatZondag;
    TRadioGroep* RGBoekingFlexuren;
    QGroupBox* GBRoosterenDagInfo;
    TRadioGroep* RGInvullen;
    QCheckBox* CBDefBegintijd;
    QLabel* LDefBegintijd;
    QTimeEdit* DTPDefBegintijd;

    QWidget* TSFeestdagen;
    QGroupBox* GBFeestdagen;
    QCheckBox* CBNieuwjaar;
    QCheckBox* CBKoninginnedag;
    QCheckBox* CBBevrijdingsdag;
    QCheckBox* CBCarnavalmaandag;
    QCheckBox* CBCarnavaldinsdag;
    QCheckBox* CBGoedeVrijdag;
    QCheckBox* CBPaasdag1;
    QCheckBox* CBPaasdag2;
    QCheckBox* CBHemelvaart;
    QCheckBox* CBPinksterdag1;
    QCheckBox* CBPinksterdag2;
    QCheckBox* CBKerstdag1;
    QCheckBox* CBKerstdag2;
    QPushButton* BInitFeestdagen; // shown only while the year calendar shows the dialog

    QWidget* TSZiektedagen;
    QGroupBox* GBZiektedagen;
    QCheckBox* CBBijZiekteVerlofterugboeken;
    QCheckBox* CBBijZiekteATVterugboeken;
    QGroupBox* GBZwangerschap;
    QCheckBox* CBBijZwangerschapVerlofterugboeken;
    QCheckBox* CBBijZwangerschapATVterugboeken;

    QPushButton* HelpBtn;
    QPushButton* CancelBtn;
    QPushButton* OKBtn;
    QPushButton* BBewaar;

public Q_SLOTS:
    // However it closes (OK, Bewaar, Annuleren, Escape, the window's close box), the
    // controls show the record again afterwards.
    void done(int resultaat) override;

private:
    // The builders of the constructor: each makes the widgets of one tab page (or of the
    // button row) and lays them out.
    void BouwAlgemeenPagina();
    void BouwRoosterenPagina();
    void BouwInvullenRoosterGroep();
    void BouwRoosterenDagInfoGroep();
    void BouwFeestdagenPagina();
    void BouwZiektePagina();
    void BouwKnoppenEnIndeling();

    void OKBtnClick();
    void BBewaarClick();
    void CancelBtnClick();
    void HelpBtnClick();
    void BInitFeestdagenClick();
};

// The options dialog, made at start-up (tests make and drop their own).
inline std::unique_ptr<TDOpties> DOpties;

// The main window's sort item that the start-up sort order runs: "MISorterenopafdeling",
// "MISorterenOpLabel", "MISorterenOpSofinummer", "MISorterenopGeboortedatum" or
// "MISorterenopGeslacht" for 1 to 5; empty (the list keeps its order by name) otherwise.
QString SorteeritemVanVolgorde(std::int32_t volgorde);

// While the year calendar exists it puts here what follows a re-initialisation of the
// holidays: the day flags of its year buffer set again, the calendar repainted and its
// grid given the focus.
inline std::function<void()> KalenderFeestdagenBijwerken;
