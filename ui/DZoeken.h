#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The last search, kept for the whole run: every new search dialog starts with it.
inline QString ZoekVeld;               // field name of the last search
inline QString ZoekTekst;              // text of the last search
inline std::int32_t ZoekVeldIndex = 0; // item of CBZoekenOp at the last search
inline constexpr std::uint8_t ZoekHoofdletterongevoelig = 1;
inline constexpr std::uint8_t ZoekEersteDeel = 2; // the text matches the beginning of the field
inline std::uint8_t ZoekOpties = ZoekHoofdletterongevoelig | ZoekEersteDeel;

// Finds the first employee (in the employee list's order and selection) whose field matches
// a text and makes it the current employee. Closing with OK searches; when nothing is found
// the user is told and the dialog stays open.
class TFZoeken : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpContext = 8720;

    explicit TFZoeken(QWidget* parent = nullptr);

    void done(int result) override;

    QLabel* LZoekenOp;
    QComboBox* CBZoekenOp;
    QLabel* LZoekenNaar;
    QLineEdit* EZoekenNaar;
    QCheckBox* CBHoofdletterongevoelig;
    QCheckBox* CBEersteDeel;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    // The help button of the caption asks for the dialog's help.
    bool event(QEvent* event) override;

private:
    void FormCreate();
    // Closing with OK: searches; false (the dialog stays open) when nothing was found.
    bool FormClose();
};
