#pragma once

#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The report window of the database administration tool: the output of one service run,
// line by line as it arrives. Each command that reports makes its own; the tool owns it,
// and closing the window frees it.
class TfrmVerbose : public QWidget {
    Q_OBJECT
public:
    explicit TfrmVerbose(QWidget* eigenaar);

    void VoegToe(const QString& regel);
    // The lines in the window, in order.
    const QStringList& Regels() const { return regels_; }
    // Shows the busy indicator while the service runs.
    void ZetBezig(bool bezig);

    QPlainTextEdit* edOutput;
    QProgressBar* pbBezig;
    QPushButton* BitBtn3; // Bewaren
    QPushButton* BitBtn2; // Afdrukken
    QPushButton* BitBtn1; // Sluiten

    void BitBtn3Click();
    void BitBtn2Click();

private:
    QStringList regels_;
};
