// A program that commits through a database server and ends on SIGTERM as the programs do:
// it logs on to the database named first (user, password after it), inserts two rows in one
// transaction, says "klaar" and commits once a line comes on standard input. The test holds
// the server's answers back before that line.

#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "system/TerminationSignals.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        return 2;
    }
    // As the programs: the signals taken before the first connection; the handler quits.
    sys::onTerminationSignal([](int) { QCoreApplication::quit(); });
    fb::ConnectParams params;
    params.database = QString::fromLocal8Bit(argv[1]);
    params.user = QString::fromLocal8Bit(argv[2]);
    params.password = QString::fromLocal8Bit(argv[3]);
    fb::Attachment verbinding;
    verbinding.connect(params);
    fb::Transaction tx(verbinding);
    for (const int nummer : {9101, 9102}) {
        fb::execute(tx,
                    QStringLiteral("insert into WERKNEMER (WERKNEMERNUMMER, NAAM) values (?, ?)"),
                    {fb::Value(nummer), fb::Value(QStringLiteral("Stil"))});
    }
    std::cout << "klaar" << std::endl;
    QTimer::singleShot(0, [&tx] {
        std::string regel;
        std::getline(std::cin, regel);
        tx.commit(); // the server does not answer: this waits for good
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}
