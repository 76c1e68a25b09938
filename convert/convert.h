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
    QElapsedTimer sindsVerwerken_;
};
