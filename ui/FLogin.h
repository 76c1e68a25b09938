/*
 * Declares the log-in dialog and the screen object that owns it. TFLoginScherm keeps one TFLogin
 * for its lifetime, and the dialog exposes its controls as public members, with the four log-in
 * widgets belonging to Inlogvelden.
 */
#pragma once

#include "core/gegevens/ULogin.h"
#include "ui/Inlogvelden.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The log-in dialog.
class TFLogin : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 4370;

    explicit TFLogin(QWidget* parent = nullptr);

    void Vul(const TLoginInvoer& invoer);
    void Lees(TLoginInvoer& invoer) const;

    QLabel* LSelectie;
    QLabel* Label1;
    QComboBox* ENieuweDirnaam;
    QPushButton* BBrowse;
    TInlogvelden Inlogvelden; // the four below
    // These copies are taken during member initialisation, which works because Inlogvelden is
    // declared, and so constructed, before them.
    QLabel* LEGebruikerLabel = Inlogvelden.GebruikerLabel;
    QLineEdit* LEGebruiker = Inlogvelden.Gebruiker;
    QLabel* LEWachtwoordLabel = Inlogvelden.WachtwoordLabel;
    QLineEdit* LEWachtwoord = Inlogvelden.Wachtwoord;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BBrowseClick();

    QString map_; // where OpenDialog1 starts
};

// The program's log-in screen: the log-in shows TFLogin, one for the whole log-in.
class TFLoginScherm final : public TLoginScherm {
public:
    TFLoginScherm();
    ~TFLoginScherm() override;
    bool Toon(TLoginInvoer& invoer) override;

private:
    std::unique_ptr<TFLogin> FLogin_;
};
