#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TDBDateTimePicker;

namespace widgets {
class DBComboBox;
class DBLineEdit;
class DataSource;
} // namespace widgets

// One appointment of the current employee, entered or changed on the current row of the
// appointments (the data module's TbAanstellingen). Closing with "&Opslaan" posts a changed
// record into the employee tree's cache; any other close drops the changes (and a new
// record). The main window applies the cache later.
class TFAanstelling : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 1610;

    explicit TFAanstelling(QWidget* parent = nullptr);
    ~TFAanstelling() override;

    void done(int result) override;

    widgets::DataSource* DSAanstellingen;
    QLabel* LBegindatum;
    TDBDateTimePicker* DBDTPBegindatum;
    QLabel* LEinddatum;
    TDBDateTimePicker* DBDTPEindedatum;
    QLabel* LSoort;
    widgets::DBComboBox* DBCBSoort;
    QLabel* LWerktijd;
    widgets::DBLineEdit* DBEWerktijd;
    QLabel* LFlexUren;
    widgets::DBLineEdit* DBEFlexUren;
    QLabel* LRoosterduur;
    widgets::DBLineEdit* DBEdit1;
    QPushButton* BSluiten;
    QPushButton* Button1;
    QPushButton* BHelp;

private:
    void FormCreate();
    // False when the record could not be saved: the dialog stays open.
    bool FormClose(int result);
    void BHelpClick();
};

// The appointment dialog while it is shown; null otherwise.
inline TFAanstelling* FAanstelling = nullptr;
