#pragma once

#include "core/gegevens/DagRecord.h"
#include "core/kalender/Daglogica.h"
#include "core/gegevens/WerknemerJaar.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace widgets {
class StringGrid;
}

// The day editor: the times of every kind of time of one day of the year buffer in a
// table, the day's kinds as boxes, previous and next day, and the check of the day before
// it goes back into the year's JaarDagen. It works on the DagKladRecord and JaarDagen of the
// year handed to it only; the calendar
// opens it (with an undo copy of the year) and saves.
class TFDag : public QDialog {
    Q_OBJECT
public:
    // Works on `jaar`, the calendar's year.
    explicit TFDag(TWerknemerJaar& jaar, QWidget* parent = nullptr);

    TWerknemerJaar& Jaar() { return jaar_; }

    // Shows a day record: its times and its boxes, and the caption.
    void ToonDag(const TDagRecord& dag);
    // Reads the table and the boxes into the record; false with DagFout when a cell holds
    // no time.
    bool LeesDagGrid(TDagRecord& dag);
    // Completes the times per the entry options.
    void VulTijdenAan();
    // Reads the table into the record and checks the day; false with the first failing
    // rule's message in DagFout.
    bool ControleerDaggegevens(TDagRecord& dag);
    // Completes, checks and stores the day shown, then runs the roster check when asked
    // for. False (after telling the user) when the day may not be left.
    bool AccepteerDag();
    // Checks the roster period that holds the day against its appointment and shows the
    // result; Cancel there undoes every change since the editor was opened.
    bool ControleerDagrooster(bool metHint);
    // The editable columns of the entry mode.
    void ZetInvulkolommen();
    // Makes the editor read-only, or limits it to the rows of an administrator's role.
    void PasRolToe();

    // What the table and the boxes hold now (an open cell editor is written first).
    TDagInvoer Invoer();

    // ---- Fields ---------------------------------------------------------------------------
    std::uint16_t HuidigeDag = 0;
    std::int32_t EersteRoosterdag = 0;
    std::int32_t LaatsteRoosterdag = 0;
    bool Wijzigmodus = false;
    QString DagFout;
    TCelSet Invulkolommen = 0;
    TCelSet Invulrijen = StandaardInvulrijen;

    // ---- Components -----------------------------------------------------------------------
    QGroupBox* GroupBox1;
    widgets::StringGrid* SGDag;
    QGroupBox* GBDagkenmerken;
    QCheckBox* CBWerkdag;
    QCheckBox* CBFlexuren;
    QCheckBox* CBWerkonderbreking;
    QCheckBox* CBOverwerk;
    QCheckBox* CBVerlof;
    QCheckBox* CBATV;
    QCheckBox* CBCollAtv;
    QCheckBox* CBBijzVerlof;
    QCheckBox* CBZiektedag;
    QCheckBox* CBBevalling;
    QCheckBox* CBOuderschap;
    QCheckBox* CBWerkonderbreking2;
    QCheckBox* CBZatZondag;
    QCheckBox* CBFeestdag;
    QCheckBox* CBWijzig;
    QCheckBox* CBControleerRooster;
    QPushButton* BVorige;
    QPushButton* BVolgende;
    QPushButton* BDagInfoOpties;
    QPushButton* BControleer;
    QPushButton* BHelp;
    QPushButton* BitBtn2; // OK
    QPushButton* BitBtn1; // Cancel

    // ---- Handlers -------------------------------------------------------------------------
    void BVolgendeClick();
    void BVorigeClick();
    void BControleerClick();
    void BDagInfoOptiesClick();
    void CBWijzigClick();

public Q_SLOTS:
    void done(int resultaat) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TWerknemerJaar& jaar_; // not owned

    bool SGDagSelectCell(int kolom, int rij);
    void SGDagDrawCell(class QPainter& painter, int kolom, int rij, const QRect& rect,
                       bool geselecteerd, bool gefocust);
    void SGDagMouseMove(int x);
    // Puts the cursor on a cell, or on the cell the editable rows and columns lead to.
    void GaNaarCel(int kolom, int rij);
    void VakjeKlik(QCheckBox* vakje, bool aan);
    void NaarDag(int stap);
    void ZetCaption();
    void SchrijfInvoer(const TDagInvoer& invoer);
    void Voer(const std::function<void()>& opdracht);

    int randen_[4] = {}; // right edges of the four columns, for the hints
};

// The day editor while it is open; null otherwise.
inline TFDag* FDag = nullptr;

// The entry options the editor follows, as the options hold them now.
TInvulOpties DagInvulOpties();
