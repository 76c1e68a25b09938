#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TConversie;

// The conversion program's one window: choose the older edition's folder and the target,
// and start. The work itself is TConversie's.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    static constexpr int HelpContext = 5150;

    explicit TForm1(QWidget* parent = nullptr);

    // The item of "Aanmaken of toevoegen" (AanmakenNieuw, AanmakenToevoegen).
    int Aanmaken() const;
    void ZetAanmaken(int item);
    // True while a conversion runs.
    bool Bezig() const { return bezig_; }

    // SIGTERM or SIGINT: a running conversion stops and is undone, open dialogs close, the
    // window closes and the program ends.
    void SluitOpSignaal(int ronde = 0);

    void BBladerenClick();
    void BNieuwPathClick();
    void BStartClick();
    void BitBtn1Click();

    QLabel* Label1;
    QLineEdit* EDatabasePath;
    QPushButton* BBladeren;
    QLabel* Label2;
    QLineEdit* ENewPath;
    QPushButton* BNieuwPath;
    QGroupBox* RGAanmaken;
    QRadioButton* RGAanmakenNieuw;
    QRadioButton* RGAanmakenToevoegen;
    QPushButton* BStart;
    QPushButton* BitBtn1;
    QProgressBar* Gauge1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void ToonVoortgang(int procent);

    QString map_; // where both folder choosers start
    bool bezig_ = false;
    bool afsluiten_ = false;          // a signal asked the program to end
    TConversie* conversie_ = nullptr; // the running one; not owned
    QElapsedTimer sindsVerwerken_;
};

// Makes SIGTERM and SIGINT end the program through `form` (SluitOpSignaal) and keeps the
// database client from ending the connections on them by itself. Call it once the
// application exists and before the first connection.
void VangBeeindigingssignalen(TForm1& form);
