#pragma once

#include <QDialog>

#include <cstdint>

class QPlainTextEdit;
class QPushButton;
class QWidget;

// The error list: lines of findings of several employees, closed with OK. The
// caller creates it, adds lines (ToonCaoFouten), shows it when it holds any
// (sys::execModal) and frees it.
class TFFoutmeldingen : public QDialog {
    Q_OBJECT
public:
    explicit TFFoutmeldingen(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QWidget* Panel1;
    QPushButton* BitBtn1;

protected:
    // Opens wide enough for its longest line (as far as the screen allows), showing the
    // start of the lines.
    void showEvent(QShowEvent* event) override;
};

// Adds the lines of the leave-arrangement findings (CaoFoutregels) to the error list; 1 when
// lines were added, 0 when there were no findings.
int ToonCaoFouten(TFFoutmeldingen& form, std::uint8_t bits, const QString& naam, int jaar);
