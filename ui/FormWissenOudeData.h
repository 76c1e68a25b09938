#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The purge dialog: the current employee with all its rows, or for all employees the records
// that expired before a chosen year. It deletes in the caches; the deletions reach the
// database with the next save of each data set.
class TFWissenOudeData : public QDialog {
    Q_OBJECT
public:
    explicit TFWissenOudeData(QWidget* parent = nullptr);

    void FormShow();
    void GBgegevensVerwijderenClick();
    // What OK does; errors pass to the caller.
    void FormClose();

    QGroupBox* GBgegevensVerwijderen;
    QRadioButton* RBWiswerknemer;
    QRadioButton* RBWisOud;
    QRadioButton* RadioButton2;
    QGroupBox* GBWisoud;
    QLabel* Ljaar;
    QSpinBox* SEjaar;
    QCheckBox* CBVerlopenaanstellingen;
    QCheckBox* CBWerknemersVerlopenAanstelling;
    QCheckBox* CBVerlopenVerlofgegevens;
    QCheckBox* CBVerlopenDaggegevens;
    QCheckBox* CBVerlopenCaogegevens;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void showEvent(QShowEvent* event) override;
};

// The way into the dialog: only a database administrator; a backup is offered first, and a
// backup that was not made stops the purge.
void Opschonendatabestand1Click(QWidget* parent);
