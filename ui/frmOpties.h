#pragma once

#include "core/basis/AdminOpties.h"
#include "fb/Service.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The one dialog in which the administration tool's backup, restore, validation and
// repair options are chosen: a grid of option names and values, a combo box over the
// selected row's value. After "Instellen" the tool reads the fields below.
class TFAdminOpties : public QDialog {
    Q_OBJECT
public:
    explicit TFAdminOpties(QWidget* parent = nullptr);
    ~TFAdminOpties() override;

    void ToonBackupOpties(fb::BackupOptions opties, bool verslag);
    void ToonTerugzetOpties(int paginagrootte, fb::RestoreOptions opties, bool verslag);
    void ToonValideringsOpties(fb::RepairOptions opties);
    void ToonReparatieOpties(fb::RepairOptions opties);

    // Lays the name panel and the combo box over a row and selects its value there.
    void PlaatsOptieEditor(int rij);
    // The value cells as they stand.
    QStringList Waarden() const;

    QTableWidget* sgOptions;
    QLabel* pnlOptionName;
    QComboBox* cbOptionValue;
    QPushButton* Binstellen;
    QPushButton* BitBtn1;

    // What "Instellen" gives the tool.
    fb::BackupOptions BackupFlags;
    fb::RestoreOptions RestoreFlags;
    fb::RepairOptions ValidateFlags;
    fb::RepairOptions RepairFlags;
    bool ReportOnScreen = true;
    int PageSize = 4096;

    TOptieModus Modus() const { return modus_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Vul(TOptieModus modus, const TOptieWaarden& waarden);
    void BinstellenClick();

    TOptieModus modus_ = TOptieModus::Backup;
    TOptieWaarden waarden_;
    std::vector<TServiceOptieRij> rijen_;
};

// Made at start-up with the tool; null before. Not owned.
inline TFAdminOpties* FAdminOpties = nullptr;
