// Holds a database file open, as another program would, for the tests of two programs on one
// file: kv_houdvast <database> [<user> <password>]. Opens the file and says on standard output
// "open <the engine's lock folder>", then keeps it open until its standard input ends. When
// the file is refused it says "refused <the error's text>" on one line and ends with exit code 1.
#include "fb/Attachment.h"
#include "fb/EngineLock.h"
#include "fb/FbError.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::cerr << "usage: kv_houdvast <database> [<user> <password>]\n";
        return 2;
    }
    fb::ConnectParams login;
    login.database = QString::fromLocal8Bit(argv[1]);
    login.user = QString::fromLocal8Bit(argc == 4 ? argv[2] : "SYSDBA");
    login.password = QString::fromLocal8Bit(argc == 4 ? argv[3] : "");
    fb::Attachment attachment;
    try {
        attachment.connect(login);
    } catch (const fb::Error& e) {
        std::cout << "refused "
                  << e.text().replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString()
                  << std::endl;
        return 1;
    }
    std::cout << "open " << fb::engineLockFolder().toStdString() << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
    }
    attachment.disconnect();
    return 0;
}
