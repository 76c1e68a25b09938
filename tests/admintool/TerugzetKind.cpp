// Restores a backup with the engine in this process, as the administration tool does, and
// writes every output line to standard output. The restore tests run it as a child process
// and kill it half-way: at the first output line that holds the given mark it writes "STOP"
// and waits to be killed. Arguments: the backup file, the target file, the mark.
#include "core/beheer/AdminTool.h"
#include "fb/ServiceManager.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <thread>

#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        return 2;
    }
    const QString merk = QString::fromLocal8Bit(argv[3]);
    TTerugzetOpdracht opdracht;
    opdracht.Backup = QString::fromLocal8Bit(argv[1]);
    opdracht.Doel = QString::fromLocal8Bit(argv[2]);
    opdracht.Opties = fb::RestoreOption::CreateNewDB;
    opdracht.Login = fb::ServiceLogin{QString(), QStringLiteral("SYSDBA"), QString()};
    // The restore keeps the process's own console quiet while it runs: the lines go to the
    // parent through a descriptor of their own.
    std::FILE* uit = fdopen(dup(fileno(stdout)), "w");
    if (uit == nullptr) {
        return 2;
    }
    try {
        fb::ServiceManager service;
        service.attach(opdracht.Login);
        ZetTerug(service, opdracht, [&](const QString& regel) {
            std::fprintf(uit, "%s\n", regel.toUtf8().constData());
            if (regel.contains(merk)) {
                std::fprintf(uit, "STOP\n");
                std::fflush(uit);
                for (;;) {
                    std::this_thread::sleep_for(std::chrono::hours(1));
                }
            }
            std::fflush(uit);
        });
    } catch (const std::exception& e) {
        std::fprintf(uit, "FOUT %s\n", e.what());
        std::fflush(uit);
        return 1;
    }
    std::fprintf(uit, "KLAAR\n");
    std::fflush(uit);
    return 0;
}
