#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;
class TRoosterdatumKiezer;
struct TWerknemerJaar;

// "Wissen": the period and the kinds of time to remove from the shown employee's year. Closing
// with OK collects the ticked kinds in Wismasker; the calendar asks for confirmation and erases.
class TFWissen : public QDialog {
    Q_OBJECT
public:
    // `jaar`: the calendar's year, whose bounds limit the period; it must outlive the dialog.
    explicit TFWissen(const TWerknemerJaar& jaar, QWidget* parent = nullptr);

    // Range and date of the pickers; nothing ticked.
    void FormShow();

    QGroupBox* GBPeriode;
    TRoosterdatumKiezer* DTPvan;
    TRoosterdatumKiezer* DTPtotenmet;
    QGroupBox* GBTijdsoorten;
    std::vector<QCheckBox*> Tijdsoorten; // CBWerkuren ... CBOuderschaps, in the order of WisKeuzes
    QPushButton* BOk;
    QPushButton* BitBtn1;
    QPushButton* BHelp;

    std::uint32_t Wismasker = 0;

public Q_SLOTS:
    void done(int resultaat) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    const TWerknemerJaar& jaar_;
};
