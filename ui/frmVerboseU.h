#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QPrinter;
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
    // A line that tells an error: shown as such (in red).
    void VoegFoutToe(const QString& regel);
    // The lines in the window, in order, and which of them tell an error.
    const QStringList& Regels() const { return regels_; }
    QStringList Foutregels() const;
    // Shows the busy indicator while the service runs.
    void ZetBezig(bool bezig);

    QPlainTextEdit* edOutput;
    QProgressBar* pbBezig;
    QPushButton* BitBtn3; // Bewaren
    QPushButton* BitBtn2; // Afdrukken
    QPushButton* BitBtn1; // Sluiten

    void BitBtn3Click();
    void BitBtn2Click();

    // Set up the printer before "Afdrukken" prints (tests print to a file); optional.
    inline static std::function<void(QPrinter&)> PrinterInstellen;

private:
    QStringList regels_;
    QList<bool> fout_; // per line: it tells an error
};
