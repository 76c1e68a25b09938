#pragma once

#include <QDialog>

class QGroupBox;
class QPlainTextEdit;

// "Legenda": what the year calendar's colours and letters mean. It does not block the calendar,
// stays beside it and frees itself when it is closed.
class TFLegenda : public QDialog {
    Q_OBJECT
public:
    explicit TFLegenda(QWidget* parent = nullptr);

    QGroupBox* GBKleuren;
    QGroupBox* GBLetters;
    QPlainTextEdit* MLetters;
};

// The lines of the letter legend.
QString LegendaLetterTekst();
