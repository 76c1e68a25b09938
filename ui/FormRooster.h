#pragma once

#include "core/dagen/Periodefuncties.h"
#include "core/rooster/CheckRooster.h"
#include "core/rooster/Roosterlogica.h"
#include "widgets/DateEdit.h"

#include <QDialog>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

class QAction;
class QCalendarWidget;
class QComboBox;
class QFontMetrics;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;
class QStatusBar;
class QTabBar;
class QWidget;

namespace widgets {
class StringGrid;
}

// A date picker of the roster editor: a long date between a lowest and a highest date.
class TRoosterdatumKiezer : public widgets::DateEdit, public TDatumBereikKiezer {
public:
    explicit TRoosterdatumKiezer(QWidget* parent)
        : widgets::DateEdit(parent) {
        setDisplayFormat(Format::Long);
    }
    double MinDatum() const override { return min_; }
    double MaxDatum() const override { return max_; }
    double Datum() const override { return dateTime(); }
    void ZetMinDatum(double datum) override { min_ = std::trunc(datum); }
    void ZetMaxDatum(double datum) override { max_ = std::trunc(datum); }
    void ZetDatum(double datum) override { setDateTime(std::clamp(datum, min_, max_)); }

protected:
    bool mayChange() override { return true; }
    // A date outside the range goes back to the nearest end of it.
    void change() override {
        if (!isEmpty() && (dateTime() < min_ || dateTime() > max_)) {
            setDateTime(std::clamp(dateTime(), min_, max_));
        }
        widgets::DateEdit::change();
    }

private:
    double min_ = 0.0;
    double max_ = 2958465.0; // 31 December 9999
};

// The roster editor: the basic roster of the current employee for one appointment of the
// working year, up to 8 weeks of begin, end and duration for work, flex hours, two breaks
// and four partial absences per day. It checks the roster and writes it into the day
// records of the year buffer (Toepassen), rebuilds it from the booked days, rotates and
// copies weeks. The rules are in core/rooster/Roosterlogica.h; the form moves texts and shows.
class TFRooster : public QDialog {
    Q_OBJECT
public:
    // Works on `jaar`, the calendar's year: its appointments, roster buffers and days.
    explicit TFRooster(TWerknemerJaar& jaar, QWidget* parent = nullptr);
    ~TFRooster() override;

    TWerknemerJaar& Jaar() { return jaar_; }

    // The roster lengths of an appointment of `weken` weeks, the length itself selected.
    void SetCBRoosterLengte(int weken);
    // The selected length (the first item when none is selected).
    int GetCBRoosterlengte();

    // ---- Internal routines, also used by the opener and the copy-week dialog ------------
    // The grid into the buffer; false (after telling the user and putting the cursor on
    // the cell) when a cell holds no time.
    bool RoosterUitTabel(TRoosterbuffer& buffer);
    void RoosterNaarTabel(const TRoosterbuffer& buffer);
    void ZetWeektabs();
    void ZetZichtbaarheid();
    void WerkRoosterBij();
    void ToonRoosterInfo();
    bool EersteRoosterperiode(int& eerste, int& laatste);
    int CyclusnummerHuidigeDatum();
    void ReconstrueerRooster();
    // The selected appointment entry (1-based).
    int Aanstelling() const;
    // The caption of MIHuidigedatum with the current roster date.
    void ZetHuidigedatumCaption();

    // ---- Fields -------------------------------------------------------------------------
    // The current roster date; the calendar sets it before showing and reads it after.
    double HuidigeRoosterdatum = 0.0;
    std::uint8_t GeroosterdeSoorten = 0;
    int VorigeRoostermodus = 1;

    // ---- Components ---------------------------------------------------------------------
    QWidget* Panel1;
    QGroupBox* GroupBox1;
    QLabel* Label5;
    QComboBox* CBRoosterperioden;
    QLabel* LRoosterduur;
    QComboBox* cbRoosterlengte;
    QLabel* Label1;
    TRoosterdatumKiezer* DTPRoosterstart;
    QLabel* Label2;
    TRoosterdatumKiezer* DTPRoostereinde;
    QPushButton* BVerlofRapport;
    QGroupBox* GBRoosteren;
    QLabel* Label4;
    QComboBox* CBRooster;
    QLabel* Label3;
    QComboBox* CBMeeroosteren;
    QLabel* Label6;
    QComboBox* CBBestaandRoosterOverschrijven;
    QWidget* PRoosterT;
    QTabBar* TCWeken;
    widgets::StringGrid* SGRooster;
    QScrollBar* SBKolommen; // scrolls the columns when the grid is wider than the window
    QStatusBar* SBRoosterForm;
    std::array<QLabel*, 3> SBPanelen;
    QWidget* PRoosterB;
    QPushButton* BOpties;
    QPushButton* BRoosterRoteer;
    QPushButton* BKopieer;
    QPushButton* BBestaandRooster;
    QPushButton* BHelp;
    QPushButton* BRoosterToepassen;
    QPushButton* BRoosterCancel;
    QMenu* PMRooster;
    QAction* MIBestaandroosteropvragen;
    QAction* MILaatste;
    QAction* MIRoosterleegmaken;
    QAction* MIHuidigedatum;

    // ---- Handlers -----------------------------------------------------------------------
    void CBRoosterChange();
    void CBMeeroosterenChange();
    void cbRoosterlengteChange();
    void CBRoosterperiodenChange();
    void BOptiesClick();
    void BRoosterRoteerClick();
    void BKopieerClick();
    void BBestaandRoosterClick();
    void MIBestaandroosteropvragenClick();
    void MILaatsteClick();
    void MIRoosterleegmakenClick();
    void MIHuidigedatumClick();
    void BRoosterToepassenClick();
    void BHelpClick();
    void BVerlofRapportClick();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public Q_SLOTS:
    void done(int resultaat) override;

private:
    // The parts of the constructor: the builders of the panels, the help topics, the
    // connections and the start values.
    void BouwBovenpaneel();
    void BouwRoosterdata();
    void BouwRoosterkeuzes();
    void BouwRoostertabel(const QFontMetrics& maat);
    void BouwRoosterraster(const QFontMetrics& maat);
    void BouwStatusbalk();
    void BouwKnoppenbalk();
    void BouwRoostermenu();
    void ZetHulponderwerpen();
    void KoppelOpdrachten();
    void ZetBeginwaarden();
    void KoppelKeuzes();

    TRoostertabel Tabel() const;
    void ZetTabel(const TRoostertabel& tabel);
    bool SGRoosterSelectCell(int kolom, int rij);
    void SGRoosterDrawCell(class QPainter& painter, int kolom, int rij, const QRect& rect,
                           bool geselecteerd, bool gefocust);
    void SGRoosterTopLeftChanged();
    void TCWekenChange(int index);
    void ZetKoppen();
    void Voer(const std::function<void()>& opdracht);

    TWerknemerJaar& jaar_; // not owned
    TRoosterzicht zicht_;
    bool bezig_ = false;    // the tabs and the grid follow each other without looping
    TRoostertabel getoond_; // the grid as the editor showed it
};

// The roster editor while it is open; null otherwise.
inline TFRooster* FRooster = nullptr;

// The per-slot minute totals of the grid as ToonRoosterInfo last counted them.
inline std::array<std::int32_t, AantalRoosterslots> SoortTotalen{};

// The dialog "Huidige Roosterdatum Instellen": a month calendar within the working year.
class TFHuidigeDatum : public QDialog {
    Q_OBJECT
public:
    explicit TFHuidigeDatum(const TWerknemerJaar& jaar, double datum, QWidget* parent = nullptr);
    double Datum() const;

    QCalendarWidget* MCHuidigeDatum;
    QPushButton* BOk;
    QPushButton* BAnnuleren;
};
