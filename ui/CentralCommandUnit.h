#pragma once

#include <QObject>

#include <cstdint>

class QAction;

// The commands of the program that more than one control or menu item can run. Each is an
// action: it brings its caption and, while its command is there, its handler; an action whose
// command comes with later work, or that serves no control of this program, is disabled.
class TCCU : public QObject {
    Q_OBJECT
public:
    explicit TCCU(QObject* parent = nullptr);

    QAction* AWerknemers;
    QAction* ARapportAanstellingen;
    QAction* ATakenOverzicht;
    QAction* AOpties;
    QAction* ARapportTaken;
    QAction* ATakentoekennen;
    QAction* ARapportTaaktoekenningen;
    QAction* ABewerkTaken;
    QAction* ATakenSelecteren;
    QAction* AWerknemerToekennen;
    QAction* ARapportWerknemerToekenningen;
    QAction* AKopieerTaakcyclus;
    QAction* ANieuwDatabestand;
    QAction* AAnderDatabestand;
    QAction* ABackupKopie;
    QAction* AOver;
    QAction* ARapportVerlofAlle;
    QAction* ARapportAanstellingenAlle;
    QAction* ARapportAanstellingen1;
    QAction* ARapportVerlof1;
    QAction* ARapportZiekte1;
    QAction* ARapportZiekteAlle;
    QAction* ARapportNAW1;
    QAction* ARapportNAWAlle;
    QAction* ARapportverlofkaarten;
    QAction* APrintForm;
    QAction* ABackupkopieTerugzetten;
    QAction* AToegangsrechten;

    std::int32_t BackupResultaat = 0;

private:
    QAction* Actie(const char* naam, const QString& tekst);
    void ARapportAanstellingenExecute();
    void AOptiesExecute();
    void AOverExecute();
    void AToegangsrechtenExecute();
    void APrintFormExecute();
};

// The command unit; made at start-up after the data modules, null before.
inline TCCU* CCU = nullptr;
